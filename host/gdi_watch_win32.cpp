/*
 * Records the GDI objects the plug-in makes and notes misuse as its calls pass through the
 * wrappers. All functions share one static Watch. startGdiWatch must come first, since it collects
 * the stock objects; then markGdiWatch and gdiWatchFindings enclose each outermost callback.
 * Misuse is noted at the call itself, while leaks are worked out at the end from what is still
 * alive.
 */
#include "host/gdi_watch_win32.h"

#include <stdio.h>

#include <map>
#include <set>
#include <vector>

#include "host/gdi_selection_win32.h"

namespace bkhost {
namespace detail {
namespace {

struct Made {
    GdiKind kind;
    COLORREF colour;
    std::string detail;
    unsigned serial;
    bool baseline = false;  // alive when the current callback began
};

struct Watch {
    std::map<HGDIOBJ, Made> live;
    SelectedObjects selected;
    std::set<HGDIOBJ> stock;
    std::vector<std::string> findings;
    unsigned serial = 0;
};

Watch& watch() {
    static Watch w;
    return w;
}

std::string describe(HGDIOBJ object) {
    const Watch& w = watch();
    auto it = w.live.find(object);
    char text[128];
    if (it == w.live.end()) {
        snprintf(text, sizeof text, "object %p", static_cast<void*>(object));
    } else {
        const Made& m = it->second;
        if (m.kind == GdiKind::pen || m.kind == GdiKind::brush)
            snprintf(text, sizeof text, "%s#%u (%s0x%08lx)", gdiKindName(m.kind), m.serial,
                     m.detail.empty() ? "" : (m.detail + ", ").c_str(), static_cast<unsigned long>(m.colour));
        else
            snprintf(text, sizeof text, "%s#%u%s%s%s", gdiKindName(m.kind), m.serial, m.detail.empty() ? "" : " (",
                     m.detail.c_str(), m.detail.empty() ? "" : ")");
    }
    return text;
}

void note(const std::string& finding) {
    std::vector<std::string>& findings = watch().findings;
    // Keeps the first 16 findings, so a faulty loop cannot flood the report. Leaks are not stored
    // here and do not count towards the limit.
    if (findings.size() < 16) findings.push_back(finding);
}

void checkBrush(HDC dc, HBRUSH brush, const char* routine) {
    if (!brush && dc) note(std::string("NULL brush given to ") + routine);
}

}  // namespace

void startGdiWatch() {
    Watch& w = watch();
    w = Watch();
    w.stock = stockObjects();
}

void gdiMade(HGDIOBJ object, GdiKind kind, COLORREF colour, const char* detail) {
    if (!object) return;
    Watch& w = watch();
    // Windows reuses handle values, so a new object replaces any old record under its handle and
    // starts with baseline false. The mask drops the colour's high byte.
    w.live[object] = Made{kind, colour & 0x00FFFFFF, detail ? detail : "", ++w.serial};
}

HGDIOBJ WINAPI watchedSelectObject(HDC dc, HGDIOBJ object) {
    if (!object && dc) note("NULL selected into a device context");
    const DWORD kind = GetObjectType(object);
    HGDIOBJ previous = SelectObject(dc, object);
    Watch& w = watch();
    // Only objects in the live table count as the plug-in's. Selecting any other object of the
    // same kind, such as the previous stock pen, clears the entry.
    w.selected.afterSelect(dc, object, kind, previous, w.live.count(object) != 0);
    return previous;
}

BOOL WINAPI watchedDeleteObject(HGDIOBJ object) {
    Watch& w = watch();
    if (w.stock.count(object))
        note("a stock object deleted");
    else if (object && !w.live.count(object))
        note("DeleteObject of " + describe(object) + ", which the plug-in did not make or deleted before");
    // Must run before the record is erased, or describe would know only the handle's address.
    if (w.selected.deselect(object)) note(describe(object) + " deleted while selected");
    const BOOL result = DeleteObject(object);
    w.live.erase(object);
    return result;
}

int WINAPI watchedFillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    checkBrush(dc, brush, "FillRect");
    return FillRect(dc, rect, brush);
}

int WINAPI watchedFrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    checkBrush(dc, brush, "FrameRect");
    return FrameRect(dc, rect, brush);
}

void markGdiWatch() {
    Watch& w = watch();
    for (auto& made : w.live) made.second.baseline = true;
    w.findings.clear();
}

std::string gdiWatchFindings() {
    Watch& w = watch();
    std::string out;
    // Marking each leak as baseline keeps the next call from reporting it again.
    for (auto& made : w.live)
        if (!made.second.baseline) {
            out += (out.empty() ? "" : "; ") + std::string("leak: ") + describe(made.first) + " never deleted";
            made.second.baseline = true;  // reported once
        }
    for (const std::string& finding : w.findings) out += (out.empty() ? "" : "; ") + finding;
    w.findings.clear();
    return out;
}

}  // namespace detail
}  // namespace bkhost
