// The built-in font: metrics that hang together at every height, and DrawTextA's prefix rule
// (a single '&' hidden and the next character underlined, "&&" one '&', a final '&' dropped),
// measured and drawn.
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/canvas.h"

namespace {

const COLORREF kInk = RGB(10, 20, 200);

class Text : public ::testing::Test {
protected:
    HFONT select(bktest::Canvas& canvas, int height, int weight = FW_NORMAL, bool italic = false,
                 bool underline = false) {
        font_ = CreateFontA(height, 0, 0, 0, weight, italic, underline, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
        previous_ = SelectObject(canvas.dc(), font_);
        SetTextColor(canvas.dc(), kInk);
        SetBkMode(canvas.dc(), TRANSPARENT);
        dc_ = canvas.dc();
        return font_;
    }
    void TearDown() override {
        if (dc_) SelectObject(dc_, previous_);
        if (font_) DeleteObject(font_);
    }
    static int width(HDC dc, const char* text) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
        return size.cx;
    }
    static RECT calc(HDC dc, const char* text, UINT format = DT_SINGLELINE) {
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
    const Row rows[] = {{0, 13}, {-12, 12}, {12, 12}, {-8, 8}, {30, 30}, {-1, 1}};
    for (const Row& row : rows) {
        bktest::Canvas canvas(4, 4);
        select(canvas, row.requested);
        TEXTMETRICA tm = {};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        SCOPED_TRACE(row.requested);
        EXPECT_EQ(tm.tmHeight, row.cell);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        EXPECT_LT(tm.tmInternalLeading, tm.tmAscent);
        EXPECT_GE(tm.tmExternalLeading, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Wi", 2, &size));
        EXPECT_EQ(size.cy, tm.tmHeight);
        EXPECT_GT(size.cx, 0);
        TearDown();
        font_ = nullptr;
        dc_ = nullptr;
    }
}

TEST_F(Text, TheFontIsProportionalAndBoldAddsAColumnPerCharacter) {
    bktest::Canvas canvas(4, 4);
    select(canvas, -13);
    const int narrow = width(canvas.dc(), "iiii"), wide = width(canvas.dc(), "MMMM");
    EXPECT_LT(narrow, wide);
    TearDown();
    select(canvas, -13, FW_BOLD);
    EXPECT_EQ(width(canvas.dc(), "MMMM"), wide + 4);
}

TEST_F(Text, PrefixesAreMeasuredAsDrawn) {
    bktest::Canvas canvas(4, 4);
    select(canvas, -12);
    struct Row {
        const char* withPrefixes;
        const char* shown;
    };
    const Row rows[] = {
        {"&Save", "Save"}, {"Sa&ve", "Save"}, {"A&&B", "A&B"}, {"Ab&", "Ab"}, {"&&&X", "&X"}, {"&", ""},
    };
    for (const Row& row : rows) {
        const RECT r = calc(canvas.dc(), row.withPrefixes);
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
    RECT r = {2, 1, 40, 16};
    const int height = DrawTextA(drawn.dc(), "&Save", 5, &r, DT_SINGLELINE | DT_NOCLIP);
    TEXTMETRICA tm;
    GetTextMetricsA(drawn.dc(), &tm);
    EXPECT_EQ(height, tm.tmHeight);
    const int sWidth = width(drawn.dc(), "S");
    TearDown();
    select(plain, -12);
    TextOutA(plain.dc(), 2, 1, "Save", 4);

    // Same pixels but for one row under the S: there the prefix adds a line as wide as the S.
    const int underlineRow = 1 + tm.tmAscent + 1;
    int extra = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) {
            if (drawn.raw(x, y) == plain.raw(x, y)) continue;
            EXPECT_EQ(y, underlineRow) << "at " << x;
            EXPECT_TRUE(x >= 2 && x < 2 + sWidth) << "at " << x;
            EXPECT_EQ(plain.raw(x, y), bktest::kSentinel);
            ++extra;
        }
    EXPECT_GT(extra, 0);
    // Every underline pixel under the S is ink, and nothing else on that row beyond it changed.
    for (int x = 2; x < 2 + sWidth; ++x) EXPECT_NE(drawn.raw(x, underlineRow), bktest::kSentinel) << x;
}

TEST_F(Text, DoubledAmpersandDrawsOneAmpersand) {
    bktest::Canvas drawn(40, 16), plain(40, 16);
    select(drawn, -12);
    RECT r = {0, 0, 40, 16};
    DrawTextA(drawn.dc(), "A&&B", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    TearDown();
    select(plain, -12);
    TextOutA(plain.dc(), 0, 0, "A&B", 3);
    EXPECT_EQ(drawn.render({{'#', kInk}}), plain.render({{'#', kInk}}));
}

TEST_F(Text, GlyphsUseTheTextColourAndOpaqueModeFillsTheCell) {
    bktest::Canvas canvas(20, 16);
    select(canvas, -12);
    const COLORREF back = RGB(250, 240, 10);
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), back);
    TextOutA(canvas.dc(), 1, 1, "H", 1);
    SIZE size;
    GetTextExtentPoint32A(canvas.dc(), "H", 1, &size);
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inCell = x >= 1 && x < 1 + size.cx && y >= 1 && y < 1 + size.cy;
            const std::string at = std::to_string(x) + "," + std::to_string(y);
            if (!inCell) {
                EXPECT_EQ(canvas.raw(x, y), bktest::kSentinel) << at;
                continue;
            }
            const COLORREF c = GetPixel(canvas.dc(), x, y);
            EXPECT_TRUE(c == kInk || c == back) << at;
            ink += c == kInk;
        }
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
    EXPECT_NE(regular.render(legend), italic.render(legend));
    // The underline is one full row under the baseline, as wide as the text.
    SIZE size;
    GetTextExtentPoint32A(underlined.dc(), "Il", 2, &size);
    for (int x = 0; x < 24; ++x) {
        const bool under = x >= 2 && x < 2 + size.cx;
        EXPECT_EQ(underlined.raw(x, 2 + tm.tmAscent + 1) != bktest::kSentinel, under) << x;
    }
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
    const Row rows[] = {
        {DT_SINGLELINE, 10, 5},
        {DT_SINGLELINE | DT_CENTER, 10 + (20 - static_cast<int>(size.cx)) / 2, 5},
        {DT_SINGLELINE | DT_RIGHT, 30 - static_cast<int>(size.cx), 5},
        {DT_SINGLELINE | DT_VCENTER, 10, 5 + (20 - static_cast<int>(size.cy)) / 2},
        {DT_SINGLELINE | DT_BOTTOM, 10, 25 - static_cast<int>(size.cy)},
    };
    for (const Row& row : rows) {
        bktest::Canvas expected(40, 30), actual(40, 30);
        SelectObject(expected.dc(), font_);
        SelectObject(actual.dc(), font_);
        for (HDC dc : {expected.dc(), actual.dc()}) {
            SetTextColor(dc, kInk);
            SetBkMode(dc, TRANSPARENT);
        }
        TextOutA(expected.dc(), row.left, row.top, "Hi", 2);
        RECT r = {10, 5, 30, 25};
        const int result = DrawTextA(actual.dc(), "Hi", 2, &r, row.format);
        EXPECT_EQ(result, row.top - 5 + size.cy) << row.format;
        EXPECT_EQ(actual.render({{'#', kInk}}), expected.render({{'#', kInk}})) << row.format;
        SelectObject(expected.dc(), GetStockObject(SYSTEM_FONT));
        SelectObject(actual.dc(), GetStockObject(SYSTEM_FONT));
    }
    // Without DT_NOCLIP nothing lands outside the rectangle.
    RECT tight = {3, 3, 6, 6};
    DrawTextA(canvas.dc(), "WWW", 3, &tight, DT_SINGLELINE);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 3 || x >= 6 || y < 3 || y >= 6) {
                EXPECT_EQ(canvas.raw(x, y), bktest::kSentinel) << x << "," << y;
            }
}

TEST_F(Text, EmptyTextDrawsAndMeasuresNothing) {
    bktest::Canvas canvas(8, 8);
    select(canvas, -12);
    RECT r = {0, 0, 8, 8};
    EXPECT_EQ(DrawTextA(canvas.dc(), "", 0, &r, DT_SINGLELINE | DT_NOCLIP), 0);
    SIZE size = {5, 5};
    EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc(), "", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(canvas.render({}), bktest::picture(std::vector<std::string>(8, "........")));
}

}  // namespace
