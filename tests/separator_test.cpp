// The separator's etched line: which pixels it paints, and that it paints nothing else.
#include <cctype>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using bkhost::testing::HostTest;

struct SeparatorCase {
    const char* name;
    int left, top, right, bottom;
    bool horizontal;
    int line;  // the shadow row (horizontal) or column (vertical); the highlight is the next one
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const SeparatorCase& c, std::ostream* out) {
    *out << c.name << ": (" << c.left << "," << c.top << ")-(" << c.right << "," << c.bottom << ")";
}

const SeparatorCase separatorCases[] = {
    {"default 64 x 4", 0, 0, 64, 4, true, 2},
    {"moved 64 x 4", 10, 20, 74, 24, true, 22},
    {"vertical 4 x 64", 0, 0, 4, 64, false, 2},
    {"square draws vertically", 3, 3, 13, 13, false, 8},
    {"height 5", 0, 0, 30, 5, true, 2},
    {"negative top truncates toward zero", 0, -5, 30, 0, true, -2},
    {"negative left truncates toward zero", -7, 0, 0, 20, false, -3},
    {"height 2 puts the highlight on the bottom edge", 0, 0, 30, 2, true, 1},
    {"height 1 puts the highlight outside", 0, 0, 30, 1, true, 0},
    {"width 1 puts the highlight outside", 0, 0, 1, 30, false, 0},
};

class SeparatorPixels : public HostTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorPixels, PaintsShadowThenHighlightAcrossTheBoundsAndNothingElse) {
    const SeparatorCase& c = GetParam();
    bkhost::Control* separator = host->place("Separator", c.left, c.top, c.right, c.bottom);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (bool secondary : {false, true}) {
        separator->clear();
        if (secondary)
            separator->redrawSecondary();
        else
            separator->redraw();

        const auto expected = [&](int x, int y) {
            const int across = c.horizontal ? y : x;
            const int along = c.horizontal ? x : y;
            const int alongEnd = c.horizontal ? c.right : c.bottom;
            const int alongStart = c.horizontal ? c.left : c.top;
            COLORREF colour = bkhost::sentinel;
            if (along >= alongStart && along < alongEnd) {
                if (across == c.line) colour = shadow;
                if (across == c.line + 1) colour = highlight;
            }
            return colour;
        };
        EXPECT_TRUE(bkhost::testing::comparePixels(
            separator->label(), c.left, c.top, c.right - c.left + bkhost::canvasMargin,
            c.bottom - c.top + bkhost::canvasMargin, expected, [&](int x, int y) { return separator->pixel(x, y); },
            {{'s', shadow}, {'h', highlight}}))
            << (secondary ? "redrawSecondary" : "redraw");
    }
}

INSTANTIATE_TEST_SUITE_P(Separator, SeparatorPixels, ::testing::ValuesIn(separatorCases),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += (isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             return name;
                         });

TEST_F(HostTest, SeparatorLooksTheSameWhenDisabled) {
    bkhost::Control* enabled = host->place("Separator", 0, 0, 64, 4);
    bkhost::Control* disabled = host->place("Separator", 0, 0, 64, 4);
    disabled->setEnabled(false);
    enabled->redraw();
    disabled->redraw();
    EXPECT_TRUE(bkhost::testing::sameCanvas(*disabled, *enabled));
}

TEST_F(HostTest, SeparatorRecordsMatchTheRegistrationTable) {
    bkhost::ClassInfo info = host->classInfo("Separator");
    EXPECT_EQ(info.name, "Separator");
    EXPECT_EQ(info.dataSize, 4);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.paletteIcon1, 180);
    EXPECT_EQ(info.paletteIcon2, 181);
    EXPECT_EQ(info.defaultWidth, 64);
    EXPECT_EQ(info.defaultHeight, 4);
    EXPECT_EQ(info.propertyCount, 0);
    EXPECT_EQ(info.propertiesAddress, 0u);
    EXPECT_EQ(info.methodCount, 0);
    EXPECT_EQ(info.methodsAddress, 0u);
    EXPECT_EQ(info.eventCount, 0);
    EXPECT_EQ(info.eventsAddress, 0u);
    EXPECT_FALSE(info.interfaces.has_value());
    EXPECT_EQ(info.bindingCount, 0);
    EXPECT_EQ(info.bindingsAddress, 0u);
    for (int slot = 0; slot < 25; ++slot) {
        const bool filled = slot == 2 || slot == 10 || slot == 12;
        EXPECT_EQ(info.slots[slot] != 0, filled) << "slot " << slot;
    }
}

// The plug-in keeps a routine's address once found, so each case needs a host that never had it.
TEST(SeparatorMissingRoutines, WithoutBoundsOrDeviceContextNothingIsPainted) {
    for (const char* withheld : {"GetControlBounds", "KOVAGraphicsDC"}) {
        SCOPED_TRACE(withheld);
        bkhost::HostOptions options;
        options.withheld = {withheld};
        bkhost::Host host(options);
        bkhost::Control* separator = host.place("Separator", 0, 0, 64, 4);
        separator->redraw();
        EXPECT_TRUE(bkhost::testing::canvasMatches(*separator, [](int, int) { return bkhost::sentinel; }));
        host.destroyAll();
        EXPECT_TRUE(bkhost::testing::noProblems(host));
    }
}

}  // namespace
