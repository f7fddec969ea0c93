// Popup menus follow the test's script; the record of the last tracked menu shows what the
// plug-in built and where it asked for it. Test windows place the client area on the screen.
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing.h"

namespace {

// Builds a four-item popup menu and a test window, then checks menu queries, tracking and
// coordinate conversion. A test scripts the next choice before it calls TrackPopupMenu; the call
// uses up that script, runs the callback while the menu counts as open, and leaves a record of the
// menu, its items, position and owner. The script, the record and the call logger belong to the
// platform layer rather than to the fixture. The client area starts at screen (100,50) and
// measures 200 by 80, which the expected positions rely on.
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = bkp_createTestWindow(100, 50, 200, 80);
        menu_ = CreatePopupMenu();
        // Each id is 1000 plus the item's position, so a lookup by position and one by command
        // cannot be mistaken for each other.
        AppendMenuA(menu_, MF_STRING, 1000, "&Open");
        AppendMenuA(menu_, MF_SEPARATOR, 1001, nullptr);
        AppendMenuA(menu_, MF_CHECKED, 1002, "Checked");
        AppendMenuA(menu_, MF_GRAYED, 1003, "Grey");
    }
    void TearDown() override {
        DestroyMenu(menu_);
        bkp_destroyTestWindow(window_);
    }
    HWND window_;
    HMENU menu_;
};

TEST_F(Menus, ItemsReadBackAsWineReportsThem) {
    ASSERT_EQ(GetMenuItemCount(menu_), 4);
    struct Row {
        UINT id, state;
        const char* text;
    };
    // The separator reads back greyed and disabled although it was appended with MF_SEPARATOR
    // alone, and its null text reads back as an empty string.
    const Row rows[] = {
        {1000, MF_STRING, "&Open"},
        {1001, MF_SEPARATOR | MF_GRAYED | MF_DISABLED, ""},
        {1002, MF_CHECKED, "Checked"},
        {1003, MF_GRAYED, "Grey"},
    };
    for (int i = 0; i < 4; ++i) {
        // Filled beforehand so that the separator's empty text proves the call wrote a terminator
        // instead of leaving the buffer alone.
        char text[32] = "untouched";
        EXPECT_EQ(GetMenuItemID(menu_, i), rows[i].id) << i;
        EXPECT_EQ(GetMenuState(menu_, i, MF_BYPOSITION), rows[i].state) << i;
        EXPECT_EQ(GetMenuStringA(menu_, i, text, sizeof text, MF_BYPOSITION), static_cast<int>(strlen(rows[i].text)));
        EXPECT_STREQ(text, rows[i].text) << i;
    }
    EXPECT_EQ(GetMenuState(menu_, 1002, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    // Position 4 is one past the last item; state and id both answer with all bits set.
    EXPECT_EQ(GetMenuState(menu_, 4, MF_BYPOSITION), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuItemID(menu_, 4), 0xFFFFFFFFu);
    char small[3];
    // Three bytes hold two characters and the terminator, so "&Open" is cut to "&O" and the result
    // counts the characters without the terminator.
    EXPECT_EQ(GetMenuStringA(menu_, 0, small, sizeof small, MF_BYPOSITION), 2);
    EXPECT_STREQ(small, "&O");
}

TEST_F(Menus, UnscriptedTrackingIsDismissed) {
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_NONOTIFY, 120, 82, 0, window_, nullptr), 0);
}

// Filled by the callback while TrackPopupMenu is still running; looking at the record afterwards
// could not show that it was already in place then.
struct DuringLoop {
    int calls = 0;
    int trackCountSeen = 0;
    int itemsSeen = 0;
};

void duringLoop(void* context) {
    DuringLoop* d = static_cast<DuringLoop*>(context);
    ++d->calls;
    d->trackCountSeen = bkp_lastTrackedMenu()->trackCount;
    d->itemsSeen = bkp_lastTrackedMenu()->itemCount;
}

TEST_F(Menus, ScriptChoosesAnItemAndRunsItsCallbackInsideTheLoop) {
    // Compared as a difference, because menus tracked by earlier tests in the same process may
    // have raised the count.
    const int before = bkp_lastTrackedMenu()->trackCount;
    DuringLoop seen;
    bkp_scriptNextPopupMenu(1002, duringLoop, &seen);
    // Client (20,32) plus the window's origin (100,50) gives screen (120,82), the position the
    // record must show.
    POINT anchor = {20, 32};
    ASSERT_TRUE(ClientToScreen(window_, &anchor));
    const BOOL chosen = TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_NONOTIFY, anchor.x, anchor.y, 0, window_, nullptr);
    EXPECT_EQ(chosen, 1002);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.trackCountSeen, before + 1) << "the record is in place while the menu is open";
    EXPECT_EQ(seen.itemsSeen, 4);

    const bkp_TrackedMenuRecord* record = bkp_lastTrackedMenu();
    EXPECT_EQ(record->menu, menu_);
    EXPECT_EQ(record->flags, static_cast<UINT>(TPM_RETURNCMD | TPM_NONOTIFY));
    EXPECT_EQ(record->x, 120);
    EXPECT_EQ(record->y, 82);
    EXPECT_EQ(record->owner, window_);
    ASSERT_EQ(record->itemCount, 4);
    EXPECT_EQ(record->items[2].id, 1002u);
    EXPECT_EQ(record->items[2].flags, static_cast<UINT>(MF_CHECKED));
    EXPECT_STREQ(record->items[0].text, "&Open");
    EXPECT_EQ(record->items[1].flags, static_cast<UINT>(MF_SEPARATOR | MF_GRAYED | MF_DISABLED));

    // The script is used once.
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 0);
    // The callback is dropped together with the choice, so the second tracking does not run it
    // again.
    EXPECT_EQ(seen.calls, 1);
}

void logName(const char* name, const char*, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(name);
}

// The call matters only for the entry it leaves in the log.
void callInsideTheLoop(void*) { GetTickCount(); }

TEST_F(Menus, TheLogShowsTheMenuOpeningBeforeTheCallsInsideItsLoop) {
    std::vector<std::string> names;
    bkp_scriptNextPopupMenu(1000, callInsideTheLoop, nullptr);
    bkp_setCallLogger(logName, &names);
    TrackPopupMenu(menu_, TPM_RETURNCMD, 0, 0, 0, window_, nullptr);
    // Must come before names goes out of scope, since the logger holds its address.
    bkp_setCallLogger(nullptr, nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"TrackPopupMenu", "GetTickCount"}));
}

// With TPM_RETURNCMD the result would be the chosen id 1000; without it the result says only that
// the call worked.
TEST_F(Menus, WithoutReturnCmdTheCallOnlySucceeds) {
    bkp_scriptNextPopupMenu(1000, nullptr, nullptr);
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_NONOTIFY, 0, 0, 0, window_, nullptr), TRUE);
}

TEST_F(Menus, TrackingNeedsALiveMenuAndOwner) {
    bkp_strictnessMark();
    // A choice is scripted so that the first 0 comes from the missing owner and not from an
    // unscripted dismissal.
    bkp_scriptNextPopupMenu(1000, nullptr, nullptr);
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 0);
    HMENU dead = CreatePopupMenu();
    DestroyMenu(dead);
    EXPECT_EQ(TrackPopupMenu(dead, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 0);
    // Only the destroyed menu counts as a stale handle; the null owner is refused without adding
    // to this counter.
    EXPECT_EQ(bkp_strictnessReport().staleHandleUses, 1);
}

TEST(Windows, ClientAndScreenCoordinates) {
    HWND window = bkp_createTestWindow(100, 50, 200, 80);
    POINT p = {3, 4};
    EXPECT_TRUE(ClientToScreen(window, &p));
    EXPECT_EQ(p.x, 103);
    EXPECT_EQ(p.y, 54);
    EXPECT_TRUE(ScreenToClient(window, &p));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    RECT client;
    EXPECT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 80);
    EXPECT_TRUE(IsWindow(window));
    bkp_destroyTestWindow(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(nullptr));
    // Set again so that an unchanged x shows the failed conversion wrote nothing.
    p = POINT{3, 4};
    EXPECT_FALSE(ClientToScreen(window, &p));
    EXPECT_EQ(p.x, 3) << "a failed call leaves the point alone";
}

}  // namespace
