// Loading the real library: what the host does around it, not what the plug-in draws.
#include <stdio.h>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/host_testing.h"
#include "host/testing/target.h"

namespace {

using bkhost::Host;
using bkhost::HostOptions;
using bkhost::Word;
using bkhost::testing::pluginImport;

// Tests existence by opening the file for reading, so a file that exists but cannot be opened
// counts as missing.
bool fileExists(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

TEST(PluginLoading, CallsTheEntryWithTheResolverAndTakesTheRegistrations) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    ASSERT_FALSE(host.versionDeclarations().empty());
    ASSERT_FALSE(host.resolverLog().empty());
    // The log keeps the order of the questions, so its front is the first routine the library
    // asked for.
    EXPECT_EQ(host.resolverLog().front(), "RegisterPluginVersion");
    ASSERT_FALSE(host.registeredDefinitions().empty());
    for (Word definition : host.registeredDefinitions())
        EXPECT_EQ(bkhost::wordAt(definition, 60), 16u) << "the host's dataOffset is in every record";
    EXPECT_TRUE(bkhost::testing::noProblems(host));
}

TEST(PluginLoading, AFreshCopyIsAnotherFileAndGoesAwayWithTheHost) {
    // Declared outside the block so that the path outlives the host, whose destructor is what must
    // remove the file.
    std::string copy;
    {
        HostOptions options;
        options.freshCopy = true;
        Host host(options);
        ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
        copy = host.pluginFile();
        EXPECT_NE(copy.find("bevelkit-"), std::string::npos) << copy;
        EXPECT_TRUE(fileExists(copy));
        EXPECT_FALSE(host.registeredDefinitions().empty());
    }
    EXPECT_FALSE(fileExists(copy));
}

TEST(PluginLoading, AWithheldRoutineIsAnsweredWithNull) {
    HostOptions options;
    options.withheld = {"PluginRegisterControl"};
    Host host(options);
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    // Loading still succeeds without the routine; what is lost is the registrations, since the
    // library has nothing to hand its controls to.
    EXPECT_TRUE(host.registeredDefinitions().empty());
    int asked = 0;
    // Each match adds 1. The test asks for at least one and leaves open how often the library may
    // ask.
    for (const std::string& name : host.resolverLog()) asked += name == "PluginRegisterControl";
    EXPECT_GE(asked, 1);
}

// These are globals because the replacement below goes into an import as a plain function pointer
// and cannot carry captured state.
int pensMade = 0;
void* originalCreatePen = nullptr;

// Has the signature and calling convention of CreatePen, since the library calls it in that
// routine's place. It passes the call on, so the plug-in still gets a real pen to draw with.
HPEN WINAPI countingCreatePen(int style, int width, COLORREF colour) {
    ++pensMade;
    return reinterpret_cast<HPEN(WINAPI*)(int, int, COLORREF)>(originalCreatePen)(style, width, colour);
}

TEST(PluginLoading, RedirectedImportsReceiveTheLibrarysCalls) {
    if (!bkhost::testing::importsRedirect)
        GTEST_SKIP() << "imports are redirected on Windows only; natively the stand-in has hooks";
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    // The call returns the address it replaced. It must be stored before the first redraw, because
    // the counting routine calls through it.
    originalCreatePen = host.redirectImport("gdi32.dll", "CreatePen", reinterpret_cast<void*>(&countingCreatePen));
    ASSERT_NE(originalCreatePen, nullptr);
    // An import that the library does not have gives null and changes nothing to be restored.
    EXPECT_EQ(host.redirectImport("gdi32.dll", "NoSuchRoutine", nullptr), nullptr);

    bkhost::Control* separator = host.place("Separator");
    ASSERT_NE(separator, nullptr);
    // Set back after the control is placed, so that only pens made by the redraw are counted.
    pensMade = 0;
    separator->redraw();
    EXPECT_GT(pensMade, 0);
    host.redirectImport("gdi32.dll", "CreatePen", originalCreatePen);
    // With the old address back in place, a redraw must leave the count at 0, which shows that the
    // redirection was really undone.
    pensMade = 0;
    separator->redraw();
    EXPECT_EQ(pensMade, 0);

    // The host's own clock and heap hooks are in place from loading on.
    void* clock = host.redirectImport("kernel32.dll", "GetTickCount", nullptr);
    EXPECT_NE(clock, nullptr);
    EXPECT_NE(clock, reinterpret_cast<void*>(&GetTickCount));
    // Reading the current address above put null in its place, so the hook has to go back before
    // the library can ask for the time again.
    host.redirectImport("kernel32.dll", "GetTickCount", clock);
    EXPECT_TRUE(bkhost::testing::noProblems(host));
}

TEST(PluginImports, ThePluginsClockIsTheHostsAndStartsAtZero) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    auto tickCount = pluginImport(host, "GetTickCount", &GetTickCount);
    ASSERT_NE(tickCount, nullptr);
    EXPECT_EQ(tickCount(), 0u);
    host.setTickCount(12345);
    EXPECT_EQ(tickCount(), 12345u);
    // Sixteen ticks before the end of the 32-bit range: adding 0x20 gives 0x100000010, of which
    // 0x10 remains.
    host.setTickCount(0xFFFFFFF0u);
    host.advanceTickCount(0x20);
    EXPECT_EQ(tickCount(), 0x10u) << "the counter wraps";
    EXPECT_EQ(host.tickCount(), 0x10u);
}

TEST(PluginImports, ThePluginsHeapIsCountedAndCanBeMadeToFail) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    auto heapAlloc = pluginImport(host, "HeapAlloc", &HeapAlloc);
    auto heapFree = pluginImport(host, "HeapFree", &HeapFree);
    ASSERT_NE(heapAlloc, nullptr);
    ASSERT_NE(heapFree, nullptr);
    // Both counts are compared relative to these values, because the library may have allocated
    // while it was loading.
    const int32_t callsBefore = host.allocationCount();
    const int32_t liveBefore = host.liveAllocations();

    // Lets one more allocation through and refuses those after it, so the first call below
    // succeeds and the second returns null.
    host.failAllocationsAfter(1);
    void* granted = heapAlloc(GetProcessHeap(), 0, 24);
    void* refused = heapAlloc(GetProcessHeap(), 0, 24);
    EXPECT_NE(granted, nullptr);
    EXPECT_EQ(refused, nullptr);
    // Two calls were made but only one block was granted, hence 2 more calls and 1 more live
    // block.
    EXPECT_EQ(host.allocationCount(), callsBefore + 2) << "failed allocations count too";
    EXPECT_EQ(host.liveAllocations(), liveBefore + 1);

    // A negative number lifts the limit again.
    host.failAllocationsAfter(-1);
    void* again = heapAlloc(GetProcessHeap(), 0, 8);
    EXPECT_NE(again, nullptr);
    // The two granted blocks are freed; the refused call left nothing to free, so the live count
    // returns to where it began.
    heapFree(GetProcessHeap(), 0, granted);
    heapFree(GetProcessHeap(), 0, again);
    EXPECT_EQ(host.liveAllocations(), liveBefore);
}

}  // namespace
