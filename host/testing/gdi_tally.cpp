#include "host/testing/gdi_tally.h"

#include <set>
#include <string>

#include "host/testing/sequence.h"

namespace bkhost {
namespace testing {
namespace {

#if defined(_WIN32)
struct GdiHooks {
    void* createPen = nullptr;
    void* createSolidBrush = nullptr;
    void* createRectRgn = nullptr;
    void* deleteObject = nullptr;
    GdiCounts counts;
    std::set<HGDIOBJ> alive;
} gdiHooks;

HGDIOBJ madeObject(HGDIOBJ object, int& counter) {
    ++counter;
    gdiHooks.alive.insert(object);
    return object;
}
HPEN WINAPI hookCreatePen(int style, int width, COLORREF colour) {
    auto original = reinterpret_cast<HPEN(WINAPI*)(int, int, COLORREF)>(gdiHooks.createPen);
    return static_cast<HPEN>(madeObject(original(style, width, colour), gdiHooks.counts.pens));
}
HBRUSH WINAPI hookCreateSolidBrush(COLORREF colour) {
    auto original = reinterpret_cast<HBRUSH(WINAPI*)(COLORREF)>(gdiHooks.createSolidBrush);
    return static_cast<HBRUSH>(madeObject(original(colour), gdiHooks.counts.brushes));
}
HRGN WINAPI hookCreateRectRgn(int left, int top, int right, int bottom) {
    auto original = reinterpret_cast<HRGN(WINAPI*)(int, int, int, int)>(gdiHooks.createRectRgn);
    return static_cast<HRGN>(madeObject(original(left, top, right, bottom), gdiHooks.counts.regions));
}
BOOL WINAPI hookDeleteObject(HGDIOBJ object) {
    if (!gdiHooks.alive.erase(object)) ++gdiHooks.counts.strayDeletions;
    return reinterpret_cast<BOOL(WINAPI*)(HGDIOBJ)>(gdiHooks.deleteObject)(object);
}
#endif

}  // namespace

GdiTally::GdiTally(Host& host) : host_(host) {
#if defined(_WIN32)
    gdiHooks.createPen = host_.redirectImport("gdi32.dll", "CreatePen", reinterpret_cast<void*>(&hookCreatePen));
    gdiHooks.createSolidBrush =
        host_.redirectImport("gdi32.dll", "CreateSolidBrush", reinterpret_cast<void*>(&hookCreateSolidBrush));
    gdiHooks.createRectRgn =
        host_.redirectImport("gdi32.dll", "CreateRectRgn", reinterpret_cast<void*>(&hookCreateRectRgn));
    gdiHooks.deleteObject =
        host_.redirectImport("gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&hookDeleteObject));
#endif
    start();
}

GdiTally::~GdiTally() {
#if defined(_WIN32)
    // Imports the library does not have come back null and are left alone.
    if (gdiHooks.createPen) host_.redirectImport("gdi32.dll", "CreatePen", gdiHooks.createPen);
    if (gdiHooks.createSolidBrush) host_.redirectImport("gdi32.dll", "CreateSolidBrush", gdiHooks.createSolidBrush);
    if (gdiHooks.createRectRgn) host_.redirectImport("gdi32.dll", "CreateRectRgn", gdiHooks.createRectRgn);
    if (gdiHooks.deleteObject) host_.redirectImport("gdi32.dll", "DeleteObject", gdiHooks.deleteObject);
    gdiHooks = GdiHooks();
#endif
}

void GdiTally::start() {
    host_.clearLog();
#if defined(_WIN32)
    gdiHooks.counts = GdiCounts();
    gdiHooks.alive.clear();
#endif
}

GdiCounts GdiTally::counts() const {
#if defined(_WIN32)
    GdiCounts c = gdiHooks.counts;
    c.leftAlive = static_cast<int>(gdiHooks.alive.size());
    return c;
#else
    GdiCounts c;
    std::set<std::string> alive;
    for (const CallRecord& call : filtered(host_.log(), CallFilter::gdi())) {
        const size_t arrow = call.args.find(" -> ");
        if (call.name == "DeleteObject") {
            if (!alive.erase(call.args.substr(0, arrow))) ++c.strayDeletions;
            continue;
        }
        int* counter = call.name == "CreatePen"          ? &c.pens
                       : call.name == "CreateSolidBrush" ? &c.brushes
                       : call.name == "CreateRectRgn"    ? &c.regions
                                                         : nullptr;
        if (!counter) continue;
        ++*counter;
        alive.insert(call.args.substr(arrow + 4));
    }
    c.leftAlive = static_cast<int>(alive.size());
    return c;
#endif
}


}  // namespace testing
}  // namespace bkhost
