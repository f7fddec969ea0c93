// The one way a pixel mismatch is reported: how many pixels differ, the first few with their
// coordinates and both colours by name (the system colour, "unpainted (sentinel)", black,
// white), and at most 16 x 16 pixels around the first one, expected beside actual, in the
// legend's characters (colours it lacks get characters of their own, listed under the pictures).
//
// It needs only pictures: a region, a colour by coordinates for each side, and the colour the
// canvas was filled with before drawing, which each caller chooses.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace bkpixels {

using Legend = std::map<char, COLORREF>;
using PixelAt = std::function<COLORREF(int x, int y)>;
// The system colours the drawing saw, by index, which the report names: null for GetSysColor's.
// A caller whose drawing sees another palette (the host gives the plug-in its own) passes that.
using Palette = COLORREF (*)(int index);

// Outside COLORREF's 24 bits: an expected colour that any actual colour matches, and what an
// accessor answers outside its picture.
constexpr COLORREF anyColour = 0xFEFEFEFEu;
constexpr COLORREF offPicture = 0xFFFFFFFFu;

// In rows of a picture '.' stands for the sentinel and '*' for any colour, unless the legend
// says otherwise.
constexpr char sentinelChar = '.';
constexpr char anyChar = '*';
constexpr char unknownChar = '?';

struct Region {
    int left, top, width, height;
};

// Every pixel of the region, expected against actual; `subject` opens the report.
::testing::AssertionResult comparePixels(const std::string& subject, COLORREF sentinel, const Region& region,
                                         const PixelAt& expected, const PixelAt& actual, const Legend& legend = {},
                                         Palette palette = nullptr);

// The rows of a picture, one character per pixel, placed at (left, top), against actual colours.
// Fails without comparing when a character has no colour.
::testing::AssertionResult matchRows(const std::string& subject, COLORREF sentinel, int left, int top,
                                     const std::vector<std::string>& rows, const PixelAt& actual, const Legend& legend,
                                     Palette palette = nullptr);

// The legend's character for a colour, '.' for the sentinel, '?' for any other.
char characterFor(const Legend& legend, COLORREF sentinel, COLORREF colour);

std::string colourText(COLORREF colour);  // "RGB(90,23,195)"
// "COLOR_BTNSHADOW RGB(128,128,128)", "unpainted (sentinel) RGB(90,23,195)", "black RGB(0,0,0)".
std::string colourName(COLORREF colour, COLORREF sentinel, Palette palette = nullptr);

}  // namespace bkpixels
