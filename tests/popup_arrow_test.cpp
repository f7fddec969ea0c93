// PopupArrow: the eight glyphs on a sentinel canvas and the pen and brush it draws with (the
// mouse events are in mouse_event_slots_test.cpp).
#include <stdint.h>

#include <string>
#include <vector>

#include "host/testing/host_testing.h"
#include "host/testing/target.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

constexpr COLORREF black = colorRef(0, 0, 0);
constexpr COLORREF red = colorRef(255, 0, 0);
const PixelLegend glyphLegend = {{'#', black}, {'r', red}};

struct FacingCase {
    int32_t facing;
    std::vector<std::string> glyph;
};

// Each facing with a black one-pixel pen (the canvas's own) and the black fill, one picture row
// per line from the bounds' top-left corner: '#' black, 'r' red (a pen the test selects),
// '.' left unpainted.
// clang-format off
const FacingCase facingCases[] = {
    // right, 5 x 9
    {0, {"#....",
         "##...",
         "###..",
         "####.",
         "#####",
         "####.",
         "###..",
         "##...",
         "#...."}},
    // left, 5 x 9
    {1, {"....#",
         "...##",
         "..###",
         ".####",
         "#####",
         ".####",
         "..###",
         "...##",
         "....#"}},
    // up, 9 x 5
    {2, {"....#....",
         "...###...",
         "..#####..",
         ".#######.",
         "#########"}},
    // down, 9 x 5
    {3, {"#########",
         ".#######.",
         "..#####..",
         "...###...",
         "....#...."}},
    // right, small, 3 x 5
    {4, {"#..",
         "##.",
         "###",
         "##.",
         "#.."}},
    // left, small, 3 x 5
    {5, {"..#",
         ".##",
         "###",
         ".##",
         "..#"}},
    // up, small, 5 x 3
    {6, {"..#..",
         ".###.",
         "#####"}},
    // down, small, 5 x 3
    {7, {"#####",
         ".###.",
         "..#.."}},
};
// clang-format on

class PopupArrowTest : public HostTest {
protected:
    Control* placeArrow(int left, int top, int right, int bottom, int32_t facing) {
        Control* arrow = host->place("PopupArrow", left, top, right, bottom);
        arrow->setProperty("Facing", static_cast<Word>(facing));
        return arrow;
    }
};

// The glyph hangs from the bounds' top-left corner, read from the Rect16 with its sign: at the
// window's corner, at a second origin with left and top apart, and at a negative one.
struct Origin {
    int left, top;
};
const Origin origins[] = {{0, 0}, {7, 4}, {-5, -3}};

TEST_F(PopupArrowTest, EachFacingFillsOnlyItsTriangle) {
    for (const Origin& o : origins)
        for (const FacingCase& c : facingCases) {
            SCOPED_TRACE("Facing " + std::to_string(c.facing) + " at (" + std::to_string(o.left) + ", " +
                         std::to_string(o.top) + ")");
            Control* arrow = placeArrow(o.left, o.top, o.left + 10, o.top + 10, c.facing);
            arrow->redraw();
            EXPECT_TRUE(matchPixels(*arrow, o.left, o.top, wholeCanvas(c.glyph, 10, 10), glyphLegend));
            arrow->clear();
            arrow->redrawSecondary();
            EXPECT_TRUE(matchPixels(*arrow, o.left, o.top, wholeCanvas(c.glyph, 10, 10), glyphLegend));
            host->destroy(arrow);
        }
}

TEST_F(PopupArrowTest, GlyphHangsFromTheTopLeftCornerWhateverTheSizeOrState) {
    Control* arrow = placeArrow(7, 4, 37, 24, 3);
    arrow->setEnabled(false);  // no disabled look
    arrow->redraw();
    EXPECT_TRUE(matchPixels(*arrow, 7, 4, wholeCanvas(facingCases[3].glyph, 30, 20), glyphLegend));
}

TEST_F(PopupArrowTest, FacingOutsideTheTableDrawsNothing) {
    for (int32_t facing : {8, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE("Facing " + std::to_string(facing));
        Control* arrow = placeArrow(0, 0, 10, 10, facing);
        host->clearLog();
        arrow->redraw();
        EXPECT_TRUE(matchPixels(*arrow, 0, 0, wholeCanvas({}, 10, 10), glyphLegend));
        if (hostLogsGdiCalls) {
            EXPECT_TRUE(filtered(host->log(), CallFilter::gdi()).empty());
        }
        host->destroy(arrow);
    }
}

// The fill is the stock black brush, the outline whatever pen the device context holds, and
// both are handed back as they were (the host checks the DC after every callback).
TEST_F(PopupArrowTest, OutlineUsesTheDeviceContextsPen) {
    Control* arrow = placeArrow(0, 0, 10, 10, 0);
    HPEN redPen = CreatePen(PS_SOLID, 1, red);
    HGDIOBJ previousPen = SelectObject(arrow->canvasDC(), redPen);
    HGDIOBJ previousBrush = SelectObject(arrow->canvasDC(), GetStockObject(WHITE_BRUSH));
    arrow->redraw();
    EXPECT_EQ(GetCurrentObject(arrow->canvasDC(), OBJ_PEN), redPen);
    EXPECT_EQ(GetCurrentObject(arrow->canvasDC(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    SelectObject(arrow->canvasDC(), previousBrush);
    SelectObject(arrow->canvasDC(), previousPen);
    DeleteObject(redPen);
    // The red pen draws the outline; the fill stays black.
    // clang-format off
    const std::vector<std::string> redOutline = {
        "r....",
        "rr...",
        "r#r..",
        "r##r.",
        "r###r",
        "r##r.",
        "r#r..",
        "rr...",
        "r...."};
    // clang-format on
    EXPECT_TRUE(matchPixels(*arrow, 0, 0, wholeCanvas(redOutline, 10, 10), glyphLegend));
}

}  // namespace
