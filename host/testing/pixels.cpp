/*
 * Binds the shared pixel comparison to the host: the checks here end in bkpixels with the host's
 * sentinel and with pluginSysColour as the palette, so colour names in a report follow what the
 * plug-in saw. The checks on controls, canvases and single colours turn their two sides into
 * colour functions and hand them to comparePixels, expected first. Two helpers at the end work on
 * pictures as text instead: one pads rows to a canvas, the other reads a region back as rows.
 */
#include "host/testing/pixels.h"

#include <algorithm>

#include "host/testing/target.h"

namespace bkhost {
namespace testing {

std::string colourText(COLORREF colour) { return bkpixels::colourText(colour); }

// Every report names colours from the palette the plug-in drew with.
std::string colourName(COLORREF colour) { return bkpixels::colourName(colour, sentinel, pluginSysColour); }

::testing::AssertionResult comparePixels(const std::string& subject, int left, int top, int width, int height,
                                         const PixelAt& expected, const PixelAt& actual, const PixelLegend& legend) {
    return bkpixels::comparePixels(subject, sentinel, {left, top, width, height}, expected, actual, legend,
                                   pluginSysColour);
}

::testing::AssertionResult matchPixels(Control& control, int left, int top, const std::vector<std::string>& rows,
                                       const PixelLegend& legend) {
    return bkpixels::matchRows(
        control.label(), sentinel, left, top, rows, [&](int x, int y) { return control.pixel(x, y); }, legend,
        pluginSysColour);
}

::testing::AssertionResult canvasMatches(Control& control, const PixelAt& expected, const PixelLegend& legend) {
    const Rect16 b = control.bounds();
    // The region starts at the corner of the bounds but takes its size from the captured canvas,
    // which brings the margin into the comparison.
    const CanvasPixels canvas = control.pixels();
    return comparePixels(
        control.label(), b.left, b.top, canvas.width, canvas.height, expected,
        [&](int x, int y) { return control.pixel(x, y); }, legend);
}

::testing::AssertionResult sameCanvas(Control& control, Control& other) {
    return canvasMatches(control, [&](int x, int y) { return other.pixel(x, y); });
}

::testing::AssertionResult sameCanvas(Control& control, const ReferenceCanvas& reference) {
    return canvasMatches(control, [&](int x, int y) { return reference.pixel(x, y); });
}

::testing::AssertionResult sameCanvas(const std::string& subject, const CanvasPixels& actual,
                                      const CanvasPixels& expected) {
    const auto at = [](const CanvasPixels& p) {
        // Only the upper ends need a check because the region starts at (0,0). For widths 10 and
        // 12 the region is 12 wide, and columns 10 and 11 of the narrower canvas read as
        // offCanvas. Where neither canvas reaches, both sides read offCanvas and agree.
        return [&p](int x, int y) {
            return x < p.width && y < p.height
                       ? p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)]
                       : offCanvas;
        };
    };
    return comparePixels(subject, 0, 0, std::max(actual.width, expected.width),
                         std::max(actual.height, expected.height), at(expected), at(actual));
}

::testing::AssertionResult pixelIs(Control& control, int x, int y, COLORREF expected) {
    return comparePixels(
        control.label(), x, y, 1, 1, [&](int, int) { return expected; },
        [&](int px, int py) { return control.pixel(px, py); });
}

::testing::AssertionResult colourIs(const std::string& what, COLORREF actual, COLORREF expected) {
    // The position means nothing here; a 1 x 1 region makes the report leave out its picture.
    return comparePixels(
        what, 0, 0, 1, 1, [&](int, int) { return expected; }, [&](int, int) { return actual; });
}

std::vector<std::string> wholeCanvas(std::vector<std::string> rows, int width, int height) {
    // resize cuts as well as pads, so rows below the canvas and characters to its right are
    // dropped. Added rows start empty and get their dots in the loop.
    rows.resize(static_cast<size_t>(height + canvasMargin));
    for (std::string& row : rows) row.resize(static_cast<size_t>(width + canvasMargin), '.');
    return rows;
}

std::vector<std::string> pixelPicture(Control& control, int left, int top, int width, int height,
                                      const PixelLegend& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += bkpixels::characterFor(legend, sentinel, control.pixel(left + x, top + y));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace testing
}  // namespace bkhost
