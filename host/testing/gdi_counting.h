// Win32: counts the plug-in's own GDI object creations and deletions on real GDI. The library's
// imports of the creating, selecting and deleting calls are pointed at the wrappers below
// (Host::redirectImport), which keep the set of objects it made and not yet deleted, which of
// them are selected into which device context, and what went wrong:
//   - an object deleted while still selected into a device context;
//   - a stock object deleted;
//   - an object deleted that the plug-in never made (the host's own, say);
//   - a handle still alive after its deletion (GetObjectType answers non-zero);
//   - NULL selected into a device context, or given to FillRect or FrameRect as the brush (a
//     failed creation passed on; Wine then paints with the device context's own brush).
// Every wrapper calls on to whatever the import held before (the host's own watch, which also
// fails creations on request), so counting, the host's watch and failures work together.
// GetGuiResources is a stub under Wine, so this is how a test sees GDI objects leak.
#pragma once

#if defined(_WIN32)

#include <stdio.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "host/gdi_selection_win32.h"
#include "host/host.h"
#include "platform/win32.h"

namespace bkhost {
namespace gdi {

struct Findings {
    long created = 0, deleted = 0;
    long pens = 0, brushes = 0, regions = 0, fonts = 0;  // made, by kind
    long deletedWhileSelected = 0, stockDeletions = 0, foreignDeletions = 0, aliveAfterDeletion = 0;
    long nullSelections = 0, nullBrushes = 0;
    std::string first;  // the first finding, for the report

    long faults() const {
        return deletedWhileSelected + stockDeletions + foreignDeletions + aliveAfterDeletion + nullSelections +
               nullBrushes;
    }
};

using CreatePenRoutine = HPEN(WINAPI*)(int, int, COLORREF);
using CreateSolidBrushRoutine = HBRUSH(WINAPI*)(COLORREF);
using CreateRectRgnRoutine = HRGN(WINAPI*)(int, int, int, int);
using CreateFontARoutine = HFONT(WINAPI*)(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                          DWORD, LPCSTR);

using SelectObjectRoutine = HGDIOBJ(WINAPI*)(HDC, HGDIOBJ);
using DeleteObjectRoutine = BOOL(WINAPI*)(HGDIOBJ);
using RectBrushRoutine = int(WINAPI*)(HDC, const RECT*, HBRUSH);

// Where each wrapper calls on to.
struct NextCreators {
    CreatePenRoutine createPen = &CreatePen;
    CreateSolidBrushRoutine createSolidBrush = &CreateSolidBrush;
    CreateRectRgnRoutine createRectRgn = &CreateRectRgn;
    CreateFontARoutine createFontA = &CreateFontA;
    SelectObjectRoutine selectObject = &SelectObject;
    DeleteObjectRoutine deleteObject = &DeleteObject;
    RectBrushRoutine fillRect = &FillRect;
    RectBrushRoutine frameRect = &FrameRect;
};

inline NextCreators& nextCreators() {
    static NextCreators next;
    return next;
}

// Makes a wrapper call on to `previous`, the routine its import held before.
template <auto routine>
void callOnTo(void* previous) {
    auto& next = nextCreators().*routine;
    next = reinterpret_cast<std::remove_reference_t<decltype(next)>>(previous);
}

struct CountingState {
    Findings findings;
    std::set<HGDIOBJ> live;                            // made by the plug-in, not yet deleted
    detail::SelectedObjects selected;
    std::set<HGDIOBJ> stock;
};

inline CountingState& counting() {
    static CountingState state;
    return state;
}

inline void note(const char* what, HGDIOBJ object) {
    CountingState& s = counting();
    if (s.findings.first.empty()) {
        char text[96];
        snprintf(text, sizeof text, "%s (handle %p)", what, static_cast<void*>(object));
        s.findings.first = text;
    }
}

inline HGDIOBJ made(HGDIOBJ object, long Findings::*kind) {
    if (object) {
        counting().live.insert(object);
        ++counting().findings.created;
        ++(counting().findings.*kind);
    }
    return object;
}

inline HPEN WINAPI countingCreatePen(int style, int width, COLORREF colour) {
    return static_cast<HPEN>(made(nextCreators().createPen(style, width, colour), &Findings::pens));
}
inline HBRUSH WINAPI countingCreateSolidBrush(COLORREF colour) {
    return static_cast<HBRUSH>(made(nextCreators().createSolidBrush(colour), &Findings::brushes));
}
inline HRGN WINAPI countingCreateRectRgn(int left, int top, int right, int bottom) {
    return static_cast<HRGN>(made(nextCreators().createRectRgn(left, top, right, bottom), &Findings::regions));
}
inline HFONT WINAPI countingCreateFontA(int height, int width, int escapement, int orientation, int weight,
                                        DWORD italic, DWORD underline, DWORD strikeOut, DWORD charset,
                                        DWORD outputPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                                        LPCSTR face) {
    return static_cast<HFONT>(
        made(nextCreators().createFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charset,
                         outputPrecision, clipPrecision, quality, pitchAndFamily, face),
             &Findings::fonts));
}

inline HGDIOBJ WINAPI countingSelectObject(HDC dc, HGDIOBJ object) {
    if (!object && dc) {
        ++counting().findings.nullSelections;
        note("NULL selected into a device context", object);
    }
    const DWORD kind = GetObjectType(object);
    HGDIOBJ previous = nextCreators().selectObject(dc, object);
    CountingState& s = counting();
    s.selected.afterSelect(dc, object, kind, previous, s.live.count(object) != 0);
    return previous;
}

inline void checkRectBrush(HDC dc, HBRUSH brush) {
    if (!brush && dc) {
        ++counting().findings.nullBrushes;
        note("NULL brush given to FillRect or FrameRect", brush);
    }
}
inline int WINAPI countingFillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    checkRectBrush(dc, brush);
    return nextCreators().fillRect(dc, rect, brush);
}
inline int WINAPI countingFrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    checkRectBrush(dc, brush);
    return nextCreators().frameRect(dc, rect, brush);
}

inline BOOL WINAPI countingDeleteObject(HGDIOBJ object) {
    CountingState& s = counting();
    if (s.stock.count(object)) {
        ++s.findings.stockDeletions;
        note("a stock object deleted", object);
    } else if (object && !s.live.count(object)) {
        ++s.findings.foreignDeletions;
        note("an object deleted that the plug-in did not make, or deleted twice", object);
    }
    if (s.selected.deselect(object)) {
        ++s.findings.deletedWhileSelected;
        note("an object deleted while selected", object);
    }
    const BOOL result = nextCreators().deleteObject(object);
    if (s.live.erase(object)) {
        ++s.findings.deleted;
        if (GetObjectType(object) != 0) {
            ++s.findings.aliveAfterDeletion;
            note("an object still alive after DeleteObject", object);
        }
    }
    return result;
}

// Points the loaded plug-in's imports at the wrappers and starts counting afresh, or, with
// keepTotals, goes on with the totals of made and deleted objects (a new Host loads the library
// anew). False when the library does not import one of them by name.
inline bool install(bkhost::Host& host, bool keepTotals = false) {
    CountingState& s = counting();
    const Findings totals = s.findings;
    s = CountingState();
    if (keepTotals) {
        s.findings.created = totals.created;
        s.findings.deleted = totals.deleted;
    }
    s.stock = detail::stockObjects();
    // Each wrapper's import, and where the wrapper calls on to: what the import held, unless that
    // is the wrapper itself (a library still loaded from an earlier install already calls the
    // wrappers).
    struct Import {
        const char* dll;
        const char* name;
        void* wrapper;
        void (*callOnTo)(void* previous);
    };
    const Import imports[] = {
        {"gdi32.dll", "CreatePen", reinterpret_cast<void*>(&countingCreatePen),
         &callOnTo<&NextCreators::createPen>},
        {"gdi32.dll", "CreateSolidBrush", reinterpret_cast<void*>(&countingCreateSolidBrush),
         &callOnTo<&NextCreators::createSolidBrush>},
        {"gdi32.dll", "CreateRectRgn", reinterpret_cast<void*>(&countingCreateRectRgn),
         &callOnTo<&NextCreators::createRectRgn>},
        {"gdi32.dll", "CreateFontA", reinterpret_cast<void*>(&countingCreateFontA),
         &callOnTo<&NextCreators::createFontA>},
        {"gdi32.dll", "SelectObject", reinterpret_cast<void*>(&countingSelectObject),
         &callOnTo<&NextCreators::selectObject>},
        {"gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&countingDeleteObject),
         &callOnTo<&NextCreators::deleteObject>},
        {"user32.dll", "FillRect", reinterpret_cast<void*>(&countingFillRect),
         &callOnTo<&NextCreators::fillRect>},
        {"user32.dll", "FrameRect", reinterpret_cast<void*>(&countingFrameRect),
         &callOnTo<&NextCreators::frameRect>},
    };
    bool all = true;
    for (const Import& import : imports) {
        void* previous = host.redirectImport(import.dll, import.name, import.wrapper);
        all = previous && all;
        if (previous && previous != import.wrapper) import.callOnTo(previous);
    }
    return all;
}

// Empty when the plug-in holds no object and nothing went wrong; otherwise what happened.
inline std::string report() {
    const CountingState& s = counting();
    if (s.live.empty() && s.findings.faults() == 0) return std::string();
    char text[256];
    snprintf(text, sizeof text,
             "%u GDI object(s) made by the plug-in still alive; %ld deleted while selected, %ld stock deletion(s), "
             "%ld deletion(s) of objects it did not make, %ld alive after deletion, %ld NULL selection(s), %ld NULL "
             "brush(es); first: %s",
             static_cast<unsigned>(s.live.size()), s.findings.deletedWhileSelected, s.findings.stockDeletions,
             s.findings.foreignDeletions, s.findings.aliveAfterDeletion, s.findings.nullSelections, s.findings.nullBrushes,
             s.findings.first.empty() ? "a leak" : s.findings.first.c_str());
    return text;
}

// Forgets what was found (after it was reported), keeping the totals of made and deleted objects;
// the counts by kind start again.
inline void clearFindings() {
    CountingState& s = counting();
    const long created = s.findings.created, deleted = s.findings.deleted;
    s.findings = Findings();
    s.findings.created = created;
    s.findings.deleted = deleted;
    s.live.clear();
    s.selected = detail::SelectedObjects();
}

}  // namespace gdi
}  // namespace bkhost

#endif  // _WIN32
