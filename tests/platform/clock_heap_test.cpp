// The clock and the heap that tests control: the tick count is whatever the test set, and the
// heap counts its calls, tracks its blocks and fails on request.
#include <gtest/gtest.h>

#include "platform/testing.h"

namespace {

// Drives a controllable clock and heap through the ordinary GetTickCount, HeapAlloc and HeapFree
// calls, while bkp_ functions set their state and read it back. The heap counters run on across
// calls, so the counting tests take a reading first and check the growth from there. A failure
// limit set by one test could reach the next, which is why the heap tests share a fixture that
// lifts it.
TEST(Clock, TickCountIsSetAdvancedAndWraps) {
    bkp_setTickCount(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    bkp_advanceTickCount(16);
    EXPECT_EQ(GetTickCount(), 1016u);
    bkp_setTickCount(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which the 32-bit count keeps 0x10.
    bkp_advanceTickCount(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
    EXPECT_EQ(GetTickCount(), 0x10u) << "the clock moves only when the test moves it";
}

class Heap : public ::testing::Test {
protected:
    // -1 means no limit. TearDown runs even after a failed ASSERT, so a limit cannot leak into the
    // next test.
    void TearDown() override { bkp_failHeapAllocationsAfter(-1); }
};

TEST_F(Heap, CountsCallsAndLiveBlocks) {
    const int calls = bkp_heapAllocationCount(), live = bkp_liveHeapBlocks();
    void* a = HeapAlloc(GetProcessHeap(), 0, 16);
    void* b = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 32);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(static_cast<unsigned char*>(b)[i], 0) << i;
    EXPECT_EQ(bkp_heapAllocationCount(), calls + 2);
    EXPECT_EQ(bkp_liveHeapBlocks(), live + 2);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, a));
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, b));
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, nullptr));
    EXPECT_EQ(bkp_liveHeapBlocks(), live);
}

TEST_F(Heap, FailsEveryAllocationAfterTheGivenNumber) {
    bkp_failHeapAllocationsAfter(2);
    void* first = HeapAlloc(GetProcessHeap(), 0, 8);
    void* second = HeapAlloc(GetProcessHeap(), 0, 8);
    // Taken after the two successes, so the + 2 below counts just the refused calls.
    const int calls = bkp_heapAllocationCount();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 8), nullptr);
    EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 8), nullptr);
    EXPECT_EQ(bkp_heapAllocationCount(), calls + 2) << "failed calls count too";
    bkp_failHeapAllocationsAfter(0);
    EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 8), nullptr);
    bkp_failHeapAllocationsAfter(-1);
    void* again = HeapAlloc(GetProcessHeap(), 0, 8);
    EXPECT_NE(again, nullptr);
    for (void* block : {first, second, again}) HeapFree(GetProcessHeap(), 0, block);
}

TEST_F(Heap, FreeingAForeignBlockFailsAndIsRecorded) {
    // The report below expects exactly 2: the stack address and the second free.
    bkp_strictnessMark();
    int local = 0;
    EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, &local));
    void* block = HeapAlloc(GetProcessHeap(), 0, 4);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, block));
    EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, block)) << "a second free of the same block";
    const bkp_StrictnessReport report = bkp_strictnessReport();
    EXPECT_EQ(report.unknownHandleUses, 2) << report.description;
}

}  // namespace
