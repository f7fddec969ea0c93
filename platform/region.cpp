// Rectangular regions and the clip region of a DC. Regions here are single rectangles, which is
// all the plug-in builds; an operation whose result is no rectangle fails and is recorded.
// Clip regions are in device coordinates, as on Windows, and selecting one copies it.
#include <algorithm>

#include "platform/internal.h"

namespace bkp {

namespace {

// Treats each region as one RECT inside an Object, with right and bottom lying outside the area,
// so a rectangle without width or height is empty. The exported calls resolve their handles, let
// the helpers work on the rectangles and derive the region type from the result. A handle that
// does not resolve leaves the call's error value in place. Selecting a clip copies the rectangle
// into the DcState, and surfaceOf later cuts the bitmap to that copy, which decides both the type
// selectClipRegion returns and the box GetClipBox reports.
bool isEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Accepts the corners in either order: (10, 10, 2, 5) becomes (2, 5, 10, 10). Empty input
// collapses to all zeros, so that EqualRgn, which compares plain coordinates, finds two empty
// regions equal.
RECT normalised(LONG left, LONG top, LONG right, LONG bottom) {
    RECT r = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return isEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

int typeOf(const RECT& r) { return isEmpty(r) ? NULLREGION : SIMPLEREGION; }

// Disjoint rectangles give crossed edges here: columns 0..10 and 20..30 yield left 20 and right
// 10, which isEmpty catches and turns into the zero rectangle.
RECT intersection(const RECT& a, const RECT& b) {
    const RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    return isEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

// An empty inner rectangle counts as contained wherever it lies, and rectangularUnion depends on
// that.
bool contains(const RECT& outer, const RECT& inner) {
    return isEmpty(inner) || (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
                              inner.bottom <= outer.bottom);
}

// The union of two rectangles when it is one.
bool rectangularUnion(const RECT& a, const RECT& b, RECT* out) {
    // These two tests also settle empty operands by returning the other one. Without them the
    // bounding box below would be stretched to the corner of an empty rectangle.
    if (contains(a, b)) return *out = a, true;
    if (contains(b, a)) return *out = b, true;
    const RECT box = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
    // Touching is enough, hence <= and not <: rows 0..5 and 5..9 join into 0..9, while 0..5 and
    // 6..9 would leave row 5 uncovered and are refused.
    const bool sameColumns = a.left == b.left && a.right == b.right && a.top <= b.bottom && b.top <= a.bottom;
    const bool sameRows = a.top == b.top && a.bottom == b.bottom && a.left <= b.right && b.left <= a.right;
    if (sameColumns || sameRows) return *out = box, true;
    return false;
}

// a minus b when that is one rectangle.
bool rectangularDifference(const RECT& a, const RECT& b, RECT* out) {
    const RECT common = intersection(a, b);
    // An empty a also ends here and is returned as it is.
    if (isEmpty(common)) return *out = a, true;
    if (contains(b, a)) return *out = RECT{0, 0, 0, 0}, true;
    const bool fullWidth = common.left == a.left && common.right == a.right;
    const bool fullHeight = common.top == a.top && common.bottom == a.bottom;
    // One rectangle remains only if the cut spans a whole side and reaches an edge: (0, 0, 10, 10)
    // minus (0, 0, 10, 4) leaves (0, 4, 10, 10). A cut through the middle leaves two pieces and a
    // cut at a corner leaves an L, so both fall through to false.
    if (fullWidth && common.top == a.top) return *out = RECT{a.left, common.bottom, a.right, a.bottom}, true;
    if (fullWidth && common.bottom == a.bottom) return *out = RECT{a.left, a.top, a.right, common.top}, true;
    if (fullHeight && common.left == a.left) return *out = RECT{common.right, a.top, a.right, a.bottom}, true;
    if (fullHeight && common.right == a.right) return *out = RECT{a.left, a.top, common.left, a.bottom}, true;
    return false;
}

}  // namespace

// The clip is stored uncut, because surfaceOf intersects it with the current bitmap at each use.
// NULLREGION is therefore returned when the clip misses the bitmap, and also when the DC has no
// bitmap bits to draw on.
int selectClipRegion(DcState* dc, const Object* region) {
    if (!region) {
        dc->hasClip = false;
        return SIMPLEREGION;  // as Wine: the whole surface
    }
    dc->hasClip = true;
    dc->clip = region->rect;
    Surface s;
    return surfaceOf(dc, &s) ? SIMPLEREGION : NULLREGION;
}

}  // namespace bkp

using namespace bkp;

extern "C" {

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
    Object* o = creationFails(Kind::Region) ? nullptr : newObject(Kind::Region);
    if (o) o->rect = normalised(left, top, right, bottom);
    HRGN result = static_cast<HRGN>(handleOf(o));
    if (logging()) logCall("CreateRectRgn", "%d, %d, %d, %d -> %s", left, top, right, bottom, nameOf(result));
    return result;
}

// The result is built in a local and stored last, so the destination may be the same region as a
// or b. When the call fails, the destination keeps its old rectangle.
int WINAPI CombineRgn(HRGN destination, HRGN a, HRGN b, int mode) {
    Object* d = resolve(destination, Kind::Region, "CombineRgn");
    Object* ra = resolve(a, Kind::Region, "CombineRgn");
    Object* rb = mode == RGN_COPY ? nullptr : resolve(b, Kind::Region, "CombineRgn");
    int type = ERROR;
    if (d && ra && (mode == RGN_COPY || rb)) {
        RECT result = {0, 0, 0, 0};
        bool rectangular = true;
        switch (mode) {
            case RGN_COPY: result = ra->rect; break;
            case RGN_AND: result = intersection(ra->rect, rb->rect); break;
            case RGN_OR: rectangular = rectangularUnion(ra->rect, rb->rect, &result); break;
            case RGN_DIFF: rectangular = rectangularDifference(ra->rect, rb->rect, &result); break;
            case RGN_XOR:
                // Without overlap, exclusive or equals union, so rectangularUnion can decide it.
                rectangular = isEmpty(intersection(ra->rect, rb->rect)) && rectangularUnion(ra->rect, rb->rect, &result);
                break;
            default: rectangular = false; break;
        }
        if (rectangular) {
            d->rect = result;
            type = typeOf(result);
        } else {
            recordFinding(Finding::Unsupported, "CombineRgn: mode %d gives a region that is no rectangle", mode);
        }
    }
    if (logging())
        logCall("CombineRgn", "%s, %s, %s, %d -> %d", nameOf(destination), nameOf(a), nameOf(b), mode, type);
    return type;
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
    Object* ra = resolve(a, Kind::Region, "EqualRgn");
    Object* rb = resolve(b, Kind::Region, "EqualRgn");
    const BOOL equal = ra && rb && ra->rect.left == rb->rect.left && ra->rect.top == rb->rect.top &&
                       ra->rect.right == rb->rect.right && ra->rect.bottom == rb->rect.bottom;
    if (logging()) logCall("EqualRgn", "%s, %s -> %d", nameOf(a), nameOf(b), equal);
    return equal;
}

int WINAPI GetRgnBox(HRGN region, LPRECT box) {
    Object* r = resolve(region, Kind::Region, "GetRgnBox");
    int type = ERROR;
    if (r && box) {
        *box = r->rect;
        type = typeOf(r->rect);
    }
    // ERROR is 0, so rectText sees the box only after it was filled, and not when it is null.
    if (logging()) logCall("GetRgnBox", "%s -> %d %s", nameOf(region), type, type ? rectText(box) : "");
    return type;
}

int WINAPI OffsetRgn(HRGN region, int dx, int dy) {
    Object* r = resolve(region, Kind::Region, "OffsetRgn");
    int type = ERROR;
    if (r) {
        // An empty region stays at its zeros instead of moving, which keeps it equal to other
        // empty regions.
        if (!isEmpty(r->rect)) r->rect = RECT{r->rect.left + dx, r->rect.top + dy, r->rect.right + dx, r->rect.bottom + dy};
        type = typeOf(r->rect);
    }
    if (logging()) logCall("OffsetRgn", "%s, %d, %d -> %d", nameOf(region), dx, dy, type);
    return type;
}

int WINAPI SelectClipRgn(HDC dc, HRGN region) {
    DcState* state = dcState(dc, "SelectClipRgn");
    Object* r = resolve(region, Kind::Region, "SelectClipRgn");
    int type = ERROR;
    // A handle that was given but did not resolve must stop here, since selectClipRegion would
    // take the null object as a request to remove the clip.
    if (state && (r || !region)) type = selectClipRegion(state, r);
    if (logging()) logCall("SelectClipRgn", "%s, %s -> %d", nameOf(dc), nameOf(region), type);
    return type;
}

// Returns -1 on failure, 0 when no clip is set, leaving the region untouched, and 1 after copying
// the clip. The copy is the rectangle as selected, not cut to the bitmap as in GetClipBox.
int WINAPI GetClipRgn(HDC dc, HRGN region) {
    DcState* state = dcState(dc, "GetClipRgn");
    Object* r = resolve(region, Kind::Region, "GetClipRgn");
    int result = -1;
    if (state && r && !clipReadFails()) {
        result = state->hasClip ? 1 : 0;
        if (state->hasClip) r->rect = state->clip;
    }
    if (logging()) logCall("GetClipRgn", "%s, %s -> %d", nameOf(dc), nameOf(region), result);
    return result;
}

int WINAPI GetClipBox(HDC dc, LPRECT box) {
    DcState* state = dcState(dc, "GetClipBox");
    int type = ERROR;
    if (state && box) {
        // The drawable part of the surface, in logical coordinates.
        Surface s;
        // Adding the origin leads from device to logical coordinates: bounds (0, 0, 100, 50) with
        // origin (5, 3) give (5, 3, 105, 53).
        if (surfaceOf(state, &s)) {
            *box = RECT{s.bounds.left + s.origin.x, s.bounds.top + s.origin.y, s.bounds.right + s.origin.x,
                        s.bounds.bottom + s.origin.y};
            type = SIMPLEREGION;
        } else {
            // Wine turns the empty device box (0,0,0,0) into logical coordinates as well.
            *box = RECT{state->origin.x, state->origin.y, state->origin.x, state->origin.y};
            type = NULLREGION;
        }
    }
    if (logging()) logCall("GetClipBox", "%s -> %d %s", nameOf(dc), type, type ? rectText(box) : "");
    return type;
}

}  // extern "C"

