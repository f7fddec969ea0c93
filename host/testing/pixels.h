// Pixel expectations written as small pictures, one character per pixel:
//
//   EXPECT_TRUE(matchPixels(*control, 0, 0, {"#####",
//                                            "#hhs#"}, {{'#', black}, {'h', highlight}, {'s', shadow}}));
//
// '.' stands for the untouched sentinel and '*' for any colour, unless the legend says
// otherwise. On a mismatch the actual region is printed as the same kind of picture, with '?'
// for colours the legend does not know, followed by a list of those.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"

namespace bkhost {
namespace testing {

using PixelLegend = std::map<char, COLORREF>;

// Compares the canvas from (left, top), in bounds coordinates, with the rows.
::testing::AssertionResult matchPixels(Control& control, int left, int top, const std::vector<std::string>& rows,
                                       const PixelLegend& legend);

// The region as a picture in the legend's characters ('.' sentinel, '?' unknown).
std::vector<std::string> pixelPicture(Control& control, int left, int top, int width, int height,
                                      const PixelLegend& legend);

std::string colourText(COLORREF colour);  // "RGB(90,23,195)"

}  // namespace testing
}  // namespace bkhost
