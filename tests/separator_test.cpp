// The separator's etched line: which pixels it paints, and that it paints nothing else.
#include <cctype>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using bkhost::testing::HostTest;

// One set of bounds and the picture expected for it. The table fills the fields by position, so
// their order must match its rows. The picture is larger than the bounds: every one in the table
// has eight more columns and eight more rows, so 64 x 4 is drawn as 12 rows of 72 characters. That
// margin is where a highlight outside the bounds, or a stray pixel, shows up.
struct SeparatorCase {
    // Besides labelling a failure, this becomes the last part of the test's name, so it has to
    // stay unique after the suite's name generator has replaced its spaces and punctuation.
    const char* name;
    // Right and bottom are exclusive: bounds from 0 to 64 paint columns 0 to 63. Negative values
    // are allowed and tell truncation from rounding down. Top -5 and bottom 0 give -5 / 2 = -2,
    // which is picture row 3, where rounding down would give -3 and row 2. Left -7 and right 0
    // give -3, column 4 instead of 3.
    int left, top, right, bottom;
    std::vector<std::string> canvas;  // the bounds and the margin behind them, row by row
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const SeparatorCase& c, std::ostream* out) {
    *out << c.name << ": (" << c.left << "," << c.top << ")-(" << c.right << "," << c.bottom << ")";
}

// Each canvas one picture row per line, from the bounds' top-left corner: 's' COLOR_BTNSHADOW,
// 'h' COLOR_BTNHIGHLIGHT, '.' left unpainted. The line runs along the longer side (vertically
// when square); its shadow lies at (top + bottom) / 2 or (left + right) / 2, cut toward zero, and
// the highlight follows it, outside the bounds when they are one pixel thin.
// clang-format off
const SeparatorCase separatorCases[] = {
    {"default 64 x 4", 0, 0, 64, 4,
     {"........................................................................",
      "........................................................................",
      "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss........",
      "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh........",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................"}},
    {"moved 64 x 4", 10, 20, 74, 24,
     {"........................................................................",
      "........................................................................",
      "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss........",
      "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh........",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................",
      "........................................................................"}},
    {"vertical 4 x 64", 0, 0, 4, 64,
     {"..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "............",
      "............",
      "............",
      "............",
      "............",
      "............",
      "............",
      "............"}},
    {"square draws vertically", 3, 3, 13, 13,
     {".....sh...........",
      ".....sh...........",
      ".....sh...........",
      ".....sh...........",
      ".....sh...........",
      ".....sh...........",
      ".....sh...........",
      ".....sh...........",
      ".....sh...........",
      ".....sh...........",
      "..................",
      "..................",
      "..................",
      "..................",
      "..................",
      "..................",
      "..................",
      ".................."}},
    {"height 5", 0, 0, 30, 5,
     {"......................................",
      "......................................",
      "ssssssssssssssssssssssssssssss........",
      "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhh........",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................"}},
    {"negative top truncates toward zero", 0, -5, 30, 0,
     {"......................................",
      "......................................",
      "......................................",
      "ssssssssssssssssssssssssssssss........",
      "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhh........",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................"}},
    {"negative left truncates toward zero", -7, 0, 0, 20,
     {"....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "....sh.........",
      "...............",
      "...............",
      "...............",
      "...............",
      "...............",
      "...............",
      "...............",
      "..............."}},
    {"negative origin, horizontal", -9, -4, 51, 0,
     {"....................................................................",
      "....................................................................",
      "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss........",
      "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh........",
      "....................................................................",
      "....................................................................",
      "....................................................................",
      "....................................................................",
      "....................................................................",
      "....................................................................",
      "....................................................................",
      "...................................................................."}},
    {"negative origin, vertical", -7, -12, -3, 30,
     {"..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "..sh........",
      "............",
      "............",
      "............",
      "............",
      "............",
      "............",
      "............",
      "............"}},
    {"height 2 puts the highlight on the bottom edge", 0, 0, 30, 2,
     {"......................................",
      "ssssssssssssssssssssssssssssss........",
      "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhh........",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................"}},
    {"height 1 puts the highlight outside", 0, 0, 30, 1,
     {"ssssssssssssssssssssssssssssss........",
      "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhh........",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................",
      "......................................"}},
    {"width 1 puts the highlight outside", 0, 0, 1, 30,
     {"sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      "sh.......",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      ".........",
      "........."}},
};
// clang-format on

class SeparatorPixels : public HostTest, public ::testing::WithParamInterface<SeparatorCase> {};

// Each case places one separator and compares its whole canvas with the picture, once for each of
// the two ways to redraw. The bounds 3,3 to 13,13 show the tie rule: the sides are equal, so the
// line is vertical, the shadow lies at x = (3 + 13) / 2 = 8, which is picture column 5, and the
// highlight at column 6.
TEST_P(SeparatorPixels, PaintsShadowThenHighlightAcrossTheBoundsAndNothingElse) {
    const SeparatorCase& c = GetParam();
    bkhost::Control* separator = host->place("Separator", c.left, c.top, c.right, c.bottom);
    // The expected colours are looked up when the test runs, not written as constants, so the
    // pictures hold under any colour scheme in which these two system colours can be told apart
    // from each other and from an unpainted pixel.
    const COLORREF shadow = bkhost::testing::sysColour(COLOR_BTNSHADOW);
    const COLORREF highlight = bkhost::testing::sysColour(COLOR_BTNHIGHLIGHT);
    const bkhost::CanvasPixels whole = separator->pixels();  // the picture must cover all of it
    // These size checks are fatal because a picture smaller than the canvas would say nothing
    // about the pixels it leaves out, and paint there could go unnoticed. A new case therefore
    // needs its margin drawn in full: bounds 30 wide and 1 high take 9 rows of 38 characters,
    // although just the first two rows hold paint.
    ASSERT_EQ(c.canvas.size(), static_cast<size_t>(whole.height));
    // Rows are checked one by one, since a single row typed too short or too long would otherwise
    // shift or lose its last pixels. The cast keeps the comparison between unsigned values.
    for (const std::string& row : c.canvas) ASSERT_EQ(row.size(), static_cast<size_t>(whole.width));
    // Both ways of redrawing are held to the same picture, so a difference between them fails the
    // case even when one of the two is right.
    for (bool secondary : {false, true}) {
        // The canvas is cleared before each pass. Without this, the second pass would start from
        // the line that redraw() left behind, and a redrawSecondary() that painted nothing would
        // still match the picture.
        separator->clear();
        if (secondary)
            separator->redrawSecondary();
        else
            separator->redraw();

        // The picture counts from the bounds' corner, so left and top go along to place it: in the
        // case moved to 10,20 the shadow in row 2, column 0 is the pixel at 10,22. The legend
        // names just the two painted colours; a dot stands for a pixel left as it was. The check
        // is not fatal, so a mismatch in the first pass still lets the second run, and the message
        // tells which of them failed.
        EXPECT_TRUE(bkhost::testing::matchPixels(*separator, c.left, c.top, c.canvas,
                                                 {{'s', shadow}, {'h', highlight}}))
            << (secondary ? "redrawSecondary" : "redraw");
    }
}

INSTANTIATE_TEST_SUITE_P(Separator, SeparatorPixels, ::testing::ValuesIn(separatorCases),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and no duplicates. Anything else becomes one
                             // underscore per character: "default 64 x 4" turns into
                             // default_64_x_4, and "negative origin, vertical" into
                             // negative_origin__vertical with two, for the comma and the space.
                             std::string name;
                             // The cast to unsigned char is needed because isalnum is undefined
                             // for negative values other than EOF, which a plain char may hold for
                             // characters beyond ASCII.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += (isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             return name;
                         });

TEST_F(HostTest, SeparatorLooksTheSameWhenDisabled) {
    // Two controls with equal bounds on one host differ in nothing but the enabled state, so any
    // difference between their canvases comes from it. The colours need no mention here. Two blank
    // canvases would also agree, so this test leans on the "default 64 x 4" picture, which has the
    // same bounds, to prove that an enabled separator paints its line.
    bkhost::Control* enabled = host->place("Separator", 0, 0, 64, 4);
    bkhost::Control* disabled = host->place("Separator", 0, 0, 64, 4);
    // The state changes before either control is redrawn, so the canvas compared below includes a
    // redraw made while disabled.
    disabled->setEnabled(false);
    enabled->redraw();
    disabled->redraw();
    EXPECT_TRUE(bkhost::testing::sameCanvas(*disabled, *enabled));
}

// The plug-in keeps a routine's address once found, so each case needs a host that never had it.
TEST(SeparatorMissingRoutines, WithoutBoundsOrDeviceContextNothingIsPainted) {
    // The two routines are withheld one at a time, so each is shown to be enough on its own to
    // stop the painting. Withholding both at once would hide a separator that checks for just one
    // of them.
    for (const char* withheld : {"GetControlBounds", "KOVAGraphicsDC"}) {
        // The trace adds the withheld name to any failure below; both turns run the same lines and
        // could not be told apart otherwise.
        SCOPED_TRACE(withheld);
        bkhost::HostOptions options;
        // The list has to be filled in before the host is constructed from these options. Host and
        // options live inside the loop body, so the second turn starts with a new host and
        // withholds its own name alone.
        options.withheld = {withheld};
        bkhost::Host host(options);
        bkhost::Control* separator = host.place("Separator", 0, 0, 64, 4);
        separator->redraw();
        // The expected colour is the sentinel at every coordinate, whatever the position, so this
        // covers the bounds and the margin alike. A shadow without its highlight, or a line drawn
        // at a made-up place, would fail as surely as a complete one.
        EXPECT_TRUE(bkhost::testing::canvasMatches(*separator, [](int, int) { return bkhost::sentinel; }));
        // This test does not use the HostTest fixture, so it ends the host's work itself. The
        // controls are destroyed before the host is asked for problems, so that trouble met while
        // destroying them counts as well as trouble from placing and redrawing.
        host.destroyAll();
        EXPECT_TRUE(bkhost::testing::noProblems(host));
    }
}

}  // namespace
