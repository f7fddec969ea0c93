// The fuzzer runs every input on one copy of the plug-in and puts its library-wide state back in
// between: a run must then find the library as a fresh copy would, whatever the run before it
// left there (here: the routine cache of a host that answered every lookup, met by a host that
// withholds one).
#include <gtest/gtest.h>

#include "host/plugin_library.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/library_state.h"
#include "tests/stress/generator.h"
#include "tests/stress/runner.h"

namespace {

TEST(LibraryState, PutBackBetweenRunsOnOneCopy) {
    std::string error;
    ASSERT_TRUE(bkfuzz::keepLibraryState(bkhost::detail::PluginLibrary::defaultPath(), error)) << error;
    const std::vector<bkstress::Operation> ops = bkstress::generateOperations(bkstress::pluginCatalogue(), 5, 200);
    bkstress::StressOptions everything, withholding;
    everything.freshCopy = withholding.freshCopy = false;
    withholding.withheld = {"PluginDefaultControlCaption", "PluginDefaultControlFont"};
    const std::optional<bkstress::Failure> f = bkstress::isolated(
        [&](const bkstress::ProgressHook& progress) -> std::optional<bkstress::Failure> {
            for (const bkstress::StressOptions* options : {&everything, &withholding, &everything}) {
                bkfuzz::restoreLibraryState();
                if (auto failure = bkstress::runOperations(ops, *options, {}, progress)) return failure;
            }
            return std::nullopt;
        },
        false);
    EXPECT_FALSE(f) << "check \"" << f->check << "\" at operation #" << f->step << ": " << f->message;
}

}  // namespace
