// PopupArrow: the eight glyphs on a sentinel canvas, the pen and brush it draws with, and the
// mouse events it hands to BASIC.
#include <stdint.h>

#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

constexpr COLORREF black = colorRef(0, 0, 0);
constexpr COLORREF red = colorRef(255, 0, 0);
const PixelLegend glyphLegend = {{'#', black}, {'r', red}};

// The picture padded with '.' to cover the whole canvas of a control of the given size, the
// margin behind its right and bottom edges included.
std::vector<std::string> wholeCanvas(std::vector<std::string> rows, int width, int height) {
    rows.resize(height + canvasMargin);
    for (std::string& row : rows) row.resize(width + canvasMargin, '.');
    return rows;
}

struct FacingCase {
    int32_t facing;
    std::vector<std::string> glyph;
};

// Each facing with a black one-pixel pen (the canvas's own) and the black fill.
const FacingCase facingCases[] = {
    {0, {"#", "##", "###", "####", "#####", "####", "###", "##", "#"}},                  // right, 5 x 9
    {1, {"....#", "...##", "..###", ".####", "#####", ".####", "..###", "...##", "....#"}},  // left, 5 x 9
    {2, {"....#", "...###", "..#####", ".#######", "#########"}},                          // up, 9 x 5
    {3, {"#########", ".#######", "..#####", "...###", "....#"}},                          // down, 9 x 5
    {4, {"#", "##", "###", "##", "#"}},                                                    // right, small, 3 x 5
    {5, {"..#", ".##", "###", ".##", "..#"}},                                              // left, small, 3 x 5
    {6, {"..#", ".###", "#####"}},                                                         // up, small, 5 x 3
    {7, {"#####", ".###", "..#"}},                                                         // down, small, 5 x 3
};

class PopupArrowTest : public HostTest {
protected:
    Control* placeArrow(int left, int top, int right, int bottom, int32_t facing) {
        Control* arrow = host->place("PopupArrow", left, top, right, bottom);
        arrow->setProperty("Facing", static_cast<Word>(facing));
        return arrow;
    }
};

TEST_F(PopupArrowTest, EachFacingFillsOnlyItsTriangle) {
    for (const FacingCase& c : facingCases) {
        SCOPED_TRACE("Facing " + std::to_string(c.facing));
        Control* arrow = placeArrow(0, 0, 10, 10, c.facing);
        arrow->redraw();
        EXPECT_TRUE(matchPixels(*arrow, 0, 0, wholeCanvas(c.glyph, 10, 10), glyphLegend));
        arrow->clear();
        arrow->redrawSecondary();
        EXPECT_TRUE(matchPixels(*arrow, 0, 0, wholeCanvas(c.glyph, 10, 10), glyphLegend));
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
#if !defined(_WIN32)  // the host logs GDI calls natively only
        EXPECT_TRUE(filtered(host->log(), CallFilter::gdi()).empty());
#endif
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
    EXPECT_TRUE(matchPixels(*arrow, 0, 0,
                            wholeCanvas({"r", "rr", "r#r", "r##r", "r###r", "r##r", "r#r", "rr", "r"}, 10, 10),
                            glyphLegend));
}

TEST_F(PopupArrowTest, MouseDownAsksTheBasicHandlerAndReturnsItsAnswer) {
    Control* arrow = placeArrow(0, 0, 10, 10, 0);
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
    EXPECT_EQ(arrow->readInt32(4), 0);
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

TEST_F(PopupArrowTest, RegistrationRecord) {
    const ClassInfo info = host->classInfo("PopupArrow");
    EXPECT_EQ(info.version, 5);
    EXPECT_EQ(info.dataSize, 12);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.paletteIcon1, 184);
    EXPECT_EQ(info.paletteIcon2, 185);
    EXPECT_EQ(info.defaultWidth, 10);
    EXPECT_EQ(info.defaultHeight, 10);
    EXPECT_EQ(info.methodCount, 0);
    EXPECT_EQ(info.methodsAddress, 0u);
    EXPECT_FALSE(info.interfaces.has_value());
    EXPECT_EQ(info.bindingCount, 0);

    ASSERT_EQ(info.propertyCount, 1);
    const PropertyInfo& facing = info.properties[0];
    EXPECT_EQ(facing.group, "Appearance");
    EXPECT_EQ(facing.name, "Facing");
    EXPECT_EQ(facing.type, "Integer");
    EXPECT_EQ(facing.flags, 1);
    EXPECT_EQ(facing.getter, noRoutineWord);
    EXPECT_EQ(facing.setter, noRoutineWord);
    EXPECT_EQ(facing.param, 4);
    EXPECT_EQ(facing.editor, 0);
    EXPECT_EQ(facing.enumEntries,
              (std::vector<std::string>{"=#499", "=#500", "=#501", "=#502", "=#503", "=#504", "=#505", "=#506"}));

    ASSERT_EQ(info.eventCount, 3);
    EXPECT_EQ(info.events[0].declaration, "MouseDown(X As Integer, Y As Integer) As Boolean");
    EXPECT_EQ(info.events[1].declaration, "MouseDrag(X As Integer, Y As Integer)");
    EXPECT_EQ(info.events[2].declaration, "MouseUp(X As Integer, Y As Integer)");

    // Filled: destruct (it only tells the library the control is gone), redraw, the three mouse
    // slots, the shared slot 10, redrawSecondary.
    for (int slot = 0; slot < 25; ++slot) {
        const bool filled = slot == 1 || slot == 2 || slot == 3 || slot == 4 || slot == 5 || slot == 10 || slot == 12;
        EXPECT_EQ(info.slots[slot] != 0, filled) << "slot " << slot;
    }
}

}  // namespace
