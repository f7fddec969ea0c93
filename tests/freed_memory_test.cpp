// What a stale pointer of the plug-in reaches: a menu row's block after RemoveRow, the record of
// a destroyed control. A read or write through it is reported on every target (natively and
// under Wine as a host problem that names the callback it happened in and the one that freed
// the block, in an AddressSanitizer build by ASan), and no later row or record gets an address
// such a pointer still holds, so the touch cannot land in a newer control unnoticed. The stale
// pointer is put where the plug-in keeps its own, in the record, as a plug-in that kept a row
// after unlinking it would leave it.
#include <stdint.h>

#include <functional>
#include <string>

#include "host/testing/host_testing.h"
#include "host/testing/target.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

// BevelButtonData, as the host addresses it.
constexpr int32_t valueOffset = 34;
constexpr int32_t menuRowsOffset = 36;
constexpr int32_t rowTextOffset = 4;  // MenuRow::text

volatile unsigned char* bytesAt(Word address) {
    return reinterpret_cast<volatile unsigned char*>(static_cast<uintptr_t>(address));
}

[[maybe_unused]] bool mentions(Host& host, const std::string& fragment) {
    for (const std::string& p : host.problems())
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

std::string takeText(Host& host, Word string) {
    const std::string text = host.text(string);
    host.release(string);
    return text;
}

class FreedMemory : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        button = host->place("BevelButton", 20, 10, 100, 34);  // away from the origin, left != top
        first = host->makeString("first");
        second = host->makeString("second");
    }
    void TearDown() override {
        if (host) {
            host->destroyAll();
            host->release(first);
            host->release(second);
        }
        HostTest::TearDown();
    }

    // Two rows, the first removed: the address its block had.
    Word removeFirstOfTwoRows() {
        button->callMethod("AddRow", {first});
        button->callMethod("AddRow", {second});
        const Word removed = button->readWord(menuRowsOffset);
        button->callMethod("RemoveRow", {0});
        return removed;
    }

    // A write through a stale pointer: in an AddressSanitizer build it dies with `asanReport`;
    // elsewhere it is made from the Action handler of a click on `control` and the host reports
    // `reported`.
    void expectStaleWriteReported([[maybe_unused]] Control* control, const std::function<void()>& staleWrite,
                                  [[maybe_unused]] const char* asanReport,
                                  [[maybe_unused]] const std::string& reported) {
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_DEATH(staleWrite(), asanReport);
#else
        control->setHandler("Action", {0, staleWrite});
        control->mouseDown(30, 20);
        control->mouseUp(30, 20);
        EXPECT_TRUE(mentions(*host, reported));
        host->clearProblems();
#endif
    }

    Control* button = nullptr;
    Word first = 0, second = 0;
};

// List(0) reads the text word of the row the record points at: a removed row, in one later call
// and in the next (the block is closed again after each report), or from inside an Action handler.
TEST_F(FreedMemory, ARemovedRowReadLaterIsReported) {
    const Word removed = removeFirstOfTwoRows();
    const Word live = button->readWord(menuRowsOffset);
    ASSERT_NE(live, removed);
    button->writeWord(menuRowsOffset, removed);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_DEATH(button->callMethod("List", {0}), "heap-use-after-free");
#else
    const std::string touch = "the plug-in touched a block it freed during RemoveRow of " + button->label() + ", at +" +
                              std::to_string(rowTextOffset);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(button->callMethod("List", {0}), 0u) << "the reopened block reads zero";
        EXPECT_TRUE(mentions(*host, "during List of " + button->label() + ", " + touch)) << round;
        host->clearProblems();
    }
    button->setHandler("Action", {0, [&] { button->callMethod("List", {0}); }});
    button->mouseDown(30, 20);
    button->mouseUp(30, 20);
    EXPECT_EQ(button->handlerCalls("Action"), 1);
    EXPECT_TRUE(mentions(*host, "during List of " + button->label() + ", " + touch));
    host->clearProblems();
#endif
    button->writeWord(menuRowsOffset, live);
    EXPECT_EQ(takeText(*host, button->callMethod("List", {0})), "second");
}

// RemoveRow(0) on the removed row put back: the plug-in frees its block a second time, which the
// host names with the callback and the control on both targets (natively through the stand-in,
// whose heap no longer has the block; under Wine the host knows when it was freed before).
TEST_F(FreedMemory, ARowFreedTwiceIsNamedWithTheCallback) {
    const Word removed = removeFirstOfTwoRows();
    const Word live = button->readWord(menuRowsOffset);
    button->writeWord(menuRowsOffset, removed);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_DEATH(button->callMethod("RemoveRow", {0}), "heap-use-after-free");
#else
    host->clearProblems();
    button->callMethod("RemoveRow", {0});
    const std::string callback = "RemoveRow of " + button->label();
    const std::string doubleFree = importsRedirect ? "during " + callback +
                                                         ", the plug-in freed a heap block a second time (freed "
                                                         "during " + callback + ")"
                                                   : "after " + callback + ", the stand-in reports: unknown handle: HeapFree: ";
    EXPECT_TRUE(mentions(*host, doubleFree)) << ::testing::PrintToString(host->problems());
    host->clearProblems();
#endif
    button->writeWord(menuRowsOffset, live);
    EXPECT_EQ(takeText(*host, button->callMethod("List", {0})), "second");
}

// A row added after a removal, even after many more, lies elsewhere; a write through the old
// row's pointer is reported and leaves the new row as it was.
TEST_F(FreedMemory, ANewRowNeverGetsARemovedRowsAddress) {
    const Word removed = removeFirstOfTwoRows();
    button->callMethod("RemoveRow", {0});
    for (int i = 0; i < 300; ++i) {
        button->callMethod("AddRow", {first});
        ASSERT_NE(button->readWord(menuRowsOffset), removed) << "row " << i;
        button->callMethod("RemoveRow", {0});
    }
    button->callMethod("AddRow", {second});
    ASSERT_NE(button->readWord(menuRowsOffset), removed);
    expectStaleWriteReported(
        button, [&] { *reinterpret_cast<volatile Word*>(bytesAt(removed + rowTextOffset)) = first; },
        "heap-use-after-free",
        "during mouseUp of " + button->label() + ", the plug-in touched a block it freed during RemoveRow of " +
            button->label() + ", at +" + std::to_string(rowTextOffset));
    EXPECT_EQ(takeText(*host, button->callMethod("List", {0})), "second");
}

// A control placed after a destroy, even after many more destroys, gets a record of its own; a
// write through the destroyed one's pointer is reported and leaves the new control's Value alone.
TEST_F(FreedMemory, ANewRecordNeverGetsADestroyedRecordsAddress) {
    const Word old = button->instance();
    const int32_t dataOffset = button->dataOffset();
    host->destroy(button);
    for (int i = 0; i < 300; ++i) {
        Control* passing = host->place("Placard", -30, -20, 10, 40);  // a negative origin
        ASSERT_NE(passing->instance(), old) << "control " << i;
        host->destroy(passing);
    }
    Control* next = host->place("BevelButton", 20, 10, 100, 34);
    ASSERT_NE(next->instance(), old);
    expectStaleWriteReported(
        next, [&] { bytesAt(old)[dataOffset + valueOffset] = 1; }, "use-after-poison",
        "during mouseUp of " + next->label() + ", the plug-in touched the record of " + button->label() +
            " at instance+" + std::to_string(dataOffset + valueOffset) + " after it was destroyed");
    EXPECT_EQ(next->getProperty("Value"), 0u);
}

}  // namespace
