// The playground's log in words: what a person reads in its list, while the file keeps the
// terse lines of the end-to-end test.
#include "tools/playground_readable.h"

#include <gtest/gtest.h>

namespace {

using bktools::readableEvent;
using bktools::readableSwitch;
using bktools::withoutMnemonicMarkers;

// A single & before a character is dropped and && becomes one &, while an & at the very end stays,
// as there is no character for it to mark.
TEST(PlaygroundReadable, CaptionsLoseTheirMnemonicMarkers) {
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"&Second", "Second"}, {"Sec&ond", "Second"}, {"Fish && Chips", "Fish & Chips"},
        {"plain", "plain"},    {"ends &", "ends &"},  {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(withoutMnemonicMarkers(c.caption), c.shown) << c.caption;
}

// The words after the label become the argument list, joined with commas. X and Y gain the remark
// on client coordinates, Step does not.
TEST(PlaygroundReadable, EventsNameTheControlAndSayWhosePointTheyCarry) {
    EXPECT_EQ(readableEvent("BevelButton#1", "Action"), "BevelButton#1 raised Action");
    EXPECT_EQ(readableEvent("Placard#1 X=35 Y=-2", "MouseDown"),
              "Placard#1 raised MouseDown(X=35, Y=-2) in client coordinates");
    EXPECT_EQ(readableEvent("LittleArrows#1 Step=1", "Up"), "LittleArrows#1 raised Up(Step=1)");
}

// The flag chooses True or False for the value. Otherwise the value indexes the names: 2 gives "2
// (sticky)". A name equal to the number itself is not repeated, and 3 or -1, outside the list,
// shows the bare number.
TEST(PlaygroundReadable, EverySwitchIsSaidTheSameWay) {
    const std::vector<const char*> types = {"push", "toggle", "sticky"};
    const std::vector<const char*> bevels = {"0", "1", "2"};
    EXPECT_EQ(readableSwitch("every control", "Enabled", 0, true, {}), "every control: Enabled = False");
    EXPECT_EQ(readableSwitch("Placard#1", "Value", 1, true, {}), "Placard#1: Value = True");
    EXPECT_EQ(readableSwitch("BevelButton#1", "ButtonType", 2, false, types), "BevelButton#1: ButtonType = 2 (sticky)");
    EXPECT_EQ(readableSwitch("BevelButton#1", "Bevel", 1, false, bevels), "BevelButton#1: Bevel = 1");
    EXPECT_EQ(readableSwitch("BevelButton#1", "ButtonType", 3, false, types), "BevelButton#1: ButtonType = 3");
    EXPECT_EQ(readableSwitch("BevelButton#1", "ButtonType", -1, false, types), "BevelButton#1: ButtonType = -1");
}

// The same rectangle is given to both functions, so only the leading word tells the two kinds
// apart; negative values keep their sign.
TEST(PlaygroundReadable, CoordinatesSayWhichTheyAre) {
    const RECT r = {-3, 4, 120, 66};
    EXPECT_EQ(bktools::clientRect(r), "client (-3, 4)-(120, 66)");
    EXPECT_EQ(bktools::screenRect(r), "screen (-3, 4)-(120, 66)");
    EXPECT_EQ(bktools::clientPoint(45, -1), "client (45, -1)");
}

}  // namespace
