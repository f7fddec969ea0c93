// LittleArrows: the stepper's looks on a sentinel canvas, its halves and hit limits, and the
// repeat timing on a clock the test sets. Every test runs on its own copy of the library, since
// the last-repeat times are shared library-wide and must not leak from one test to the next.
#include <stdint.h>

#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

// Bounds larger than the 13 x 23 box and away from (0, 0).
constexpr int L = 4, T = 6, R = 21, B = 33;
constexpr int boxWidth = 13, boxHeight = 23;

constexpr int32_t pressedPartOffset = 4, drawnPartOffset = 8, pressTimeOffset = 12;

// A press time that is a whole number of 16-ms ticks: repeats may start 26 ticks (416 ms) later.
constexpr uint32_t t0 = 62500u * 16u;
constexpr uint32_t firstRepeat = t0 + 26u * 16u;

PixelLegend legend() {
    return {{'#', colorRef(0, 0, 0)},
            {'f', GetSysColor(COLOR_BTNFACE)},
            {'s', GetSysColor(COLOR_BTNSHADOW)},
            {'h', GetSysColor(COLOR_BTNHIGHLIGHT)},
            {'d', colorRef(64, 64, 64)},     // DKGRAY_BRUSH
            {'l', colorRef(192, 192, 192)},  // LTGRAY_BRUSH
            {'r', colorRef(255, 0, 0)}};
}

// The picture padded with '.' over the whole canvas: the bounds beyond the box and the margin.
std::vector<std::string> wholeCanvas(std::vector<std::string> rows) {
    rows.resize(B - T + canvasMargin);
    for (std::string& row : rows) row.resize(R - L + canvasMargin, '.');
    return rows;
}

// Drawn with the canvas's own black pen; 'h' highlight, 's' shadow, 'f' face.
const std::vector<std::string> atRest = {
    "#############", "#hhhhhhhhhhf#", "#hfffffffffs#", "#hfffffffffs#", "#hffff#ffffs#", "#hfff###fffs#",
    "#hff#####ffs#", "#hf#######fs#", "#hfffffffffs#", "#hfffffffffs#", "#fssssssssss#", "#############",
    "#hhhhhhhhhff#", "#hffffffffff#", "#hfffffffffs#", "#hf#######fs#", "#hff#####ffs#", "#hfff###fffs#",
    "#hffff#ffffs#", "#hfffffffffs#", "#hfffffffffs#", "#fssssssssss#", "#############"};
const std::vector<std::string> upperPressed = {
    "#############", "#ssssssssssf#", "#sffffffffff#", "#sffffffffff#", "#sffffffffff#", "#sfffff#ffff#",
    "#sffff###fff#", "#sfff#####ff#", "#sff#######f#", "#sffffffffff#", "#fffffffffff#", "#############",
    "#hhhhhhhhhff#", "#hffffffffff#", "#hfffffffffs#", "#hf#######fs#", "#hff#####ffs#", "#hfff###fffs#",
    "#hffff#ffffs#", "#hfffffffffs#", "#hfffffffffs#", "#fssssssssss#", "#############"};
const std::vector<std::string> lowerPressed = {
    "#############", "#hhhhhhhhhhf#", "#hfffffffffs#", "#hfffffffffs#", "#hffff#ffffs#", "#hfff###fffs#",
    "#hff#####ffs#", "#hf#######fs#", "#hfffffffffs#", "#hfffffffffs#", "#fssssssssss#", "#############",
    "#sssssssssff#", "#sffffffffff#", "#sffffffffff#", "#sffffffffff#", "#sff#######f#", "#sfff#####ff#",
    "#sffff###fff#", "#sfffff#ffff#", "#sffffffffff#", "#fffffffffff#", "#############"};
// Dark grey frame, flat halves, light grey arrows; the divider keeps the device context's pen.
const std::vector<std::string> disabledAtRest = {
    "ddddddddddddd", "dfffffffffffd", "dfffffffffffd", "dfffffffffffd", "dfffff#fffffd", "dffff#l#ffffd",
    "dfff#lll#fffd", "dff#######ffd", "dfffffffffffd", "dfffffffffffd", "dfffffffffffd", "############d",
    "dfffffffffffd", "dfffffffffffd", "dfffffffffffd", "dff#######ffd", "dfff#lll#fffd", "dffff#l#ffffd",
    "dfffff#fffffd", "dfffffffffffd", "dfffffffffffd", "dfffffffffffd", "ddddddddddddd"};
// The pressed arrow is shifted in the disabled look too; the bevel stays flat.
const std::vector<std::string> disabledUpperPart = {
    "ddddddddddddd", "dfffffffffffd", "dfffffffffffd", "dfffffffffffd", "dfffffffffffd", "dffffff#ffffd",
    "dfffff#l#fffd", "dffff#lll#ffd", "dfff#######fd", "dfffffffffffd", "dfffffffffffd", "############d",
    "dfffffffffffd", "dfffffffffffd", "dfffffffffffd", "dff#######ffd", "dfff#lll#fffd", "dffff#l#ffffd",
    "dfffff#fffffd", "dfffffffffffd", "dfffffffffffd", "dfffffffffffd", "ddddddddddddd"};

class LittleArrowsTest : public HostTest {
protected:
    HostOptions hostOptions() const override {
        HostOptions options;
        options.freshCopy = true;  // lastUpRepeat and lastDownRepeat start at 0
        return options;
    }

    void SetUp() override {
        HostTest::SetUp();
        setClock(t0);
    }

    void setClock(uint32_t ms) {
        now = ms;
        host->setTickCount(ms);
    }

    // A stepper whose handlers record the clock at each event.
    Control* placeStepper() {
        Control* stepper = host->place("LittleArrows", L, T, R, B);
        recordEvents(stepper);
        return stepper;
    }
    void recordEvents(Control* stepper) {
        stepper->setHandler("Up", EventHandler::answering(false, 0, [this] { upTimes.push_back(now); }));
        stepper->setHandler("Down", EventHandler::answering(false, 0, [this] { downTimes.push_back(now); }));
    }

    void dragAt(Control* stepper, uint32_t ms, int x, int y) {
        setClock(ms);
        stepper->mouseDrag(x, y);
    }

    ::testing::AssertionResult looks(Control* stepper, const std::vector<std::string>& picture) {
        return matchPixels(*stepper, L, T, wholeCanvas(picture), legend());
    }
    int graphicsObtained() const {
        return static_cast<int>(filtered(host->log(), CallFilter::names({"KOVAGetControlGraphics"})).size());
    }

    uint32_t now = 0;
    std::vector<uint32_t> upTimes, downTimes;
};

// ---- looks -------------------------------------------------------------------------------------

struct LookCase {
    const char* name;
    bool enabled;
    int32_t pressedPart;
    const std::vector<std::string>* picture;
};

const LookCase lookCases[] = {
    {"at rest", true, 0, &atRest},
    {"upper half pressed", true, 1, &upperPressed},
    {"lower half pressed", true, 2, &lowerPressed},
    {"disabled", false, 0, &disabledAtRest},
    {"disabled with the upper part pressed", false, 1, &disabledUpperPart},
};

TEST_F(LittleArrowsTest, RedrawPaintsTheBoxInEachLookAndNothingBeyondIt) {
    for (const LookCase& c : lookCases) {
        SCOPED_TRACE(c.name);
        Control* stepper = placeStepper();
        stepper->setEnabled(c.enabled);
        stepper->writeWord(pressedPartOffset, static_cast<Word>(c.pressedPart));
        stepper->writeWord(drawnPartOffset, 7);
        stepper->redrawSecondary();
        EXPECT_TRUE(looks(stepper, *c.picture)) << "redrawSecondary";
        EXPECT_EQ(stepper->readInt32(drawnPartOffset), 7) << "redrawSecondary keeps drawnPart";
        stepper->clear();
        stepper->redraw();
        EXPECT_TRUE(looks(stepper, *c.picture)) << "redraw";
        EXPECT_EQ(stepper->readInt32(drawnPartOffset), c.pressedPart) << "redraw records what it drew";
        host->destroy(stepper);
    }
}

TEST_F(LittleArrowsTest, DividerAndArrowOutlinesUseTheDeviceContextsPen) {
    Control* stepper = placeStepper();
    HDC dc = stepper->canvasDC();
    HPEN redPen = CreatePen(PS_SOLID, 1, colorRef(255, 0, 0));
    HGDIOBJ previousPen = SelectObject(dc, redPen);
    stepper->redraw();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), redPen);
    SelectObject(dc, previousPen);
    DeleteObject(redPen);
    EXPECT_TRUE(looks(stepper, {"#############", "#hhhhhhhhhhf#", "#hfffffffffs#", "#hfffffffffs#", "#hffffrffffs#",
                                "#hfffr#rfffs#", "#hffr###rffs#", "#hfrrrrrrrfs#", "#hfffffffffs#", "#hfffffffffs#",
                                "#fssssssssss#", "rrrrrrrrrrrr#", "#hhhhhhhhhff#", "#hffffffffff#", "#hfffffffffs#",
                                "#hfrrrrrrrfs#", "#hffr###rffs#", "#hfffr#rfffs#", "#hffffrffffs#", "#hfffffffffs#",
                                "#hfffffffffs#", "#fssssssssss#", "#############"}));
}

// ---- the press ---------------------------------------------------------------------------------

struct PressCase {
    const char* name;
    int x, y;
    bool enabled;
    const char* event;  // nullptr: refused
    int32_t part;
};

const PressCase pressCases[] = {
    {"top row", L + 6, T, true, "Up", 1},
    {"the divider row belongs to the upper half", L + 6, T + 11, true, "Up", 1},
    {"the row below the divider is the lower half", L + 6, T + 12, true, "Down", 2},
    {"last pixel of the box", L + 12, T + 22, true, "Down", 2},
    {"only the right and bottom limits are tested", L - 3, T - 2, true, "Up", 1},
    {"right of the box", L + 13, T + 5, true, nullptr, 0},
    {"below the box", L + 6, T + 23, true, nullptr, 0},
    {"inside the bounds beyond the box", R - 1, B - 1, true, nullptr, 0},
    {"disabled", L + 6, T + 3, false, nullptr, 0},
};

TEST_F(LittleArrowsTest, PressRaisesItsHalfsEventOnceAndShowsItSunken) {
    for (const PressCase& c : pressCases) {
        SCOPED_TRACE(c.name);
        upTimes.clear();
        downTimes.clear();
        Control* stepper = placeStepper();
        const bool accepted = c.event != nullptr;
        stepper->setEnabled(c.enabled);
        EXPECT_EQ(stepper->mouseDown(c.x, c.y), accepted);
        EXPECT_EQ(upTimes.size(), c.part == 1 ? 1u : 0u);
        EXPECT_EQ(downTimes.size(), c.part == 2 ? 1u : 0u);
        EXPECT_EQ(stepper->readInt32(pressedPartOffset), c.part);
        EXPECT_EQ(stepper->readInt32(drawnPartOffset), c.part);
        EXPECT_EQ(stepper->readWord(pressTimeOffset), accepted ? t0 >> 4 : 0u);
        const std::vector<std::string> untouched;
        EXPECT_TRUE(looks(stepper, c.part == 1 ? upperPressed : c.part == 2 ? lowerPressed : untouched));
        host->destroy(stepper);
    }
}

// The BASIC handler runs before the pressed look is drawn, on a context the stepper obtains.
TEST_F(LittleArrowsTest, PressRaisesTheEventBeforeDrawing) {
    Control* stepper = host->place("LittleArrows", L, T, R, B);
    COLORREF seenDuringHandler = 0;
    stepper->setHandler("Down", EventHandler::answering(false, 0, [&] { seenDuringHandler = stepper->pixel(L, T); }));
    host->clearLog();
    EXPECT_TRUE(stepper->mouseDown(L + 2, T + 15));
    EXPECT_TRUE(matchSequence(host->log(),
                              {{"controlEnabledGetter", ", 0"},
                               {"GetControlBounds"},
                               {"GetEventInstance", "Down"},
                               {"Down", "LittleArrows"},
                               {"KOVAGetControlGraphics"},
                               {"KOVAGraphicsDC"},
                               {"KOVAUnlockObject"}},
                              CallFilter::hostSide()));
    EXPECT_TRUE(colourIs("the stepper's corner during the Down handler", seenDuringHandler, sentinel));
    EXPECT_TRUE(looks(stepper, lowerPressed));
}

TEST_F(LittleArrowsTest, DisabledStepperRefusesThePress) {
    Control* stepper = placeStepper();
    stepper->setEnabled(false, 0xFFFFFF00u);  // only the low byte of the answer counts
    host->clearLog();
    EXPECT_FALSE(stepper->mouseDown(L + 6, T + 3));
    EXPECT_TRUE(matchSequence(host->log(), {{"controlEnabledGetter"}}, CallFilter::hostSide()));
    EXPECT_TRUE(upTimes.empty());
    EXPECT_EQ(stepper->readInt32(pressedPartOffset), 0);
    EXPECT_TRUE(looks(stepper, {}));
}

// A release ends the press wherever it happens, draws both halves raised and raises nothing.
TEST_F(LittleArrowsTest, QuickReleaseRaisesExactlyOneEvent) {
    Control* stepper = placeStepper();
    ASSERT_TRUE(stepper->mouseDown(L + 6, T + 3));
    for (uint32_t ms : {t0 + 100, t0 + 300, firstRepeat - 1}) dragAt(stepper, ms, L + 6, T + 3);
    stepper->clear();
    host->clearLog();
    stepper->mouseUp(L + 40, T + 50);
    EXPECT_TRUE(matchSequence(host->log(),
                              {{"GetControlBounds"}, {"KOVAGetControlGraphics"}, {"KOVAGraphicsDC"}, {"KOVAUnlockObject"}},
                              CallFilter::hostSide()));
    EXPECT_EQ(upTimes, std::vector<uint32_t>{t0});
    EXPECT_EQ(stepper->readInt32(pressedPartOffset), 0);
    EXPECT_TRUE(looks(stepper, atRest));
}

// ---- repeats while held ------------------------------------------------------------------------

TEST_F(LittleArrowsTest, RepeatsStartAfterTwentyFiveTicksOfSixteenMilliseconds) {
    Control* stepper = placeStepper();
    ASSERT_TRUE(stepper->mouseDown(L + 6, T + 15));
    dragAt(stepper, t0 + 25 * 16, L + 6, T + 15);   // pressTime + 25 ticks: not yet
    dragAt(stepper, firstRepeat - 1, L + 6, T + 15);  // still tick 25
    EXPECT_EQ(downTimes, std::vector<uint32_t>{t0});
    dragAt(stepper, firstRepeat, L + 6, T + 15);  // tick 26
    EXPECT_EQ(downTimes, (std::vector<uint32_t>{t0, firstRepeat}));
    EXPECT_TRUE(upTimes.empty());
}

// With drag reports every 3 ms, each direction repeats at the first report at least 16 ms
// after its last repeat: never sooner, and never a report later than needed.
TEST_F(LittleArrowsTest, RepeatsOfOneDirectionComeAtLeastSixteenMillisecondsApart) {
    for (int y : {T + 4, T + 18}) {
        SCOPED_TRACE(y < T + 12 ? "Up" : "Down");
        upTimes.clear();
        downTimes.clear();
        setClock(t0);
        Control* stepper = placeStepper();
        ASSERT_TRUE(stepper->mouseDown(L + 6, y));
        for (uint32_t ms = firstRepeat; ms < firstRepeat + 300; ms += 3) dragAt(stepper, ms, L + 6, y);
        std::vector<uint32_t> times = y < T + 12 ? upTimes : downTimes;
        ASSERT_GE(times.size(), 3u);
        EXPECT_EQ(times[1], firstRepeat);
        for (size_t i = 2; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 18u) << "repeat " << i;
        stepper->mouseUp(0, 0);
        host->destroy(stepper);
    }
}

// The spacing compares millisecond tick counts as unsigned numbers, so a clock past 2^31 (about
// 25 days of uptime) still repeats; the press delay compares 16-ms ticks, which stay small.
TEST_F(LittleArrowsTest, RepeatsGoOnWithTheClockPastTwoToTheThirtyFirst) {
    const uint32_t start = 0x80000000u + 16 * 100;
    setClock(start);
    Control* stepper = placeStepper();
    ASSERT_TRUE(stepper->mouseDown(L + 6, T + 15));
    dragAt(stepper, start + 26 * 16, L + 6, T + 15);
    dragAt(stepper, start + 26 * 16 + 16, L + 6, T + 15);
    EXPECT_EQ(downTimes, (std::vector<uint32_t>{start, start + 26 * 16, start + 26 * 16 + 16}));
    stepper->mouseUp(0, 0);
}

// A drag does not ask whether the control is enabled: a press already under way keeps tracking.
TEST_F(LittleArrowsTest, DragsAfterThePressDoNotAskTheEnabledState) {
    Control* stepper = placeStepper();
    ASSERT_TRUE(stepper->mouseDown(L + 6, T + 15));
    stepper->setEnabled(false);
    host->clearLog();
    dragAt(stepper, firstRepeat, L + 6, T + 15);
    EXPECT_EQ(downTimes, (std::vector<uint32_t>{t0, firstRepeat}));
    EXPECT_TRUE(filtered(host->log(), CallFilter::names({"controlEnabledGetter"})).empty());
    stepper->mouseUp(0, 0);
}

TEST_F(LittleArrowsTest, LeavingThePartRaisesItAndStopsRepeatsUntilThePointerIsBack) {
    Control* stepper = placeStepper();
    ASSERT_TRUE(stepper->mouseDown(L + 6, T + 3));
    dragAt(stepper, firstRepeat, L + 6, T + 3);
    ASSERT_EQ(upTimes.size(), 2u);

    struct Move {
        const char* where;
        int x, y;
        bool drawn;
        const std::vector<std::string>* look;  // after the move, when drawn
        int32_t drawnPart;
    };
    const Move moves[] = {
        {"onto the lower half", L + 6, T + 12, true, &atRest, 0},
        {"along the lower half", L + 8, T + 20, false, nullptr, 0},
        {"back onto the divider row", L + 6, T + 11, true, &upperPressed, 1},
        {"left of the box", L - 1, T + 3, true, &atRest, 0},
        {"back onto the upper half", L, T, true, &upperPressed, 1},
        {"above the box", L + 6, T - 1, true, &atRest, 0},
        {"right of the box", L + 13, T + 3, false, nullptr, 0},
        {"below the box", L + 6, T + 23, false, nullptr, 0},
        {"the last column of the upper half", L + 12, T + 3, true, &upperPressed, 1},
    };
    uint32_t ms = firstRepeat;
    for (const Move& m : moves) {
        SCOPED_TRACE(m.where);
        const bool onPart = m.drawnPart == 1;
        ms += 20;  // every move would be due for a repeat
        const size_t upsBefore = upTimes.size();
        stepper->clear();
        host->clearLog();
        dragAt(stepper, ms, m.x, m.y);
        EXPECT_EQ(graphicsObtained(), m.drawn ? 1 : 0);
        const std::vector<std::string> untouched;
        EXPECT_TRUE(looks(stepper, m.drawn ? *m.look : untouched));
        EXPECT_EQ(stepper->readInt32(drawnPartOffset), m.drawnPart);
        EXPECT_EQ(upTimes.size(), upsBefore + (onPart ? 1 : 0));
        EXPECT_TRUE(downTimes.empty()) << "the other half never becomes pressed";
    }
}

// The last-repeat times belong to the library: a repeat of one stepper holds back the same
// direction on every other stepper, while the other direction keeps its own time.
TEST_F(LittleArrowsTest, LastRepeatTimesAreSharedPerDirectionByAllSteppers) {
    Control* first = placeStepper();
    Control* second = placeStepper();
    Control* third = placeStepper();
    ASSERT_TRUE(first->mouseDown(L + 6, T + 3));
    ASSERT_TRUE(second->mouseDown(L + 6, T + 3));
    ASSERT_TRUE(third->mouseDown(L + 6, T + 15));
    upTimes.clear();
    downTimes.clear();

    dragAt(first, firstRepeat, L + 6, T + 3);
    dragAt(second, firstRepeat + 15, L + 6, T + 3);
    dragAt(third, firstRepeat + 15, L + 6, T + 15);
    EXPECT_EQ(upTimes, std::vector<uint32_t>{firstRepeat});
    EXPECT_EQ(downTimes, std::vector<uint32_t>{firstRepeat + 15});
    dragAt(second, firstRepeat + 16, L + 6, T + 3);
    EXPECT_EQ(upTimes, (std::vector<uint32_t>{firstRepeat, firstRepeat + 16}));
}

TEST_F(LittleArrowsTest, LastRepeatTimeIsStoredWhenNoHandlerListens) {
    Control* stepper = host->place("LittleArrows", L, T, R, B);
    ASSERT_TRUE(stepper->mouseDown(L + 6, T + 3));
    dragAt(stepper, firstRepeat, L + 6, T + 3);  // a silent repeat
    recordEvents(stepper);
    dragAt(stepper, firstRepeat + 15, L + 6, T + 3);
    EXPECT_TRUE(upTimes.empty());
    dragAt(stepper, firstRepeat + 16, L + 6, T + 3);
    EXPECT_EQ(upTimes, std::vector<uint32_t>{firstRepeat + 16});
}

// The host chooses where the record lies in the instance and may move it between calls.
TEST_F(LittleArrowsTest, RecordFollowsAMovedDataOffset) {
    Control* stepper = placeStepper();
    host->setDataOffset("LittleArrows", 44);
    ASSERT_TRUE(stepper->mouseDown(L + 6, T + 15));
    EXPECT_EQ(stepper->readInt32(pressedPartOffset), 2);
    EXPECT_EQ(stepper->readWord(pressTimeOffset), t0 >> 4);
    dragAt(stepper, firstRepeat, L + 6, T + 15);
    EXPECT_EQ(downTimes, (std::vector<uint32_t>{t0, firstRepeat}));
    stepper->mouseUp(0, 0);
    EXPECT_EQ(stepper->readInt32(pressedPartOffset), 0);
}

// ---- records -----------------------------------------------------------------------------------

TEST_F(LittleArrowsTest, RecordsReadByOffsetMatchTheClassTable) {
    const ClassInfo info = host->classInfo("LittleArrows");
    struct Field {
        const char* name;
        int64_t actual, expected;
    };
    const Field fields[] = {
        {"version", info.version, 5},
        {"dataSize", info.dataSize, 16},
        {"flags", info.flags, 0x10},
        {"paletteIcon1", info.paletteIcon1, 176},
        {"paletteIcon2", info.paletteIcon2, 177},
        {"defaultWidth", info.defaultWidth, 13},
        {"defaultHeight", info.defaultHeight, 23},
        {"properties", info.propertiesAddress, 0},
        {"propertyCount", info.propertyCount, 0},
        {"methods", info.methodsAddress, 0},
        {"methodCount", info.methodCount, 0},
        {"eventCount", info.eventCount, 2},
        {"reserved16", info.reserved16, 0},
        {"reserved17", info.reserved17, 0},
        {"interfaces", info.words[18], 0},
        {"bindings", info.bindingsAddress, 0},
        {"bindingCount", info.bindingCount, 0},
    };
    for (const Field& f : fields) EXPECT_EQ(f.actual, f.expected) << f.name;
    EXPECT_EQ(info.name, "LittleArrows");
    ASSERT_EQ(info.events.size(), 2u);
    EXPECT_EQ(info.events[0].declaration, "Up");
    EXPECT_EQ(info.events[1].declaration, "Down");

    // Filled: destruct (it only tells the library the control is gone), redraw, the three mouse
    // slots, the shared slot 10, redrawSecondary.
    for (int slot = 0; slot < 25; ++slot) {
        const bool filled = slot == 1 || slot == 2 || slot == 3 || slot == 4 || slot == 5 || slot == 10 || slot == 12;
        EXPECT_EQ(info.slots[slot] != 0, filled) << "slot " << slot;
    }
}

}  // namespace
