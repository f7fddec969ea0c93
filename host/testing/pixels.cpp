#include "host/testing/pixels.h"

#include <stdio.h>

#include <sstream>

namespace bkhost {
namespace testing {
namespace {

constexpr char sentinelChar = '.';
constexpr char anyChar = '*';
constexpr char unknownChar = '?';

bool lookup(const PixelLegend& legend, char c, COLORREF& colour) {
    auto it = legend.find(c);
    if (it != legend.end()) {
        colour = it->second;
        return true;
    }
    if (c == sentinelChar) {
        colour = sentinel;
        return true;
    }
    return false;
}

char characterFor(const PixelLegend& legend, COLORREF colour) {
    for (const auto& entry : legend)
        if (entry.second == colour) return entry.first;
    if (colour == sentinel) return sentinelChar;
    return unknownChar;
}

}  // namespace

std::string colourText(COLORREF colour) {
    if (colour == offCanvas) return "off the canvas";
    char text[32];
    snprintf(text, sizeof text, "RGB(%u,%u,%u)", static_cast<unsigned>(colour & 0xFF),
             static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

std::vector<std::string> pixelPicture(Control& control, int left, int top, int width, int height,
                                      const PixelLegend& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += characterFor(legend, control.pixel(left + x, top + y));
        rows.push_back(row);
    }
    return rows;
}

::testing::AssertionResult matchPixels(Control& control, int left, int top, const std::vector<std::string>& rows,
                                       const PixelLegend& legend) {
    size_t width = 0;
    for (const std::string& r : rows) width = r.size() > width ? r.size() : width;
    for (const std::string& r : rows)
        for (char c : r) {
            COLORREF unused;
            if (c != anyChar && !lookup(legend, c, unused))
                return ::testing::AssertionFailure() << "the legend has no colour for '" << c << "'";
        }

    int differences = 0;
    std::vector<std::string> actual, marks;
    std::ostringstream unknown;
    int unknownCount = 0;
    for (size_t y = 0; y < rows.size(); ++y) {
        std::string a, m;
        for (size_t x = 0; x < width; ++x) {
            const int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
            const COLORREF got = control.pixel(px, py);
            const char shown = characterFor(legend, got);
            a += shown;
            const char want = x < rows[y].size() ? rows[y][x] : anyChar;
            COLORREF expected = 0;
            const bool ok = want == anyChar || (lookup(legend, want, expected) && expected == got);
            m += ok ? ' ' : 'X';
            if (!ok) ++differences;
            if (shown == unknownChar && unknownCount++ < 12) unknown << "  (" << px << "," << py << ") " << colourText(got) << "\n";
        }
        actual.push_back(a);
        marks.push_back(m);
    }
    if (differences == 0) return ::testing::AssertionSuccess();

    std::ostringstream out;
    out << control.label() << ": " << differences << " pixel(s) differ in the " << width << " x " << rows.size()
        << " region at (" << left << "," << top << ")\n";
    const size_t column = width < 8 ? 8 : width;
    auto pad = [&](const std::string& s) { return s + std::string(column + 2 - s.size(), ' '); };
    out << "  " << pad("expected") << pad("actual") << "differs\n";
    for (size_t y = 0; y < rows.size(); ++y) out << "  " << pad(rows[y]) << pad(actual[y]) << marks[y] << "\n";
    out << "legend: '.' sentinel";
    for (const auto& entry : legend) out << ", '" << entry.first << "' " << colourText(entry.second);
    out << "\n";
    if (unknownCount) out << "colours not in the legend (" << unknownCount << "):\n" << unknown.str();
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace testing
}  // namespace bkhost
