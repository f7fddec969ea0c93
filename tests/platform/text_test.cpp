// The built-in font: metrics that hang together at every height, and DrawTextA's prefix rule
// (a single '&' hidden and the next character underlined, "&&" one '&', a final '&' dropped),
// measured and drawn; absurd heights and positions near the int32 limits.
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/canvas.h"

namespace {

// Checks the font and text calls by measuring and drawing on small canvases whose unpainted pixels
// keep a sentinel colour. The fixture makes a font, selects it into a canvas and remembers the old
// object, and its TearDown undoes both, so a test that needs a second font calls TearDown before
// it selects again. Most drawing tests build an expected picture, either from a plain TextOutA on
// a second canvas or from a function of x and y, and compare every pixel with it. Measured extents
// and metrics supply the positions, so few glyph sizes are written down.
const COLORREF kInk = RGB(10, 20, 200);

class Text : public ::testing::Test {
protected:
    // Overwrites font_, previous_ and dc_ without releasing what they held. A second call with no
    // TearDown between would lose the first font's handle and, on the same canvas, save that font
    // as the object to restore.
    HFONT select(bktest::Canvas& canvas, int height, int weight = FW_NORMAL, bool italic = false,
                 bool underline = false) {
        font_ = CreateFontA(height, 0, 0, 0, weight, italic, underline, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
        previous_ = SelectObject(canvas.dc(), font_);
        SetTextColor(canvas.dc(), kInk);
        SetBkMode(canvas.dc(), TRANSPARENT);
        dc_ = canvas.dc();
        return font_;
    }
    // Puts the old object back before deleting the font, because GDI does not delete a font
    // properly while a device context still holds it. Tests also call this by hand, to change
    // fonts or to finish with a canvas inside a loop.
    void TearDown() override {
        if (dc_) SelectObject(dc_, previous_);
        if (font_) DeleteObject(font_);
    }
    // GetTextExtentPoint32A gives '&' no special meaning, so this is the yardstick for text as
    // shown, with the prefixes already taken out.
    static int width(HDC dc, const char* text) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
        return size.cx;
    }
    static RECT calc(HDC dc, const char* text, UINT format = DT_SINGLELINE) {
        // Starts as an empty rectangle away from the origin. DT_CALCRECT draws nothing and moves
        // the right and bottom edges, so a result that lost its corner shows up as a left other
        // than 5 or a top other than 7.
        RECT r = {5, 7, 5, 7};
        DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
        return r;
    }
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    HDC dc_ = nullptr;
};

TEST_F(Text, MetricsAreConsistentAtEveryHeight) {
    struct Row {
        int requested, cell;
    };
    // A positive height asks for a cell and a negative one for a character height, but this font
    // answers both with the same number of rows: 12 and -12 each give 12. Zero asks for the
    // default, 13.
    const Row rows[] = {{0, 13}, {-12, 12}, {12, 12}, {-8, 8}, {30, 30}, {-1, 1}};
    for (const Row& row : rows) {
        bktest::Canvas canvas(4, 4);
        select(canvas, row.requested);
        TEXTMETRICA tm = {};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        SCOPED_TRACE(row.requested);
        EXPECT_EQ(tm.tmHeight, row.cell);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        // At a height of 1 this and the sum above force an ascent of at least 1, so the only row
        // lies above the baseline.
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        EXPECT_LT(tm.tmInternalLeading, tm.tmAscent);
        EXPECT_GE(tm.tmExternalLeading, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Wi", 2, &size));
        EXPECT_EQ(size.cy, tm.tmHeight);
        EXPECT_GT(size.cx, 0);
        // The canvas ends with this pass of the loop, so the font leaves it now. The handles are
        // then cleared because the fixture runs TearDown once more after the test, and it must
        // find nothing left to delete.
        TearDown();
        font_ = nullptr;
        dc_ = nullptr;
    }
}

TEST_F(Text, TheFontIsProportionalAndBoldAddsAColumnPerCharacter) {
    bktest::Canvas canvas(4, 4);
    select(canvas, -13);
    // Both strings have four characters, so a fixed-pitch font would give equal widths.
    const int narrow = width(canvas.dc(), "iiii"), wide = width(canvas.dc(), "MMMM");
    EXPECT_LT(narrow, wide);
    TearDown();
    select(canvas, -13, FW_BOLD);
    // Four characters, one extra column each: the bold width is the regular one plus 4.
    EXPECT_EQ(width(canvas.dc(), "MMMM"), wide + 4);
}

TEST_F(Text, PrefixesAreMeasuredAsDrawn) {
    bktest::Canvas canvas(4, 4);
    select(canvas, -12);
    struct Row {
        const char* withPrefixes;
        const char* shown;
    };
    // Pairs are taken from the left. In "&&&X" the first two make one '&' and the third hides
    // itself and marks the X, which leaves "&X". A lone "&" is a final one, so its width is 0.
    const Row rows[] = {
        {"&Save", "Save"}, {"Sa&ve", "Save"}, {"A&&B", "A&B"}, {"Ab&", "Ab"}, {"&&&X", "&X"}, {"&", ""},
    };
    for (const Row& row : rows) {
        const RECT r = calc(canvas.dc(), row.withPrefixes);
        // The difference of the edges is compared, so the starting corner at 5 drops out.
        EXPECT_EQ(r.right - r.left, width(canvas.dc(), row.shown)) << row.withPrefixes;
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.top, 7);
    }
    // DT_NOPREFIX measures every character.
    const RECT raw = calc(canvas.dc(), "&Save", DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(raw.right - raw.left, width(canvas.dc(), "&Save"));
}

TEST_F(Text, APrefixHidesTheAmpersandAndUnderlinesTheNextCharacter) {
    bktest::Canvas drawn(40, 16), plain(40, 16);
    select(drawn, -12);
    // The corner (2, 1) is also where TextOutA puts the plain text below, so the two canvases can
    // be compared without a shift.
    RECT r = {2, 1, 40, 16};
    const int height = DrawTextA(drawn.dc(), "&Save", 5, &r, DT_SINGLELINE | DT_NOCLIP);
    TEXTMETRICA tm;
    GetTextMetricsA(drawn.dc(), &tm);
    EXPECT_EQ(height, tm.tmHeight);
    // Measured while the font is still selected; after TearDown the canvas would answer for
    // another font.
    const int sWidth = width(drawn.dc(), "S");
    TearDown();
    select(plain, -12);
    TextOutA(plain.dc(), 2, 1, "Save", 4);

    // Same pixels but for one row under the S: there the prefix adds an ink line as wide as the
    // S, over pixels the plain text leaves untouched.
    const int underlineRow = 1 + tm.tmAscent + 1;
    // The row is the top, 1, plus the ascent, plus 1. With an ascent of 10, rows 1 to 10 lie above
    // the baseline, row 11 stays as a gap and row 12 takes the line.
    const auto underS = [&](int x, int y) { return y == underlineRow && x >= 2 && x < 2 + sWidth; };
    const auto untouchedUnderS = [&](int x, int y) {
        return underS(x, y) ? bktest::kSentinelColour : bkpixels::anyColour;
    };
    const auto plainWithUnderline = [&](int x, int y) { return underS(x, y) ? kInk : plain.colour(x, y); };
    // Has to hold for the next check to mean anything: if the plain S already had ink on this row,
    // the pictures could agree without any underline being drawn.
    EXPECT_TRUE(plain.matches(untouchedUnderS));
    // Outside the underline the canvases must agree everywhere, so the hidden '&' may leave
    // neither ink nor a gap before the S.
    EXPECT_TRUE(drawn.matches(plainWithUnderline, {{'#', kInk}}));
}

TEST_F(Text, DoubledAmpersandDrawsOneAmpersand) {
    bktest::Canvas drawn(40, 16), plain(40, 16);
    select(drawn, -12);
    RECT r = {0, 0, 40, 16};
    DrawTextA(drawn.dc(), "A&&B", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    TearDown();
    select(plain, -12);
    TextOutA(plain.dc(), 0, 0, "A&B", 3);
    // This also proves that the B gets no underline: the second '&' is used up by the first and
    // does not act as a prefix.
    EXPECT_TRUE(drawn.sameAs(plain, {{'#', kInk}}));
}

TEST_F(Text, GlyphsUseTheTextColourAndOpaqueModeFillsTheCell) {
    bktest::Canvas canvas(20, 16);
    select(canvas, -12);
    const COLORREF back = RGB(250, 240, 10);
    // Replaces the transparent mode that select sets, in which the background colour would not be
    // painted.
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), back);
    TextOutA(canvas.dc(), 1, 1, "H", 1);
    SIZE size;
    GetTextExtentPoint32A(canvas.dc(), "H", 1, &size);
    // In the cell every pixel is ink or background; outside it nothing is touched.
    const auto inkOrBackInTheCell = [&](int x, int y) {
        // The right and bottom edges are exclusive. A cell 7 wide drawn at x = 1 covers columns 1
        // to 7.
        const bool inCell = x >= 1 && x < 1 + size.cx && y >= 1 && y < 1 + size.cy;
        if (!inCell) return bktest::kSentinelColour;
        // The expected ink is read from the canvas itself, so this catches a third colour or a
        // wrong cell size but would accept a cell with no glyph at all. The ink count at the end
        // rules that out.
        return canvas.colour(x, y) == kInk ? kInk : back;
    };
    EXPECT_TRUE(canvas.matches(inkOrBackInTheCell, {{'#', kInk}, {'b', back}}));
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) ink += canvas.colour(x, y) == kInk;
    EXPECT_GT(ink, 10);
}

TEST_F(Text, StylesChangeThePixels) {
    bktest::Canvas regular(24, 20), italic(24, 20), underlined(24, 20);
    select(regular, -14);
    TextOutA(regular.dc(), 2, 2, "Il", 2);
    TearDown();
    select(italic, -14, FW_NORMAL, true);
    TextOutA(italic.dc(), 2, 2, "Il", 2);
    TearDown();
    select(underlined, -14, FW_NORMAL, false, true);
    TextOutA(underlined.dc(), 2, 2, "Il", 2);
    TEXTMETRICA tm;
    GetTextMetricsA(underlined.dc(), &tm);
    const std::map<char, COLORREF> legend = {{'#', kInk}};
    // Italic glyphs are ink on untouched pixels, so any pixel that differs differs in ink.
    const auto inkOrUntouched = [&](int x, int y) {
        return italic.colour(x, y) == kInk ? kInk : bktest::kSentinelColour;
    };
    EXPECT_TRUE(italic.matches(inkOrUntouched, legend));
    // Means something only after the check above: with every pixel known to be ink or untouched, a
    // difference must come from the shape of the glyphs.
    EXPECT_FALSE(italic.sameAs(regular, legend));
    // The underline is one full row under the baseline, as wide as the text.
    SIZE size;
    GetTextExtentPoint32A(underlined.dc(), "Il", 2, &size);
    const int underlineRow = 2 + tm.tmAscent + 1;
    const auto underlineAcrossTheText = [&](int x, int y) {
        // Rows other than the underline's hold the glyphs, which this check leaves open.
        if (y != underlineRow) return bkpixels::anyColour;
        return x >= 2 && x < 2 + size.cx ? kInk : bktest::kSentinelColour;
    };
    EXPECT_TRUE(underlined.matches(underlineAcrossTheText, legend));
}

TEST_F(Text, DrawTextPlacesAndClipsByFormat) {
    bktest::Canvas canvas(40, 30);
    select(canvas, -10);
    SIZE size;
    GetTextExtentPoint32A(canvas.dc(), "Hi", 2, &size);
    struct Row {
        UINT format;
        int left, top;  // where the text's cell starts inside the rectangle (10,5)-(30,25)
    };
    // The rectangle is 20 by 20. A text 9 wide would be centred at 10 + 11 / 2 = 15, the odd pixel
    // falling to its right, and right-aligned at 30 - 9 = 21.
    const Row rows[] = {
        {DT_SINGLELINE, 10, 5},
        {DT_SINGLELINE | DT_CENTER, 10 + (20 - static_cast<int>(size.cx)) / 2, 5},
        {DT_SINGLELINE | DT_RIGHT, 30 - static_cast<int>(size.cx), 5},
        {DT_SINGLELINE | DT_VCENTER, 10, 5 + (20 - static_cast<int>(size.cy)) / 2},
        {DT_SINGLELINE | DT_BOTTOM, 10, 25 - static_cast<int>(size.cy)},
    };
    for (const Row& row : rows) {
        bktest::Canvas expected(40, 30), actual(40, 30);
        // One font serves all the canvases, so each pair gives it up for a stock font before going
        // out of scope.
        SelectObject(expected.dc(), font_);
        SelectObject(actual.dc(), font_);
        for (HDC dc : {expected.dc(), actual.dc()}) {
            SetTextColor(dc, kInk);
            SetBkMode(dc, TRANSPARENT);
        }
        TextOutA(expected.dc(), row.left, row.top, "Hi", 2);
        RECT r = {10, 5, 30, 25};
        const int result = DrawTextA(actual.dc(), "Hi", 2, &r, row.format);
        // DrawTextA returns the distance from the rectangle's top to the text's bottom. At the top
        // that is just the text height; with DT_BOTTOM it is 25 - cy - 5 + cy = 20, whatever the
        // height.
        EXPECT_EQ(result, row.top - 5 + size.cy) << row.format;
        EXPECT_TRUE(actual.sameAs(expected, {{'#', kInk}})) << row.format;
        SelectObject(expected.dc(), GetStockObject(SYSTEM_FONT));
        SelectObject(actual.dc(), GetStockObject(SYSTEM_FONT));
    }
    // Without DT_NOCLIP nothing lands outside the rectangle.
    RECT tight = {3, 3, 6, 6};
    // Until now this canvas was only measured on, so every pixel outside the 3 by 3 rectangle must
    // still be untouched.
    DrawTextA(canvas.dc(), "WWW", 3, &tight, DT_SINGLELINE);
    const auto untouchedOutside = [](int x, int y) {
        return x < 3 || x >= 6 || y < 3 || y >= 6 ? bktest::kSentinelColour : bkpixels::anyColour;
    };
    EXPECT_TRUE(canvas.matches(untouchedOutside));
}

TEST_F(Text, EmptyTextDrawsAndMeasuresNothing) {
    bktest::Canvas canvas(8, 8);
    select(canvas, -12);
    RECT r = {0, 0, 8, 8};
    // The result is 0 here, not the height of an empty line.
    EXPECT_EQ(DrawTextA(canvas.dc(), "", 0, &r, DT_SINGLELINE | DT_NOCLIP), 0);
    // Filled with 5 beforehand, so that a width of 0 shows the call wrote it.
    SIZE size = {5, 5};
    EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc(), "", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_TRUE(canvas.matches(std::vector<std::string>(8, "........"), {}));
}

// The rows step over each limit by one, 76287 to 76288 and -65535 to -65536, and go on to the ends
// of the range. INT_MIN is a case of its own, since its magnitude does not fit an int.
TEST_F(Text, AbsurdHeightsFallBackToAOnePixelCellAsUnderWine) {
    struct Row {
        int requested, cell;
    };
    // Wine keeps the em below 65536 pixels: a cell of 76287, or a character height of 65535.
    const Row rows[] = {{100000, 1},     {-100000, 1}, {INT_MIN, 1},        {INT_MAX, 1},
                        {76288, 1},      {-65536, 1},  {76287, 76287},      {-65535, 65535}};
    for (const Row& row : rows) {
        bktest::Canvas canvas(4, 4);
        select(canvas, row.requested);
        SCOPED_TRACE(row.requested);
        TEXTMETRICA tm = {};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, row.cell);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        SIZE size = {};
        ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "OK", 2, &size));
        EXPECT_EQ(size.cy, row.cell);
        // Even in a cell one pixel high the characters must advance.
        EXPECT_GT(size.cx, 0);
        TearDown();
        font_ = nullptr;
        dc_ = nullptr;
    }
}

// Drawing that the surface edge or a clip region cuts must keep, pixel for pixel, what the same
// text shows on a canvas big enough for all of it, and leave everything else untouched. The
// small canvas looks at the big one from every offset in a range, so each glyph edge, italic
// slant and bold column meets each canvas edge.
TEST_F(Text, CutDrawingKeepsThePixelsOfTheWholeDrawing) {
    struct Row {
        const char* name;
        int height, weight;
        bool italic, underline;
        // At offset (dx, dy) the small canvas shows the part of the text that starts dx columns
        // and dy rows in. A negative dx leaves blank columns before the text.
        int firstDx, lastDx, stepDx, lastDy;  // offsets of the small canvas in the big one
        RECT clip;                            // on the small canvas; empty for none
    };
    const Row rows[] = {
        {"regular", -14, FW_NORMAL, false, false, -24, 60, 1, 8, {}},
        {"bold italic underlined", -14, FW_BOLD, true, true, -24, 60, 1, 8, {}},
        {"italic through a clip", -14, FW_NORMAL, true, false, -10, 50, 1, 4, {6, 4, 13, 9}},
        {"bold through a one-column clip", -14, FW_BOLD, false, false, -8, 50, 1, 2, {7, 0, 8, 16}},
        {"large bold italic", 200, FW_BOLD, true, true, 0, 360, 45, 200, {}},
    };
    const char* text = "WMjgpyf";
    const int length = static_cast<int>(strlen(text));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Large enough for every offset: the farthest pixel read is column 360 + 23 + 30 = 413,
        // row 200 + 15 = 215.
        bktest::Canvas whole(1000, 230);
        select(whole, row.height, row.weight, row.italic, row.underline);
        TextOutA(whole.dc(), 30, 1, text, length);
        TearDown();
        const bool clipped = row.clip.right > row.clip.left;
        int differing = 0, ink = 0;
        std::string first;
        // The large font, the only row with a positive height, moves down 25 rows at a time, which
        // gives 9 by 9 offsets. The small fonts try every row.
        for (int dy = 0; dy <= row.lastDy; dy += row.height > 0 ? 25 : 1)
            for (int dx = row.firstDx; dx <= row.lastDx; dx += row.stepDx) {
                bktest::Canvas cut(24, 16);
                select(cut, row.height, row.weight, row.italic, row.underline);
                if (clipped) {
                    HRGN region = CreateRectRgn(row.clip.left, row.clip.top, row.clip.right, row.clip.bottom);
                    SelectClipRgn(cut.dc(), region);
                    // SelectClipRgn works on a copy of the region, so the handle can go at once.
                    DeleteObject(region);
                }
                TextOutA(cut.dc(), -dx, 1 - dy, text, length);
                SelectClipRgn(cut.dc(), nullptr);
                TearDown();
                font_ = nullptr;
                dc_ = nullptr;
                // Counts touched pixels of whatever colour over all offsets. Without this a row
                // whose text missed the small canvas each time would pass by comparing blanks.
                for (int y = 0; y < cut.height(); ++y)
                    for (int x = 0; x < cut.width(); ++x) ink += cut.raw(x, y) != bktest::kSentinel;
                const auto wholeSeenThroughTheCut = [&](int x, int y) {
                    const bool inside = !clipped || (x >= row.clip.left && x < row.clip.right && y >= row.clip.top &&
                                                     y < row.clip.bottom);
                    // The text starts at (30, 1) on the big canvas and at (-dx, 1 - dy) on the
                    // small one, hence the shift by (dx + 30, dy). The 30 keeps the column
                    // positive at the leftmost offset: 0 - 24 + 30 = 6.
                    return inside ? whole.colour(x + dx + 30, y + dy) : bktest::kSentinelColour;
                };
                const ::testing::AssertionResult same = cut.matches(wholeSeenThroughTheCut, {{'#', kInk}});
                if (same) continue;
                // Only the first mismatch finds the count at zero and keeps its message.
                if (!differing++)
                    first = "at offset " + std::to_string(dx) + "," + std::to_string(dy) + ", " + same.message();
            }
        // The first offset that differs tells the story; the others are only counted.
        EXPECT_EQ(differing, 0) << first;
        EXPECT_GT(ink, 0);
    }
}

TEST_F(Text, TextNearTheInt32LimitsIsPlacedWithoutWrapping) {
    bktest::Canvas canvas(30, 20), expected(30, 20);
    select(canvas, -12);
    SIZE size;
    GetTextExtentPoint32A(canvas.dc(), "Hi", 2, &size);
    // Far outside in every direction: nothing lands on the canvas.
    SetBkMode(canvas.dc(), OPAQUE);
    // The text's right edge lies past INT_MAX, so 32-bit sums would wrap to a negative column.
    // Opaque mode makes a misplaced cell show even where it has no ink.
    TextOutA(canvas.dc(), INT_MAX - 3, 2, "WWW", 3);
    TextOutA(canvas.dc(), INT_MIN, INT_MIN, "WWW", 3);
    TextOutA(canvas.dc(), 2, INT_MIN, "WWW", 3);  // above the canvas, but across it
    TextOutA(canvas.dc(), 2, INT_MIN + 5, "WWW", 3);
    TextOutA(canvas.dc(), 2, INT_MAX - 5, "WWW", 3);  // below it
    // Ends one column to the left of the canvas, while its bottom passes INT_MAX.
    TextOutA(canvas.dc(), -static_cast<int>(size.cx) - 1, INT_MAX, "Hi", 2);
    // With this alignment the point is the bottom-right corner, so the width and height are
    // subtracted and the sums would wrap at the lower limit instead.
    SetTextAlign(canvas.dc(), TA_RIGHT | TA_BOTTOM);
    TextOutA(canvas.dc(), INT_MIN + 1, INT_MIN + 1, "WWW", 3);
    SetTextAlign(canvas.dc(), TA_LEFT | TA_TOP);
    SetBkMode(canvas.dc(), TRANSPARENT);
    EXPECT_TRUE(canvas.matches(std::vector<std::string>(20, std::string(30, '.')), {}));

    // A rectangle spanning the whole plane centres the text on its middle, near (0, 0), which
    // the window origin puts at (10, 10) on the canvas.
    SetWindowOrgEx(canvas.dc(), -10, -10, nullptr);
    RECT all = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    DrawTextA(canvas.dc(), "Hi", 2, &all, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SetWindowOrgEx(canvas.dc(), 0, 0, nullptr);
    // The span is 4294967295, which does not fit 32 bits.
    const int64_t span = static_cast<int64_t>(INT_MAX) - INT_MIN;
    // With a width of 12 this is INT_MIN + 2147483641 = -7, and the window origin makes it 3.
    const int left = static_cast<int>(INT_MIN + (span - size.cx) / 2) + 10;
    const int top = static_cast<int>(INT_MIN + (span - size.cy) / 2) + 10;
    // Makes sure the text starts on the canvas, so that the comparison below is not one of cut or
    // missing text.
    ASSERT_TRUE(left > 0 && top > 0);
    SelectObject(expected.dc(), font_);
    SetTextColor(expected.dc(), kInk);
    SetBkMode(expected.dc(), TRANSPARENT);
    TextOutA(expected.dc(), left, top, "Hi", 2);
    SelectObject(expected.dc(), GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(canvas.sameAs(expected, {{'#', kInk}}));
}

}  // namespace
