// Win32: the plug-in's clock, heap and system colours reach the host through its redirected
// imports.
#include <string>

#include "host/gdi_watch_win32.h"
#include "host/import_redirect.h"
#include "host/platform_hooks.h"

namespace bkhost {
namespace detail {
namespace {

// Answers from the counter that setTickCount and advanceTickCount write. Without a current host
// the system's clock answers; that call does not come back here, since only the library's import
// table is redirected, not the host's own.
DWORD WINAPI hostGetTickCount() {
    HostState* h = HostState::current();
    return h ? h->heap.tickCount : GetTickCount();
}

// The option is tested again on each call, against the host current at that moment.
DWORD WINAPI hostGetSysColor(int index) {
    HostState* h = HostState::current();
    return h && h->options.distinctSysColours ? distinctSysColour(index) : GetSysColor(index);
}

// Every attempt is counted, even one that is then refused. allowedAllocations is a countdown: 0
// refuses, a positive number allows that many more, -1 sets no limit. After
// failAllocationsAfter(2), two allocations can succeed, the third returns null, and the call count
// has grown by 3.
LPVOID WINAPI hostHeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    HostState* h = HostState::current();
    if (h) ++h->heap.calls;
    if (h && h->heap.allowedAllocations == 0) return nullptr;
    void* block = h && h->options.quarantineReleased ? h->allocateBlock(bytes, (flags & HEAP_ZERO_MEMORY) != 0)
                                                     : HeapAlloc(heap, flags, bytes);
    // Only a block really handed out uses up the allowance and enters the live table, with the
    // size asked for.
    if (h && block) {
        if (h->heap.allowedAllocations > 0) --h->heap.allowedAllocations;
        h->heap.live[block] = bytes;
    }
    return block;
}

BOOL WINAPI hostHeapFree(HANDLE heap, DWORD flags, LPVOID block) {
    HostState* h = HostState::current();
    if (!h || !block) return HeapFree(heap, flags, block);
    // The entry goes before the block is freed; the result is needed below to recognise a block
    // that hostHeapAlloc did not hand out.
    const bool wasLive = h->heap.live.erase(block) != 0;
    if (h->options.quarantineReleased) {  // only such a host hands out blocks of its own
        switch (h->freeBlock(block)) {
            // Leaves the switch only, so the block still goes through the check below and on to
            // the system's heap.
            case BlockFree::notTheHosts: break;
            case BlockFree::freed: return TRUE;
            case BlockFree::freedBefore:  // never handed to the system's heap
                // Reported only while a callback runs, but refused at any time.
                if (h->callbackDepth > 0)
                    h->problem(ProblemKind::heapMisuse, HostState::duringPrefix(h->innermostCallback) +
                                                            "the plug-in freed a heap block a second time (" +
                                                            h->freedDuring(block) + ")");
                return FALSE;
        }
    }
    // A block missing from the live table is still passed on to the system's heap; the report only
    // comes first, and only inside a callback.
    if (!wasLive && h->callbackDepth > 0)
        h->problem(ProblemKind::heapMisuse, HostState::duringPrefix(h->innermostCallback) +
                                                "the plug-in freed a heap block it had not allocated");
    return HeapFree(heap, flags, block);
}

// The plug-in's creations go through here, so a test can make any one of them fail.
bool creationFails(GdiKind kind) {
    HostState* h = HostState::current();
    return h && h->gdiPlans[static_cast<int>(kind)].nextFails();
}

// The same option decides in installPluginImportHooks whether the GDI watch is started at all, so
// objects are reported to it only for a host that asked for the checks.
bool watching() {
    HostState* h = HostState::current();
    return h && h->options.checkAfterCallbacks;
}

// A planned failure returns null without calling GDI, and the watch hears only of pens that exist.
// The brush, region and font routines below follow the same pattern.
HPEN WINAPI hostCreatePen(int style, int width, COLORREF colour) {
    HPEN pen = creationFails(GdiKind::pen) ? nullptr : CreatePen(style, width, colour);
    if (pen && watching()) gdiMade(pen, GdiKind::pen, colour, style == PS_NULL ? "PS_NULL" : "PS_SOLID");
    return pen;
}
HBRUSH WINAPI hostCreateSolidBrush(COLORREF colour) {
    HBRUSH brush = creationFails(GdiKind::brush) ? nullptr : CreateSolidBrush(colour);
    if (brush && watching()) gdiMade(brush, GdiKind::brush, colour);
    return brush;
}
HRGN WINAPI hostCreateRectRgn(int left, int top, int right, int bottom) {
    HRGN region = creationFails(GdiKind::region) ? nullptr : CreateRectRgn(left, top, right, bottom);
    if (region && watching()) {
        const std::string rect = std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) +
                                 "," + std::to_string(bottom);
        gdiMade(region, GdiKind::region, 0, rect.c_str());
    }
    return region;
}
HFONT WINAPI hostCreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                             DWORD underline, DWORD strikeOut, DWORD charset, DWORD outputPrecision,
                             DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    if (creationFails(GdiKind::font)) return nullptr;
    HFONT font = CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charset,
                             outputPrecision, clipPrecision, quality, pitchAndFamily, face);
    if (font && watching()) {
        // A null face must become empty text first, as std::string cannot be built from null. Face
        // Arial with height -12 is described as "Arial" -12, quotes included.
        const std::string what = "\"" + std::string(face ? face : "") + "\" " + std::to_string(height);
        gdiMade(font, GdiKind::font, 0, what.c_str());
    }
    return font;
}

const char windowClassName[] = "bkhostControlWindow";

}  // namespace

void platformHostStarted(HostState&) {}
void platformHostStopped(HostState&) {}
void platformBeforeCallback(HostState& h) {
    if (h.options.checkAfterCallbacks) markGdiWatch();
}
void platformAfterCallback(HostState& h, const CallbackName& what) {
    if (!h.options.checkAfterCallbacks) return;
    const std::string findings = gdiWatchFindings();
    if (!findings.empty()) h.problem(ProblemKind::strictness, "after " + what.text() + ", GDI reports: " + findings);
}

// Needs the library loaded, because its import table is what gets changed. The replacements must
// keep the system routines' signatures, which leave no room for a host pointer, so each finds its
// host through HostState::current(). An import the library lacks is simply left out.
void installPluginImportHooks(HostState& h) {
    void* module = h.library.module();
    h.heap.originalTickCount =
        redirectImport(module, "kernel32.dll", "GetTickCount", reinterpret_cast<void*>(&hostGetTickCount));
    h.heap.originalAlloc = redirectImport(module, "kernel32.dll", "HeapAlloc", reinterpret_cast<void*>(&hostHeapAlloc));
    h.heap.originalFree = redirectImport(module, "kernel32.dll", "HeapFree", reinterpret_cast<void*>(&hostHeapFree));
    redirectImport(module, "gdi32.dll", "CreatePen", reinterpret_cast<void*>(&hostCreatePen));
    redirectImport(module, "gdi32.dll", "CreateSolidBrush", reinterpret_cast<void*>(&hostCreateSolidBrush));
    redirectImport(module, "gdi32.dll", "CreateRectRgn", reinterpret_cast<void*>(&hostCreateRectRgn));
    redirectImport(module, "gdi32.dll", "CreateFontA", reinterpret_cast<void*>(&hostCreateFontA));
    if (h.options.checkAfterCallbacks) {
        // The watch starts before the routines that report to it are put in place.
        startGdiWatch();
        redirectImport(module, "gdi32.dll", "SelectObject", reinterpret_cast<void*>(&watchedSelectObject));
        redirectImport(module, "gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&watchedDeleteObject));
        redirectImport(module, "user32.dll", "FillRect", reinterpret_cast<void*>(&watchedFillRect));
        redirectImport(module, "user32.dll", "FrameRect", reinterpret_cast<void*>(&watchedFrameRect));
    }
    if (h.options.distinctSysColours)
        redirectImport(module, "user32.dll", "GetSysColor", reinterpret_cast<void*>(&hostGetSysColor));
}

HWND platformControlWindow(ControlState&) { return nullptr; }

HWND createControlWindow(const std::string& title, const Rect16& bounds) {
    // Kept for the whole process, since registering the same class name twice fails. If
    // registration fails the flag stays false and the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = windowClassName;
        registered = RegisterClassA(&windowClass) != 0;
    }
    // The client area reaches past the bounds so a menu anchored at their corner has room.
    RECT frame = {0, 0, (bounds.right > 0 ? bounds.right : 0) + 40, (bounds.bottom > 0 ? bounds.bottom : 0) + 40};
    // Grows the wanted client area to the outer window size, moving left and top below zero, hence
    // the differences below. Bounds reaching to 200,100 ask for a 240 by 140 client area; a frame
    // of -8,-31,248,148 then gives a 256 by 179 window.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExA(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window) {
        SetForegroundWindow(window);
        // Paints the window now, without waiting for a message loop.
        UpdateWindow(window);
    }
    return window;
}

// Null is accepted because createControlWindow returns it on failure. Windows lets only the thread
// that created a window destroy it.
void destroyControlWindow(HWND window) {
    if (window) DestroyWindow(window);
}

}  // namespace detail

void Host::setTickCount(uint32_t ms) { s_->heap.tickCount = ms; }
// The plug-in reads 32 bits, so the clock wraps as the system's does: 4294967290 advanced by 10
// reads 4.
void Host::advanceTickCount(uint32_t ms) { s_->heap.tickCount += ms; }
uint32_t Host::tickCount() const { return s_->heap.tickCount; }
// Any negative n becomes -1, no limit; 0 refuses the very next allocation.
void Host::failAllocationsAfter(int32_t n) { s_->heap.allowedAllocations = n < 0 ? -1 : n; }
int32_t Host::allocationCount() const { return s_->heap.calls; }
int32_t Host::liveAllocations() const { return static_cast<int32_t>(s_->heap.live.size()); }

// Restarts the count for this kind, so k is counted from this call on, and so is the number
// gdiCreations returns.
void Host::failGdiCreations(GdiKind kind, int32_t k, bool fromThereOn) {
    detail::GdiCreationPlan& plan = s_->gdiPlans[static_cast<int>(kind)];
    plan.calls = 0;
    plan.failAt = k > 0 ? k : 0;
    plan.fromThereOn = fromThereOn;
}
int32_t Host::gdiCreations(GdiKind kind) const { return s_->gdiPlans[static_cast<int>(kind)].calls; }

// Adds up the sizes the plug-in asked for, without the heap's own overhead: live blocks of 16 and
// 40 bytes give 56.
int64_t Host::liveAllocatedBytes() const {
    int64_t bytes = 0;
    for (const auto& block : s_->heap.live) bytes += static_cast<int64_t>(block.second);
    return bytes;
}

}  // namespace bkhost
