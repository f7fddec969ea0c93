// The playground driven from outside its process with real X mouse input (xdotool), as a user
// would: presses, holds, drags off a control and menu choices, checked in the playground's log and
// in PNG dumps of its client area. Colours come from GetSysColor at run time. The tests share one
// playground and run in the order written; each leaves the switches as it found them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "host/testing/pixels.h"
#include "tests/e2e/playground_session.h"

namespace {

using bke2e::PlaygroundSession;
using bke2e::Screenshot;

// How long a wait for the playground's reaction may last before the test gives up. Only a
// playground that never reacts reaches it: every wait ends as soon as the log or the picture
// shows the effect, and what a test expects comes from what the log says happened, so how much
// CPU the playground gets decides nothing.
constexpr DWORD hangGuard = 120000;

const COLORREF black = RGB(0, 0, 0);

// A log line matches an expected entry when it starts with it.
::testing::AssertionResult matchLines(const std::vector<std::string>& actual,
                                      const std::vector<std::string>& expected) {
    // The sizes are compared first, so the loop can use one index for both lists. An entry such as
    // "press BevelButton#1" matches that line whatever coordinates follow it, while an extra,
    // missing or reordered line fails the whole match.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i)
        same = actual[i].compare(0, expected[i].size(), expected[i]) == 0;
    if (same) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "expected lines starting with:\n";
    for (const std::string& e : expected) failure << "  " << e << "\n";
    failure << "actual:\n";
    for (const std::string& a : actual) failure << "  " << a << "\n";
    return failure;
}

// The press, release, event and PerformAction lines from `from` on, which tell what the user did
// and what the plug-in raised.
std::vector<std::string> happenings(const std::vector<std::string>& lines, size_t from) {
    // Filters on the whole first word and keeps the log's order, so "set" and "menu row" lines
    // drop out and a test can state the exact sequence it expects.
    std::vector<std::string> out;
    for (size_t i = from; i < lines.size(); ++i) {
        // A blank line has no words, so it counts as an empty first word instead of being indexed.
        const std::string first = bke2e::words(lines[i]).empty() ? "" : bke2e::words(lines[i])[0];
        if (first == "press" || first == "release" || first == "event" || first == "PerformAction" ||
            first == "MenuValue")
            out.push_back(lines[i]);
    }
    return out;
}

int countLines(const std::vector<std::string>& lines, size_t from, const std::string& prefix) {
    int n = 0;
    // The comparison yields 0 or 1, which is added to the count. With `from` at or past the end
    // the count is 0.
    for (size_t i = from; i < lines.size(); ++i) n += lines[i].compare(0, prefix.size(), prefix) == 0;
    return n;
}

// One call of a control's mouse slots as the log tells it: "press|drag|release LABEL X Y at T",
// T the clock the plug-in read, and the events raised inside it, the lines that follow.
struct MouseCall {
    std::string kind;
    int x = 0, y = 0;
    uint32_t at = 0;
    std::vector<std::string> events;  // "Up", "Down", ...
};

std::vector<MouseCall> mouseCalls(const std::vector<std::string>& lines, size_t from, const std::string& label) {
    std::vector<MouseCall> calls;
    for (size_t i = from; i < lines.size(); ++i) {
        const std::vector<std::string> w = bke2e::words(lines[i]);
        if (w.size() == 6 && (w[0] == "press" || w[0] == "drag" || w[0] == "release") && w[1] == label && w[4] == "at")
            calls.push_back({w[0],
                             atoi(w[2].c_str()),
                             atoi(w[3].c_str()),
                             static_cast<uint32_t>(strtoul(w[5].c_str(), nullptr, 10)),
                             {}});
        else if (w.size() >= 3 && w[0] == "event" && w[1] == label && !calls.empty())
            calls.back().events.push_back(w[2]);
    }
    return calls;
}

::testing::AssertionResult pixelIs(const Screenshot& shot, int x, int y, COLORREF expected, const char* what) {
    // The rectangle is a single pixel, so the expected colour ignores its coordinates. A point
    // outside the shot reads as 0xFFFFFFFF, which no RGB value equals, so it fails instead of
    // matching by chance.
    return bkhost::testing::comparePixels(
        what, x, y, 1, 1, [&](int, int) { return expected; }, [&](int px, int py) { return shot.at(px, py); });
}

class PlaygroundEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        session = new PlaygroundSession;
        // The result is kept rather than checked here, so that SetUp can fail each test with the
        // reason the start failed.
        started = session->start(startError);
    }
    static void TearDownTestSuite() {
        // The destructor closes a playground that is still running. After the closing test there
        // is no process left and this only frees the object.
        delete session;
        session = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test clicks at a
        // playground that did not start or has ended.
        ASSERT_TRUE(started) << startError;
        ASSERT_TRUE(session->running()) << "the playground is no longer running";
        // The number of complete lines so far is also the index of the first new one: with 40
        // lines logged, this test's own lines begin at index 40.
        mark = session->lines().size();
    }

    RECT bounds(const char* label) {
        EXPECT_TRUE(session->hasControl(label)) << label << " was not placed";
        return session->control(label);
    }
    void click(int x, int y) {
        std::string error;
        ASSERT_TRUE(session->clickAt(x, y, error)) << error;
    }
    void clickCentre(const RECT& r) { click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void xdotool(const std::string& arguments) {
        std::string error;
        ASSERT_TRUE(session->xdotool(arguments, error)) << error;
    }
    std::string screenText(int x, int y) {
        const POINT p = session->toScreen(x, y);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    // Clicks the switch and waits until the playground logs the property change.
    void flipSwitch(const char* name, const std::string& change) {
        const size_t from = session->lines().size();
        clickCentre(session->switchRect(name));
        ASSERT_GE(session->waitForPrefix(from, change, hangGuard), 0) << "no \"" << change << "\" in the log";
    }
    void waitFor(const std::string& prefix) {
        ASSERT_GE(session->waitForPrefix(mark, prefix, hangGuard), 0) << "no \"" << prefix << "\" in the log";
    }
    // Until the log holds `count` lines starting with the prefix after the mark.
    bool waitForCount(const std::string& prefix, int count) {
        const DWORD start = GetTickCount();
        while (countLines(session->lines(), mark, prefix) < count) {
            if (GetTickCount() - start > hangGuard) return false;
            Sleep(20);
        }
        return true;
    }
    void dump(Screenshot& shot) { ASSERT_TRUE(session->dump(shot)) << "the playground wrote no dump"; }
    // The playground answers a dump between two of its messages: once it has, every line of the
    // message handled before (a release and what it raised) is in the log.
    void settle() {
        Screenshot ignored;
        dump(ignored);
    }

    static PlaygroundSession* session;
    static bool started;
    static std::string startError;
    size_t mark = 0;
};

PlaygroundSession* PlaygroundEndToEnd::session = nullptr;
bool PlaygroundEndToEnd::started = false;
std::string PlaygroundEndToEnd::startError;

TEST_F(PlaygroundEndToEnd, ClickOnTheBevelButtonRaisesActionThenPerformAction) {
    const RECT b = bounds("BevelButton#1");
    Screenshot shot;
    dump(shot);
    // The three points lie on the diagonal from the top left corner: offset 0 is the frame, 1 the
    // light ring, 3 already the face.
    EXPECT_TRUE(pixelIs(shot, b.left, b.top, black, "frame"));
    EXPECT_TRUE(pixelIs(shot, b.left + 1, b.top + 1, GetSysColor(COLOR_BTNHIGHLIGHT), "raised ring"));
    EXPECT_TRUE(pixelIs(shot, b.left + 3, b.top + 3, GetSysColor(COLOR_BTNFACE), "face"));

    clickCentre(b);
    // PerformAction is the last of the four expected lines, so once it is in the log the other
    // three can be checked without waiting.
    waitFor("PerformAction");
    EXPECT_TRUE(matchLines(
        happenings(session->lines(), mark),
        {"press BevelButton#1", "release BevelButton#1", "event BevelButton#1 Action", "PerformAction receiver"}));
}

TEST_F(PlaygroundEndToEnd, PressDraggedOffTheButtonDrawsItRaisedAndRaisesNothing) {
    const RECT b = bounds("BevelButton#1");
    const int faceX = b.left + 3, faceY = b.top + 3;
    // Each step waits for the effect of the one before, so the button is still held while the
    // held look is checked. The pointer leaves the window itself: only the capture brings the
    // drags and the release.
    xdotool("mousemove " + screenText((b.left + b.right) / 2, (b.top + b.bottom) / 2) + " mousedown 1");
    Screenshot shot;
    EXPECT_TRUE(session->waitForPixel(faceX, faceY, GetSysColor(COLOR_BTNSHADOW), hangGuard, shot))
        << "the held button's face never turned shadow-coloured; it is "
        << bkhost::testing::colourName(shot.at(faceX, faceY));
    xdotool("mousemove " + screenText(b.left - 30, b.top - 30));
    EXPECT_TRUE(session->waitForPixel(faceX, faceY, GetSysColor(COLOR_BTNFACE), hangGuard, shot))
        << "the button was not drawn raised when the pointer left it";
    xdotool("mouseup 1");
    waitFor("release BevelButton#1");
    settle();
    const std::vector<std::string> seen = happenings(session->lines(), mark);
    ASSERT_EQ(seen.size(), 2u) << "expected only the press and the release, got " << seen.size() << " lines";
    const std::vector<std::string> release = bke2e::words(seen[1]);
    ASSERT_EQ(release.size(), 6u);  // release LABEL X Y at T
    EXPECT_EQ(release[2], std::to_string(b.left - 30)) << "the release came in the window's client coordinates";
    EXPECT_EQ(release[3], std::to_string(b.top - 30));
}

TEST_F(PlaygroundEndToEnd, ToggleButtonSinksOnTheFirstClickAndRisesOnTheSecond) {
    const RECT b = bounds("BevelButton#1");
    flipSwitch("ButtonType", "set BevelButton#1 ButtonType 1");
    Screenshot shot;
    for (COLORREF face : {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE)}) {
        const size_t before = session->lines().size();
        clickCentre(b);
        ASSERT_GE(session->waitForPrefix(before, "event BevelButton#1 Action", hangGuard), 0);
        EXPECT_TRUE(session->waitForPixel(b.left + 3, b.top + 3, face, hangGuard, shot))
            << "face " << bkhost::testing::colourName(shot.at(b.left + 3, b.top + 3)) << ", expected "
            << bkhost::testing::colourName(face);
    }
    flipSwitch("ButtonType", "set BevelButton#1 ButtonType 2");
    flipSwitch("ButtonType", "set BevelButton#1 ButtonType 0");
}

TEST_F(PlaygroundEndToEnd, DisclosureTriangleFlipsBetweenCollapsedAndExpanded) {
    const RECT t = bounds("DisclosureTriangle#1");
    // Column 2 is the flat side of the collapsed triangle; row 2 the top edge of the expanded one.
    struct Look {
        const char* name;
        COLORREF side, top;
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const Look collapsed = {"collapsed", black, face}, expanded = {"expanded", face, black};
    Screenshot shot;
    dump(shot);
    EXPECT_TRUE(pixelIs(shot, t.left + 2, t.top + 5, collapsed.side, "collapsed flat side"));
    EXPECT_TRUE(pixelIs(shot, t.left + 3, t.top + 5, GetSysColor(COLOR_BTNHIGHLIGHT), "collapsed highlight"));
    for (const Look& look : {expanded, collapsed}) {
        SCOPED_TRACE(look.name);
        const size_t before = session->lines().size();
        clickCentre(t);
        ASSERT_GE(session->waitForPrefix(before, "event DisclosureTriangle#1 Action", hangGuard), 0);
        EXPECT_TRUE(session->waitForPixel(t.left + 2, t.top + 5, look.side, hangGuard, shot));
        EXPECT_TRUE(pixelIs(shot, t.left + 5, t.top + 2, look.top, "top edge"));
    }
    EXPECT_TRUE(matchLines(
        happenings(session->lines(), mark),
        {"press DisclosureTriangle#1", "release DisclosureTriangle#1", "event DisclosureTriangle#1 Action",
         "press DisclosureTriangle#1", "release DisclosureTriangle#1", "event DisclosureTriangle#1 Action"}));
}

// The hold lasts until the log shows four repeats, however long that takes here; what the
// stepper had to raise then follows from the times the log gives: Up on the press, then Up on
// each drag over the upper half once the 16-ms count is more than 25 past the press's and more
// than 15 ms after the last repeat, nothing on the release.
TEST_F(PlaygroundEndToEnd, HeldLittleArrowsRepeatUpAndShowTheUpperHalfSunken) {
    const RECT a = bounds("LittleArrows#1");
    const int edgeX = a.left + 1, edgeY = a.top + 5;  // the upper half's left bevel line
    Screenshot shot;
    dump(shot);
    EXPECT_TRUE(pixelIs(shot, edgeX, edgeY, GetSysColor(COLOR_BTNHIGHLIGHT), "raised upper half"));

    xdotool("mousemove " + screenText(a.left + 6, a.top + 5) + " mousedown 1");
    const bool repeated = waitForCount("event LittleArrows#1 Up", 5);
    dump(shot);  // still held
    xdotool("mouseup 1");
    ASSERT_TRUE(repeated) << "holding the upper half did not repeat Up";
    EXPECT_TRUE(pixelIs(shot, edgeX, edgeY, GetSysColor(COLOR_BTNSHADOW), "held upper half"));
    waitFor("release LittleArrows#1");
    EXPECT_TRUE(session->waitForPixel(edgeX, edgeY, GetSysColor(COLOR_BTNHIGHLIGHT), hangGuard, shot))
        << "the upper half was not drawn raised after the release";
    settle();

    const std::vector<MouseCall> calls = mouseCalls(session->lines(), mark, "LittleArrows#1");
    ASSERT_GE(calls.size(), 2u);
    ASSERT_EQ(calls.front().kind, "press");
    EXPECT_EQ(calls.back().kind, "release");
    const uint32_t pressed = calls.front().at;
    bool anyRepeat = false;
    uint32_t lastRepeat = 0;
    std::string expected, raised;  // per call: U for one Up, - for nothing, ? for anything else
    for (const MouseCall& call : calls) {
        bool up = call.kind == "press";
        if (call.kind == "drag") {
            // The box is 13 pixels wide; its upper half, the rows 0 to 11.
            const bool onUpperHalf = a.left <= call.x && call.x < a.left + 13 && a.top <= call.y && call.y < a.top + 12;
            const bool delayOver = (((call.at >> 4) - (pressed >> 4)) & 0x0FFFFFFFu) > 25;
            up = onUpperHalf && delayOver && (!anyRepeat || call.at - lastRepeat > 15);
            if (up) {
                anyRepeat = true;
                lastRepeat = call.at;
            }
        }
        expected += up ? 'U' : '-';
        raised += call.events.empty() ? '-' : call.events == std::vector<std::string>{"Up"} ? 'U' : '?';
    }
    EXPECT_EQ(raised, expected) << "one letter per call, from the press (at " << pressed << ") to the release";
}

TEST_F(PlaygroundEndToEnd, MenuRowChosenWithTheMouseSetsMenuValueAndRaisesAction) {
    const RECT b = bounds("BevelButton#1");
    flipSwitch("HasMenu", "set BevelButton#1 HasMenu 1");
    // Moves the mark past the flip, so the waits and the final sequence cover only the menu's own
    // lines.
    mark = session->lines().size();
    clickCentre(b);
    // Row 3 is the last of the four rows, so its line means the menu's rows are all logged. The
    // space after the number keeps a row 30 from matching.
    waitFor("menu row 3 ");
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : session->lines())
        if (line.compare(0, 9, "menu row ") == 0) rows.push_back(bke2e::words(line));
    ASSERT_GE(rows.size(), 4u);
    // The loop above collects from the whole log, so rows of an earlier menu may come first; the
    // last four belong to this one. The size check before it keeps the subtraction within the
    // list.
    rows.erase(rows.begin(), rows.end() - 4);  // the rows of this menu
    // Row words: menu row INDEX "TEXT" LEFT TOP RIGHT BOTTOM [separator] [checked]
    ASSERT_GE(rows[1].size(), 8u);
    // The lines are split at blanks, so the numbered words below hold for row texts without a
    // space; the quotes are part of the word.
    EXPECT_EQ(rows[0][3], "\"First\"");
    EXPECT_EQ(rows[2].back(), "separator");
    // The rows are logged in screen coordinates, so the button's bottom edge is converted before
    // the comparison.
    const POINT below = session->toScreen(b.left, b.bottom);
    EXPECT_GE(atoi(rows[0][5].c_str()), below.y) << "the menu opened above the button's bottom edge";

    // The centre of row 1: with LEFT 100 and RIGHT 180, x is 140. Being screen coordinates
    // already, both go to xdotool as they are.
    const int x = (atoi(rows[1][4].c_str()) + atoi(rows[1][6].c_str())) / 2;
    const int y = (atoi(rows[1][5].c_str()) + atoi(rows[1][7].c_str())) / 2;
    xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.3 click 1");
    waitFor("MenuValue");
    // The expected sequence has no release line: the press is followed by Action and then by the
    // chosen value.
    EXPECT_TRUE(matchLines(happenings(session->lines(), mark),
                           {"press BevelButton#1", "event BevelButton#1 Action", "MenuValue 1"}));

    // HasMenu also steps through 1 and 2 back to 0, so two flips restore it.
    flipSwitch("HasMenu", "set BevelButton#1 HasMenu 2");
    flipSwitch("HasMenu", "set BevelButton#1 HasMenu 0");
}

// MenuValue is news only after a menu ran: a disabled button opens none.
TEST_F(PlaygroundEndToEnd, PressOnADisabledButtonWithAMenuReportsNoMenuValue) {
    const RECT b = bounds("BevelButton#1");
    flipSwitch("HasMenu", "set BevelButton#1 HasMenu 1");
    flipSwitch("Enabled", "set enabled 0");
    mark = session->lines().size();
    clickCentre(b);
    waitFor("answered BevelButton#1");  // the press is handled: a menu would have run inside it
    const std::vector<std::string> lines = session->lines();
    EXPECT_EQ(countLines(lines, mark, "menu open"), 0) << "a disabled button opened its menu";
    EXPECT_EQ(countLines(lines, mark, "MenuValue"), 0) << "MenuValue reported though no menu ran";
    EXPECT_EQ(countLines(lines, mark, "event BevelButton#1"), 0);

    flipSwitch("Enabled", "set enabled 1");
    flipSwitch("HasMenu", "set BevelButton#1 HasMenu 2");
    flipSwitch("HasMenu", "set BevelButton#1 HasMenu 0");
}

// A reader on any system splits the log at '\n'; a '\r' before it would end up in the last word.
TEST_F(PlaygroundEndToEnd, LogFileLinesEndWithANewlineAlone) {
    const std::string bytes = session->logBytes();
    ASSERT_NE(bytes.find('\n'), std::string::npos) << "the log file is empty";
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << "a carriage return at byte " << bytes.find('\r');
}

// Last: closing destroys every control, and the host reports anything left unreleased.
TEST_F(PlaygroundEndToEnd, ClosingLeavesNoHostProblem) {
    EXPECT_TRUE(session->close(hangGuard)) << "the playground did not end when its window was closed";
    const std::vector<std::string> lines = session->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "closed");
    for (const std::string& line : lines) EXPECT_NE(line.compare(0, 8, "problem:"), 0) << line;
}

// --screenshot: a picture of the window as first shown, every control drawn, and no window left.
TEST(PlaygroundScreenshot, WritesTheDrawnClientAreaAndClosesByItself) {
    bke2e::ScreenshotRun run;
    std::string error;
    ASSERT_TRUE(bke2e::runForScreenshot(run, error)) << error;
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_GE(run.log.size(), 3u);
    EXPECT_EQ(bke2e::words(run.log[run.log.size() - 2])[0], "screenshot");
    EXPECT_EQ(run.log.back(), "closed");

    RECT button = {0, 0, 0, 0}, well = {0, 0, 0, 0};
    for (const std::string& line : run.log) {
        const std::vector<std::string> w = bke2e::words(line);
        if (w.size() != 6 || w[0] != "place") continue;
        RECT r = {atoi(w[2].c_str()), atoi(w[3].c_str()), atoi(w[4].c_str()), atoi(w[5].c_str())};
        if (w[1] == "BevelButton#1") button = r;
        if (w[1] == "ImageWell#1") well = r;
    }
    ASSERT_GT(button.right, 0) << "no BevelButton placed";
    ASSERT_GT(well.right, 0) << "no ImageWell placed";
    EXPECT_GE(run.shot.width, static_cast<int>(well.right));
    EXPECT_GE(run.shot.height, static_cast<int>(well.bottom));
    EXPECT_TRUE(pixelIs(run.shot, button.left, button.top, black, "button frame"));
    EXPECT_TRUE(pixelIs(run.shot, button.left + 1, button.top + 1, GetSysColor(COLOR_BTNHIGHLIGHT), "raised ring"));
    EXPECT_TRUE(pixelIs(run.shot, button.left + 3, button.top + 3, GetSysColor(COLOR_BTNFACE), "button face"));
    EXPECT_TRUE(pixelIs(run.shot, button.left - 1, button.top - 1, GetSysColor(COLOR_BTNFACE), "window around"));
}

}  // namespace
