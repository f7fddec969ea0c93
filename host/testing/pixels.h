// Pixel expectations and the one way a pixel mismatch is reported.
//
// Expectations are most often small pictures, one character per pixel:
//
//   EXPECT_TRUE(matchPixels(*control, 0, 0, {"#####",
//                                            "#hhs#"}, {{'#', black}, {'h', highlight}, {'s', shadow}}));
//
// '.' stands for the untouched sentinel and '*' for any colour, unless the legend says
// otherwise. Every comparison, pictures or not, reports a mismatch the same way: how many pixels
// differ, the first few with their coordinates and both colours by name (the system colour,
// "unpainted (sentinel)", black, white), and at most 16 x 16 pixels around the first one,
// expected beside actual, in the legend's characters (colours it lacks get characters of their
// own, listed under the pictures).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"

namespace bkhost {
namespace testing {

using PixelLegend = std::map<char, COLORREF>;

// A colour by coordinates (bounds coordinates for a control's canvas).
using PixelAt = std::function<COLORREF(int x, int y)>;

// An expected colour that any actual colour matches (outside COLORREF's 24 bits, like offCanvas).
constexpr COLORREF anyColour = 0xFEFEFEFEu;

// The one comparison: every pixel of the width x height region at (left, top), expected against
// actual; `subject` opens the report ("Placard#1", "the face against the reference").
::testing::AssertionResult comparePixels(const std::string& subject, int left, int top, int width, int height,
                                         const PixelAt& expected, const PixelAt& actual,
                                         const PixelLegend& legend = {});

// The canvas from (left, top), in bounds coordinates, against the rows of a picture.
::testing::AssertionResult matchPixels(Control& control, int left, int top, const std::vector<std::string>& rows,
                                       const PixelLegend& legend);

// The control's whole canvas (bounds and margin) against expected colours.
::testing::AssertionResult canvasMatches(Control& control, const PixelAt& expected, const PixelLegend& legend = {});
// The whole canvas against another canvas of the same bounds, pixel for pixel.
::testing::AssertionResult sameCanvas(Control& control, Control& other);
::testing::AssertionResult sameCanvas(Control& control, const ReferenceCanvas& reference);
// Two captured canvases, pixel for pixel (offCanvas where one is smaller than the other).
::testing::AssertionResult sameCanvas(const std::string& subject, const CanvasPixels& actual,
                                      const CanvasPixels& expected);
// One pixel, and a colour read at some other moment (`what` says which).
::testing::AssertionResult pixelIs(Control& control, int x, int y, COLORREF expected);
::testing::AssertionResult colourIs(const std::string& what, COLORREF actual, COLORREF expected);

// The region as a picture in the legend's characters ('.' sentinel, '?' unknown).
std::vector<std::string> pixelPicture(Control& control, int left, int top, int width, int height,
                                      const PixelLegend& legend);

std::string colourText(COLORREF colour);  // "RGB(90,23,195)"
// "COLOR_BTNSHADOW RGB(128,128,128)", "unpainted (sentinel) RGB(90,23,195)", "black RGB(0,0,0)".
std::string colourName(COLORREF colour);

}  // namespace testing
}  // namespace bkhost
