// System colours (the classic Windows palette), the tick count that tests set, and the
// process heap with its counters and injected failures.
#include <stdlib.h>

#include <unordered_map>

#include "platform/internal.h"

namespace bkp {

namespace {

// Keeps the colours, the tick count and the heap bookkeeping in one SystemState, shared by the
// Windows calls and the bkp_ functions that steer them. system() builds it on first use with the
// classic palette. The tick count moves only when a bkp_ function sets or advances it. HeapAlloc
// records each block together with where it came from, and HeapFree needs that record to give the
// block back to the same side.
constexpr int colourCount = COLOR_MENUBAR + 1;

// A colour's position is its COLOR_ index, so the order matters and the unnamed entry 25 has to
// stay to keep the later ones in place.
const COLORREF classicPalette[colourCount] = {
    RGB(192, 192, 192),  //  0 COLOR_SCROLLBAR
    RGB(0, 128, 128),    //  1 COLOR_BACKGROUND
    RGB(0, 0, 128),      //  2 COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  //  3 COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  //  4 COLOR_MENU
    RGB(255, 255, 255),  //  5 COLOR_WINDOW
    RGB(0, 0, 0),        //  6 COLOR_WINDOWFRAME
    RGB(0, 0, 0),        //  7 COLOR_MENUTEXT
    RGB(0, 0, 0),        //  8 COLOR_WINDOWTEXT
    RGB(255, 255, 255),  //  9 COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // 10 COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // 11 COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // 12 COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // 13 COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // 14 COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // 15 COLOR_BTNFACE
    RGB(128, 128, 128),  // 16 COLOR_BTNSHADOW
    RGB(128, 128, 128),  // 17 COLOR_GRAYTEXT
    RGB(0, 0, 0),        // 18 COLOR_BTNTEXT
    RGB(192, 192, 192),  // 19 COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // 20 COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // 21 COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // 22 COLOR_3DLIGHT
    RGB(0, 0, 0),        // 23 COLOR_INFOTEXT
    RGB(255, 255, 225),  // 24 COLOR_INFOBK
    RGB(180, 180, 180),  // 25 (no name)
    RGB(0, 0, 255),      // 26 COLOR_HOTLIGHT
    RGB(16, 132, 208),   // 27 COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // 28 COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // 29 COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // 30 COLOR_MENUBAR
};

struct SystemState {
    COLORREF colours[colourCount];
    DWORD tickCount = 0;
    // Counts calls, not successes: injected failures and wrong heaps are included.
    int allocationCalls = 0;
    int allocationsLeft = -1;  // -1: no failure planned
    // The source is kept per block because the hooks can change while blocks are live.
    std::unordered_map<void*, bool> liveBlocks;  // true: from the hooks
    bkp_BlockAllocator allocate = nullptr;
    bkp_BlockReleaser release = nullptr;
    void* hookContext = nullptr;
};

// Must run only once, which the static reference in system() ensures; a second run would undo the
// colours set by bkp_setSysColor.
SystemState& makeSystem() {
    static SystemState s;
    for (int i = 0; i < colourCount; ++i) s.colours[i] = classicPalette[i];
    return s;
}

SystemState& system() {
    static SystemState& s = makeSystem();
    return s;
}

// Serves only for comparison; nothing here reads memory through it.
HANDLE const processHeap = reinterpret_cast<HANDLE>(0x00150000);

}  // namespace

// An invalid index gives 0, which is also black, so only valid tells the two apart.
COLORREF sysColour(int index, bool* valid) {
    *valid = index >= 0 && index < colourCount;
    return *valid ? system().colours[index] : 0;
}

}  // namespace bkp

using namespace bkp;

extern "C" {

DWORD WINAPI GetSysColor(int index) {
    bool valid;
    const COLORREF colour = sysColour(index, &valid);
    if (logging()) logCall("GetSysColor", "%d -> 0x%08lx", index, colour);
    return colour;
}

DWORD WINAPI GetTickCount(void) {
    const DWORD now = system().tickCount;
    if (logging()) logCall("GetTickCount", " -> %lu", now);
    return now;
}

HANDLE WINAPI GetProcessHeap(void) {
    if (logging()) logCall("GetProcessHeap", " -> %p", processHeap);
    return processHeap;
}

LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    SystemState& s = system();
    ++s.allocationCalls;
    void* block = nullptr;
    if (heap != processHeap) {
        recordFinding(Finding::UnknownHandle, "HeapAlloc: heap %p is not the process heap", heap);
    } else if (s.allocationsLeft == 0) {
        // an injected failure
    } else {
        // With 2 left, two calls go through (2, 1, 0), and the following ones fail until
        // bkp_failHeapAllocationsAfter is called again.
        if (s.allocationsLeft > 0) --s.allocationsLeft;
        // The hook receives the size unchanged, but the C library is asked for at least 1 byte, as
        // malloc(0) may return null and would look like a failure.
        const bool zeroed = (flags & HEAP_ZERO_MEMORY) != 0;
        if (s.allocate)
            block = s.allocate(bytes, zeroed, s.hookContext);
        else
            block = zeroed ? calloc(1, bytes ? bytes : 1) : malloc(bytes ? bytes : 1);
        if (block) s.liveBlocks[block] = s.allocate != nullptr;
    }
    if (logging()) logCall("HeapAlloc", "%p, 0x%lx, %lu -> %s", heap, flags, bytes, block ? "block" : "NULL");
    return block;
}

// Freeing null succeeds and does nothing. A block that is not recorded, such as one freed twice,
// is reported and never reaches free or the hook.
BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID block) {
    SystemState& s = system();
    BOOL ok = TRUE;
    if (heap != processHeap) {
        recordFinding(Finding::UnknownHandle, "HeapFree: heap %p is not the process heap", heap);
        ok = FALSE;
    } else if (block) {
        auto live = s.liveBlocks.find(block);
        if (live != s.liveBlocks.end()) {
            // Read before the erase, which invalidates the iterator.
            const bool hooked = live->second;
            s.liveBlocks.erase(live);
            // Memory from a hook must not go to free. If the hooks have been removed since, the
            // block is only dropped from the record.
            if (!hooked)
                free(block);
            else if (s.release)
                s.release(block, s.hookContext);
        } else {
            recordFinding(Finding::UnknownHandle, "HeapFree: %p is no live block of the heap", block);
            ok = FALSE;
        }
    }
    if (logging()) logCall("HeapFree", "%p, 0x%lx, %s -> %d", heap, flags, block ? "block" : "NULL", ok);
    return ok;
}

void bkp_setTickCount(DWORD milliseconds) { system().tickCount = milliseconds; }
// DWORD arithmetic wraps: 0xFFFFFFFF advanced by 2 gives 1.
void bkp_advanceTickCount(DWORD milliseconds) { system().tickCount += milliseconds; }
int bkp_heapAllocationCount(void) { return system().allocationCalls; }
// 0 makes the very next allocation fail; a negative n lifts the plan.
void bkp_failHeapAllocationsAfter(int n) { system().allocationsLeft = n < 0 ? -1 : n; }
int bkp_liveHeapBlocks(void) { return static_cast<int>(system().liveBlocks.size()); }

// The hooks work only as a pair, so passing just one clears both. Hooked blocks still live go to
// whichever release hook is set when they are freed, along with the context of that time.
void bkp_setHeapHooks(bkp_BlockAllocator allocate, bkp_BlockReleaser release, void* context) {
    SystemState& s = system();
    s.allocate = allocate && release ? allocate : nullptr;
    s.release = allocate && release ? release : nullptr;
    s.hookContext = context;
}

void bkp_setSysColor(int index, COLORREF colour) {
    // The mask keeps the three colour bytes and drops the top one; an index out of range is
    // ignored.
    if (index >= 0 && index < colourCount) system().colours[index] = colour & 0x00FFFFFF;
}

void bkp_resetSysColors(void) {
    for (int i = 0; i < colourCount; ++i) system().colours[i] = classicPalette[i];
}

}  // extern "C"
