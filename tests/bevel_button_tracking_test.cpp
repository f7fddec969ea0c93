// The bevel button under the mouse, through the host: the tracking table row by row as a call
// log, the edges, ButtonType, Action and the receivers (also while receivers change during the
// walk), and the popup menu with a scripted TrackPopupMenu. Natively the stand-in scripts the
// menu; on Windows the plug-in's import of TrackPopupMenu is pointed at a stand-in of the test's,
// which reads the real menu the plug-in built. The real menu under Wine is in tests/window/.
//
// Every draw pass shows up in the compacted log as one "draw" entry that says whether the
// button was drawn pressed: the button carries a small icon, which a pressed button draws one
// pixel right and down.
#include <stdint.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"
#include "host/testing/menu_script.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

constexpr int32_t menuValueOffset = 32;
constexpr int32_t valueOffset = 34;
constexpr int32_t pressedOffset = 108;

constexpr int boundsLeft = 20, boundsTop = 10, boundsRight = 80, boundsBottom = 32;
constexpr int insideX = 50, insideY = 20;

// ---- the fixture ------------------------------------------------------------------------------------

class BevelButtonTracking : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        button = host->place("BevelButton", boundsLeft, boundsTop, boundsRight, boundsBottom);
        const Word empty = host->makeString("");  // no caption pixels near the face's corner
        button->setProperty("Caption", empty);
        host->release(empty);
        const Word icon = host->makePicture(4, 4, colorRef(12, 200, 90));
        button->setProperty("Icon", icon);
        host->release(icon);
        button->redraw();
        restIcon = host->pictureDraws().back().destination;

        button->setHandler("Action");
        receiver = host->makeReceiver("receiver", true);
        button->callMethod("addActionNotificationReceiver", {receiver});
        host->release(receiver);
        begin();
    }

    // Starts a new stretch of the log.
    void begin() {
        host->clearLog();
        drawsSeen = host->pictureDraws().size();
    }

    // The host side of the log since begin(), each draw pass folded into one "draw" entry whose
    // arguments say how the icon sat ("pressed" or "released") and whose graphics it used.
    std::vector<CallRecord> steps() {
        std::vector<CallRecord> out;
        bool inPass = false, ownGraphics = false;
        std::string look = "without icon";
        for (const CallRecord& c : filtered(host->log(), CallFilter::hostSide())) {
            if (!inPass && c.name == "PluginInterpretConstantValue") {
                inPass = true;
                ownGraphics = false;
                look = "without icon";
            } else if (inPass && c.name == "KOVAGetControlGraphics") {
                ownGraphics = true;
            } else if (inPass && c.name == "drawPicturePrimitive" && drawsSeen < host->pictureDraws().size()) {
                const Rect16 at = host->pictureDraws()[drawsSeen++].destination;
                if (sameRect(at, restIcon, 0)) look = "released";
                else if (sameRect(at, restIcon, 1)) look = "pressed";
                else look = "icon moved";
            } else if (inPass && c.name == "KOVAUnlockString") {
                inPass = false;
                out.push_back({CallKind::hostRoutine, "draw", look + (ownGraphics ? ", own graphics" : ", host graphics")});
            } else if (!inPass) {
                out.push_back(c);
            }
        }
        return out;
    }

    static bool sameRect(const Rect16& a, const Rect16& rest, int shift) {
        return a.top == rest.top + shift && a.left == rest.left + shift && a.bottom == rest.bottom + shift &&
               a.right == rest.right + shift;
    }

    uint8_t pressed() { return button->readByte(pressedOffset); }

    Control* button = nullptr;
    Word receiver = 0;
    Rect16 restIcon{};
    size_t drawsSeen = 0;
};

const ExpectedCall enabledCall = {"controlEnabledGetter"};
const ExpectedCall boundsCall = {"GetControlBounds"};
const ExpectedCall drawPressed = {"draw", "pressed, own graphics"};
const ExpectedCall drawReleased = {"draw", "released, own graphics"};
const ExpectedCall askAction = {"GetEventInstance", "Action"};
const ExpectedCall actionRaised = {"Action"};
const ExpectedCall askReceiver = {"GetInterfaceRoutine", "receiver, actionNotificationReceiver, PerformAction"};
const ExpectedCall receiverPerformed = {"PerformAction", "receiver"};

// ---- the tracking table -------------------------------------------------------------------------------

enum class Op { down, drag, up, disable };

struct Step {
    Op op;
    int x, y;
    std::vector<ExpectedCall> calls;
    uint8_t pressedAfter;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<ExpectedCall> pressCalls = {enabledCall, boundsCall, drawPressed};
const std::vector<ExpectedCall> completedRelease = {enabledCall,  boundsCall,  drawReleased,     askAction,
                                                    actionRaised, askReceiver, receiverPerformed};
const std::vector<ExpectedCall> boundsOnly = {enabledCall, boundsCall};
const std::vector<ExpectedCall> enabledOnly = {enabledCall};

const Scenario trackingScenarios[] = {
    {"a disabled button answers the press and does nothing",
     {{Op::disable, 0, 0, {}, 0}, {Op::down, insideX, insideY, enabledOnly, 0}}},
    {"press and release inside complete the press",
     {{Op::down, insideX, insideY, pressCalls, 1}, {Op::up, insideX, insideY, completedRelease, 0}}},
    {"leaving draws released, coming back draws pressed, staying draws nothing",
     {{Op::down, insideX, insideY, pressCalls, 1},
      {Op::drag, insideX + 1, insideY, boundsOnly, 1},
      {Op::drag, 90, insideY, {enabledCall, boundsCall, drawReleased}, 0},
      {Op::drag, 95, 40, boundsOnly, 0},
      {Op::drag, insideX, insideY, {enabledCall, boundsCall, drawPressed}, 1},
      {Op::up, insideX, insideY, completedRelease, 0}}},
    {"release outside raises nothing",
     {{Op::down, insideX, insideY, pressCalls, 1},
      {Op::drag, 10, insideY, {enabledCall, boundsCall, drawReleased}, 0},
      {Op::up, 10, insideY, boundsOnly, 0}}},
    {"the release point does not count, only the pressed look",
     {{Op::down, insideX, insideY, pressCalls, 1}, {Op::up, 500, 500, completedRelease, 0}}},
    {"a button disabled between press and release ignores drag and release",
     {{Op::down, insideX, insideY, pressCalls, 1},
      {Op::disable, 0, 0, {}, 1},
      {Op::drag, 90, insideY, enabledOnly, 1},
      {Op::up, insideX, insideY, enabledOnly, 1}}},
    {"a release without a press raises nothing", {{Op::up, insideX, insideY, boundsOnly, 0}}},
};

TEST_F(BevelButtonTracking, TrackingTableRowByRow) {
    for (const Scenario& scenario : trackingScenarios) {
        SCOPED_TRACE(scenario.name);
        button->setEnabled(true);
        button->writeByte(pressedOffset, 0);
        const int actionsBefore = button->handlerCalls("Action");
        int completions = 0;
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            begin();
            switch (step.op) {
                case Op::down: EXPECT_TRUE(button->mouseDown(step.x, step.y)); break;
                case Op::drag: button->mouseDrag(step.x, step.y); break;
                case Op::up: button->mouseUp(step.x, step.y); break;
                case Op::disable: button->setEnabled(false); break;
            }
            EXPECT_TRUE(matchSequence(steps(), step.calls));
            EXPECT_EQ(pressed(), step.pressedAfter);
            for (const ExpectedCall& c : step.calls)
                if (std::string(c.name) == "Action") ++completions;
        }
        EXPECT_EQ(button->handlerCalls("Action") - actionsBefore, completions);
        EXPECT_EQ(button->readByte(valueOffset), 0);  // a push button
    }
}

// At the fixture's bounds and at negative ones with left and top apart: the comparisons are
// signed.
TEST_F(BevelButtonTracking, LeftAndTopEdgesAreInsideRightAndBottomOutside) {
    struct Bounds {
        int left, top, right, bottom;
    };
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Bounds b : {Bounds{boundsLeft, boundsTop, boundsRight, boundsBottom}, Bounds{-45, -20, 15, 2}}) {
        SCOPED_TRACE("bounds (" + std::to_string(b.left) + ", " + std::to_string(b.top) + ", " +
                     std::to_string(b.right) + ", " + std::to_string(b.bottom) + ")");
        button->setBounds(b.left, b.top, b.right, b.bottom);
        button->redraw();
        restIcon = host->pictureDraws().back().destination;
        const int x = b.left + insideX - boundsLeft, y = b.top + insideY - boundsTop;
        const Case cases[] = {
            {b.left, y, true},       {b.left - 1, y, false}, {b.right - 1, y, true},
            {b.right, y, false},     {x, b.top, true},       {x, b.top - 1, false},
            {x, b.bottom - 1, true}, {x, b.bottom, false},
            // Compared in 32 bits: a point that only looks inside once cut to 16 bits is outside.
            {x + 65536, y, false},   {x, y - 65536, false},
        };
        ASSERT_TRUE(button->mouseDown(x, y));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
            begin();
            button->mouseDrag(c.x, c.y);
            EXPECT_EQ(pressed(), c.inside ? 1 : 0);
            const std::vector<ExpectedCall> outside = {enabledCall, boundsCall, drawReleased};
            EXPECT_TRUE(matchSequence(steps(), c.inside ? boundsOnly : outside));
            button->mouseDrag(x, y);
        }
        button->mouseUp(x, y);
    }
}

TEST_F(BevelButtonTracking, ButtonTypeDecidesTheValueDrawnAfterEachPress) {
    struct Case {
        int32_t buttonType;
        uint8_t value, afterFirst, afterSecond;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 1, 1, 1},   // push
        {1, 0, 1, 0}, {1, 5, 0, 1},   // toggle: any non-zero value becomes 0
        {2, 0, 1, 1}, {2, 1, 1, 1},   // sticky
        {7, 0, 0, 0}, {7, 1, 1, 1},   // anything else is a push button
        {-1, 0, 0, 0}, {-1, 1, 1, 1},
    };
    const COLORREF face = sysColour(COLOR_BTNFACE), shadow = sysColour(COLOR_BTNSHADOW);
    for (const Case& c : cases) {
        SCOPED_TRACE("ButtonType " + std::to_string(c.buttonType) + ", Value " + std::to_string(c.value));
        button->setProperty("ButtonType", static_cast<Word>(c.buttonType));
        button->setProperty("Value", c.value);
        for (uint8_t expected : {c.afterFirst, c.afterSecond}) {
            const int actions = button->handlerCalls("Action");
            button->clear();
            button->mouseDown(insideX, insideY);
            button->mouseUp(insideX, insideY);
            EXPECT_EQ(button->readByte(valueOffset), expected);
            EXPECT_EQ(button->handlerCalls("Action"), actions + 1);
            // The released look was drawn with the new value: sunken while it is set.
            EXPECT_TRUE(pixelIs(*button, boundsLeft + 3, boundsTop + 3, expected ? shadow : face));
        }
    }
}

TEST_F(BevelButtonTracking, ReceiversNewestFirstTwiceOverAndWithoutPerformAction) {
    const Word older = host->makeReceiver("older", true);
    const Word silent = host->makeReceiver("silent", false);
    button->callMethod("addActionNotificationReceiver", {older});
    button->callMethod("addActionNotificationReceiver", {silent});
    button->callMethod("addActionNotificationReceiver", {older});
    button->removeHandler("Action");  // a program without an Action handler still notifies
    button->mouseDown(insideX, insideY);
    begin();
    button->mouseUp(insideX, insideY);
    EXPECT_TRUE(matchSequence(steps(), {enabledCall,
                                        boundsCall,
                                        drawReleased,
                                        askAction,
                                        {"GetInterfaceRoutine", "older"},
                                        {"PerformAction", "older"},
                                        {"GetInterfaceRoutine", "silent"},
                                        {"GetInterfaceRoutine", "older"},
                                        {"PerformAction", "older"},
                                        askReceiver,
                                        receiverPerformed}));
    host->release(older);
    host->release(silent);
}

// Receivers A, B, C, D registered in that order are notified D, C, B, A. During the first press
// one of them changes the list, or presses the button again, which walks the list inside the
// walk; the second press shows the list they left. The actor acts at its first notification
// and, for the nested rows, again at its second (inside the inner walk).
TEST_F(BevelButtonTracking, ReceiversChangingTheListDuringTheWalk) {
    struct Change {
        char kind;  // 'a' add, 'r' remove, 'p' press the button again
        const char* who;
    };
    struct Case {
        const char* name;
        const char* actor;
        std::vector<Change> changes;
        std::vector<std::string> first, second;
        std::vector<Change> nested = {};
    };
    const Change pressAgain = {'p', ""};
    const Case cases[] = {
        {"removes itself", "C", {{'r', "C"}}, {"D", "C", "B", "A"}, {"D", "B", "A"}},
        {"removes the next one", "D", {{'r', "C"}}, {"D", "B", "A"}, {"D", "B", "A"}},
        {"removes itself and the next one", "C", {{'r', "C"}, {'r', "B"}}, {"D", "C", "A"}, {"D", "A"}},
        {"removes one already notified", "B", {{'r', "D"}}, {"D", "C", "B", "A"}, {"C", "B", "A"}},
        {"the oldest removes itself", "A", {{'r', "A"}}, {"D", "C", "B", "A"}, {"D", "C", "B"}},
        {"removes everyone", "B", {{'r', "A"}, {'r', "B"}, {'r', "C"}, {'r', "D"}}, {"D", "C", "B"}, {}},
        {"adds a new one", "D", {{'a', "E"}}, {"D", "C", "B", "A"}, {"E", "D", "C", "B", "A"}},
        {"removes and adds itself", "C", {{'r', "C"}, {'a', "C"}}, {"D", "C", "B", "A"}, {"C", "D", "B", "A"}},
        // A second removal finds no registration left: the receiver is unlocked once.
        {"removes itself twice", "C", {{'r', "C"}, {'r', "C"}}, {"D", "C", "B", "A"}, {"D", "B", "A"}},
        {"presses again: the inner walk runs whole", "C", {pressAgain}, {"D", "C", "D", "C", "B", "A", "B", "A"},
         {"D", "C", "B", "A"}},
        // The outer walk still stands on C: the inner walk must not free it, nor notify it again.
        {"presses again and removes itself in the inner walk", "C", {pressAgain},
         {"D", "C", "D", "C", "B", "A", "B", "A"}, {"D", "B", "A"}, {{'r', "C"}}},
        {"removes itself, then presses again", "C", {{'r', "C"}, pressAgain}, {"D", "C", "D", "B", "A", "B", "A"},
         {"D", "B", "A"}},
        {"presses again and removes the next one in the inner walk", "C", {pressAgain},
         {"D", "C", "D", "C", "A", "A"}, {"D", "C", "A"}, {{'r', "B"}}},
        {"presses again and removes itself twice in the inner walk", "C", {pressAgain},
         {"D", "C", "D", "C", "B", "A", "B", "A"}, {"D", "B", "A"}, {{'r', "C"}, {'r', "C"}}},
    };
    button->callMethod("removeActionNotificationReceiver", {receiver});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, Word> receivers;
        bool armed = false;
        int actorTurns = 0;
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            receivers[name] = host->makeReceiver(name, true, [&, name] {
                if (!armed || c.actor != std::string(name)) return;
                ++actorTurns;
                const std::vector<Change>* changes = actorTurns == 1 ? &c.changes : actorTurns == 2 ? &c.nested : nullptr;
                if (!changes) return;
                for (const Change& change : *changes) {
                    if (change.kind == 'p') {
                        button->mouseDown(insideX, insideY);
                        button->mouseUp(insideX, insideY);
                        continue;
                    }
                    button->callMethod(change.kind == 'a' ? "addActionNotificationReceiver"
                                                          : "removeActionNotificationReceiver",
                                       {receivers[change.who]});
                }
            });
        }
        for (const char* name : {"A", "B", "C", "D"}) button->callMethod("addActionNotificationReceiver", {receivers[name]});

        auto pressOnce = [&] {
            host->clearLog();
            button->mouseDown(insideX, insideY);
            button->mouseUp(insideX, insideY);
            std::vector<std::string> notified;
            for (const CallRecord& r : host->log())
                if (r.kind == CallKind::receiver) notified.push_back(r.args);
            return notified;
        };
        armed = true;
        EXPECT_EQ(pressOnce(), c.first);
        armed = false;
        EXPECT_EQ(pressOnce(), c.second);

        // Each receiver is held once per registration that is left, and by nothing else.
        for (const std::string& name : c.second)
            button->callMethod("removeActionNotificationReceiver", {receivers[name]});
        for (auto& r : receivers) {
            EXPECT_EQ(host->refs(r.second), 1) << r.first;
            host->release(r.second);
        }
        EXPECT_TRUE(pressOnce().empty());
    }
}

// ---- the popup menu ---------------------------------------------------------------------------------

class BevelButtonMenu : public BevelButtonTracking {
protected:
    void SetUp() override {
        BevelButtonTracking::SetUp();
        menus.reset(new MenuScript(*host));
        button->setProperty("HasMenu", 1);
        for (const char* text : std::initializer_list<const char*>{"&One", nullptr, "Two"}) {
            if (!text) {
                button->callMethod("AddSeparator");
                continue;
            }
            const Word s = host->makeString(text);
            button->callMethod("AddRow", {s});
            host->release(s);
        }
        begin();
    }
    void TearDown() override {
        menus.reset();
        BevelButtonTracking::TearDown();
    }

    POINT screenPoint(int x, int y) {
        POINT p = {x, y};
        ClientToScreen(button->window(), &p);
        return p;
    }

    std::unique_ptr<MenuScript> menus;
};

TEST_F(BevelButtonMenu, ItemsIdentifiersAndTheCheckMarkOfMenuValue) {
    struct Case {
        Word menuValue;
        int checked;  // item index, -1 for none
    };
    const Case cases[] = {{2, 2}, {0, 0}, {1, -1}, {5, -1}, {0xFFFFFFFFu, -1}, {static_cast<Word>(-1000), -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("MenuValue " + std::to_string(static_cast<int32_t>(c.menuValue)));
        button->setProperty("MenuValue", c.menuValue);
        menus->next(0);
        EXPECT_FALSE(button->mouseDown(insideX, insideY));
        const TrackedMenu m = menus->last();
        EXPECT_EQ(m.flags, static_cast<UINT>(TPM_RETURNCMD | TPM_NONOTIFY));
        EXPECT_EQ(m.owner, button->window());
        ASSERT_EQ(m.items.size(), 3u);
        const char* const texts[] = {"&One", "", "Two"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            EXPECT_EQ(m.items[i].id, 1000u + i);  // the separator takes its identifier too
            EXPECT_EQ(m.items[i].text, texts[i]);
            EXPECT_EQ((m.items[i].state & MF_SEPARATOR) != 0, i == 1);
            EXPECT_EQ((m.items[i].state & MF_CHECKED) != 0, i == c.checked);
            if (i != 1) {
                EXPECT_EQ(m.items[i].state & (MF_GRAYED | MF_DISABLED), 0u) << "a text row can be chosen";
            }
        }
    }
}

// The rows go to the menu as they are; the system makes a row that begins with a backspace a
// help item and drops that one backspace. A text longer than a tracked item keeps reads back
// cut, on both targets alike.
TEST_F(BevelButtonMenu, RowTextsAsTheSystemReadsThemBack) {
    button->callMethod("DeleteAllRows");
    const std::string longText(300, 'w');
    for (const std::string& text : {std::string("\bHelp"), std::string("A\bB"), std::string("\b\bC"), longText}) {
        const Word s = host->makeString(text);
        button->callMethod("AddRow", {s});
        host->release(s);
    }
    menus->next(0);
    EXPECT_FALSE(button->mouseDown(insideX, insideY));
    const TrackedMenu m = menus->last();
    ASSERT_EQ(m.items.size(), 4u);
    const struct {
        std::string text;
        bool help;
    } expected[] = {{"Help", true}, {"A\bB", false}, {"\bC", true}, {longText.substr(0, trackedTextLength), false}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(m.items[i].text, expected[i].text);
        EXPECT_EQ((m.items[i].state & MF_HELP) != 0, expected[i].help);
    }
}

// MenuValue is a 16-bit number with a sign: stored as 0x8000 it is -32768 and checks no row,
// where taken without its sign it would check row 32768.
TEST_F(BevelButtonMenu, CheckMarkTakesMenuValueWithItsSign) {
    // Rows 0 to 32768, each inserted at the head, through InsertRow's routine in the method
    // record: the host's checks after each of that many calls would take seconds.
    button->callMethod("DeleteAllRows");
    const ClassInfo info = button->classInfo();
    const MethodInfo* insertRow = info.method("InsertRow");
    ASSERT_NE(insertRow, nullptr);
    using InsertRowRoutine = void(BKH_CDECL*)(Word instance, Word row, Word text);
    const auto insert = reinterpret_cast<InsertRowRoutine>(static_cast<uintptr_t>(insertRow->routine));
    const Word text = host->makeString("Row");
    for (int row = 0; row <= 32768; ++row) {
        insert(button->instance(), 0, text);
        if (row % 10000 == 0) host->clearLog();
    }
    host->release(text);

    struct Case {
        Word menuValue;
        std::vector<UINT> checked;
    };
    const Case cases[] = {{32767, {1000 + 32767}}, {32768, {}}};
    AppendedItems appended(*host, *menus);
    for (const Case& c : cases) {
        SCOPED_TRACE("MenuValue " + std::to_string(c.menuValue));
        button->setProperty("MenuValue", c.menuValue);
        appended.clear();
        host->clearLog();
        menus->next(0);
        EXPECT_FALSE(button->mouseDown(insideX, insideY));
        EXPECT_EQ(appended.count(), 32769);
        EXPECT_EQ(appended.checked(), c.checked);
    }
}

TEST_F(BevelButtonMenu, ChosenRowBecomesMenuValueAndRaisesActionOnly) {
    struct Case {
        int16_t before;  // MenuValue when the menu opens
        UINT chosen;
        int16_t after;
        bool raised;
    };
    const Case cases[] = {
        {1, 1002, 2, true},
        {1, 1000, 0, true},
        {0, 1000, 0, true},  // the checked row chosen again still raises
        {1, 1000 + 40000, static_cast<int16_t>(40000 - 65536), true},  // the low 16 bits, signed
        {1, 999, 1, false},
        {2, 0, 2, false},  // dismissed
    };
    button->setProperty("ButtonType", 1);  // Value plays no part with a menu
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "MenuValue " << c.before << ", chosen " << c.chosen);
        button->setProperty("MenuValue", static_cast<Word>(c.before));
        const int actions = button->handlerCalls("Action");
        menus->next(c.chosen);
        begin();
        EXPECT_FALSE(button->mouseDown(insideX, insideY));
        std::vector<ExpectedCall> expected = {enabledCall, boundsCall, drawPressed, {"GetControlHWND"}, drawReleased};
        if (c.raised) expected.insert(expected.end(), {askAction, actionRaised});
        EXPECT_TRUE(matchSequence(steps(), expected));  // no receiver is notified after a menu
        EXPECT_EQ(button->readInt16(menuValueOffset), c.after);
        EXPECT_EQ(button->handlerCalls("Action"), actions + (c.raised ? 1 : 0));
        EXPECT_EQ(pressed(), 0);
        EXPECT_EQ(button->readByte(valueOffset), 0);
        if (c.raised && c.after == c.before) {  // the row chosen was the one shown checked
            const TrackedMenu m = menus->last();
            ASSERT_EQ(m.items.size(), 3u);
            EXPECT_NE(m.items[c.chosen - 1000].state & MF_CHECKED, 0u);
        }
    }
}

TEST_F(BevelButtonMenu, AnchorIsTheBottomLeftCornerForOneAndTheTopRightOtherwise) {
    struct Case {
        int32_t hasMenu;
        int x, y;
    };
    const Case cases[] = {{1, boundsLeft, boundsBottom},
                          {2, boundsRight, boundsTop},
                          {3, boundsRight, boundsTop},
                          {-1, boundsRight, boundsTop}};
    for (const Case& c : cases) {
        SCOPED_TRACE("HasMenu " + std::to_string(c.hasMenu));
        button->setProperty("HasMenu", static_cast<Word>(c.hasMenu));
        menus->next(0);
        button->mouseDown(insideX, insideY);
        const POINT expected = screenPoint(c.x, c.y);
        EXPECT_EQ(menus->last().x, expected.x);
        EXPECT_EQ(menus->last().y, expected.y);
    }
}

TEST_F(BevelButtonMenu, HostRedrawWhileTheMenuIsOpenShowsThePressedButton) {
    menus->next(0, [&] { button->redraw(); });
    begin();
    EXPECT_FALSE(button->mouseDown(insideX, insideY));
    EXPECT_TRUE(matchSequence(steps(), {enabledCall, boundsCall, drawPressed, {"GetControlHWND"}, boundsCall,
                                        {"draw", "pressed, host graphics"}, drawReleased}));
}

// The host may move the record while the menu's loop runs: what the press writes after the
// menu lands in the record where it lies then (a write to the old place shows as damage around
// the record, which the fixture reports).
TEST_F(BevelButtonMenu, RecordMovedWhileTheMenuIsOpenGetsTheChoice) {
    const int32_t offsetBefore = button->dataOffset();
    menus->next(1002, [&] { host->setDataOffset("BevelButton", offsetBefore + 36); });
    EXPECT_FALSE(button->mouseDown(insideX, insideY));
    ASSERT_EQ(button->dataOffset(), offsetBefore + 36);
    EXPECT_EQ(button->readInt16(menuValueOffset), 2);
    EXPECT_EQ(pressed(), 0);
    EXPECT_EQ(button->handlerCalls("Action"), 1);
    EXPECT_TRUE(noProblems(*host));
}

TEST_F(BevelButtonMenu, MenuWithoutRowsShowsPressedThenReleasedAndRaisesNothing) {
    button->callMethod("DeleteAllRows");
    begin();
    EXPECT_FALSE(button->mouseDown(insideX, insideY));
    EXPECT_EQ(menus->last().count, 1);
    EXPECT_TRUE(menus->last().items.empty());
    EXPECT_TRUE(matchSequence(steps(), {enabledCall, boundsCall, drawPressed, {"GetControlHWND"}, drawReleased}));
    EXPECT_EQ(button->handlerCalls("Action"), 0);
}

TEST_F(BevelButtonMenu, DisabledOrDraggedOrReleasedMenuButtonShowsNoMenu) {
    button->mouseDrag(insideX, insideY);
    EXPECT_TRUE(steps().empty());

    button->writeByte(pressedOffset, 1);
    begin();
    button->mouseUp(insideX, insideY);  // after a menu pressed is 0 already; here it is drawn away
    EXPECT_TRUE(matchSequence(steps(), {enabledCall, boundsCall, drawReleased}));
    EXPECT_EQ(pressed(), 0);
    EXPECT_EQ(button->handlerCalls("Action"), 0);

    button->setEnabled(false);
    begin();
    EXPECT_TRUE(button->mouseDown(insideX, insideY));
    EXPECT_TRUE(matchSequence(steps(), {enabledCall}));
    EXPECT_EQ(menus->last().count, 0);
}

}  // namespace
