// ChasingArrows: the eight frames on a sentinel canvas, idle calls while visible and hidden,
// redraws repeating the current frame, the background colour and the records.
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"
#include "host/testing/redirected_import.h"
#include "host/testing/target.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

// Bounds larger than the 16 x 16 box and away from (0, 0): the arrows are not centred.
constexpr int L = 3, T = 5, R = 27, B = 25;
constexpr int32_t frameOffset = 4;
constexpr COLORREF hostBackground = colorRef(0x20, 0x80, 0x40);

// The frames as two film strips of four, 'b' the background and '#' black, drawn with the
// canvas's own black pen.
const char* const frameStrips[2][16] = {{
    "bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbb##bbbbbbbbbb",
    "bbbbbb#####bbbbb bbbbbbb####bbbbb bbbbbbbbb##bbbbb bbbbb###bbbbbbbb",
    "bbbbb#bbbbb#bbbb bbbbbbbbbbb#bbbb bb####bbbbb#bbbb bbbb###bbbb#bbbb",
    "bbbbbbbbbbbb#bbb bbb#bbbbbbbb#bbb bbb##bbbbbbb#bbb bbb#bb#bbbbb#bbb",
    "bbbbbbbbbbbb#bbb bb##bbbbbbbb#bbb bbb##bbbbbbb#bbb bbb#bbbbbbbb#bbb",
    "b#bbbbbbbbbbb#bb b####bbbbbbbb#bb bbb#bbbbbbbbb#bb bbb#bbbbbbbbb#bb",
    "####bbbbbbb##### bb###bbbbbbbb#bb bb#bbbbbbbbbb#bb bb#bbbbbbbbbb#bb",
    "#####bbbbbbb###b bb#bbbbbbbb###bb bb#bbbbbbbbbb#bb bb#bbbbbbbbbb#bb",
    "bb#bbbbbbbbbbb#b bb#bbbbbbbb####b bb#bbbbbbbbb#bbb bb#bbbbbbbbb#bbb",
    "bbb#bbbbbbbbbbbb bbb#bbbbbbbb##bb bbb#bbbbbbb##bbb bbb#bbbbbbbb#bbb",
    "bbb#bbbbbbbbbbbb bbb#bbbbbbbb#bbb bbb#bbbbbb###bbb bbb#bbbbb#b##bbb",
    "bbbb##bbbb#bbbbb bbbb##bbbbbbbbbb bbbb##bbbb####bb bbbb#bbb###bbbbb",
    "bbbbbb####bbbbbb bbbbbb###bbbbbbb bbbbbb#bbbbbbbbb bbbbbbbb###bbbbb",
    "bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbb##bbbb",
    "bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb",
}, {
    "bbbbbbb#bbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb",
    "bbbbbbb##bbbbbbb bbbbbbbbb#bbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb",
    "bbbbbb####bbbbbb bbbbbb#####bbbbb bbbbbb#####b#bbb bbbbbb#####bbbbb",
    "bbbb##b##bbbbbbb bbbb##bb####bbbb bbbb##bbbbb##bbb bbbb##bbbbb#bbbb",
    "bbb#bbb#bbbbbbbb bbb#bbbb##bbbbbb bbb#bbbbbb###bbb bbb#bbbbbbb#bb#b",
    "bbb#bbbbbbbb#bbb bbb#bbbbbbbbbbbb bbbbbbbbbbbb#bbb bbbbbbbbbbbb###b",
    "bbb#bbbbbbbbb#bb bb#bbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbb###bb",
    "bb#bbbbbbbbbb#bb bb#bbbbbbbbbb#bb bbbbbbbbbbbbbbbb bbbbbbbbbbbbb#bb",
    "bb#bbbbbbbbbb#bb bb#bbbbbbbbbb#bb bbbbbbbbbbbbbbbb bb##bbbbbbbbbbbb",
    "bb#bbbbbbbbb#bbb bbbbbbbbbbbb#bbb bbbbbbbbbbbbbbbb bb###bbbbbbbbbbb",
    "bbb#bbbbbbbb#bbb bbbbbbbbbbbb#bbb bbb##bbbbbbbbbbb b###bbbbbbbbbbbb",
    "bbbbbbbb#bb##bbb bbbbbb##bbb##bbb bbb###bbbbb##bbb b#b#bbbbbbb##bbb",
    "bbbbbbb####bbbbb bbbb####b##bbbbb bbb###bbb##bbbbb bbbb##bbb##bbbbb",
    "bbbbbb###bbbbbbb bbbbb####bbbbbbb bbb#bb###bbbbbbb bbbbbb###bbbbbbb",
    "bbbbbbb##bbbbbbb bbbbbb#bbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb",
    "bbbbbbbb#bbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb bbbbbbbbbbbbbbbb",
}};

// Frame n's rows, padded with '.' over the rest of the bounds and the canvas margin.
std::vector<std::string> framePicture(int frame) {
    std::vector<std::string> rows(B - T + canvasMargin, std::string(R - L + canvasMargin, '.'));
    for (int y = 0; y < 16; ++y) rows[y].replace(0, 16, std::string(frameStrips[frame / 4][y] + (frame % 4) * 17, 16));
    return rows;
}

const std::vector<std::string> untouched(B - T + canvasMargin, std::string(R - L + canvasMargin, '.'));

class ChasingArrowsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host->setSpecialBackground(hostBackground);
    }
    Control* placeArrows() { return host->place("ChasingArrows", ox, oy, ox + R - L, oy + B - T); }
    ::testing::AssertionResult looks(Control* arrows, const std::vector<std::string>& picture,
                                     COLORREF background = hostBackground) {
        return matchPixels(*arrows, ox, oy, picture,
                           {{'b', background}, {'#', colorRef(0, 0, 0)}, {'r', colorRef(255, 0, 0)}});
    }

    int ox = L, oy = T;  // where placeArrows puts the bounds' top-left corner
};

// At the usual place and at a negative origin: the frames hang from the bounds' corner.
TEST_F(ChasingArrowsTest, VisibleIdleCallsStepThroughTheEightFramesBackToTheStart) {
    for (const POINT origin : {POINT{L, T}, POINT{-11, -6}}) {
        SCOPED_TRACE("at (" + std::to_string(origin.x) + ", " + std::to_string(origin.y) + ")");
        ox = origin.x;
        oy = origin.y;
        Control* arrows = placeArrows();
        arrows->redraw();
        EXPECT_TRUE(looks(arrows, framePicture(0))) << "a fresh control shows frame 0";
        for (int step = 1; step <= 8; ++step) {
            const int frame = step % 8;
            SCOPED_TRACE("idle call " + std::to_string(step) + ", frame " + std::to_string(frame));
            arrows->clear();
            arrows->idle();
            EXPECT_EQ(arrows->readInt32(frameOffset), frame);
            EXPECT_TRUE(looks(arrows, framePicture(frame)));
            // A redraw between idle calls repaints the same frame and does not advance it.
            arrows->clear();
            arrows->redraw();
            EXPECT_TRUE(looks(arrows, framePicture(frame))) << "redraw";
            arrows->clear();
            arrows->redrawSecondary();
            EXPECT_TRUE(looks(arrows, framePicture(frame))) << "redrawSecondary";
            EXPECT_EQ(arrows->readInt32(frameOffset), frame);
        }
        host->destroy(arrows);
    }
}

// Every pixel check passes with an arrowhead's corners in another order; the points handed to
// Polygon show it. Each head goes pair 1, pair 3, pair 2 of its frame, the half-turned one
// mapping (x, y) to (15 - x, 15 - y), all from the bounds' corner (left != top here). Natively
// from the stand-in's call log, under Wine through the library's redirected Polygon import.
std::vector<std::string>* polygonsSeen = nullptr;
void* originalPolygon = nullptr;

BOOL WINAPI recordingPolygon(HDC dc, const POINT* points, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " (" : "(") + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + ")";
    polygonsSeen->push_back(text);
    return reinterpret_cast<BOOL(WINAPI*)(HDC, const POINT*, int)>(originalPolygon)(dc, points, count);
}

TEST_F(ChasingArrowsTest, ArrowheadCornersGoToPolygonInTheirOrder) {
    // The heads' pairs 1, 2, 3 of each frame.
    const int heads[8][6] = {{11, 7, 15, 7, 14, 9},   {11, 8, 14, 9, 12, 11}, {11, 10, 13, 12, 10, 12},
                             {9, 11, 11, 14, 8, 13},  {8, 11, 8, 15, 6, 13},  {6, 14, 7, 11, 4, 12},
                             {3, 13, 5, 11, 3, 10},   {1, 11, 4, 9, 2, 8}};
    Control* arrows = placeArrows();
    std::vector<std::string> seen;
    polygonsSeen = &seen;
    std::optional<RedirectedImport> redirected;
    if (realGdi) {
        redirected.emplace(*host, "gdi32.dll", "Polygon", reinterpret_cast<void*>(&recordingPolygon));
        originalPolygon = redirected->previous();
        ASSERT_NE(originalPolygon, nullptr);
    }
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        arrows->writeWord(frameOffset, static_cast<Word>(frame));
        seen.clear();
        host->clearLog();
        arrows->redraw();
        if (!realGdi)
            for (const CallRecord& call : filtered(host->log(), CallFilter::names({"Polygon"})))
                seen.push_back(call.args.substr(call.args.find('[') + 1, call.args.find(']') - call.args.find('[') - 1));
        const int* h = heads[frame];
        auto point = [](int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
        const std::vector<std::string> expected = {
            point(L + h[0], T + h[1]) + " " + point(L + h[4], T + h[5]) + " " + point(L + h[2], T + h[3]),
            point(L + 15 - h[0], T + 15 - h[1]) + " " + point(L + 15 - h[4], T + 15 - h[5]) + " " +
                point(L + 15 - h[2], T + 15 - h[3]),
        };
        EXPECT_EQ(seen, expected);
    }
    polygonsSeen = nullptr;
}

// Each frame paints its whole 16 x 16 box, so it erases the previous frame by itself.
TEST_F(ChasingArrowsTest, EachFrameErasesThePreviousOne) {
    Control* arrows = placeArrows();
    arrows->redraw();
    arrows->idle();
    EXPECT_TRUE(looks(arrows, framePicture(1)));
}

TEST_F(ChasingArrowsTest, IdleAdvancesBeforeItDrawsOnItsOwnGraphicsContext) {
    Control* arrows = placeArrows();
    host->clearLog();
    arrows->idle();
    EXPECT_TRUE(matchSequence(host->log(),
                              {{"GetControlVisible"},
                               {"GetControlBounds"},
                               {"KOVAGetControlGraphics"},
                               {"KOVAGraphicsDC"},
                               {"KOVASetSpecialBackground"},
                               {"KOVAUnlockObject"}},
                              CallFilter::hostSide()));
    host->clearLog();
    arrows->redraw();
    EXPECT_TRUE(matchSequence(host->log(), {{"GetControlBounds"}, {"KOVAGraphicsDC"}, {"KOVASetSpecialBackground"}},
                              CallFilter::hostSide()));
}

TEST_F(ChasingArrowsTest, HiddenControlStandsStillAndObtainsNoGraphics) {
    Control* arrows = placeArrows();
    arrows->idle();
    arrows->idle();
    arrows->setVisible(0);
    arrows->clear();
    host->clearLog();
    for (int i = 0; i < 3; ++i) arrows->idle();
    EXPECT_TRUE(matchSequence(host->log(), {{"GetControlVisible"}, {"GetControlVisible"}, {"GetControlVisible"}}));
    EXPECT_EQ(arrows->readInt32(frameOffset), 2);
    EXPECT_TRUE(looks(arrows, untouched));

    // Any non-zero answer is visible, whatever its low bits.
    for (int32_t visible : {1, 0x100, -1}) {
        SCOPED_TRACE(visible);
        const int32_t before = arrows->readInt32(frameOffset);
        arrows->setVisible(visible);
        arrows->idle();
        EXPECT_EQ(arrows->readInt32(frameOffset), before + 1);
        EXPECT_TRUE(looks(arrows, framePicture(before + 1)));
    }
}

// A frame word the host or a stray write left out of range draws nothing at a redraw, and
// the next idle call steps it back into range.
TEST_F(ChasingArrowsTest, FrameOutOfRangeDrawsNothingUntilTheNextIdleCall) {
    struct Case {
        int32_t stored, afterIdle;
    };
    for (Case c : {Case{8, 1}, Case{-1, 0}, Case{-2, 7}, Case{INT32_MAX, 0}, Case{INT32_MIN, 1}}) {
        SCOPED_TRACE(c.stored);
        Control* arrows = placeArrows();
        arrows->writeWord(frameOffset, static_cast<Word>(c.stored));
        host->clearLog();
        arrows->redraw();
        arrows->redraw(false);  // no graphics passed: one is obtained and still released
        EXPECT_TRUE(matchSequence(host->log(),
                                  {{"GetControlBounds"}, {"KOVAGraphicsDC"},
                                   {"GetControlBounds"}, {"KOVAGetControlGraphics"}, {"KOVAGraphicsDC"}, {"KOVAUnlockObject"}},
                                  CallFilter::hostSide()));
        EXPECT_TRUE(looks(arrows, untouched));
        arrows->idle();
        EXPECT_EQ(arrows->readInt32(frameOffset), c.afterIdle);
        EXPECT_TRUE(looks(arrows, framePicture(c.afterIdle)));
        host->destroy(arrows);
    }
}

// Outlines and tails are drawn with the device context's pen; only the heads' fill is the
// stock black brush. Frame 5 has heads large enough to show both.
TEST_F(ChasingArrowsTest, OutlinesAndTailsUseTheDeviceContextsPen) {
    Control* arrows = placeArrows();
    arrows->writeWord(frameOffset, 5);
    HDC dc = arrows->canvasDC();
    HPEN redPen = CreatePen(PS_SOLID, 1, colorRef(255, 0, 0));
    HGDIOBJ previousPen = SelectObject(dc, redPen);
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    arrows->redraw();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), redPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(redPen);
    std::vector<std::string> picture = untouched;
    const char* const rows[16] = {
        "bbbbbbbbbbbbbbbb", "bbbbbbbbbrbbbbbb", "bbbbbbrrrrrbbbbb", "bbbbrrbbr#rrbbbb",
        "bbbrbbbbrrbbbbbb", "bbbrbbbbbbbbbbbb", "bbrbbbbbbbbbbbbb", "bbrbbbbbbbbbbrbb",
        "bbrbbbbbbbbbbrbb", "bbbbbbbbbbbbrbbb", "bbbbbbbbbbbbrbbb", "bbbbbbrrbbbrrbbb",
        "bbbbrr#rbrrbbbbb", "bbbbbrrrrbbbbbbb", "bbbbbbrbbbbbbbbb", "bbbbbbbbbbbbbbbb",
    };
    for (int y = 0; y < 16; ++y) picture[y].replace(0, 16, rows[y]);
    EXPECT_TRUE(looks(arrows, picture));
}

// The background is the colour the host fills in, white included; only when the host leaves
// the variable alone is the box painted in the button face colour, and only then is that colour
// asked for (one GetSysColor per pass). Natively the calls are counted from the stand-in's log,
// under Wine through the library's redirected GetSysColor import.
int sysColourCalls = 0;
void* previousGetSysColor = nullptr;

DWORD WINAPI countingGetSysColor(int index) {
    ++sysColourCalls;
    return reinterpret_cast<DWORD(WINAPI*)(int)>(previousGetSysColor)(index);
}

TEST_F(ChasingArrowsTest, BackgroundIsTheHostsColourAndTheFaceColourOnlyWhenLeftAlone) {
    constexpr COLORREF white = colorRef(255, 255, 255);
    ASSERT_NE(sysColour(COLOR_BTNFACE), white) << "white must differ from the face colour here";
    struct Case {
        const char* name;
        std::optional<COLORREF> filledIn;
        COLORREF painted;
        int sysColoursPerPass;
    };
    const Case cases[] = {
        {"the host fills in white", white, white, 0},
        {"the host fills in its colour", hostBackground, hostBackground, 0},
        {"the host leaves the variable alone", std::nullopt, sysColour(COLOR_BTNFACE), 1},
    };
    std::optional<RedirectedImport> redirected;
    if (realGdi) {
        redirected.emplace(*host, "user32.dll", "GetSysColor", reinterpret_cast<void*>(&countingGetSysColor));
        previousGetSysColor = redirected->previous();
        ASSERT_NE(previousGetSysColor, nullptr);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->setSpecialBackground(c.filledIn);
        Control* arrows = placeArrows();
        sysColourCalls = 0;
        host->clearLog();
        arrows->redraw();
        EXPECT_TRUE(looks(arrows, framePicture(0), c.painted)) << "redraw";
        arrows->idle();
        EXPECT_TRUE(looks(arrows, framePicture(1), c.painted)) << "idle";
        if (!realGdi) sysColourCalls = static_cast<int>(filtered(host->log(), CallFilter::names({"GetSysColor"})).size());
        EXPECT_EQ(sysColourCalls, 2 * c.sysColoursPerPass) << "GetSysColor calls in two passes";
        host->destroy(arrows);
    }
}

// A fresh copy of the library, so it has never resolved the routine the host now withholds.
HostOptions withoutRoutine(const char* name) {
    HostOptions options;
    options.freshCopy = true;
    options.withheld = {name};
    return options;
}

TEST(ChasingArrowsWithoutBackgroundRoutine, PaintsTheFaceColour) {
    Host host(withoutRoutine("KOVASetSpecialBackground"));
    Control* arrows = host.place("ChasingArrows", L, T, R, B);
    arrows->idle();
    EXPECT_TRUE(matchPixels(*arrows, L, T, framePicture(1), {{'b', sysColour(COLOR_BTNFACE)}, {'#', colorRef(0, 0, 0)}}));
    host.destroyAll();
    EXPECT_TRUE(noProblems(host));
}

// A host that cannot say whether the control is visible gets the neutral answer, hidden: the
// frame stands still and nothing is drawn.
TEST(ChasingArrowsWithoutVisibilityRoutine, StandsStill) {
    Host host(withoutRoutine("GetControlVisible"));
    Control* arrows = host.place("ChasingArrows", L, T, R, B);
    host.clearLog();
    for (int i = 0; i < 3; ++i) arrows->idle();
    EXPECT_EQ(arrows->readInt32(frameOffset), 0);
    EXPECT_TRUE(filtered(host.log(), CallFilter::names({"KOVAGetControlGraphics", "GetControlBounds"})).empty());
    EXPECT_EQ(arrows->pixels().countNot(sentinel), 0);
    host.destroyAll();
    EXPECT_TRUE(noProblems(host));
}

// The host chooses where the record lies in the instance and may move it between calls.
TEST_F(ChasingArrowsTest, RecordFollowsAMovedDataOffset) {
    Control* arrows = placeArrows();
    host->setDataOffset("ChasingArrows", 44);
    arrows->writeWord(frameOffset, 6);
    arrows->idle();
    EXPECT_EQ(arrows->readInt32(frameOffset), 7);
    EXPECT_TRUE(looks(arrows, framePicture(7)));
}

}  // namespace
