// The bevel button's popup menu with the real TrackPopupMenu in a real window. While the menu's
// modal loop runs on the test's thread, a helper thread finds the menu window, reads its items,
// check marks and position, and then chooses a row or dismisses the menu with keyboard input.
// A thread timer redraws the button from inside the modal loop, as a host may, or destroys it.
#include <stdint.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

constexpr UINT menuGetHmenu = 0x01E1;  // MN_GETHMENU
constexpr int32_t menuValueOffset = 32;
constexpr int32_t pressedOffset = 108;
constexpr int boundsLeft = 20, boundsTop = 10, boundsRight = 80, boundsBottom = 32;
// How long the answerer waits for the menu window and for the timer's redraw before it gives
// up: only a menu or a timer that never comes reaches it, however busy the machine is.
constexpr DWORD hangGuardMs = 120000;

struct SeenItem {
    UINT id;
    UINT state;
    std::string text;
};

struct SeenMenu {
    bool found = false;
    RECT rect{};
    std::vector<SeenItem> items;
    bool redrawnBeforeAnswer = false;
};

void pressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    Sleep(30);
}

HWND waitForMenuWindow() {
    for (DWORD waited = 0; waited < hangGuardMs; waited += 10) {
        HWND menu = FindWindowA("#32768", nullptr);
        if (menu && IsWindowVisible(menu)) return menu;
        Sleep(10);
    }
    return nullptr;
}

// Reads the open menu, waits for the timer's redraw, then types the keys. Without a menu it
// still types Escape, so a menu that shows up late cannot hang the test.
class MenuAnswerer {
public:
    MenuAnswerer(std::vector<WORD> keys, const std::atomic<bool>& redrawn)
        : keys_(std::move(keys)), redrawn_(redrawn), thread_([this] { run(); }) {}
    ~MenuAnswerer() { finish(); }
    const SeenMenu& finish() {
        if (thread_.joinable()) thread_.join();
        return seen_;
    }

private:
    void run() {
        HWND window = waitForMenuWindow();
        if (!window) {
            pressKey(VK_ESCAPE);
            return;
        }
        seen_.found = true;
        GetWindowRect(window, &seen_.rect);
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(window, menuGetHmenu, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            seen_.items.push_back({GetMenuItemID(menu, i), GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION), text});
        }
        for (DWORD waited = 0; !redrawn_ && waited < hangGuardMs; waited += 10) Sleep(10);
        seen_.redrawnBeforeAnswer = redrawn_;
        for (WORD key : keys_) pressKey(key);
    }

    std::vector<WORD> keys_;
    const std::atomic<bool>& redrawn_;
    SeenMenu seen_;
    std::thread thread_;
};

class BevelButtonMenuWindow : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        button = host->place("BevelButton", boundsLeft, boundsTop, boundsRight, boundsBottom);
        window = button->createWindow();
        ASSERT_NE(window, nullptr) << "no window: is a display there (xvfb-run)?";
        for (const char* text : {"&One", "-", "Two", "Three"}) {
            if (std::string(text) == "-") {
                button->callMethod("AddSeparator");
                continue;
            }
            const Word s = host->makeString(text);
            button->callMethod("AddRow", {s});
            host->release(s);
        }
        button->setProperty("MenuValue", 2);
        button->setHandler("Action");
        active = this;
    }
    void TearDown() override {
        active = nullptr;
        HostTest::TearDown();
    }

    // A thread timer fires inside the menu's modal loop and redraws the button there, or has
    // the host destroy it (and its window, the menu's owner).
    static void CALLBACK redrawFromTheLoop(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (!active || active->redrawn) return;
        if (active->destroyFromTheLoop) {
            active->host->destroy(active->button);
            active->window = nullptr;
            active->redrawn = true;
            return;
        }
        if (active->moveRecordTo >= 0) active->host->setDataOffset("BevelButton", active->moveRecordTo);
        active->button->clear();
        active->button->redraw();
        active->drawnPressed = active->button->pixel(boundsLeft + 3, boundsTop + 3) == sysColour(COLOR_BTNSHADOW);
        active->redrawn = true;
    }

    // Presses the button with the timer armed and the answerer typing `keys`.
    SeenMenu runMenu(std::vector<WORD> keys, bool& answeredDown) {
        redrawn = false;
        SetTimer(nullptr, 0, 50, &BevelButtonMenuWindow::redrawFromTheLoop);
        MenuAnswerer answerer(std::move(keys), redrawn);
        answeredDown = button->mouseDown(boundsLeft + 5, boundsTop + 5);
        return answerer.finish();
    }

    POINT screenPoint(int x, int y) const {
        POINT p = {x, y};
        ClientToScreen(window, &p);
        return p;
    }

    static BevelButtonMenuWindow* active;
    Control* button = nullptr;
    HWND window = nullptr;
    std::atomic<bool> redrawn{false};
    bool drawnPressed = false;
    bool destroyFromTheLoop = false;
    int32_t moveRecordTo = -1;  // the timer moves the button's record there before it redraws
};

BevelButtonMenuWindow* BevelButtonMenuWindow::active = nullptr;

TEST_F(BevelButtonMenuWindow, KeyboardChoiceSetsMenuValueAndRaisesAction) {
    button->setProperty("HasMenu", 1);
    bool answered = true;
    const SeenMenu seen = runMenu({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, answered);  // One, Two, Three
    ASSERT_TRUE(seen.found) << "no menu window appeared";

    const POINT anchor = screenPoint(boundsLeft, boundsBottom);
    EXPECT_EQ(seen.rect.left, anchor.x);
    EXPECT_EQ(seen.rect.top, anchor.y);
    const char* const texts[] = {"&One", "", "Two", "Three"};
    ASSERT_EQ(seen.items.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(seen.items[i].id, 1000u + i);
        EXPECT_EQ(seen.items[i].text, texts[i]);
        EXPECT_EQ((seen.items[i].state & MF_SEPARATOR) != 0, i == 1);
        EXPECT_EQ((seen.items[i].state & MF_CHECKED) != 0, i == 2);  // MenuValue 2
    }
    EXPECT_TRUE(seen.redrawnBeforeAnswer) << "the modal loop dispatched no timer";
    EXPECT_TRUE(drawnPressed);

    EXPECT_FALSE(answered);
    EXPECT_EQ(button->readInt16(menuValueOffset), 3);
    EXPECT_EQ(button->handlerCalls("Action"), 1);
    EXPECT_EQ(button->readByte(pressedOffset), 0);
}

// The host moves the record while the real menu's loop runs: the choice lands in the record
// where it lies then (a write to the old place shows as damage, which the fixture reports).
TEST_F(BevelButtonMenuWindow, RecordMovedInsideTheMenuLoopGetsTheChoice) {
    button->setProperty("HasMenu", 1);
    moveRecordTo = button->dataOffset() + 28;
    bool answered = true;
    const SeenMenu seen = runMenu({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, answered);  // One, Two, Three
    ASSERT_TRUE(seen.found) << "no menu window appeared";
    EXPECT_TRUE(seen.redrawnBeforeAnswer) << "the modal loop dispatched no timer";
    ASSERT_EQ(button->dataOffset(), moveRecordTo);
    EXPECT_TRUE(drawnPressed);
    EXPECT_FALSE(answered);
    EXPECT_EQ(button->readInt16(menuValueOffset), 3);
    EXPECT_EQ(button->handlerCalls("Action"), 1);
    EXPECT_EQ(button->readByte(pressedOffset), 0);
    EXPECT_TRUE(noProblems(*host));
}

TEST_F(BevelButtonMenuWindow, EscapeDismissesTheMenuOpenedAtTheTopRightCorner) {
    button->setProperty("HasMenu", 2);
    bool answered = true;
    const SeenMenu seen = runMenu({VK_ESCAPE}, answered);
    ASSERT_TRUE(seen.found) << "no menu window appeared";

    const POINT anchor = screenPoint(boundsRight, boundsTop);
    EXPECT_EQ(seen.rect.left, anchor.x);
    EXPECT_EQ(seen.rect.top, anchor.y);
    EXPECT_FALSE(answered);
    EXPECT_EQ(button->readInt16(menuValueOffset), 2);
    EXPECT_EQ(button->handlerCalls("Action"), 0);
    EXPECT_EQ(button->readByte(pressedOffset), 0);
}

// Destroyed inside the real modal loop, the button is not touched again: whatever the menu
// answers, nothing is drawn, no MenuValue written, no Action raised (a touch of the destroyed
// record, or a host routine asked about the button, is a problem that TearDown reports).
TEST_F(BevelButtonMenuWindow, ButtonDestroyedWhileTheMenuIsOpenIsLeftAlone) {
    button->setProperty("HasMenu", 1);
    destroyFromTheLoop = true;
    bool answered = true;
    runMenu({VK_DOWN, VK_RETURN}, answered);
    ASSERT_TRUE(button->destroyed()) << "the modal loop dispatched no timer";
    EXPECT_FALSE(answered);
    EXPECT_EQ(button->handlerCalls("Action"), 0);
}

TEST_F(BevelButtonMenuWindow, MenuWithoutRowsShowsPressedThenReleasedAndRaisesNothing) {
    button->setProperty("HasMenu", 1);
    button->callMethod("DeleteAllRows");
    host->clearLog();
    EXPECT_FALSE(button->mouseDown(boundsLeft + 5, boundsTop + 5));

    std::vector<std::string> seen;
    for (const CallRecord& c : filtered(host->log(), CallFilter::names({"KOVAGetControlGraphics", "GetControlHWND",
                                                                         "GetEventInstance"})))
        seen.push_back(c.name);
    EXPECT_EQ(seen, (std::vector<std::string>{"KOVAGetControlGraphics", "GetControlHWND", "KOVAGetControlGraphics"}));
    EXPECT_EQ(button->handlerCalls("Action"), 0);
    EXPECT_EQ(button->readByte(pressedOffset), 0);
    EXPECT_TRUE(pixelIs(*button, boundsLeft + 3, boundsTop + 3, sysColour(COLOR_BTNFACE)));  // drawn released last
}

}  // namespace
