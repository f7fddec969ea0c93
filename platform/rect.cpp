// Rectangle arithmetic, as USER does it: right and bottom are exclusive, nothing is normalised
// except where Windows does (IntersectRect empties its result when nothing overlaps).
#include <algorithm>

#include "platform/internal.h"

using namespace bkp;

extern "C" {

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (rect) *rect = RECT{left, top, right, bottom};
    if (logging()) logCall("SetRect", "%d, %d, %d, %d -> %d", left, top, right, bottom, rect != nullptr);
    return rect != nullptr;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    if (logging()) logCall("SetRectEmpty", " -> %d", rect != nullptr);
    return rect != nullptr;
}

// Negative amounts shrink the rectangle and may push the edges past each other: {0,0,10,10} with
// dx = -6 becomes left 6, right 4. That inverted result is kept, and IsRectEmpty then answers TRUE
// for it.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
    if (rect) {
        rect->left -= dx;
        rect->top -= dy;
        rect->right += dx;
        rect->bottom += dy;
    }
    if (logging()) logCall("InflateRect", "%d, %d -> %s", dx, dy, rectText(rect));
    return rect != nullptr;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
    if (rect) {
        rect->left += dx;
        rect->top += dy;
        rect->right += dx;
        rect->bottom += dy;
    }
    if (logging()) logCall("OffsetRect", "%d, %d -> %s", dx, dy, rectText(rect));
    return rect != nullptr;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) {
    // A null pointer counts as empty. So does a rectangle with zero or negative extent on either
    // axis, such as {5,0,5,9}.
    const BOOL empty = !rect || rect->right <= rect->left || rect->bottom <= rect->top;
    if (logging()) logCall("IsRectEmpty", "%s -> %d", rectText(rect), empty);
    return empty;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
    BOOL overlap = FALSE;
    if (destination && a && b) {
        // The overlap is worked out in a local before anything is written, so destination may be
        // the same rectangle as a or b. {0,0,10,10} and {6,4,20,8} give {6,4,10,8}, while
        // rectangles that merely share an edge give zero width and count as no overlap.
        const RECT r = {std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                        std::min(a->bottom, b->bottom)};
        const bool aEmpty = a->right <= a->left || a->bottom <= a->top;
        const bool bEmpty = b->right <= b->left || b->bottom <= b->top;
        overlap = !aEmpty && !bEmpty && r.left < r.right && r.top < r.bottom;
        *destination = overlap ? r : RECT{0, 0, 0, 0};
    }
    if (logging()) logCall("IntersectRect", "%s, %s -> %d %s", rectText(a), rectText(b), overlap, rectText(destination));
    return overlap;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
    // The half-open test means two rectangles sharing an edge never both claim a point:
    // {0,0,10,10} holds (9,9) but not (10,9).
    const BOOL inside = rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                        point.y < rect->bottom;
    if (logging()) logCall("PtInRect", "%s, %s -> %d", rectText(rect), pointText(&point), inside);
    return inside;
}

BOOL WINAPI CopyRect(LPRECT destination, const RECT* source) {
    const BOOL ok = destination && source;
    // When either pointer is null nothing is written, so an existing destination keeps its old
    // value.
    if (ok) *destination = *source;
    if (logging()) logCall("CopyRect", "%s -> %d", rectText(source), ok);
    return ok;
}

}  // extern "C"
