// Lines, polygons and rectangle fills on a DC, in logical coordinates.
#include <stdio.h>

#include <algorithm>
#include <vector>

#include "platform/internal.h"

using namespace bkp;

namespace {

// Draws lines, polygons and rectangles into the bitmap selected in a DC. A drawing call resolves
// the DC, takes a colour from a pen or brush, asks surfaceOf for a target and subtracts its
// origin, then passes device coordinates to the rasteriser, which does the clipping. MoveToEx and
// LineTo share the current position kept in the DC. The return value tells whether the arguments
// were acceptable, not whether pixels changed: a null pen, a hollow brush or a surface with
// nothing to draw on still counts as success.
enum class BrushUse { Invalid, Hollow, Paint };

// FillRect and FrameRect also take (HBRUSH)(COLOR_... + 1) for a system colour.
BrushUse rectBrushColour(HBRUSH brush, const char* call, COLORREF* colour) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // Zero is left out, so a NULL brush goes on to resolve. COLOR_WINDOW, which is 5, arrives as 6
    // and is looked up as 5.
    if (value >= 1 && value <= COLOR_MENUBAR + 1) {
        bool valid;
        *colour = sysColour(static_cast<int>(value - 1), &valid);
        return valid ? BrushUse::Paint : BrushUse::Invalid;
    }
    const Object* object = resolve(brush, Kind::Brush, call);
    if (!object) return BrushUse::Invalid;
    // The caller may read the colour only after Paint; Hollow is a valid brush that paints
    // nothing.
    return brushColour(object, colour) ? BrushUse::Paint : BrushUse::Hollow;
}

// The rectangle in device coordinates.
RECT toDevice(const Surface& s, LONG left, LONG top, LONG right, LONG bottom) {
    return RECT{left - s.origin.x, top - s.origin.y, right - s.origin.x, bottom - s.origin.y};
}

}  // namespace

extern "C" {

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    DcState* state = dcState(dc, "MoveToEx");
    if (state) {
        if (previous) *previous = state->position;
        // Kept in logical units, so a SetWindowOrgEx before the next LineTo also shifts where that
        // line starts in the bitmap.
        state->position.x = x;
        state->position.y = y;
    }
    if (logging()) logCall("MoveToEx", "%s, %d, %d -> %d", nameOf(dc), x, y, state != nullptr);
    return state != nullptr;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
    DcState* state = dcState(dc, "LineTo");
    if (state) {
        Surface s;
        // The end point is not painted: a line from (0,0) to (5,0) covers columns 0 to 4.
        if (!state->pen->nullStyle && surfaceOf(state, &s))
            drawLine(s, state->position.x - s.origin.x, state->position.y - s.origin.y, x - s.origin.x,
                     y - s.origin.y, pixelOf(state->pen->colour));
        // The position advances even when nothing was drawn. The next LineTo then starts on the
        // pixel this one left out, so joined lines have no gap.
        state->position.x = x;
        state->position.y = y;
    }
    if (logging()) logCall("LineTo", "%s, %d, %d -> %d", nameOf(dc), x, y, state != nullptr);
    return state != nullptr;
}

BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT position) {
    DcState* state = dcState(dc, "GetCurrentPositionEx");
    if (state && position) *position = state->position;
    if (logging()) logCall("GetCurrentPositionEx", "%s -> %d", nameOf(dc), state != nullptr);
    return state != nullptr;
}

BOOL WINAPI Polygon(HDC dc, const POINT* points, int count) {
    DcState* state = dcState(dc, "Polygon");
    // Two points are enough: the outline runs there and back, and since each line omits its end,
    // the two passes together paint both ends.
    const BOOL ok = state && points && count >= 2;
    Surface s;
    if (ok && surfaceOf(state, &s)) {
        // The buffer keeps its capacity between calls, and its contents matter only during the
        // current one.
        static std::vector<POINT> device;
        device.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) device[i] = POINT{points[i].x - s.origin.x, points[i].y - s.origin.y};
        COLORREF fill;
        if (brushColour(state->brush, &fill)) fillPolygon(s, device.data(), count, state->polyFillMode, pixelOf(fill));
        // The outline goes over the fill, each edge starting at its own corner.
        if (!state->pen->nullStyle) {
            const uint32_t pen = pixelOf(state->pen->colour);
            for (int i = 0; i < count; ++i) {
                const POINT& a = device[i];
                // The modulo closes the figure: with 4 points the last edge runs from point 3 to
                // point 0.
                const POINT& b = device[(i + 1) % count];
                drawLine(s, a.x, a.y, b.x, b.y, pen);
            }
        }
    }
    if (logging()) {
        char list[256];
        int n = 0;
        // An entry takes at most 44 characters even with 64-bit values, so one begun at 199 ends
        // by 243, inside the 256. Longer point lists are cut short in the log.
        for (int i = 0; points && i < count && n < 200; ++i)
            n += snprintf(list + n, sizeof list - n, "%s(%ld,%ld)", i ? " " : "", points[i].x, points[i].y);
        list[n] = 0;
        logCall("Polygon", "%s, [%s], %d -> %d", nameOf(dc), list, count, ok);
    }
    return ok;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DcState* state = dcState(dc, "FillRect");
    COLORREF colour;
    // Looked up even when the DC is bad, so both handles are checked in one call.
    const BrushUse use = rectBrushColour(brush, "FillRect", &colour);
    // resolve passes over a null handle silently, so the finding has to be made here.
    if (state && !brush) recordFinding(Finding::NullBrush, "FillRect: NULL brush on %s", nameOf(dc));
    const int ok = state && rect && use != BrushUse::Invalid;
    Surface s;
    if (ok && use == BrushUse::Paint && surfaceOf(state, &s)) {
        // A rectangle given right-to-left or bottom-to-top is filled too, as in Wine, but then the
        // edge it starts from is the excluded one: (10,3,2,9) fills columns 3 to 10.
        const RECT r = *rect;
        // For (10,3,2,9) this gives left 3 and right 11, with top 3 and bottom 9 unchanged. Equal
        // edges, such as left and right both 5, take the normal branch and give a box of no width.
        const RECT box = toDevice(s, r.left <= r.right ? r.left : r.right + 1, r.top <= r.bottom ? r.top : r.bottom + 1,
                                  r.left <= r.right ? r.right : r.left + 1, r.top <= r.bottom ? r.bottom : r.top + 1);
        fillBox(s, box, pixelOf(colour));
    }
    if (logging()) logCall("FillRect", "%s, %s, %s -> %d", nameOf(dc), rectText(rect), nameOf(brush), ok);
    return ok;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DcState* state = dcState(dc, "FrameRect");
    COLORREF colour;
    const BrushUse use = rectBrushColour(brush, "FrameRect", &colour);
    if (state && !brush) recordFinding(Finding::NullBrush, "FrameRect: NULL brush on %s", nameOf(dc));
    // Wine draws nothing and fails for an empty or inverted rectangle.
    const int ok = state && rect && use != BrushUse::Invalid && rect->right > rect->left && rect->bottom > rect->top;
    Surface s;
    if (ok && use == BrushUse::Paint && surfaceOf(state, &s)) {
        // The frame lies inside the rectangle, one pixel thick: (2,2,6,5) paints rows 2 and 4 and
        // columns 2 and 5. Corners are written twice with the same pixel, and in a rectangle one
        // pixel wide both columns coincide.
        const RECT r = toDevice(s, rect->left, rect->top, rect->right, rect->bottom);
        const uint32_t pixel = pixelOf(colour);
        fillBox(s, RECT{r.left, r.top, r.right, r.top + 1}, pixel);        // top row
        fillBox(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, pixel);  // bottom row
        fillBox(s, RECT{r.left, r.top, r.left + 1, r.bottom}, pixel);      // left column
        fillBox(s, RECT{r.right - 1, r.top, r.right, r.bottom}, pixel);    // right column
    }
    if (logging()) logCall("FrameRect", "%s, %s, %s -> %d", nameOf(dc), rectText(rect), nameOf(brush), ok);
    return ok;
}

}  // extern "C"
