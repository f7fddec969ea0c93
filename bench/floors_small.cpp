// Floors of the seven small controls.
#include "bench/floors.h"

#include <stdint.h>

#include <utility>
#include <vector>

namespace bkbench {
namespace {

// Stock objects belong to the system, so the floors look them up once when they are made, keep the
// handles and do not delete them.
HBRUSH stockBrush(int index) { return static_cast<HBRUSH>(GetStockObject(index)); }

// The queries a small control's drawing rules make in every pass, issued before the bare
// floor's drawing: they do not depend on the device context's state, only their cost counts.
struct Queries {
    // An index may be listed several times, and each entry costs one GetSysColor per pass. Repeats
    // must stay, because the comparison with the plug-in counts calls.
    std::vector<int> sysColours;
    std::vector<int> stockObjects;
    bool savesClip = false;  // CreateRectRgn (0, 0, 0, 0), GetClipRgn, DeleteObject
};

// Wraps a bare floor and issues its queries before handing the pass on to it. The answers do not
// reach the bare floor, which paints with the values it worked out when it was made.
class PrescribedFloor : public Floor {
public:
    PrescribedFloor(std::unique_ptr<Floor> bare, Queries queries) : bare_(std::move(bare)), queries_(std::move(queries)) {}
    void paint(HDC dc) const override {
        // The answers are folded together with XOR merely to have one value that depends on all of
        // them; the value itself has no meaning.
        COLORREF colours = 0;
        for (int index : queries_.sysColours) colours ^= GetSysColor(index);
        uintptr_t objects = 0;
        for (int index : queries_.stockObjects) objects ^= reinterpret_cast<uintptr_t>(GetStockObject(index));
        sink_ = colours ^ static_cast<COLORREF>(objects);
        // GetClipRgn writes into a region that already exists, so an empty one has to be created
        // first. The handle stays null when no clip is saved, which also skips the deletion below.
        HRGN saved = nullptr;
        if (queries_.savesClip) {
            saved = CreateRectRgn(0, 0, 0, 0);
            GetClipRgn(dc, saved);
        }
        bare_->paint(dc);
        if (saved) DeleteObject(saved);
    }

private:
    std::unique_ptr<Floor> bare_;
    Queries queries_;
    // It is mutable because paint is const, and volatile so that the store, and with it the
    // queries' results, can't be optimized away.
    mutable volatile COLORREF sink_ = 0;  // keeps the answers used
};

// Takes ownership of `bare` at once, so callers can pass a plain `new` expression. Without
// `prescribed` the bare floor itself is returned and the queries are dropped, so a bare pass has
// no wrapper to go through.
std::unique_ptr<Floor> withQueries(Floor* bare, bool prescribed, Queries queries) {
    std::unique_ptr<Floor> floor(bare);
    if (!prescribed) return floor;
    return std::unique_ptr<Floor>(new PrescribedFloor(std::move(floor), std::move(queries)));
}

// ---- Separator: a shadow line and a highlight line beside it ---------------------------------------

class SeparatorFloor : public Floor {
public:
    // A control wider than it is high gets horizontal lines, any other, a square included,
    // vertical ones. For bounds (0, 0, 100, 4) y is 2, so the shadow runs along row 2 and the
    // highlight along row 3, both from x 0 to 99, since LineTo leaves out its end point.
    explicit SeparatorFloor(Bounds b)
        : shadow_(GetSysColor(COLOR_BTNSHADOW)), highlight_(GetSysColor(COLOR_BTNHIGHLIGHT)) {
        if (b.right - b.left > b.bottom - b.top) {
            const int y = (b.top + b.bottom) / 2;
            first_ = {b.left, y, b.right, y};
            second_ = {b.left, y + 1, b.right, y + 1};
        } else {
            const int x = (b.left + b.right) / 2;
            first_ = {x, b.top, x, b.bottom};
            second_ = {x + 1, b.top, x + 1, b.bottom};
        }
    }
    void paint(HDC dc) const override {
        HPEN shadow = CreatePen(PS_SOLID, 1, shadow_);
        HPEN highlight = CreatePen(PS_SOLID, 1, highlight_);
        // Only this first result is kept: it is the pen the context came with, while the next
        // SelectObject returns the shadow pen. The original must be selected back before the
        // deletions, because GDI does not delete a pen that is still selected.
        HGDIOBJ previous = SelectObject(dc, shadow);
        MoveToEx(dc, first_.left, first_.top, nullptr);
        LineTo(dc, first_.right, first_.bottom);
        SelectObject(dc, highlight);
        MoveToEx(dc, second_.left, second_.top, nullptr);
        LineTo(dc, second_.right, second_.bottom);
        SelectObject(dc, previous);
        DeleteObject(shadow);
        DeleteObject(highlight);
    }

private:
    COLORREF shadow_, highlight_;
    RECT first_{}, second_{};  // line from (left, top) to (right, bottom)
};

// ---- Placard: a framed panel with a one-pixel bevel, or flat when disabled --------------------------

class PlacardFloor : public Floor {
public:
    // `value` darkens the panel: the fill goes from face to shadow and the dark edge from shadow
    // to dark shadow. A disabled placard uses two fixed greys whatever `value` is, and leaves
    // light_ unused.
    PlacardFloor(Bounds b, bool value, bool enabled)
        : enabled_(enabled), frame_{b.left, b.top, b.right, b.bottom}, inner_{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1},
          black_(stockBrush(BLACK_BRUSH)) {
        if (enabled) {
            fill_ = GetSysColor(value ? COLOR_BTNSHADOW : COLOR_BTNFACE);
            light_ = GetSysColor(COLOR_BTNHIGHLIGHT);
            dark_ = GetSysColor(value ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
        } else {
            fill_ = RGB(238, 238, 238);
            dark_ = RGB(153, 153, 153);
        }
    }
    void paint(HDC dc) const override {
        // The flat look needs no pen, and FrameRect and FillRect take their brushes as arguments,
        // so nothing is selected and nothing has to be selected back.
        if (!enabled_) {
            HBRUSH fill = CreateSolidBrush(fill_);
            HBRUSH border = CreateSolidBrush(dark_);
            FrameRect(dc, &frame_, border);
            FillRect(dc, &inner_, fill);
            DeleteObject(border);
            DeleteObject(fill);
            return;
        }
        HBRUSH fill = CreateSolidBrush(fill_);
        HPEN light = CreatePen(PS_SOLID, 1, light_);
        HPEN dark = CreatePen(PS_SOLID, 1, dark_);
        FrameRect(dc, &frame_, black_);
        FillRect(dc, &inner_, fill);
        HGDIOBJ previous = SelectObject(dc, light);
        // LineTo stops one pixel short of its end, which leaves two corners in the fill colour.
        // For bounds (0, 0, 20, 10) the inner rectangle is (1, 1, 19, 9): the light line goes from
        // (1, 7) up to (1, 1) and right to x 17, the dark one from (18, 2) down to (18, 8) and
        // left to x 2. Pixels (18, 1) and (1, 8) belong to neither.
        MoveToEx(dc, inner_.left, inner_.bottom - 2, nullptr);
        LineTo(dc, inner_.left, inner_.top);
        LineTo(dc, inner_.right - 1, inner_.top);
        SelectObject(dc, dark);
        MoveToEx(dc, inner_.right - 1, inner_.top + 1, nullptr);
        LineTo(dc, inner_.right - 1, inner_.bottom - 1);
        LineTo(dc, inner_.left, inner_.bottom - 1);
        SelectObject(dc, previous);
        DeleteObject(fill);
        DeleteObject(light);
        DeleteObject(dark);
    }

private:
    bool enabled_;
    RECT frame_, inner_;
    HBRUSH black_;
    COLORREF fill_ = 0, light_ = 0, dark_ = 0;
};

// ---- one black triangle: PopupArrow, and the arrow of a bevel button's menu -------------------------

class TriangleFloor : public Floor {
public:
    // The array reference accepts exactly three points. The offsets are added to the corner here,
    // so that a pass only has to draw.
    TriangleFloor(int left, int top, const POINT (&offsets)[3]) : black_(stockBrush(BLACK_BRUSH)) {
        for (int i = 0; i < 3; ++i) points_[i] = {left + offsets[i].x, top + offsets[i].y};
    }
    void paint(HDC dc) const override {
        // Only the brush is selected. Polygon draws the outline with the pen the context already
        // has, so the triangle's edge depends on the caller's pen.
        HGDIOBJ previous = SelectObject(dc, black_);
        Polygon(dc, points_, 3);
        SelectObject(dc, previous);
    }

private:
    HBRUSH black_;
    POINT points_[3];
};

// The row is chosen by `facing` directly, so it has to be from 0 to 7. Rows 4 to 7 are rows 0 to 3
// with every offset halved: (4, 4) in row 0 becomes (2, 2) in row 4.
const POINT popupArrowPoints[8][3] = {
    {{0, 0}, {4, 4}, {0, 8}},  // 0 right
    {{4, 0}, {0, 4}, {4, 8}},  // 1 left
    {{0, 4}, {4, 0}, {8, 4}},  // 2 up
    {{0, 0}, {8, 0}, {4, 4}},  // 3 down
    {{0, 0}, {2, 2}, {0, 4}},  // 4 right, small
    {{2, 0}, {0, 2}, {2, 4}},  // 5 left, small
    {{0, 2}, {2, 0}, {4, 2}},  // 6 up, small
    {{0, 0}, {4, 0}, {2, 2}},  // 7 down, small
};

// ---- DisclosureTriangle: a filled triangle with a highlight and a shadow line inside ----------------

class DisclosureTriangleFloor : public Floor {
public:
    // The inner lines go with the face-coloured fill: both need an enabled control that is not
    // pressed. In any other state the triangle is filled with the shadow colour and has no lines.
    DisclosureTriangleFloor(Bounds b, int facing, int value, bool enabled, bool pressed)
        : fill_(GetSysColor(enabled && !pressed ? COLOR_BTNFACE : COLOR_BTNSHADOW)),
          highlight_(GetSysColor(COLOR_BTNHIGHLIGHT)), shadow_(GetSysColor(COLOR_BTNSHADOW)),
          lines_(enabled && !pressed) {
        // Points of the triangle, then the highlight and shadow lines, as offsets from the corner.
        static const POINT right[7] = {{2, 0}, {7, 5}, {2, 10}, {3, 2}, {3, 9}, {6, 5}, {3, 8}};
        // The triangle is that of `right` mirrored, x becoming 9 - x: its tip (7, 5) becomes (2,
        // 5).
        static const POINT left[7] = {{7, 0}, {2, 5}, {7, 10}, {6, 2}, {6, 9}, {3, 5}, {7, 9}};
        static const POINT down[7] = {{0, 2}, {10, 2}, {5, 7}, {2, 3}, {9, 3}, {8, 3}, {5, 6}};
        // A nonzero value means the triangle points down, and `facing` then no longer matters.
        // With value 0, facing 0 points right and any other number left.
        const POINT* shape = value ? down : facing == 0 ? right : left;
        for (int i = 0; i < 7; ++i) points_[i] = {b.left + shape[i].x, b.top + shape[i].y};
    }
    // Splits the seven points, already moved to the control's corner, in the order the shape
    // tables use: three for the triangle, two for the highlight, two for the shadow.
    DisclosureFigure figure() const {
        return DisclosureFigure{{{points_[0], points_[1], points_[2]}}, {points_[3], points_[4]}, {points_[5], points_[6]}};
    }
    void paint(HDC dc) const override {
        HBRUSH brush = CreateSolidBrush(fill_);
        HGDIOBJ previousBrush = SelectObject(dc, brush);
        Polygon(dc, points_, 3);
        SelectObject(dc, previousBrush);
        DeleteObject(brush);
        // The brush has been selected back and deleted by now, so leaving early keeps nothing
        // selected and leaks nothing.
        if (!lines_) return;
        line(dc, highlight_, points_[3], points_[4]);
        line(dc, shadow_, points_[5], points_[6]);
    }

private:
    // Each line makes, selects and deletes a pen of its own, so a pass with both lines makes two
    // pens. Sharing or keeping them would change the calls that are compared with the plug-in's
    // pass.
    static void line(HDC dc, COLORREF colour, POINT from, POINT to) {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ previous = SelectObject(dc, pen);
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
    COLORREF fill_, highlight_, shadow_;
    bool lines_;
    POINT points_[7];
};

// ---- LittleArrows: a framed box of two bevelled halves with an arrow each ----------------------------

class LittleArrowsFloor : public Floor {
public:
    // The size is fixed at 13 by 23 from the top left corner; the right and bottom of the bounds
    // are not read. With the corner at (0, 0) the upper half fills rows 1 to 10, the divider is
    // row 11 and the lower half fills rows 12 to 21.
    LittleArrowsFloor(Bounds b, int pressedPart, bool enabled)
        : frame_{b.left, b.top, b.left + 13, b.top + 23}, divider_{b.left, b.top + 11},
          frameBrush_(stockBrush(enabled ? BLACK_BRUSH : DKGRAY_BRUSH)),
          arrowBrush_(stockBrush(enabled ? BLACK_BRUSH : LTGRAY_BRUSH)), face_(GetSysColor(COLOR_BTNFACE)) {
        // Part 1 is the upper half and part 2 the lower one; any other pressedPart leaves both
        // unpressed.
        for (int part = 1; part <= 2; ++part) {
            Half& h = halves_[part - 1];
            const bool upper = part == 1;
            h.r = upper ? RECT{b.left + 1, b.top + 1, b.left + 12, b.top + 11} : RECT{b.left + 1, b.top + 12, b.left + 12, b.top + 22};
            const bool pressed = part == pressedPart;
            // When disabled, both edge pens take the face colour, so the bevel vanishes into the
            // fill although its lines are still drawn. Pressing an enabled half puts shadow at the
            // top left and face at the bottom right.
            if (!enabled) {
                h.a = h.b = GetSysColor(COLOR_BTNFACE);
            } else if (pressed) {
                h.a = GetSysColor(COLOR_BTNSHADOW);
                h.b = GetSysColor(COLOR_BTNFACE);
            } else {
                h.a = GetSysColor(COLOR_BTNHIGHLIGHT);
                h.b = GetSysColor(COLOR_BTNSHADOW);
            }
            const RECT& r = h.r;
            // Line A runs up the left side and along the top, line B along the bottom and up the
            // right side. The lower half's lines both stop one pixel earlier at the top right
            // corner. With the corner at (0, 0), line A's last pixel is x 10 in the upper half and
            // x 9 in the lower.
            h.lineA[0] = {r.left, r.bottom - 2};
            h.lineA[1] = {r.left, r.top};
            h.lineA[2] = {upper ? r.right - 1 : r.right - 2, r.top};
            h.lineB[0] = {r.left + 1, r.bottom - 1};
            h.lineB[1] = {r.right - 1, r.bottom - 1};
            h.lineB[2] = {r.right - 1, upper ? r.top : r.top + 1};
            // A pressed half moves its arrow one pixel right and down. With the control's corner
            // at (0, 0) the upper arrow is (3, 7), (6, 4), (9, 7), and pressed (4, 8), (7, 5),
            // (10, 8).
            const int d = pressed ? 1 : 0;
            if (upper) {
                h.arrow[0] = {r.left + 2 + d, r.top + 6 + d};
                h.arrow[1] = {r.left + 5 + d, r.top + 3 + d};
                h.arrow[2] = {r.left + 8 + d, r.top + 6 + d};
            } else {
                h.arrow[0] = {r.left + 2 + d, r.top + 3 + d};
                h.arrow[1] = {r.left + 5 + d, r.top + 6 + d};
                h.arrow[2] = {r.left + 8 + d, r.top + 3 + d};
            }
        }
    }
    void paint(HDC dc) const override {
        FrameRect(dc, &frame_, frameBrush_);
        // No pen has been selected yet, so the divider is drawn with the context's own pen. It
        // ends at x + 11, next to the frame's right column at x + 12.
        MoveToEx(dc, divider_.x, divider_.y, nullptr);
        LineTo(dc, divider_.x + 12, divider_.y);
        for (const Half& h : halves_) {
            // The face brush and both pens are made anew for each half, although the face colour
            // is the same. Moving them out of the loop would paint the same picture with fewer
            // calls than the comparison expects.
            HBRUSH face = CreateSolidBrush(face_);
            HPEN a = CreatePen(PS_SOLID, 1, h.a);
            HPEN b = CreatePen(PS_SOLID, 1, h.b);
            FillRect(dc, &h.r, face);
            HGDIOBJ previousPen = SelectObject(dc, a);
            MoveToEx(dc, h.lineA[0].x, h.lineA[0].y, nullptr);
            LineTo(dc, h.lineA[1].x, h.lineA[1].y);
            LineTo(dc, h.lineA[2].x, h.lineA[2].y);
            SelectObject(dc, b);
            MoveToEx(dc, h.lineB[0].x, h.lineB[0].y, nullptr);
            LineTo(dc, h.lineB[1].x, h.lineB[1].y);
            LineTo(dc, h.lineB[2].x, h.lineB[2].y);
            SelectObject(dc, previousPen);
            // The context's pen is back before the arrow is drawn, so Polygon outlines it with
            // that pen and not with pen B.
            HGDIOBJ previousBrush = SelectObject(dc, arrowBrush_);
            Polygon(dc, h.arrow, 3);
            SelectObject(dc, previousBrush);
            DeleteObject(face);
            DeleteObject(a);
            DeleteObject(b);
        }
    }

private:
    struct Half {
        RECT r;
        COLORREF a, b;
        POINT lineA[3], lineB[3], arrow[3];
    };
    RECT frame_;
    POINT divider_;
    HBRUSH frameBrush_, arrowBrush_;
    COLORREF face_;
    Half halves_[2];
};

// ---- ChasingArrows: the background box, then an arrow and its half-turned copy ---------------------

const unsigned char chasingFrames[8][20] = {
    {11, 7, 15, 7, 14, 9, 5, 3, 6, 2, 9, 2, 11, 3, 13, 6, 13, 9},
    {11, 8, 14, 9, 12, 11, 7, 2, 9, 2, 11, 3, 13, 6, 12, 11},
    {11, 10, 13, 12, 10, 12, 9, 2, 11, 3, 13, 6, 12, 11, 10, 12},
    {9, 11, 11, 14, 8, 13, 11, 3, 13, 6, 12, 11, 10, 12, 8, 13},
    {8, 11, 8, 15, 6, 13, 12, 5, 13, 6, 12, 11, 10, 12, 8, 13, 6, 13},
    {6, 14, 7, 11, 4, 12, 13, 7, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12},
    {3, 13, 5, 11, 3, 10, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10},
    {1, 11, 4, 9, 2, 8, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10, 2, 8},
};
// The number of bytes in use in each row of chasingFrames. Shorter rows are padded with zeros,
// which can't be told from coordinates, so the length has to be kept apart and changed together
// with the row.
const int chasingFrameBytes[8] = {18, 16, 16, 16, 18, 18, 18, 20};

class ChasingArrowsFloor : public Floor {
public:
    // `frame` indexes both tables and has to be from 0 to 7. The box is always 16 by 16 from the
    // corner, whatever the right and bottom of the bounds are.
    ChasingArrowsFloor(Bounds b, int frame, COLORREF background)
        : background_(background), box_{b.left, b.top, b.left + 16, b.top + 16}, black_(stockBrush(BLACK_BRUSH)) {
        const unsigned char* bytes = chasingFrames[frame];
        // The first 6 bytes are the head's three pairs, the rest are tail pairs: 16 bytes give 5
        // tail points, 18 give 6 and 20 give 7, which is all that Arrow::tail can hold.
        tailCount_ = (chasingFrameBytes[frame] - 6) / 2;
        for (int turned = 0; turned < 2; ++turned) {
            // `i` is the index of a pair's x, with y in the next byte. The second copy is turned
            // by half a turn inside the 16 by 16 box, each coordinate c becoming 15 - c, so (11,
            // 7) becomes (4, 8).
            auto at = [&](int i) {
                const int x = bytes[i], y = bytes[i + 1];
                return turned ? POINT{b.left + 15 - x, b.top + 15 - y} : POINT{b.left + x, b.top + y};
            };
            Arrow& a = arrows_[turned];
            a.head[0] = at(0);  // pairs 1, 3, 2
            a.head[1] = at(4);
            a.head[2] = at(2);
            for (int i = 0; i < tailCount_; ++i) a.tail[i] = at(6 + 2 * i);
        }
    }
    void paint(HDC dc) const override {
        HBRUSH background = CreateSolidBrush(background_);
        FillRect(dc, &box_, background);
        // FillRect does not select the brush, so it can be deleted as soon as the box is filled.
        DeleteObject(background);
        for (const Arrow& a : arrows_) {
            HGDIOBJ previous = SelectObject(dc, black_);
            Polygon(dc, a.head, 3);
            SelectObject(dc, previous);
            // The tail is an open line in the context's own pen. It starts at tail[0] with a move,
            // so the loop begins at 1, and the pixel of the last point is not drawn.
            MoveToEx(dc, a.tail[0].x, a.tail[0].y, nullptr);
            for (int i = 1; i < tailCount_; ++i) LineTo(dc, a.tail[i].x, a.tail[i].y);
        }
    }

private:
    struct Arrow {
        POINT head[3];
        POINT tail[7];
    };
    COLORREF background_;
    RECT box_;
    HBRUSH black_;
    int tailCount_;
    Arrow arrows_[2];
};

// ---- ImageWell: the sunken edge, the black frame, the white field and the centred picture -----------

class ImageWellFloor : public Floor {
public:
    // The rectangles are nested: the edge lies on the bounds, the frame one pixel inside them and
    // the field two pixels inside. Without a picture its position stays 0 and is not used.
    ImageWellFloor(Bounds b, std::shared_ptr<const FloorPicture> picture)
        : b_(b), frame_{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, field_{b.left + 2, b.top + 2, b.right - 2, b.bottom - 2},
          black_(stockBrush(BLACK_BRUSH)), white_(stockBrush(WHITE_BRUSH)), whitePen_(GetStockObject(WHITE_PEN)),
          picture_(std::move(picture)) {
        if (!picture_) return;
        // The spare room is halved, rounding down: a field 30 wide with a picture 17 wide leaves
        // 13, so 6 on the left and 7 on the right. A picture larger than the field starts at the
        // field's top left corner instead of at a negative offset.
        const int spareX = field_.right - field_.left - picture_->width;
        const int spareY = field_.bottom - field_.top - picture_->height;
        pictureLeft_ = field_.left + (spareX < 0 ? 0 : spareX / 2);
        pictureTop_ = field_.top + (spareY < 0 ? 0 : spareY / 2);
    }
    void paint(HDC dc) const override {
        HPEN grey = CreatePen(PS_SOLID, 1, RGB(153, 153, 153));
        HGDIOBJ previous = SelectObject(dc, grey);
        MoveToEx(dc, b_.left, b_.bottom - 2, nullptr);
        LineTo(dc, b_.left, b_.top);
        LineTo(dc, b_.right - 2, b_.top);
        // The white pen is a stock object, so only the grey one is deleted. The context's own pen
        // was kept by the first SelectObject, and this call's result, the grey pen, is not needed.
        SelectObject(dc, whitePen_);
        MoveToEx(dc, b_.right - 1, b_.top, nullptr);
        LineTo(dc, b_.right - 1, b_.bottom - 1);
        LineTo(dc, b_.left, b_.bottom - 1);
        SelectObject(dc, previous);
        DeleteObject(grey);
        FrameRect(dc, &frame_, black_);
        FillRect(dc, &field_, white_);
        if (!picture_) return;
        // The canvas has no clip of its own, so the picture's clip is simply removed afterwards.
        HRGN clip = CreateRectRgn(pictureLeft_ - b_.left, pictureTop_ - b_.top, pictureLeft_ - b_.left + picture_->width,
                                  pictureTop_ - b_.top + picture_->height);
        // A clip region is in device units, while the picture is painted in the context's logical
        // ones. That is why the control's corner was subtracted: with b_.left 10 and pictureLeft_
        // 18 the clip starts at 8. SelectClipRgn works on a copy, so the region itself still has
        // to be deleted below.
        SelectClipRgn(dc, clip);
        picture_->paint(dc, pictureLeft_, pictureTop_);
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }

private:
    Bounds b_;
    RECT frame_, field_;
    HBRUSH black_, white_;
    HGDIOBJ whitePen_;
    // Shared ownership keeps the FloorPicture alive as long as the floor, but that structure holds
    // its host by plain pointer, so the host must outlive the floor.
    std::shared_ptr<const FloorPicture> picture_;
    int pictureLeft_ = 0, pictureTop_ = 0;
};

}  // namespace

// Reads the same table as popupArrowFloor, so the points given here are the ones that floor
// paints.
Triangle popupArrowTriangle(Bounds b, int facing) {
    Triangle t;
    for (int i = 0; i < 3; ++i) t.points[i] = {b.left + popupArrowPoints[facing][i].x, b.top + popupArrowPoints[facing][i].y};
    return t;
}

DisclosureFigure disclosureFigure(Bounds b, int facing, int value) {
    // Enabled and not pressed is passed only to complete the call: these flags decide colours and
    // whether lines are drawn, while the points depend on the bounds, facing and value alone.
    const DisclosureTriangleFloor floor(b, facing, value, true, false);
    return floor.figure();
}

std::unique_ptr<Floor> separatorFloor(Bounds b, bool prescribed) {
    return withQueries(new SeparatorFloor(b), prescribed, {{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}, {}});
}

std::unique_ptr<Floor> placardFloor(Bounds b, bool value, bool enabled, bool prescribed) {
    Queries q;
    // A disabled placard is painted with fixed greys and without the stock brush, so it has no
    // queries, and its prescribed pass makes the same calls as the bare one.
    if (enabled) {
        q.sysColours = {value ? COLOR_BTNSHADOW : COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, value ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW};
        q.stockObjects = {BLACK_BRUSH};
    }
    return withQueries(new PlacardFloor(b, value, enabled), prescribed, q);
}

std::unique_ptr<Floor> popupArrowFloor(Bounds b, int facing, bool prescribed) {
    return withQueries(new TriangleFloor(b.left, b.top, popupArrowPoints[facing]), prescribed, {{}, {BLACK_BRUSH}});
}

std::unique_ptr<Floor> disclosureTriangleFloor(Bounds b, int facing, int value, bool enabled, bool pressed,
                                               bool prescribed) {
    Queries q;
    const bool lines = enabled && !pressed;
    q.sysColours = {lines ? COLOR_BTNFACE : COLOR_BTNSHADOW};
    // The line colours are asked for only when the lines are drawn: three queries for an enabled,
    // unpressed triangle, and the single COLOR_BTNSHADOW otherwise.
    if (lines) q.sysColours.insert(q.sysColours.end(), {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW});
    return withQueries(new DisclosureTriangleFloor(b, facing, value, enabled, pressed), prescribed, q);
}

std::unique_ptr<Floor> littleArrowsFloor(Bounds b, int pressedPart, bool enabled, bool prescribed) {
    Queries q;
    q.stockObjects = {enabled ? BLACK_BRUSH : DKGRAY_BRUSH};
    for (int part = 1; part <= 2; ++part) {  // per half: the face brush, pens A and B, the arrow's brush
        // Three entries are added per half and the last two then replaced when enabled: size() - 2
        // is pen A, back() is pen B. Enabled with part 1 pressed, the list ends up as face,
        // shadow, face, then face, highlight, shadow. These choices must match those in
        // LittleArrowsFloor's constructor.
        q.sysColours.insert(q.sysColours.end(), {COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE});
        if (enabled) q.sysColours[q.sysColours.size() - 2] = part == pressedPart ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
        if (enabled) q.sysColours.back() = part == pressedPart ? COLOR_BTNFACE : COLOR_BTNSHADOW;
        q.stockObjects.push_back(enabled ? BLACK_BRUSH : LTGRAY_BRUSH);
    }
    return withQueries(new LittleArrowsFloor(b, pressedPart, enabled), prescribed, q);
}

std::unique_ptr<Floor> chasingArrowsFloor(Bounds b, int frame, COLORREF background, bool prescribed) {
    // The black brush is listed twice, once for each of the two arrows, although the floor itself
    // looks it up only once.
    return withQueries(new ChasingArrowsFloor(b, frame, background), prescribed, {{}, {BLACK_BRUSH, BLACK_BRUSH}});
}

std::unique_ptr<Floor> imageWellFloor(Bounds b, std::shared_ptr<const FloorPicture> picture, bool prescribed) {
    // The clip is saved only when there is a picture, since only then does the floor set one. This
    // test has to come before the next line, which moves `picture` away and leaves it null.
    Queries q{{}, {WHITE_PEN, BLACK_BRUSH, WHITE_BRUSH}, picture != nullptr};
    return withQueries(new ImageWellFloor(b, std::move(picture)), prescribed, q);
}

}  // namespace bkbench
