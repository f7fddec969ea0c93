// DisclosureTriangle: the three shapes in each look on a sentinel canvas, press tracking with
// the edge points of the bounds, the toggle on release, the Value setter and the records.
#include <stdint.h>

#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

// Every test places its triangle here, away from (0, 0), so drawing must follow the bounds.
constexpr int L = 5, T = 7, R = 17, B = 19;

constexpr int32_t valueOffset = 4, facingOffset = 8, pressedOffset = 16;

PixelLegend legend() {
    return {{'#', colorRef(0, 0, 0)},
            {'f', sysColour(COLOR_BTNFACE)},
            {'s', sysColour(COLOR_BTNSHADOW)},
            {'h', sysColour(COLOR_BTNHIGHLIGHT)},
            {'r', colorRef(255, 0, 0)}};
}

// The triangle's looks, one picture row per line, from the bounds' top-left corner:
//   '#' black (the canvas's own pen)   'f' COLOR_BTNFACE   'h' COLOR_BTNHIGHLIGHT
//   's' COLOR_BTNSHADOW                 'r' red (a pen the test selects)   '.' left unpainted
// Raised when at rest, flat in shadow when pressed or disabled.
// clang-format off
const std::vector<std::string> rightRaised = {
    "..#.....",
    "..##....",
    "..#h#...",
    "..#hf#..",
    "..#hff#.",
    "..#hffs#",
    "..#hfs#.",
    "..#hs#..",
    "..#h#...",
    "..##....",
    "..#....."};
const std::vector<std::string> rightFlat = {
    "..#.....",
    "..##....",
    "..#s#...",
    "..#ss#..",
    "..#sss#.",
    "..#ssss#",
    "..#sss#.",
    "..#ss#..",
    "..#s#...",
    "..##....",
    "..#....."};
const std::vector<std::string> leftRaised = {
    ".......#",
    "......##",
    ".....#h#",
    "....#fh#",
    "...#ffh#",
    "..#sffh#",
    "...#sfh#",
    "....#sh#",
    ".....#s#",
    "......##",
    ".......#"};
const std::vector<std::string> leftFlat = {
    ".......#",
    "......##",
    ".....#s#",
    "....#ss#",
    "...#sss#",
    "..#ssss#",
    "...#sss#",
    "....#ss#",
    ".....#s#",
    "......##",
    ".......#"};
const std::vector<std::string> downRaised = {
    "...........",
    "...........",
    "###########",
    ".#hhhhhhs#.",
    "..#ffffs#..",
    "...#ffs#...",
    "....#f#....",
    ".....#....."};
const std::vector<std::string> downFlat = {
    "...........",
    "...........",
    "###########",
    ".#sssssss#.",
    "..#sssss#..",
    "...#sss#...",
    "....#s#....",
    ".....#....."};
// clang-format on

// The look and tracking tables run at the usual place, at the window's corner and at a negative
// origin: the triangle hangs from the bounds' top-left corner, and the press test compares
// signed 16-bit coordinates.
struct Origin {
    int left, top;
};
const Origin origins[] = {{L, T}, {0, 0}, {-9, -4}};

std::string originText(const Origin& o) { return "at (" + std::to_string(o.left) + ", " + std::to_string(o.top) + ")"; }

class DisclosureTriangleTest : public HostTest {
protected:
    Control* placeTriangle(uint32_t value = 0, int32_t facing = 0) {
        Control* triangle = host->place("DisclosureTriangle", ox, oy, ox + R - L, oy + B - T);
        triangle->setProperty("Value", value);
        triangle->setProperty("Facing", static_cast<Word>(facing));
        return triangle;
    }
    ::testing::AssertionResult looks(Control* triangle, const std::vector<std::string>& picture) {
        return matchPixels(*triangle, ox, oy, wholeCanvas(picture, 12, 12), legend());
    }
    int graphicsObtained() const {
        return static_cast<int>(filtered(host->log(), CallFilter::names({"KOVAGetControlGraphics"})).size());
    }

    int ox = L, oy = T;  // where placeTriangle puts the bounds' top-left corner
};

struct LookCase {
    const char* name;
    Word valueWord;  // handed to the Value setter, which keeps its low byte
    int32_t facing;
    bool enabled;
    uint8_t pressed;
    const std::vector<std::string>* picture;
};

const LookCase lookCases[] = {
    {"collapsed, facing 0, points right", 0, 0, true, 0, &rightRaised},
    {"collapsed, facing 1, points left", 0, 1, true, 0, &leftRaised},
    {"collapsed, facing 5 points left too", 0, 5, true, 0, &leftRaised},
    {"collapsed, facing -1 points left too", 0, -1, true, 0, &leftRaised},
    {"expanded, facing 0, points down", 1, 0, true, 0, &downRaised},
    {"expanded, facing 1, points down", 1, 1, true, 0, &downRaised},
    {"a value byte of 2 draws expanded", 2, 0, true, 0, &downRaised},
    {"a value byte of 0xFF draws expanded", 0xFF, 1, true, 0, &downRaised},
    {"only the low byte counts: 0x100 is collapsed", 0x100, 0, true, 0, &rightRaised},
    {"disabled right", 0, 0, false, 0, &rightFlat},
    {"disabled left", 0, 1, false, 0, &leftFlat},
    {"disabled down", 1, 0, false, 0, &downFlat},
    {"pressed right", 0, 0, true, 1, &rightFlat},
    {"pressed down", 1, 1, true, 1, &downFlat},
    {"pressed and disabled look the same", 0, 1, false, 1, &leftFlat},
};

TEST_F(DisclosureTriangleTest, EachShapeAndLookPaintsOnlyItsTriangle) {
    for (const Origin& o : origins) {
        for (const LookCase& c : lookCases) {
            SCOPED_TRACE(std::string(c.name) + " " + originText(o));
            ox = o.left;
            oy = o.top;
            Control* triangle = placeTriangle(c.valueWord, c.facing);
            triangle->setEnabled(c.enabled);
            triangle->writeByte(pressedOffset, c.pressed);
            triangle->redraw();
            EXPECT_TRUE(looks(triangle, *c.picture));
            triangle->clear();
            triangle->redrawSecondary();
            EXPECT_TRUE(looks(triangle, *c.picture)) << "redrawSecondary";
            host->destroy(triangle);
        }
    }
}

// The fill is the triangle's own brush, the outline whatever pen the device context holds,
// and both are handed back as they were.
TEST_F(DisclosureTriangleTest, OutlineUsesTheDeviceContextsPen) {
    Control* triangle = placeTriangle(1, 0);
    HDC dc = triangle->canvasDC();
    HPEN redPen = CreatePen(PS_SOLID, 1, colorRef(255, 0, 0));
    HGDIOBJ previousPen = SelectObject(dc, redPen);
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    triangle->redraw();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), redPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(redPen);
    // The red pen draws the outline; the fill stays the triangle's own.
    // clang-format off
    const std::vector<std::string> redOutline = {
        "...........",
        "...........",
        "rrrrrrrrrrr",
        ".rhhhhhhsr.",
        "..rffffsr..",
        "...rffsr...",
        "....rfr....",
        ".....r....."};
    // clang-format on
    EXPECT_TRUE(looks(triangle, redOutline));
}

// One mouse callback of a tracking scenario and what must hold after it.
struct Step {
    char kind;  // 'd' mouseDown, 'm' mouseDrag, 'u' mouseUp
    int x, y;
    bool answer;      // mouseDown's result; ignored for the others
    uint8_t pressed;  // the record's pressed byte afterwards
    char look;        // drawn by this step: 'p' pressed look, 'n' normal look, '-' nothing
};

struct TrackingCase {
    const char* name;
    std::vector<Step> steps;
    uint8_t valueAfter;  // starting from collapsed
    int actions;         // Action handler calls, each with one invalidation before it
};

// Points are offsets from the bounds' top-left corner; the bounds are 12 x 12.
constexpr int W = R - L, H = B - T;

const TrackingCase trackingCases[] = {
    {"click inside", {{'d', 5, 5, true, 1, 'p'}, {'u', 5, 5, false, 0, '-'}}, 1, 1},
    {"press on the top-left corner is inside", {{'d', 0, 0, true, 1, 'p'}, {'u', 0, 0, false, 0, '-'}}, 1, 1},
    {"press on the last pixel is inside",
     {{'d', W - 1, H - 1, true, 1, 'p'}, {'u', -L, -T, false, 0, '-'}}, 1, 1},
    {"press on the right edge is outside", {{'d', W, 0, false, 0, '-'}, {'u', W, 0, false, 0, '-'}}, 0, 0},
    {"press on the bottom edge is outside", {{'d', 0, H, false, 0, '-'}, {'u', 0, H, false, 0, '-'}}, 0, 0},
    {"press left of the bounds is outside", {{'d', -1, 0, false, 0, '-'}}, 0, 0},
    {"press above the bounds is outside", {{'d', 0, -1, false, 0, '-'}}, 0, 0},
    // The press test works on a Point16, so its coordinates are cut to 16 bits first.
    {"a press 65536 pixels to the right lands inside", {{'d', 0x10000 + 5, 5, true, 1, 'p'}}, 0, 0},
    {"drag out to the right edge and release",
     {{'d', 5, 5, true, 1, 'p'}, {'m', W, 5, false, 0, 'n'}, {'u', W, 5, false, 0, '-'}}, 0, 0},
    {"drag out past the bottom edge and release",
     {{'d', 5, 5, true, 1, 'p'}, {'m', 5, H, false, 0, 'n'}, {'m', 5, H + 40, false, 0, '-'},
      {'u', 5, H + 40, false, 0, '-'}},
     0, 0},
    {"drag out and back in, then release",
     {{'d', 5, 5, true, 1, 'p'}, {'m', -1, 5, false, 0, 'n'}, {'m', 0, 5, false, 1, 'p'},
      {'m', W - 1, H - 1, false, 1, '-'}, {'u', W - 1, H - 1, false, 0, '-'}},
     1, 1},
    {"moving inside draws nothing more",
     {{'d', 5, 5, true, 1, 'p'}, {'m', 6, 5, false, 1, '-'}, {'m', 1, 1, false, 1, '-'},
      {'u', 1, 1, false, 0, '-'}},
     1, 1},
    {"two clicks toggle back",
     {{'d', 5, 5, true, 1, 'p'}, {'u', 5, 5, false, 0, '-'}, {'d', 5, 5, true, 1, 'p'},
      {'u', 5, 5, false, 0, '-'}},
     0, 2},
    {"a release without a press does nothing", {{'u', 5, 5, false, 0, '-'}}, 0, 0},
    // The drag compares all 32 bits: a point 65536 pixels away is not folded back inside.
    {"a drag 65536 pixels to the right is outside",
     {{'d', 5, 5, true, 1, 'p'}, {'m', 0x10000 + 5, 5, false, 0, 'n'}, {'u', 5, 5, false, 0, '-'}},
     0, 0},
};

TEST_F(DisclosureTriangleTest, PressTrackingFollowsThePointerAndTogglesOnRelease) {
    for (const Origin& o : origins) {
        for (const TrackingCase& c : trackingCases) {
            SCOPED_TRACE(std::string(c.name) + " " + originText(o));
            ox = o.left;
            oy = o.top;
            Control* triangle = placeTriangle(0, 0);
            triangle->setHandler("Action");
            const int invalidationsBefore = triangle->invalidations();
            for (size_t i = 0; i < c.steps.size(); ++i) {
                const Step& s = c.steps[i];
                const int x = ox + s.x, y = oy + s.y;
                SCOPED_TRACE(::testing::Message() << "step " << i << " '" << s.kind << "' at (" << x << ", " << y << ")");
                const bool expanded = triangle->readByte(valueOffset) != 0;
                triangle->clear();
                host->clearLog();
                if (s.kind == 'd') {
                    EXPECT_EQ(triangle->mouseDown(x, y), s.answer);
                } else if (s.kind == 'm') {
                    triangle->mouseDrag(x, y);
                } else {
                    triangle->mouseUp(x, y);
                }
                EXPECT_EQ(triangle->readByte(pressedOffset), s.pressed);
                EXPECT_EQ(graphicsObtained(), s.look == '-' ? 0 : 1);
                const std::vector<std::string> pressedLook = expanded ? downFlat : rightFlat;
                const std::vector<std::string> normalLook = expanded ? downRaised : rightRaised;
                const std::vector<std::string> untouched;
                EXPECT_TRUE(looks(triangle, s.look == 'p' ? pressedLook : s.look == 'n' ? normalLook : untouched));
            }
            EXPECT_EQ(triangle->readByte(valueOffset), c.valueAfter);
            EXPECT_EQ(triangle->handlerCalls("Action"), c.actions);
            EXPECT_EQ(triangle->invalidations() - invalidationsBefore, c.actions);
            host->destroy(triangle);
        }
    }
}

TEST_F(DisclosureTriangleTest, PressDrawsAtOnceOnItsOwnGraphicsContext) {
    Control* triangle = placeTriangle(1, 0);
    host->clearLog();
    EXPECT_TRUE(triangle->mouseDown(10, 12));
    EXPECT_TRUE(matchSequence(host->log(),
                              {{"controlEnabledGetter", ", 0"},
                               {"GetControlBounds"},
                               {"KOVAGetControlGraphics"},
                               {"KOVAGraphicsDC"},
                               {"KOVAUnlockObject"}},
                              CallFilter::hostRoutines()));
    EXPECT_TRUE(looks(triangle, downFlat));
}

// The Action handler already sees the new Value, and the redraw is asked for before it runs.
TEST_F(DisclosureTriangleTest, ReleaseInvalidatesThenRaisesActionWithTheNewValue) {
    Control* triangle = placeTriangle(0, 0);
    int valueSeen = -1;
    triangle->setHandler("Action", EventHandler::answering(false, 0, [&] { valueSeen = triangle->readByte(valueOffset); }));
    ASSERT_TRUE(triangle->mouseDown(10, 12));
    triangle->clear();
    host->clearLog();
    triangle->mouseUp(10, 12);
    EXPECT_TRUE(matchSequence(host->log(),
                              {{"controlEnabledGetter"},
                               {"KOVAInvalidateControl", "DisclosureTriangle"},
                               {"GetEventInstance", "Action"},
                               {"Action", "DisclosureTriangle"}},
                              CallFilter::hostSide()));
    EXPECT_EQ(valueSeen, 1);
    EXPECT_TRUE(looks(triangle, {})) << "the release draws nothing itself";
}

TEST_F(DisclosureTriangleTest, WithoutAnActionHandlerTheValueStillFlips) {
    Control* triangle = placeTriangle(1, 0);
    ASSERT_TRUE(triangle->mouseDown(10, 12));
    const int invalidationsBefore = triangle->invalidations();
    triangle->mouseUp(10, 12);
    EXPECT_EQ(triangle->readByte(valueOffset), 0);
    EXPECT_EQ(triangle->invalidations(), invalidationsBefore + 1);
}

// A press on a disabled triangle is swallowed (true) without tracking; drag and release are
// then ignored, even when they would otherwise change the look or the value.
TEST_F(DisclosureTriangleTest, DisabledTriangleAcceptsThePressAndDoesNothing) {
    Control* triangle = placeTriangle(0, 0);
    triangle->setHandler("Action");
    triangle->setEnabled(false, 0xFFFFFF00u);  // only the low byte of the answer counts
    host->clearLog();
    EXPECT_TRUE(triangle->mouseDown(10, 12));
    EXPECT_TRUE(triangle->mouseDown(R + 5, B + 5));
    triangle->mouseDrag(10, 12);
    EXPECT_TRUE(matchSequence(host->log(), {{"controlEnabledGetter"}, {"controlEnabledGetter"}, {"controlEnabledGetter"}},
                              CallFilter::hostRoutines()));
    EXPECT_EQ(triangle->readByte(pressedOffset), 0);

    triangle->writeByte(pressedOffset, 1);  // a press that was tracked before the control was disabled
    host->clearLog();
    triangle->mouseDrag(R + 1, 12);
    triangle->mouseUp(10, 12);
    EXPECT_TRUE(matchSequence(host->log(), {{"controlEnabledGetter"}, {"controlEnabledGetter"}}, CallFilter::hostRoutines()));
    EXPECT_EQ(triangle->readByte(pressedOffset), 1);
    EXPECT_EQ(triangle->readByte(valueOffset), 0);
    EXPECT_EQ(triangle->handlerCalls("Action"), 0);
    EXPECT_TRUE(looks(triangle, {}));
}

TEST_F(DisclosureTriangleTest, ValueSetterStoresTheLowByteAndRedrawsWithoutAction) {
    Control* triangle = placeTriangle(0, 0);
    triangle->setHandler("Action");
    triangle->writeByte(pressedOffset, 1);
    triangle->writeByte(valueOffset + 1, 0x77);  // the reserved bytes beside Value stay as they are
    const int invalidationsBefore = triangle->invalidations();
    host->clearLog();
    triangle->setProperty("Value", 0xABCD01);
    EXPECT_TRUE(matchSequence(host->log(), {{"KOVAInvalidateControl", "DisclosureTriangle"}}, CallFilter::hostSide()));
    EXPECT_EQ(triangle->readByte(valueOffset), 1);
    EXPECT_EQ(triangle->readByte(valueOffset + 1), 0x77);
    EXPECT_EQ(triangle->readByte(pressedOffset), 1);
    EXPECT_EQ(triangle->invalidations(), invalidationsBefore + 1);
    EXPECT_EQ(triangle->getProperty("Value"), 1u);
    EXPECT_EQ(triangle->handlerCalls("Action"), 0);
}

// Facing has no routines: the host writes the field itself and the plug-in asks for nothing.
TEST_F(DisclosureTriangleTest, FacingIsWrittenByTheHostAlone) {
    Control* triangle = placeTriangle(0, 0);
    const int invalidationsBefore = triangle->invalidations();
    host->clearLog();
    triangle->setProperty("Facing", 1);
    EXPECT_TRUE(host->log().empty());
    EXPECT_EQ(triangle->readInt32(facingOffset), 1);
    EXPECT_EQ(triangle->invalidations(), invalidationsBefore);
}

TEST_F(DisclosureTriangleTest, ConstructClearsPressedAndNothingElse) {
    Control* triangle = placeTriangle(0, 0);
    for (int32_t offset = 0; offset < 20; ++offset) triangle->writeByte(offset, static_cast<uint8_t>(0x40 + offset));
    triangle->callSlot(0);
    for (int32_t offset = 0; offset < 20; ++offset)
        EXPECT_EQ(triangle->readByte(offset), offset == pressedOffset ? 0 : 0x40 + offset) << "byte " << offset;
}

// The host chooses where the record lies in the instance and may move it between calls.
TEST_F(DisclosureTriangleTest, RecordFollowsAMovedDataOffset) {
    Control* triangle = placeTriangle(0, 1);
    host->setDataOffset("DisclosureTriangle", 44);
    ASSERT_TRUE(triangle->mouseDown(10, 12));
    EXPECT_EQ(triangle->readByte(pressedOffset), 1);
    triangle->mouseUp(10, 12);
    EXPECT_EQ(triangle->readByte(valueOffset), 1);
    triangle->clear();
    triangle->redraw();
    EXPECT_TRUE(looks(triangle, downRaised));
}

}  // namespace
