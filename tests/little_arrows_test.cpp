// LittleArrows: the stepper's looks on a sentinel canvas, its halves and hit limits, and the
// repeat timing on a clock the test sets. Every test runs on its own copy of the library, since
// the last-repeat times are shared library-wide and must not leak from one test to the next.
#include <stdint.h>

#include <optional>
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
            {'f', sysColour(COLOR_BTNFACE)},
            {'s', sysColour(COLOR_BTNSHADOW)},
            {'h', sysColour(COLOR_BTNHIGHLIGHT)},
            {'d', colorRef(64, 64, 64)},     // DKGRAY_BRUSH
            {'l', colorRef(192, 192, 192)},  // LTGRAY_BRUSH
            {'r', colorRef(255, 0, 0)}};
}

// The stepper's looks, one picture row per line, from the bounds' top-left corner:
//   '#' black (the canvas's own pen, the arrows' fill)   'h' COLOR_BTNHIGHLIGHT
//   'f' COLOR_BTNFACE                                     's' COLOR_BTNSHADOW
//   'd' the dark grey stock brush                         'l' the light grey stock brush
//   'r' red (a pen the test selects)                      '.' left unpainted
// Rows 0-11 are the upper half (row 11 its divider), rows 12-22 the lower half.
// clang-format off
const std::vector<std::string> atRest = {
    "#############",
    "#hhhhhhhhhhf#",
    "#hfffffffffs#",
    "#hfffffffffs#",
    "#hffff#ffffs#",
    "#hfff###fffs#",
    "#hff#####ffs#",
    "#hf#######fs#",
    "#hfffffffffs#",
    "#hfffffffffs#",
    "#fssssssssss#",
    "#############",
    "#hhhhhhhhhff#",
    "#hffffffffff#",
    "#hfffffffffs#",
    "#hf#######fs#",
    "#hff#####ffs#",
    "#hfff###fffs#",
    "#hffff#ffffs#",
    "#hfffffffffs#",
    "#hfffffffffs#",
    "#fssssssssss#",
    "#############"};
const std::vector<std::string> upperPressed = {
    "#############",
    "#ssssssssssf#",
    "#sffffffffff#",
    "#sffffffffff#",
    "#sffffffffff#",
    "#sfffff#ffff#",
    "#sffff###fff#",
    "#sfff#####ff#",
    "#sff#######f#",
    "#sffffffffff#",
    "#fffffffffff#",
    "#############",
    "#hhhhhhhhhff#",
    "#hffffffffff#",
    "#hfffffffffs#",
    "#hf#######fs#",
    "#hff#####ffs#",
    "#hfff###fffs#",
    "#hffff#ffffs#",
    "#hfffffffffs#",
    "#hfffffffffs#",
    "#fssssssssss#",
    "#############"};
const std::vector<std::string> lowerPressed = {
    "#############",
    "#hhhhhhhhhhf#",
    "#hfffffffffs#",
    "#hfffffffffs#",
    "#hffff#ffffs#",
    "#hfff###fffs#",
    "#hff#####ffs#",
    "#hf#######fs#",
    "#hfffffffffs#",
    "#hfffffffffs#",
    "#fssssssssss#",
    "#############",
    "#sssssssssff#",
    "#sffffffffff#",
    "#sffffffffff#",
    "#sffffffffff#",
    "#sff#######f#",
    "#sfff#####ff#",
    "#sffff###fff#",
    "#sfffff#ffff#",
    "#sffffffffff#",
    "#fffffffffff#",
    "#############"};
// Disabled: dark grey frame, flat halves, light grey arrows; the divider keeps the device
// context's pen.
const std::vector<std::string> disabledAtRest = {
    "ddddddddddddd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffff#fffffd",
    "dffff#l#ffffd",
    "dfff#lll#fffd",
    "dff#######ffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "############d",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dff#######ffd",
    "dfff#lll#fffd",
    "dffff#l#ffffd",
    "dfffff#fffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "ddddddddddddd"};
// The pressed arrow is shifted in the disabled look too; the bevel stays flat.
const std::vector<std::string> disabledUpperPart = {
    "ddddddddddddd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dffffff#ffffd",
    "dfffff#l#fffd",
    "dffff#lll#ffd",
    "dfff#######fd",
    "dfffffffffffd",
    "dfffffffffffd",
    "############d",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dff#######ffd",
    "dfff#lll#fffd",
    "dffff#l#ffffd",
    "dfffff#fffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "dfffffffffffd",
    "ddddddddddddd"};
// clang-format on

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

    // A stepper whose handlers record the clock at each event, with its bounds' top-left corner
    // at (ox, oy).
    Control* placeStepper() {
        Control* stepper = host->place("LittleArrows", ox, oy, ox + R - L, oy + B - T);
        recordEvents(stepper);
        return stepper;
    }
    // A stepper on a fresh copy of the library, for a case of its own: both directions' last
    // repeats back at 0, the clock at t0, no event recorded yet.
    Control* stepperOnAFreshLibrary() {
        TearDown();
        SetUp();
        upTimes.clear();
        downTimes.clear();
        return placeStepper();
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
        return matchPixels(*stepper, ox, oy, wholeCanvas(picture, R - L, B - T), legend());
    }
    int graphicsObtained() const {
        return static_cast<int>(filtered(host->log(), CallFilter::names({"KOVAGetControlGraphics"})).size());
    }

    uint32_t now = 0;
    std::vector<uint32_t> upTimes, downTimes;
    int ox = L, oy = T;
};

// The look and press tables run at the usual place and at a negative origin.
struct Origin {
    int left, top;
};
const Origin origins[] = {{L, T}, {-7, -3}};

std::string originText(const Origin& o) { return " at (" + std::to_string(o.left) + ", " + std::to_string(o.top) + ")"; }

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
    for (const Origin& o : origins) {
        ox = o.left;
        oy = o.top;
        for (const LookCase& c : lookCases) {
            SCOPED_TRACE(c.name + originText(o));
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
    // The red pen draws the divider and the arrows' outlines; the fill stays black.
    // clang-format off
    const std::vector<std::string> redOutlines = {
        "#############",
        "#hhhhhhhhhhf#",
        "#hfffffffffs#",
        "#hfffffffffs#",
        "#hffffrffffs#",
        "#hfffr#rfffs#",
        "#hffr###rffs#",
        "#hfrrrrrrrfs#",
        "#hfffffffffs#",
        "#hfffffffffs#",
        "#fssssssssss#",
        "rrrrrrrrrrrr#",
        "#hhhhhhhhhff#",
        "#hffffffffff#",
        "#hfffffffffs#",
        "#hfrrrrrrrfs#",
        "#hffr###rffs#",
        "#hfffr#rfffs#",
        "#hffffrffffs#",
        "#hfffffffffs#",
        "#hfffffffffs#",
        "#fssssssssss#",
        "#############"};
    // clang-format on
    EXPECT_TRUE(looks(stepper, redOutlines));
}

// ---- the press ---------------------------------------------------------------------------------

struct PressCase {
    const char* name;
    int x, y;  // from the bounds' top-left corner
    bool enabled;
    const char* event;  // nullptr: refused
    int32_t part;
};

const PressCase pressCases[] = {
    {"top row", 6, 0, true, "Up", 1},
    {"the divider row belongs to the upper half", 6, 11, true, "Up", 1},
    {"the row below the divider is the lower half", 6, 12, true, "Down", 2},
    {"last pixel of the box", 12, 22, true, "Down", 2},
    {"only the right and bottom limits are tested", -3, -2, true, "Up", 1},
    {"right of the box", 13, 5, true, nullptr, 0},
    {"below the box", 6, 23, true, nullptr, 0},
    {"inside the bounds beyond the box", R - L - 1, B - T - 1, true, nullptr, 0},
    {"disabled", 6, 3, false, nullptr, 0},
};

TEST_F(LittleArrowsTest, PressRaisesItsHalfsEventOnceAndShowsItSunken) {
    for (const Origin& o : origins) {
        for (const PressCase& c : pressCases) {
            SCOPED_TRACE(c.name + originText(o));
            ox = o.left;
            oy = o.top;
            upTimes.clear();
            downTimes.clear();
            Control* stepper = placeStepper();
            const bool accepted = c.event != nullptr;
            stepper->setEnabled(c.enabled);
            EXPECT_EQ(stepper->mouseDown(ox + c.x, oy + c.y), accepted);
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
}

// Bounds at the end of the 16-bit range: the box reaches past 32767, and its limits are
// worked out in 32 bits, as the host's mouse coordinates are.
TEST_F(LittleArrowsTest, BoxPastTheSixteenBitRangeIsHitInThirtyTwoBits) {
    constexpr int left = 32760, top = 32740;
    Control* stepper = host->place("LittleArrows", left, top, 32767, 32767);
    recordEvents(stepper);
    struct Move {
        const char* what;
        char kind;  // 'd' mouseDown, 'm' mouseDrag, 'u' mouseUp
        int x, y;
        bool accepted;       // mouseDown's answer
        int32_t drawnPart;  // afterwards
    };
    const Move moves[] = {
        {"a press right of the box", 'd', left + 13, top + 3, false, 0},
        {"a press below the box", 'd', left + 6, top + 23, false, 0},
        {"a press on the last column of the upper half", 'd', left + 12, top + 3, true, 1},
        {"a drag along the upper half", 'm', left + 2, top + 3, false, 1},
        {"a drag off the right of the box", 'm', left + 13, top + 3, false, 0},
        {"a drag back onto the upper half", 'm', left + 12, top + 11, false, 1},
        {"a drag below the box", 'm', left + 12, top + 23, false, 0},
        {"the release", 'u', left + 12, top + 23, false, 0},
        {"a press on the last pixel of the box", 'd', left + 12, top + 22, true, 2},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        if (m.kind == 'd') {
            EXPECT_EQ(stepper->mouseDown(m.x, m.y), m.accepted);
        }
        if (m.kind == 'm') stepper->mouseDrag(m.x, m.y);
        if (m.kind == 'u') stepper->mouseUp(m.x, m.y);
        EXPECT_EQ(stepper->readInt32(drawnPartOffset), m.drawnPart);
    }
    EXPECT_EQ(upTimes, std::vector<uint32_t>{t0});
    EXPECT_EQ(downTimes, std::vector<uint32_t>{t0});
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

// GetTickCount wraps to 0 after 2^32 ms and the 16-ms count with it after 2^28 ticks. A press
// held across the wrap keeps repeating every 16 ms, and a repeat just before the wrap holds back
// nothing after it. Each case runs on a fresh library: a held press that repeats once at
// earlierRepeat (when given), then a press at pressAt with drag reports every 4 ms for 640 ms.
struct WrapCase {
    std::string name;
    int y;  // on the upper or the lower half
    std::optional<uint32_t> earlierRepeat;
    uint32_t pressAt;
};

std::vector<WrapCase> wrapCases() {
    std::vector<WrapCase> cases = {
        {"Down pressed 512 ms before the wrap, held across it", T + 15, {}, 0xFFFFFE00u},
        {"Up pressed 16 ms before the wrap, its delay ends after it", T + 3, {}, 0xFFFFFFF0u},
        {"Up pressed just after the wrap", T + 3, {}, 0x10u},
        {"Down after a Down repeat at 0xFFFFFF00", T + 15, 0xFFFFFF00u, 0x1000u},
    };
    for (uint32_t last = 0xFFFFFFF0u; last != 0; ++last)
        cases.push_back({"Up after an Up repeat at " + std::to_string(last), T + 3, last, 0x1000u});
    return cases;
}

TEST_F(LittleArrowsTest, RepeatsGoOnAcrossTheTickCountWrap) {
    for (const WrapCase& c : wrapCases()) {
        SCOPED_TRACE(c.name);
        Control* stepper = stepperOnAFreshLibrary();
        std::vector<uint32_t>& times = c.y < T + 12 ? upTimes : downTimes;
        if (c.earlierRepeat) {
            // Pressed in the 16-ms tick 26 ticks before, so a drag at earlierRepeat is due.
            setClock(*c.earlierRepeat - *c.earlierRepeat % 16 - 26 * 16);
            ASSERT_TRUE(stepper->mouseDown(L + 6, c.y));
            times.clear();
            dragAt(stepper, *c.earlierRepeat, L + 6, c.y);
            ASSERT_EQ(times, std::vector<uint32_t>{*c.earlierRepeat});
            stepper->mouseUp(0, 0);
        }

        setClock(c.pressAt);
        ASSERT_TRUE(stepper->mouseDown(L + 6, c.y));
        times.clear();
        // Repeats at the first report on or after the 26th tick since the press's, then at
        // every report 16 ms or more after the last repeat, counted across the wrap.
        const uint32_t delayEnd = c.pressAt - c.pressAt % 16 + 26 * 16;
        std::vector<uint32_t> expected;
        for (uint32_t step = 4; step <= 640; step += 4) {
            const uint32_t ms = c.pressAt + step;
            dragAt(stepper, ms, L + 6, c.y);
            const bool due = step >= delayEnd - c.pressAt;
            if (due && (expected.empty() || ms - expected.back() >= 16)) expected.push_back(ms);
        }
        EXPECT_EQ(times, expected);
        EXPECT_GE(expected.size(), 10u);
        stepper->mouseUp(0, 0);
    }
}

// A clock that reads earlier than the press holds repeats back, half the 16-ms count's range
// (2^27 ticks) past the press counting as earlier; so does one that reads earlier than the
// direction's last repeat when that repeat lies after the press start, however far ahead. Each
// case runs on a fresh library: an Up repeat at earlierRepeat in a press of its own (when
// given), then a press on the upper half at pressAt and drag reports at `drags`.
struct EarlierClockCase {
    const char* name;
    std::optional<uint32_t> earlierRepeat;
    uint32_t pressAt;
    std::vector<uint32_t> drags;
    std::vector<uint32_t> expected;  // the clock at each Up after the press's own
};

constexpr uint32_t halfCoarseRange = 1u << 27;  // in 16-ms ticks

const EarlierClockCase earlierClockCases[] = {
    {"one ms and one tick before the press", {}, t0, {t0 - 1, t0 - 16}, {}},
    {"half the 16-ms range after the press", {}, t0, {t0 + halfCoarseRange * 16}, {}},
    {"a tick short of half the range", {}, t0, {t0 + (halfCoarseRange - 1) * 16}, {t0 + (halfCoarseRange - 1) * 16}},
    {"one ms before the last repeat, then 15 and 16 ms after it", {}, t0,
     {firstRepeat + 100, firstRepeat + 99, firstRepeat + 115, firstRepeat + 116},
     {firstRepeat + 100, firstRepeat + 116}},
    {"set back 500 ms before an earlier repeat: it holds back", t0, t0 - 500, {t0 - 500 + 416, t0 + 15, t0 + 16},
     {t0 + 16}},
    {"set back 65536 ms before an earlier repeat: it holds back as well", t0, t0 - 65536,
     {t0 - 65536 + 416, t0 + 15, t0 + 16}, {t0 + 16}},
    // Read from now it lies just under 2^31 ms ahead, from the press start just over 2^31 ms back.
    {"an earlier repeat 2^31 ms less 208 before the press holds back nothing", t0, t0 + 0x80000000u - 208,
     {t0 + 0x80000000u - 208 + 416}, {t0 + 0x80000000u - 208 + 416}},
    // Exactly 2^31 ms before the press start is half the range: not after it, so it holds back nothing.
    {"an earlier repeat exactly 2^31 ms before the press holds back nothing", t0, t0 + 0x80000000u,
     {t0 + 0x80000000u + 416}, {t0 + 0x80000000u + 416}},
    // More than 2^31 ms before the press start reads as after it: held back until the clock wraps
    // past that repeat.
    {"an earlier repeat 2^31 ms and 4096 before the press holds back", t0, t0 + 0x80000000u + 4096,
     {t0 + 0x80000000u + 4096 + 416, t0 + 15, t0 + 16}, {t0 + 16}},
};

TEST_F(LittleArrowsTest, ClockEarlierThanThePressOrTheLastRepeatHoldsBack) {
    for (const EarlierClockCase& c : earlierClockCases) {
        SCOPED_TRACE(c.name);
        Control* stepper = stepperOnAFreshLibrary();
        if (c.earlierRepeat) {
            setClock(*c.earlierRepeat - *c.earlierRepeat % 16 - 26 * 16);
            ASSERT_TRUE(stepper->mouseDown(L + 6, T + 3));
            upTimes.clear();
            dragAt(stepper, *c.earlierRepeat, L + 6, T + 3);
            ASSERT_EQ(upTimes, std::vector<uint32_t>{*c.earlierRepeat});
            stepper->mouseUp(0, 0);
        }
        setClock(c.pressAt);
        ASSERT_TRUE(stepper->mouseDown(L + 6, T + 3));
        upTimes.clear();
        for (uint32_t ms : c.drags) dragAt(stepper, ms, L + 6, T + 3);
        EXPECT_EQ(upTimes, c.expected);
        stepper->mouseUp(0, 0);
    }
}

// A clock set back during a held press, to before the last repeat, holds repeats back until it
// is 16 ms past that repeat again, however far back it went: set back less than, as far as or
// further than the press had lasted by then. Each case: a press on the upper half at t0, held
// with a repeat at t0 + held, the clock set back by `back` and drag reports every millisecond
// until 16 ms past that repeat.
TEST_F(LittleArrowsTest, ClockSetBackDuringAPressHoldsBackUntilPastTheLastRepeat) {
    struct Case {
        const char* name;
        uint32_t held, back;
    };
    const Case cases[] = {
        {"held 1000 ms, back 500", 1000, 500},
        {"held 2000 ms, back 1000", 2000, 1000},
        {"held 2000 ms, back 1500", 2000, 1500},
        {"held 5000 ms, back 2600", 5000, 2600},
        // The repeat lies one less than, as far as and one more than the press has lasted ahead.
        {"ahead by one less than the press has lasted", 1401, 700},
        {"ahead by as much as the press has lasted", 1400, 700},
        {"ahead by one more than the press has lasted", 1399, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control* stepper = stepperOnAFreshLibrary();
        ASSERT_TRUE(stepper->mouseDown(L + 6, T + 3));
        for (uint32_t ms = firstRepeat; ms + 16 <= t0 + c.held; ms += 16) dragAt(stepper, ms, L + 6, T + 3);
        const uint32_t lastRepeat = t0 + c.held;
        dragAt(stepper, lastRepeat, L + 6, T + 3);
        ASSERT_EQ(upTimes.back(), lastRepeat);
        upTimes.clear();
        for (uint32_t ms = lastRepeat - c.back; ms <= lastRepeat + 16; ++ms) dragAt(stepper, ms, L + 6, T + 3);
        EXPECT_EQ(upTimes, std::vector<uint32_t>{lastRepeat + 16})
            << upTimes.size() << " repeats from the set-back to 16 ms past the last repeat";
        stepper->mouseUp(0, 0);
    }
}

// Drags with no press under way, long after the press delay, on either half, on the divider
// and off the box: nothing is raised and nothing is drawn.
TEST_F(LittleArrowsTest, DragsWithoutAPressDoNothing) {
    Control* stepper = placeStepper();
    stepper->redraw();
    const CanvasPixels before = stepper->pixels();
    host->clearLog();
    uint32_t ms = firstRepeat;
    for (const POINT p : {POINT{L + 6, T + 3}, POINT{L + 6, T + 11}, POINT{L + 6, T + 15}, POINT{L + 13, T + 3},
                          POINT{L - 1, T - 1}, POINT{L + 6, T + 23}}) {
        SCOPED_TRACE("drag at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        ms += 40;
        dragAt(stepper, ms, p.x, p.y);
        EXPECT_TRUE(upTimes.empty());
        EXPECT_TRUE(downTimes.empty());
        EXPECT_EQ(stepper->readInt32(pressedPartOffset), 0);
        EXPECT_EQ(stepper->readInt32(drawnPartOffset), 0);
    }
    EXPECT_EQ(graphicsObtained(), 0);
    EXPECT_EQ(stepper->pixels().differingFrom(before), 0);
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

// The host may move the record from inside the stepper's own Up or Down handler: the press
// goes on in the record where it lies afterwards (a write to the old place shows as damage
// around the record, which the fixture reports).
TEST_F(LittleArrowsTest, RecordMovedByItsOwnEventIsWhereThePressGoesOn) {
    struct Case {
        const char* event;
        int y;
        int32_t part;
        const std::vector<std::string>* look;
    };
    const Case cases[] = {{"Up", T + 3, 1, &upperPressed}, {"Down", T + 15, 2, &lowerPressed}};
    int32_t offset = host->classInfo("LittleArrows").dataOffset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Control* stepper = host->place("LittleArrows", L, T, R, B);
        offset += 12;
        stepper->setHandler(c.event, EventHandler::answering(false, 0, [&] { host->setDataOffset("LittleArrows", offset); }));
        ASSERT_TRUE(stepper->mouseDown(L + 6, c.y));
        ASSERT_EQ(stepper->dataOffset(), offset);
        EXPECT_EQ(stepper->readInt32(pressedPartOffset), c.part);
        EXPECT_EQ(stepper->readInt32(drawnPartOffset), c.part);
        EXPECT_EQ(stepper->readWord(pressTimeOffset), t0 >> 4);
        EXPECT_TRUE(looks(stepper, *c.look));
        EXPECT_TRUE(noProblems(*host));
        stepper->mouseUp(0, 0);
        EXPECT_EQ(stepper->readInt32(pressedPartOffset), 0);
        host->destroy(stepper);
    }
}

}  // namespace
