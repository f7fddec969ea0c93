// Pixels through the stand-in's DCs: colours as Windows stores them, the window origin and
// the device-coordinate clip together, and system colours read at run time. The line and
// polygon rules themselves are checked against Wine by conformance_test.
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/canvas.h"

namespace {

using bktest::Canvas;

const COLORREF kRed = RGB(220, 0, 0);

TEST(Pixels, DibWordsAreRgbWhileColorrefIsBgr) {
    Canvas canvas(3, 1);
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 0, RGB(0x11, 0x22, 0x33)), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(canvas.raw(1, 0), 0x00112233u);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_TRUE(canvas.pixelIs(0, 0, bktest::kSentinelColour));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, -1), CLR_INVALID);
}

// A mismatch is told with this canvas's own sentinel, and a picture must cover the canvas.
TEST(Pixels, AMismatchNamesTheCanvasSentinel) {
    Canvas canvas(2, 1);
    SetPixel(canvas.dc(), 0, 0, kRed);
    EXPECT_TRUE(canvas.matches({"r."}, {{'r', kRed}}));
    const ::testing::AssertionResult wrong = canvas.matches({"rr"}, {{'r', kRed}});
    ASSERT_FALSE(wrong);
    EXPECT_NE(std::string(wrong.message())
                  .find("(1,0) expected RGB(220,0,0) 'r', actual unpainted (sentinel) RGB(90,107,124) '.'"),
              std::string::npos)
        << wrong.message();
    EXPECT_FALSE(canvas.matches({"r"}, {{'r', kRed}}));
    EXPECT_FALSE(canvas.matches({"r.", ".."}, {{'r', kRed}}));
}

TEST(Pixels, BottomUpSectionsStoreTheLastRowFirst) {
    BITMAPINFO info = {};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 1, 0, RGB(1, 2, 3));  // top row on screen
    EXPECT_EQ(static_cast<uint32_t*>(bits)[2 * 2 + 1], 0x00010203u);
    int width = 0, height = 0;
    BOOL topDown = TRUE;
    EXPECT_EQ(static_cast<void*>(bkp_bitmapPixels(bitmap, &width, &height, &topDown)), bits);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_FALSE(topDown);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(Pixels, WindowOriginShiftsDrawingButNotTheDeviceClip) {
    Canvas canvas(10, 6);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    SetWindowOrgEx(canvas.dc(), 20, 10, nullptr);
    HRGN clip = CreateRectRgn(2, 1, 7, 5);  // device pixels
    SelectClipRgn(canvas.dc(), clip);
    OffsetRgn(clip, -2, -1);  // the DC keeps its own copy
    DeleteObject(clip);
    for (int y = 10; y < 16; ++y) {  // a full-width line on every logical row
        MoveToEx(canvas.dc(), 20, y, nullptr);
        LineTo(canvas.dc(), 30, y);
    }
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 22);
    EXPECT_EQ(box.top, 11);
    EXPECT_EQ(box.right, 27);
    EXPECT_EQ(box.bottom, 15);
    SelectClipRgn(canvas.dc(), nullptr);
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
    EXPECT_TRUE(canvas.matches(
        {
            "..........",
            "..rrrrr...",
            "..rrrrr...",
            "..rrrrr...",
            "..rrrrr...",
            "..........",
        },
        {{'r', kRed}}));
}

TEST(Pixels, ClipRegionsAreCopiedBothWays) {
    Canvas canvas(8, 8);
    HRGN selected = CreateRectRgn(1, 1, 4, 4);
    SelectClipRgn(canvas.dc(), selected);
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(canvas.dc(), saved), 1);
    EXPECT_TRUE(EqualRgn(saved, selected));
    OffsetRgn(saved, 2, 2);  // moving the copy leaves the clip where it was
    RECT box;
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.bottom, 4);
    EXPECT_EQ(SelectClipRgn(canvas.dc(), nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(canvas.dc(), saved), 0);
    DeleteObject(saved);
    DeleteObject(selected);
}

TEST(Pixels, SystemColourBrushesFollowGetSysColor) {
    Canvas canvas(6, 3);
    const RECT left = {0, 0, 3, 3}, right = {3, 0, 6, 3};
    FillRect(canvas.dc(), &left, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    FillRect(canvas.dc(), &right, GetSysColorBrush(COLOR_BTNSHADOW));
    const std::map<char, COLORREF> legend = {{'f', GetSysColor(COLOR_BTNFACE)}, {'s', GetSysColor(COLOR_BTNSHADOW)}};
    EXPECT_TRUE(canvas.matches({"fffsss", "fffsss", "fffsss"}, legend));

    // A test may pull colours apart that the classic palette shares.
    bkp_setSysColor(COLOR_3DDKSHADOW, RGB(1, 2, 3));
    EXPECT_NE(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNTEXT));
    FillRect(canvas.dc(), &right, GetSysColorBrush(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 1), RGB(1, 2, 3));
    bkp_resetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetSysColor(99), 0u);
}

TEST(Pixels, PopupArrowTriangleCoversFiveByNine) {
    // Seen under Wine: (0,0) (4,4) (0,8) with the black brush and the default pen.
    Canvas canvas(7, 10);
    HGDIOBJ old = SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    const POINT arrow[3] = {{0, 0}, {4, 4}, {0, 8}};
    Polygon(canvas.dc(), arrow, 3);
    SelectObject(canvas.dc(), old);
    EXPECT_TRUE(canvas.matches(
        {
            "#......",
            "##.....",
            "###....",
            "####...",
            "#####..",
            "####...",
            "###....",
            "##.....",
            "#......",
            ".......",
        },
        {{'#', RGB(0, 0, 0)}}));
}

}  // namespace
