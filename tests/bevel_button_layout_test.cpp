// The bevel button's layout on its own: where frame, rings, face, icon, caption and menu arrow
// land for given bounds, record and caption measurements, without drawing anything.
#include <stdint.h>

#include "controls/bevel_button/layout.h"
#include "host/testing/host_testing.h"

namespace {

using bk::BevelButtonData;
using bk::CaptionMetrics;
using bk::ContentLayout;
using bk::FrameLayout;
using bk::Rect16;

// Win32's RECT has no equality operator, so rectangles are compared edge by edge. The two
// overloads let the tests write the same check for 32-bit and 16-bit rectangles.
bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool same(const Rect16& a, const Rect16& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}
// Prints left, top, right, bottom, as for a RECT. The tables write a Rect16 as top, left, bottom,
// right, so a failure message shows the numbers in another order than the row it came from.
std::string text(const Rect16& r) { return text(RECT{r.left, r.top, r.right, r.bottom}); }

struct FrameCase {
    const char* name;
    Rect16 bounds;  // top, left, bottom, right
    // In an enabled row the ring count is Bevel + 1 and the face inset Bevel + 2 until the bounds
    // run out. Bevel 2 gives 3 rings and a face 4 in, so left -9 becomes -5.
    int32_t bevel;
    bool enabled;
    RECT firstRing;
    // Stops at the longer side less one, whatever Bevel asks for: Bevel 7 on 3 x 3 draws 2 rings
    // instead of 8, and Bevel 9 on a button 5 wide and 1 high draws 4.
    int32_t drawnRings;
    RECT lastRing;     // the innermost ring drawn, or the first's place when none is
    RECT face;         // as GDI fills and clips it
    // Wider than Bevel itself, since Bevel + 2 can pass the 32-bit range. It is not cut down when
    // the rings stop early: 3 x 3 with Bevel 7 still has 9.
    int64_t faceInset;  // where icon, caption and menu arrow go by
};

// Widened before the addition, because INT32_MAX + 2 in 32-bit arithmetic would be signed
// overflow. In that row gdiFace goes only 65576 in, 65536 plus the width of 40, so the two results
// differ on purpose.
constexpr int64_t largestInset = int64_t{INT32_MAX} + 2;

const FrameCase frameCases[] = {
    {"origin, Bevel 0", {0, 0, 20, 40}, 0, true, {1, 1, 39, 19}, 1, {1, 1, 39, 19}, {2, 2, 38, 18}, 2},
    {"negative origin, Bevel 2", {-4, -9, 16, 21}, 2, true, {-8, -3, 20, 15}, 3, {-6, -1, 18, 13}, {-5, 0, 17, 12}, 4},
    {"disabled: no rings", {7, 5, 27, 45}, 2, false, {6, 8, 44, 26}, 0, {6, 8, 44, 26}, {6, 8, 44, 26}, 1},
    {"Bevel -1: no rings", {0, 0, 20, 40}, -1, true, {1, 1, 39, 19}, 0, {1, 1, 39, 19}, {1, 1, 39, 19}, 1},
    {"rings cross once the bounds are used up", {0, 0, 3, 3}, 7, true, {1, 1, 2, 2}, 2, {2, 2, 1, 1}, {9, 9, -6, -6},
     9},
    {"a bounds one pixel high still takes rings by its width", {0, 0, 1, 5}, 9, true, {1, 1, 4, 0}, 4, {4, 4, 1, -3},
     {11, 11, -6, -10}, 11},
    {"largest Bevel: GDI's face stops 65536 in", {0, 0, 20, 40}, INT32_MAX, true, {1, 1, 39, 19}, 39,
     {39, 39, 1, -19}, {65576, 65576, -65536, -65556}, largestInset},
    {"at the 16-bit edge", {32740, 32700, 32767, 32767}, 0, true, {32701, 32741, 32766, 32766}, 1,
     {32701, 32741, 32766, 32766}, {32702, 32742, 32765, 32765}, 2},
};

TEST(BevelButtonLayout, FrameRingsAndFace) {
    for (const FrameCase& c : frameCases) {
        SCOPED_TRACE(c.name);
        const FrameLayout f = bk::layOutFrame(c.bounds, c.bevel, c.enabled);
        EXPECT_TRUE(same(f.outer, RECT{c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom})) << text(f.outer);
        EXPECT_EQ(f.drawnRings, c.drawnRings);
        EXPECT_TRUE(same(bk::ringAt(f, 0), c.firstRing)) << text(bk::ringAt(f, 0));
        // With no rings drawn the index would be -1, so ring 0 is asked for instead. That is why
        // the disabled and Bevel -1 rows repeat firstRing as lastRing.
        const RECT last = bk::ringAt(f, f.drawnRings > 0 ? f.drawnRings - 1 : 0);
        EXPECT_TRUE(same(last, c.lastRing)) << text(last);
        EXPECT_TRUE(same(bk::gdiFace(f), c.face)) << text(bk::gdiFace(f));
        EXPECT_EQ(f.faceInset, c.faceInset);
    }
}

// The content cases lie on a 40 x 20 button with Bevel 0, face (2,2)-(38,18), unless moved.
struct ContentCase {
    const char* name;
    Rect16 bounds;
    bool icon;  // an 8 x 6 icon
    // IconDX counts inward from the edge the icon is aligned to: with IconAlign 9 and IconDX 1,
    // the right edge is 38 - 1 = 37. The 70000 row gives 2 + 70000 = 70002, which cut to 16 bits
    // is 4466.
    int32_t iconAlign, iconDX, iconDY;
    // CaptionDelta is the gap to the icon when the caption stands beside it: 24 + 3 = 27 on the
    // right, 16 - 3 - 12 = 1 on the left. Without an icon it counts from the face's edge, as in 38
    // - 2 - 12 = 24, and a centred caption ignores it.
    int32_t captionPlacement, captionAlign, captionDelta;
    int32_t hasMenu;
    bool pressed;
    Rect16 iconPlace;  // top, left, bottom, right
    int32_t captionLeft, captionTop;
    // The corner ends at the face's bottom right, (38,18). It is 10 x 6 for the arrow below and 6
    // x 10 for the arrow beside, and a pressed button does not move it.
    Rect16 menuCorner;  // all zero: no menu arrow
    // Zero stands both for facing right and for no arrow, so only menuArrow tells the two apart.
    int32_t menuFacing;
};

constexpr Rect16 origin = {0, 0, 20, 40};
constexpr Rect16 none = {0, 0, 0, 0};
constexpr int32_t down = 3, right = 0;

// The caption measures 12 pixels wide; its line is 10 + 3 + 1 = 14 high.
const ContentCase contentCases[] = {
    {"no icon, caption centred", origin, false, 1, 0, 0, 0, 3, 0, 0, false, none, 14, 3, none, 0},
    {"no icon, CaptionAlign left with CaptionDelta", origin, false, 1, 0, 0, 0, 0, 5, 0, false, none, 7, 3, none, 0},
    {"no icon, CaptionAlign right", origin, false, 1, 0, 0, 0, 1, 2, 0, false, none, 24, 3, none, 0},
    {"no icon: CaptionPlacement does not apply", origin, false, 1, 0, 0, 2, 3, 9, 0, false, none, 14, 3, none, 0},
    {"icon centred, caption right of it", origin, true, 1, 0, 0, 2, 0, 3, 0, false, {7, 16, 13, 24}, 27, 3, none, 0},
    {"icon centred, caption left of it", origin, true, 1, 0, 0, 3, 1, 3, 0, false, {7, 16, 13, 24}, 1, 3, none, 0},
    {"pressed icon moves, caption box does not", origin, true, 1, 0, 0, 2, 0, 3, 0, true, {8, 17, 14, 25}, 27, 3,
     none, 0},
    {"icon bottom right, caption below and right", origin, true, 9, 1, 2, 4, 1, 0, 0, false, {10, 29, 16, 37}, 26,
     26, none, 0},
    {"icon top left, caption over its top", origin, true, 6, 1, 2, 5, 3, 0, 0, false, {4, 3, 10, 11}, 14, 0, none, 0},
    {"values outside the tables take the fallbacks", origin, true, -1, 0, 0, 6, 4, 0, 0, false, {7, 16, 13, 24}, 14,
     3, none, 0},
    {"icon placement cut to 16 bits", origin, true, 0, 70000, 0, 0, 3, 0, 0, false, {7, 4466, 13, 4474}, 14, 3, none,
     0},
    {"HasMenu 1: arrow below", origin, false, 1, 0, 0, 0, 3, 0, 1, true, none, 14, 3, {12, 28, 18, 38}, down},
    {"HasMenu 2: arrow beside", origin, false, 1, 0, 0, 0, 3, 0, 2, false, none, 14, 3, {8, 32, 18, 38}, right},
    {"HasMenu 3: no arrow", origin, false, 1, 0, 0, 0, 3, 0, 3, false, none, 14, 3, none, 0},
    {"negative origin", {-4, -9, 16, 21}, false, 1, 0, 0, 0, 3, 0, 1, false, none, 0, -1, {8, 9, 14, 19}, down},
};

TEST(BevelButtonLayout, IconCaptionAndMenuArrow) {
    unsigned char picture = 0;  // the layout never reads the picture itself
    for (const ContentCase& c : contentCases) {
        SCOPED_TRACE(c.name);
        BevelButtonData data = {};
        if (c.icon) {
            // Any non-null address will do as the handle; rows without an icon leave it null from
            // the empty initializer, and their expected icon place is all zero.
            data.icon = reinterpret_cast<bk::HostPicture>(&picture);
            data.iconDescription.width = 8;
            data.iconDescription.height = 6;
        }
        data.iconAlign = c.iconAlign;
        data.iconDX = c.iconDX;
        data.iconDY = c.iconDY;
        data.captionPlacement = c.captionPlacement;
        data.captionAlign = c.captionAlign;
        data.captionDelta = c.captionDelta;
        data.hasMenu = c.hasMenu;
        const FrameLayout frame = bk::layOutFrame(c.bounds, 0, true);
        const ContentLayout l = bk::layOutContent(frame, data, CaptionMetrics{10, 3, 1, 12}, c.pressed);

        EXPECT_TRUE(same(l.icon, c.iconPlace)) << text(l.icon);
        EXPECT_EQ(l.caption.left, c.captionLeft);
        EXPECT_EQ(l.caption.top, c.captionTop);
        // The caption box runs to the right and bottom of the bounds, not of the face; only its
        // left and top depend on the caption's placement.
        EXPECT_EQ(l.caption.right, c.bounds.right);
        EXPECT_EQ(l.caption.bottom, c.bounds.bottom);
        EXPECT_EQ(l.menuArrow, !same(c.menuCorner, none));
        EXPECT_TRUE(same(l.menuArrowCorner, c.menuCorner)) << text(l.menuArrowCorner);
        EXPECT_EQ(l.menuArrowFacing, c.menuFacing);
    }
}

// The disabled look's highlight copy moves only the caption box's left and top; a pressed
// caption moves all four edges; both wrap at the 32-bit edge as GDI's rectangle arithmetic does.
TEST(BevelButtonLayout, CaptionCopies) {
    struct Case {
        const char* name;
        // The second row's delta is chosen so that the face's left edge, 2, brings the caption
        // exactly to INT32_MAX; one pixel more then wraps to INT32_MIN.
        int32_t captionDelta;
        RECT caption, highlight, pressed;
    };
    const Case cases[] = {
        {"in the face", 5, {7, 3, 40, 20}, {8, 4, 40, 20}, {8, 4, 41, 21}},
        {"at the 32-bit edge", INT32_MAX - 2, {INT32_MAX, 3, 40, 20}, {INT32_MIN, 4, 40, 20}, {INT32_MIN, 4, 41, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BevelButtonData data = {};
        data.captionAlign = 0;  // left, CaptionDelta in from the face's left edge
        data.captionDelta = c.captionDelta;
        // Laid out as pressed, yet the expected caption is the unmoved one: the shift by one pixel
        // comes only from pressedCaptionOf, so applying it in the layout too would move the text
        // twice.
        const ContentLayout l = bk::layOutContent(bk::layOutFrame(origin, 0, true), data, CaptionMetrics{10, 3, 1, 12}, true);
        EXPECT_TRUE(same(l.caption, c.caption)) << text(l.caption);
        EXPECT_TRUE(same(bk::disabledHighlightOf(l.caption), c.highlight)) << text(bk::disabledHighlightOf(l.caption));
        EXPECT_TRUE(same(bk::pressedCaptionOf(l.caption), c.pressed)) << text(bk::pressedCaptionOf(l.caption));
    }
}

}  // namespace
