// bk_fuzz: the libFuzzer target (./dev fuzz). Each input becomes a host and an operation
// sequence (fuzz_input.h), run on the native plug-in through the stress driver and all of its
// checks; a failed check aborts with the operation log, so libFuzzer keeps the input.
#include <stdio.h>
#include <stdlib.h>

#include "host/plugin_library.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/library_state.h"
#include "tests/stress/runner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    if (!bkfuzz::keepLibraryState(bkhost::detail::PluginLibrary::defaultPath(), error)) {
        fprintf(stderr, "bk_fuzz: %s\n", error.c_str());
        exit(2);
    }
    bkstress::pluginCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bkfuzz::FuzzCase input = bkfuzz::decodeInput(data, size);
    input.options.freshCopy = false;
    bkfuzz::restoreLibraryState();
    if (const std::optional<bkstress::Failure> f = bkstress::runOperations(input.ops, input.options)) {
        fprintf(stderr, "bk_fuzz: %s", bkfuzz::describeFailure(input, *f).c_str());
        fflush(stderr);
        abort();
    }
    return 0;
}
