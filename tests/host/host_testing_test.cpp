// The sequence and pixel matchers: what they accept and what they print when they do not.
#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/host_testing.h"
#include "tests/host/probe_class.h"

namespace {

using bkhost::CallKind;
using bkhost::CallRecord;
using bkhost::Word;
using bkhost::testing::CallFilter;
using bkhost::testing::ExpectedCall;
using bkhost::testing::matchPixels;
using bkhost::testing::matchSequence;
using bkhost::testing::optionalCall;

// Feeds the matchers inputs whose outcome is known and checks both the verdict and the wording of
// a failure. The sequence tests compare one constant call log with lists of expected calls and
// need no host. The pixel tests paint single pixels on a Probe control, with no plug-in loaded,
// and compare regions of its canvas. The last test loads the plug-in once per palette, because the
// names a report gives to colours depend on the host alive at that moment. Messages are mostly
// searched for fragments, so their layout may change around those.
const std::vector<CallRecord> pressLog = {
    {CallKind::hostRoutine, "GetControlBounds", "Button#1"},
    {CallKind::gdi, "CreatePen", "0, 1, 0x00808080 -> pen#4"},
    {CallKind::gdi, "DeleteObject", "pen#4 -> 1"},
    {CallKind::hostRoutine, "GetEventInstance", "Button#1, Action"},
    {CallKind::event, "Action", "Button#1"},
    {CallKind::hostRoutine, "GetInterfaceRoutine", "second, actionNotificationReceiver, PerformAction"},
    {CallKind::receiver, "PerformAction", "second"},
};

// The filter first picks the log entries to compare, then the expected list must account for each
// of them in order. An entry's second string need only occur within the recorded arguments:
// "Action" is found in "Button#1, Action". Under the host-side filter the two GDI entries drop out
// and five remain; the two optional calls are not in the log and are passed over.
TEST(SequenceMatcher, AcceptsMatchingSequencesUnderEachFilter) {
    const struct {
        const char* what;
        std::vector<ExpectedCall> expected;
        CallFilter filter;
    } cases[] = {
        {"host side",
         {{"GetControlBounds"},
          {"KOVAInvalidateControl", "", optionalCall},
          {"GetEventInstance", "Action"},
          {"Action"},
          {"GetInterfaceRoutine", "second"},
          {"PerformAction", "second"},
          {"KOVAUnlockObject", "", optionalCall}},
         CallFilter::hostSide()},
        {"GDI only", {{"CreatePen", "0x00808080"}, {"DeleteObject", "pen#4"}}, CallFilter::gdi()},
        {"named", {{"CreatePen"}, {"PerformAction"}}, CallFilter::names({"CreatePen", "PerformAction"})},
        {"all but", {{"GetControlBounds"}, {"GetEventInstance"}, {"Action"}, {"PerformAction"}},
         CallFilter::hostSide().except({"GetInterfaceRoutine"})},
    };
    for (const auto& c : cases) EXPECT_TRUE(matchSequence(pressLog, c.expected, c.filter)) << c.what;
}

// The GDI filter leaves two entries, CreatePen and DeleteObject, so each list goes wrong in one
// way. Expecting CreatePen alone must fail because DeleteObject is left over: a sequence has to
// cover the whole filtered log, not just its start.
TEST(SequenceMatcher, RejectsWrongOrderMissingAndExtraCalls) {
    const struct {
        const char* what;
        std::vector<ExpectedCall> expected;
    } cases[] = {
        {"wrong arguments", {{"CreatePen", "0x00FFFFFF"}, {"DeleteObject"}}},
        {"missing call", {{"CreatePen"}, {"DeleteObject"}, {"SelectObject"}}},
        {"extra call", {{"CreatePen"}}},
        {"wrong order", {{"DeleteObject"}, {"CreatePen"}}},
    };
    for (const auto& c : cases) EXPECT_FALSE(matchSequence(pressLog, c.expected, CallFilter::gdi())) << c.what;
}

// The host-routine filter leaves three entries: GetControlBounds, GetEventInstance and
// GetInterfaceRoutine. Entry 0 agrees; entry 1 has the right name, but its arguments "Button#1,
// Action" do not contain "MouseDown". Entries are counted from 0, hence "entry 1" in the message.
TEST(SequenceMatcher, PrintsExpectedAndActualSideBySide) {
    // A plain array is accepted here as well as the vectors of the tests above.
    static const ExpectedCall expected[] = {
        {"GetControlBounds"},
        {"GetEventInstance", "MouseDown"},
        {"Action"},
    };
    const ::testing::AssertionResult result = matchSequence(pressLog, expected, CallFilter::hostRoutines());
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("differs at entry 1 (compared: host routines)"), std::string::npos) << message;
    EXPECT_NE(message.find("GetControlBounds(Button#1)"), std::string::npos) << message;
    // The mismatching row pairs the expected entry with the call actually made.
    const size_t row = message.find("GetEventInstance(..MouseDown..)");
    // Must stop the test on failure: substr with npos as its start would throw.
    ASSERT_NE(row, std::string::npos) << message;
    // Cuts the text from the expected entry to the end of its line, so the actual call is found
    // only if it is printed on that same line.
    const std::string line = message.substr(row, message.find('\n', row) - row);
    EXPECT_NE(line.find("GetEventInstance(Button#1, Action)"), std::string::npos) << message;
    EXPECT_NE(message.find("GetInterfaceRoutine(second, actionNotificationReceiver, PerformAction)"), std::string::npos)
        << "the actual calls after the mismatch are listed too\n" << message;
}

// A 4 x 3 canvas at the origin with four painted pixels; the rest keeps the sentinel. With '#'
// black, 'g' grey and 'o' odd its rows are "##..", ".go." and "....", which the expected pictures
// below are written against.
class PixelMatcher : public ::testing::Test {
protected:
    // The class has to be registered before place can find it, as no plug-in supplies one here.
    PixelMatcher() : host(bkhost::HostOptions::withoutPlugin()) {
        probe::registerWith(host);
        control = host.place("Probe", 0, 0, 4, 3);
        HDC dc = control->canvasDC();
        SetPixel(dc, 0, 0, black);
        SetPixel(dc, 1, 0, black);
        SetPixel(dc, 1, 1, grey);
        SetPixel(dc, 2, 1, odd);
    }

    const COLORREF black = bkhost::colorRef(0, 0, 0), grey = bkhost::colorRef(128, 128, 128),
                   odd = bkhost::colorRef(1, 2, 3);
    bkhost::Host host;
    bkhost::Control* control = nullptr;
};

// In a picture '.' demands the sentinel and '*' takes whatever is there, which is how the first
// case passes over the odd pixel at (2,1). The other characters need an entry in the legend.
TEST_F(PixelMatcher, MatchesColoursSentinelAndWildcards) {
    EXPECT_TRUE(matchPixels(*control, 0, 0, {"##..", ".g*.", "...."}, {{'#', black}, {'g', grey}}));
    // The two numbers are the region's top left corner and the rows give its size, so this reads
    // only (1,1) and (2,1).
    EXPECT_TRUE(matchPixels(*control, 1, 1, {"go"}, {{'g', grey}, {'o', odd}})) << "a region anywhere in the canvas";
    EXPECT_FALSE(matchPixels(*control, 0, 0, {"#..."}, {{'#', black}})) << "a painted pixel is not the sentinel";
    EXPECT_FALSE(matchPixels(*control, 0, 0, {"##.."}, {{'#', grey}}));
    EXPECT_FALSE(matchPixels(*control, 0, 0, {"#x"}, {{'#', black}})) << "a character without a colour";
}

// Row 1 is really ".go.", so expecting ".gg." is wrong at (2,1) alone. The odd colour is not in
// the legend, and the report gives it the character '1'.
TEST_F(PixelMatcher, PrintsTheActualRegionWithUnknownColoursListed) {
    const ::testing::AssertionResult result =
        matchPixels(*control, 0, 0, {"##..", ".gg.", "...."}, {{'#', black}, {'g', grey}});
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("1 pixel(s) differ in the 4 x 3 region at (0,0)"), std::string::npos) << message;
    const size_t row = message.find(".gg.");
    ASSERT_NE(row, std::string::npos) << message;
    EXPECT_NE(message.substr(row, message.find('\n', row) - row).find(".g1."), std::string::npos)
        << "the actual row beside the expected one, the unknown colour with a character of its own\n"
        << message;
    // The grey's name is asked of colourName, since a system colour may share its value and add to
    // the name; the odd colour is expected as bare numbers.
    EXPECT_NE(message.find("(2,1) expected " + bkhost::testing::colourName(grey) + " 'g', actual RGB(1,2,3) '1'"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("'1' RGB(1,2,3)"), std::string::npos) << "the legend names the unknown colour\n" << message;
}

// The report of one wrong pixel in a large region: the pixel, both colours by name, and a
// picture no larger than 16 x 16 around it, wherever it lies (middle, corners, a moved origin).
TEST(PixelReport, ShowsASmallWindowAroundTheFirstDifferenceNeverTheWholeRegion) {
    bkhost::Host host(bkhost::HostOptions::withoutPlugin());
    probe::registerWith(host);
    // The window starts 7 pixels left of and above the wrong pixel, held within the 72 x 72
    // region, so its start is at most the corner plus 56. For pixel (40,30) that gives (33,23).
    // With the corner at (-20,-7) and pixel (51,64), 44 and 57 are limited to 36 and 49.
    const struct {
        int left, top;  // the bounds' corner
        int x, y;       // the wrong pixel
        int windowLeft, windowTop;
    } cases[] = {
        {0, 0, 40, 30, 33, 23}, {0, 0, 0, 0, 0, 0},        {0, 0, 71, 71, 56, 56},
        {10, 5, 10, 5, 10, 5},  {-20, -7, 51, 64, 36, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bounds at (" + std::to_string(c.left) + "," + std::to_string(c.top) + "), pixel (" +
                     std::to_string(c.x) + "," + std::to_string(c.y) + ")");
        bkhost::Control* big = host.place("Probe", c.left, c.top, c.left + 72, c.top + 72);
        // Pixels are addressed in the coordinates of the bounds, not from 0. White is the one
        // colour painted, so it is the single difference from an expectation of sentinel
        // everywhere.
        SetPixel(big->canvasDC(), c.x, c.y, bkhost::colorRef(255, 255, 255));
        const ::testing::AssertionResult result = bkhost::testing::comparePixels(
            "big", c.left, c.top, 72, 72, [](int, int) { return bkhost::sentinel; },
            [&](int x, int y) { return big->pixel(x, y); });
        // The result already holds its text, so the control can go before an ASSERT that might
        // leave the test.
        host.destroy(big);
        ASSERT_FALSE(result);
        const std::string message = result.message();
        const std::string at = "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
        EXPECT_NE(message.find(at + " expected unpainted (sentinel) RGB(90,23,195) '.', actual " +
                               bkhost::testing::colourName(bkhost::colorRef(255, 255, 255)) + " '1'"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("around " + at + ": x " + std::to_string(c.windowLeft) + " to " +
                               std::to_string(c.windowLeft + 15) + ", y " + std::to_string(c.windowTop) + " to " +
                               std::to_string(c.windowTop + 15) + "\n"),
                  std::string::npos)
            << message;
        std::istringstream lines(message);
        int pictureRows = 0, marked = 0;
        for (std::string line; std::getline(lines, line);) {
            // Two rows of 72 side by side would break this limit, so it also catches a report that
            // prints the region at full width.
            EXPECT_LE(line.size(), 120u) << line;
            // A picture row is told from the prose by its characters: nothing but sentinel dots,
            // blanks, the '1' of the white pixel and the 'X' that marks the difference.
            if (line.size() > 2 && line.find("differ") == std::string::npos &&
                line.find_first_not_of(". 1X") == std::string::npos) {
                ++pictureRows;
                marked += static_cast<int>(std::count(line.begin(), line.end(), 'X'));
            }
        }
        EXPECT_EQ(pictureRows, 16) << message;
        EXPECT_EQ(marked, 1) << message;
    }
}

TEST(PixelReport, NamesColoursThatHaveAName) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE);
    // If the two were equal, the check below that the shadow's name leaves out COLOR_BTNFACE could
    // not hold.
    ASSERT_NE(shadow, face);
    using bkhost::testing::colourName;
    EXPECT_EQ(colourName(bkhost::sentinel), "unpainted (sentinel) RGB(90,23,195)");
    // Searched for rather than compared whole, because a system colour with the same value may add
    // its name.
    EXPECT_NE(colourName(bkhost::colorRef(0, 0, 0)).find("black RGB(0,0,0)"), std::string::npos);
    EXPECT_NE(colourName(bkhost::colorRef(255, 255, 255)).find("white RGB(255,255,255)"), std::string::npos);
    EXPECT_NE(colourName(shadow).find("COLOR_BTNSHADOW"), std::string::npos) << colourName(shadow);
    EXPECT_EQ(colourName(shadow).find("COLOR_BTNFACE"), std::string::npos) << colourName(shadow);
    EXPECT_NE(colourName(face).find("COLOR_BTNFACE"), std::string::npos) << colourName(face);
    EXPECT_EQ(colourName(bkhost::colorRef(1, 2, 3)), "RGB(1,2,3)");
    EXPECT_EQ(colourName(bkhost::offCanvas), "off the canvas");
}

// With a Host, a report names colours from the palette the plug-in draws with: the host's own
// (every index distinct, which the plug-in's GetSysColor answers on both targets), or with the
// system's colours the system's. Black is then black, never the system's button text, and the
// expected system colour of a drawing has its index's name.
TEST(PixelReport, NamesColoursFromThePalettePluginSees) {
    const struct {
        const char* name;
        bkhost::HostOptions options;
        bool distinct;
    } palettes[] = {{"the host's palette", bkhost::HostOptions(), true},
                    {"the system's palette", bkhost::HostOptions::lean(), false}};
    const struct {
        int index;
        const char* name;
    } indexes[] = {{COLOR_BTNFACE, "COLOR_BTNFACE"},           {COLOR_BTNSHADOW, "COLOR_BTNSHADOW"},
                   {COLOR_BTNHIGHLIGHT, "COLOR_BTNHIGHLIGHT"}, {COLOR_3DDKSHADOW, "COLOR_3DDKSHADOW"},
                   {COLOR_3DLIGHT, "COLOR_3DLIGHT"},           {COLOR_BTNTEXT, "COLOR_BTNTEXT"},
                   {COLOR_GRAYTEXT, "COLOR_GRAYTEXT"}};
    const COLORREF black = bkhost::colorRef(0, 0, 0);
    for (const auto& p : palettes) {
        SCOPED_TRACE(p.name);
        const COLORREF systemShadow = GetSysColor(COLOR_BTNSHADOW);  // before the host sets the stand-in's
        // colourName is given no host, so the palette it names from follows the Host alive now;
        // each round therefore makes its own.
        bkhost::Host host(p.options);
        ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
        using bkhost::testing::colourName;
        for (const auto& i : indexes) {
            // In the system's palette several indexes may share one value; the name must then
            // contain each of them, so this looks for a part.
            const COLORREF colour = p.distinct ? bkhost::distinctSysColour(i.index) : GetSysColor(i.index);
            EXPECT_NE(colourName(colour).find(i.name), std::string::npos) << colourName(colour);
        }
        // Only the distinct palette lets black be compared whole: in the system's, black may also
        // be the button text.
        if (p.distinct) {
            EXPECT_EQ(colourName(black), "black RGB(0,0,0)");
            // Should the system's shadow happen to equal the host's, it would rightly carry a
            // COLOR_ name, so the check is skipped.
            if (systemShadow != bkhost::distinctSysColour(COLOR_BTNSHADOW)) {
                EXPECT_EQ(colourName(systemShadow).find("COLOR_"), std::string::npos) << colourName(systemShadow);
            }
        }
        // A drawing that used black where the shadow belongs, as the report of a control shows it.
        bkhost::Control* placard = host.place("Placard", -3, 4, 9, 10);
        HDC dc = placard->canvasDC();
        // (-3,4) is the top left corner of the placard's bounds.
        SetPixel(dc, -3, 4, black);
        const COLORREF shadow = p.distinct ? bkhost::distinctSysColour(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNSHADOW);
        const ::testing::AssertionResult result = bkhost::testing::pixelIs(*placard, -3, 4, shadow);
        ASSERT_FALSE(result);
        const std::string message = result.message();
        EXPECT_NE(message.find("expected " + colourName(shadow)), std::string::npos) << message;
        EXPECT_NE(message.find("COLOR_BTNSHADOW"), std::string::npos) << message;
        if (p.distinct) {
            // The blank after the closing bracket matters: it shows that no system colour's name
            // follows black's numbers.
            EXPECT_NE(message.find("actual black RGB(0,0,0) "), std::string::npos) << message;
        }
        host.destroyAll();
    }
}

}  // namespace
