// PopupArrow: the eight glyphs on a sentinel canvas, the pen and brush it draws with, and the
// mouse events it hands to BASIC.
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

TEST_F(PopupArrowTest, MouseDownAsksTheBasicHandlerAndReturnsItsAnswer) {
    Control* arrow = placeArrow(0, 0, 10, 10, 0);
    // The words around Facing are the host's; the press must leave every byte of the record.
    arrow->writeWord(0, 0xA5A55A5Au);
    arrow->writeWord(8, 0x3C3CC3C3u);
    const std::vector<unsigned char> record(arrow->dataAt(0), arrow->dataAt(0) + arrow->dataSize());
    EXPECT_FALSE(arrow->mouseDown(3, 4));  // no handler

    struct Answer {
        bool answer;
        uint32_t highBytes;
    };
    for (Answer a : {Answer{true, 0}, Answer{false, 0}, Answer{true, 0xFFFFFF00u}, Answer{false, 0xFFFFFF00u}}) {
        SCOPED_TRACE(::testing::Message() << "answer " << a.answer << ", high bytes " << a.highBytes);
        arrow->setHandler("MouseDown", EventHandler::answering(a.answer, a.highBytes));
        host->clearLog();
        EXPECT_EQ(arrow->mouseDown(-2, 7), a.answer);
        EXPECT_TRUE(matchSequence(host->log(), {{"GetEventInstance", "MouseDown"}, {"MouseDown", "X=-2, Y=7"}},
                                  CallFilter::hostSide()));
    }
    EXPECT_TRUE(matchPixels(*arrow, 0, 0, wholeCanvas({}, 10, 10), glyphLegend));
    EXPECT_EQ(std::vector<unsigned char>(arrow->dataAt(0), arrow->dataAt(0) + arrow->dataSize()), record);
}

TEST_F(PopupArrowTest, DragAndReleaseRaiseTheirDeclaredEvents) {
    Control* arrow = placeArrow(0, 0, 10, 10, 0);
    host->clearLog();
    arrow->mouseDrag(1, 2);  // no handlers: nothing happens
    arrow->mouseUp(1, 2);
    EXPECT_TRUE(matchSequence(host->log(), {{"GetEventInstance", "MouseDrag"}, {"GetEventInstance", "MouseUp"}},
                              CallFilter::hostSide()));

    arrow->setHandler("MouseDrag");
    arrow->setHandler("MouseUp");
    host->clearLog();
    arrow->mouseDrag(5, -3);
    arrow->mouseUp(12, 9);
    EXPECT_TRUE(matchSequence(host->log(),
                              {{"GetEventInstance", "MouseDrag"}, {"MouseDrag", "X=5, Y=-3"},
                               {"GetEventInstance", "MouseUp"}, {"MouseUp", "X=12, Y=9"}},
                              CallFilter::hostSide()));
    EXPECT_EQ(arrow->handlerCalls("MouseDrag"), 1);
    EXPECT_EQ(arrow->handlerCalls("MouseUp"), 1);
}

}  // namespace
