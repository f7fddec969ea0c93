// Native: the stand-in gives the host the plug-in's clock, heap, GDI call log, strictness
// findings and test windows directly.
#include "host/platform_hooks.h"
#include "platform/testing.h"

namespace bkhost {
namespace detail {
namespace {

// Where test windows put their client area on the screen, so ClientToScreen is no identity.
constexpr int windowScreenX = 100;
constexpr int windowScreenY = 200;

int heapCallsAtStart = 0;
int liveBlocksAtStart = 0;

void logGdiCall(const char* name, const char* args, void* context) {
    HostState* h = static_cast<HostState*>(context);
    if (h == HostState::current() && h->pluginCodeRuns()) h->record(CallKind::gdi, name, args ? args : "");
}

// The plug-in's heap blocks on pages of the host's (sanitizer builds leave them to the
// sanitizer's heap, whose reports name the freeing stack too).
[[maybe_unused]] void* allocatePluginBlock(SIZE_T bytes, BOOL zeroed, void* context) {
    return static_cast<HostState*>(context)->allocateBlock(bytes, zeroed != FALSE);
}
[[maybe_unused]] void freePluginBlock(void* block, void* context) {
    static_cast<HostState*>(context)->freeBlock(block);
}

// Only the plug-in's own creations count and fail, not the host's drawing or a test's code.
BOOL pluginCreates(void* context) {
    HostState* h = static_cast<HostState*>(context);
    return h == HostState::current() && h->pluginCodeRuns();
}

DWORD objectType(GdiKind kind) {
    switch (kind) {
        case GdiKind::pen: return OBJ_PEN;
        case GdiKind::brush: return OBJ_BRUSH;
        case GdiKind::font: return OBJ_FONT;
        case GdiKind::region: return OBJ_REGION;
    }
    return 0;
}

void stopGdiFailures() {
    for (GdiKind kind : gdiKinds) bkp_failGdiCreations(objectType(kind), 0, FALSE);
    bkp_failClipReads(0);
}

}  // namespace

void platformHostStarted(HostState& h) {
    stopGdiFailures();
    bkp_setGdiCreationFilter(&pluginCreates, &h);
    heapCallsAtStart = bkp_heapAllocationCount();
    liveBlocksAtStart = bkp_liveHeapBlocks();
    bkp_failHeapAllocationsAfter(-1);
#if !defined(__SANITIZE_ADDRESS__)
    if (h.options.quarantineReleased) bkp_setHeapHooks(&allocatePluginBlock, &freePluginBlock, &h);
#endif
    bkp_setTickCount(0);
    bkp_resetSysColors();
    if (h.options.distinctSysColours)
        for (int index = 0; index < sysColourCount; ++index) bkp_setSysColor(index, distinctSysColour(index));
    // Without a logger the stand-in formats no arguments at all.
    if (h.options.recordCalls)
        bkp_setCallLogger(&logGdiCall, &h);
    else
        bkp_setCallLogger(nullptr, nullptr);
}

// The stand-in's hooks are process-wide: the next Host finds them as a fresh process would.
void platformHostStopped(HostState&) {
    bkp_setCallLogger(nullptr, nullptr);
    stopGdiFailures();
    bkp_setGdiCreationFilter(nullptr, nullptr);
    bkp_setHeapHooks(nullptr, nullptr, nullptr);
    bkp_failHeapAllocationsAfter(-1);
    bkp_setTickCount(0);
    bkp_resetSysColors();
}

void installPluginImportHooks(HostState&) {}

void platformBeforeCallback(HostState&) { bkp_strictnessMark(); }

void platformAfterCallback(HostState& h, const CallbackName& what) {
    if (bkp_strictnessClean()) return;
    const bkp_StrictnessReport report = bkp_strictnessReport();
    h.problem(ProblemKind::strictness, "after " + what.text() + ", the stand-in reports: " +
                                           (report.description ? report.description : "findings"));
}

HWND platformControlWindow(ControlState& c) {
    const int width = (c.bounds.right > 0 ? c.bounds.right : 0) + 64;
    const int height = (c.bounds.bottom > 0 ? c.bounds.bottom : 0) + 64;
    return bkp_createTestWindow(windowScreenX, windowScreenY, width, height);
}

HWND createControlWindow(const std::string&, const Rect16&) { return nullptr; }

void destroyControlWindow(HWND window) {
    if (window) bkp_destroyTestWindow(window);
}

}  // namespace detail

void Host::setTickCount(uint32_t ms) { bkp_setTickCount(ms); }
void Host::advanceTickCount(uint32_t ms) { bkp_advanceTickCount(ms); }
uint32_t Host::tickCount() const { return static_cast<uint32_t>(GetTickCount()); }
void Host::failAllocationsAfter(int32_t n) { bkp_failHeapAllocationsAfter(n < 0 ? -1 : n); }
int32_t Host::allocationCount() const { return bkp_heapAllocationCount() - detail::heapCallsAtStart; }
int32_t Host::liveAllocations() const { return bkp_liveHeapBlocks() - detail::liveBlocksAtStart; }
int64_t Host::liveAllocatedBytes() const { return -1; }
void Host::failGdiCreations(GdiKind kind, int32_t k, bool fromThereOn) {
    bkp_failGdiCreations(detail::objectType(kind), k, fromThereOn);
}
int32_t Host::gdiCreations(GdiKind kind) const { return bkp_gdiCreationCount(detail::objectType(kind)); }

}  // namespace bkhost
