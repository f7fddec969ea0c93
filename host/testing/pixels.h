// Pixel expectations and the one way a pixel mismatch is reported.
//
// Expectations are most often small pictures, one character per pixel:
//
//   EXPECT_TRUE(matchPixels(*control, 0, 0, {"#####",
//                                            "#hhs#"}, {{'#', black}, {'h', highlight}, {'s', shadow}}));
//
// '.' stands for the untouched sentinel and '*' for any colour, unless the legend says
// otherwise. Every comparison, pictures or not, reports a mismatch through bkpixel_report, the
// same report the stand-in's own tests give, with the host's sentinel.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "pixel_report/pixel_report.h"

namespace bkhost {
namespace testing {

using PixelLegend = bkpixels::Legend;

// A colour by coordinates (bounds coordinates for a control's canvas).
using PixelAt = bkpixels::PixelAt;

// An expected colour that any actual colour matches (outside COLORREF's 24 bits, like offCanvas).
constexpr COLORREF anyColour = bkpixels::anyColour;
static_assert(offCanvas == bkpixels::offPicture, "the report names pixels off the canvas");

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

// The picture padded with '.' over the whole canvas of a control of width x height: the bounds
// beyond the picture and the margin behind the right and bottom edges.
std::vector<std::string> wholeCanvas(std::vector<std::string> rows, int width, int height);

// The region as a picture in the legend's characters ('.' sentinel, '?' unknown).
std::vector<std::string> pixelPicture(Control& control, int left, int top, int width, int height,
                                      const PixelLegend& legend);

std::string colourText(COLORREF colour);  // "RGB(90,23,195)"
// "COLOR_BTNSHADOW RGB(128,128,128)", "unpainted (sentinel) RGB(90,23,195)", "black RGB(0,0,0)".
std::string colourName(COLORREF colour);

}  // namespace testing
}  // namespace bkhost
