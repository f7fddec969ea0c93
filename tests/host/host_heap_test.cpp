// The host's heap for the plug-in's blocks, on the Probe class: a block lies on pages of its
// own, so a touch anywhere in it after it was freed is reported with the callback that freed
// it and the byte, for blocks of one page, of a page and a byte and of several pages, at their
// first and last byte; after each report the block is closed again. In an AddressSanitizer
// build the pages are poisoned and ASan reports the touch.
#include <stdint.h>

#include <string>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/host_state.h"
#include "host/testing/host_testing.h"
#include "tests/host/probe_class.h"

namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::HostOptions;
using bkhost::Word;

[[maybe_unused]] bool mentions(const Host& host, const std::string& fragment) {
    for (const std::string& p : host.problems())
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

class HostHeap : public ::testing::Test {
protected:
    HostHeap() : host(HostOptions::withoutPlugin()) { probe::registerWith(host); }
    ~HostHeap() override { probe::hooks = probe::Hooks(); }

    Host host;
};

TEST_F(HostHeap, TouchesOfAFreedBlockAreReportedWithTheCallbackThatFreedIt) {
    struct Case {
        size_t bytes;
        size_t offset;
    };
    const Case cases[] = {{1, 0}, {4096, 4095}, {4097, 4096}, {10000, 0}, {10000, 9999}};
    Control* c = host.place("Probe");
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.bytes) + " bytes, at +" + std::to_string(k.offset));
        unsigned char* block = nullptr;
        probe::hooks.method = [&](Word, std::vector<Word>) -> Word {
            block = static_cast<unsigned char*>(host.state().allocateBlock(k.bytes, false));
            block[k.offset] = 1;
            EXPECT_EQ(host.state().freeBlock(block), bkhost::detail::BlockFree::freed);
            return 0;
        };
        c->callMethod("Reset");
        ASSERT_NE(block, nullptr);
        probe::hooks.mouseDown = [&](Word, int32_t, int32_t) -> uint32_t {
            return *static_cast<volatile unsigned char*>(block + k.offset);
        };
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_DEATH(c->mouseDown(1, 1), "use-after-poison");
#else
        for (int round = 0; round < 2; ++round) {
            EXPECT_FALSE(c->mouseDown(1, 1)) << "a reopened block reads zero";
            EXPECT_TRUE(mentions(host, "during mouseDown of Probe#1, the plug-in touched a block it freed during Reset of "
                                       "Probe#1, at +" +
                                           std::to_string(k.offset)))
                << ::testing::PrintToString(host.problems());
            host.clearProblems();
        }
#endif
        EXPECT_EQ(host.state().freeBlock(block), bkhost::detail::BlockFree::freedBefore);
    }
    EXPECT_TRUE(bkhost::testing::noProblems(host));
}

// A block asked for without zeroes holds none, so a plug-in that reads one before writing it
// shows; one asked for zeroed holds only zeroes.
TEST_F(HostHeap, AFreshBlockIsZeroedOnlyWhenAskedTo) {
    for (const bool zeroed : {false, true}) {
        SCOPED_TRACE(zeroed ? "zeroed" : "not zeroed");
        const size_t bytes = 5000;
        const unsigned char* block = static_cast<unsigned char*>(host.state().allocateBlock(bytes, zeroed));
        ASSERT_NE(block, nullptr);
        size_t zeroBytes = 0;
        for (size_t i = 0; i < bytes; ++i) zeroBytes += block[i] == 0;
        EXPECT_EQ(zeroBytes, zeroed ? bytes : 0u);
        host.state().freeBlock(const_cast<unsigned char*>(block));
    }
}

}  // namespace
