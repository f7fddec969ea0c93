// The quarantine at scale, on the Probe class: tens of thousands of destroyed records and freed
// blocks, each between two live ones, so that every retired page would be a mapping of its own
// and a process has only some 65,000 of them. The newest retired record and block are still
// caught when touched; an older one may have been let go, but then the host says that the
// quarantine could not be kept. A touch is never missed without a word. (An AddressSanitizer
// build poisons retired pages instead, which costs no mapping: there none may be let go.)
#include <stdint.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/host_state.h"
#include "tests/host/probe_class.h"

namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::HostOptions;
using bkhost::ProblemKind;
using bkhost::Word;

constexpr int interleaved = 40000;

[[maybe_unused]] volatile unsigned char* bytes(Word address) {
    return reinterpret_cast<volatile unsigned char*>(static_cast<uintptr_t>(address));
}

size_t countOf(const Host& host, ProblemKind kind) {
    size_t n = 0;
    for (ProblemKind k : host.problemKinds()) n += k == kind;
    return n;
}

bool quarantineNamedLost(const Host& host) {
    for (size_t i = 0; i < host.problems().size(); ++i)
        if (host.problemKinds()[i] == ProblemKind::hostSetup &&
            host.problems()[i].find("quarantine") != std::string::npos)
            return true;
    return false;
}

TEST(HostQuarantine, InterleavedRetiredPagesAreCaughtOrTheLostQuarantineIsNamed) {
    HostOptions options = HostOptions::withoutPlugin();
    options.recordCalls = false;
    options.checkAfterCallbacks = false;
    Host host(options);
    probe::registerWith(host);
    Control* caller = host.place("Probe");

    std::vector<Control*> live;
    std::vector<Word> destroyedRecords;
    std::vector<unsigned char*> keptBlocks, freedBlocks;
    live.reserve(interleaved);
    probe::hooks.method = [&](Word, std::vector<Word>) -> Word {
        for (int i = 0; i < interleaved; ++i) {
            keptBlocks.push_back(static_cast<unsigned char*>(host.state().allocateBlock(12, true)));
            freedBlocks.push_back(static_cast<unsigned char*>(host.state().allocateBlock(12, true)));
        }
        for (unsigned char* block : freedBlocks) host.state().freeBlock(block);
        return 0;
    };
    caller->callMethod("Reset");
    for (int i = 0; i < interleaved; ++i) {
        live.push_back(host.place("Probe", 3, 5, 27, 21));
        Control* gone = host.place("Probe", 3, 5, 27, 21);
        ASSERT_NE(gone, nullptr) << i << ::testing::PrintToString(host.problems());
        destroyedRecords.push_back(gone->instance());
        host.destroy(gone);
    }
    ASSERT_EQ(countOf(host, ProblemKind::hostSetup) - quarantineNamedLost(host), 0u)
        << ::testing::PrintToString(host.problems());

#if defined(__SANITIZE_ADDRESS__)
    // Poisoned pages keep their access, so they cost no mapping and none is let go; ASan's own
    // report of a touch is checked where a process holds fewer (host_controls_test.cpp).
    EXPECT_EQ(host.state().arena.unguardedRuns(), 0u);
    EXPECT_FALSE(quarantineNamedLost(host));
#else
    struct Touch {
        const char* what;
        volatile unsigned char* byte;
        ProblemKind reported;
        bool newest;
    };
    const Touch touches[] = {
        {"the newest destroyed record", bytes(destroyedRecords.back()) + 4, ProblemKind::destroyedRecordTouched, true},
        {"the newest freed block", freedBlocks.back() + 11, ProblemKind::freedBlockTouched, true},
        {"the oldest destroyed record", bytes(destroyedRecords.front()) + 4, ProblemKind::destroyedRecordTouched,
         false},
        {"the oldest freed block", freedBlocks.front(), ProblemKind::freedBlockTouched, false},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.what);
        probe::hooks.mouseDown = [&](Word, int32_t, int32_t) -> uint32_t { return *t.byte; };
        const size_t before = countOf(host, t.reported);
        caller->mouseDown(1, 1);
        const bool caught = countOf(host, t.reported) > before;
        if (t.newest)
            EXPECT_TRUE(caught) << ::testing::PrintToString(host.problems());
        else
            EXPECT_TRUE(caught || quarantineNamedLost(host)) << ::testing::PrintToString(host.problems());
    }
#endif
    probe::hooks = probe::Hooks();
    for (Control* c : live) host.destroy(c);
    host.destroy(caller);
}

}  // namespace
