#include "host/testing/pixels.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <sstream>

namespace bkhost {
namespace testing {
namespace {

constexpr char sentinelChar = '.';
constexpr char anyChar = '*';
constexpr char unknownChar = '?';
constexpr int windowSize = 16;   // the picture around the first difference, at most this square
constexpr int listedPixels = 5;  // differing pixels listed one by line

// The system colours the controls paint with, by the names of their indexes.
struct SystemColour {
    int index;
    const char* name;
};
constexpr SystemColour systemColours[] = {
    {COLOR_BTNFACE, "COLOR_BTNFACE"},           {COLOR_BTNSHADOW, "COLOR_BTNSHADOW"},
    {COLOR_BTNHIGHLIGHT, "COLOR_BTNHIGHLIGHT"}, {COLOR_3DDKSHADOW, "COLOR_3DDKSHADOW"},
    {COLOR_3DLIGHT, "COLOR_3DLIGHT"},           {COLOR_BTNTEXT, "COLOR_BTNTEXT"},
    {COLOR_GRAYTEXT, "COLOR_GRAYTEXT"},
};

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

// The characters of one report: the legend's, '.' and '*', and a character of its own for
// every other colour that shows, in the order they show.
class ReportCharacters {
public:
    explicit ReportCharacters(const PixelLegend& legend) : legend_(legend) {}

    char of(COLORREF colour) {
        if (colour == anyColour) return anyChar;
        const char known = characterFor(legend_, colour);
        if (known != unknownChar) return note(known, colour);
        for (const auto& entry : extra_)
            if (entry.second == colour) return entry.first;
        static const char pool[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        for (const char* c = pool; *c; ++c) {
            if (legend_.count(*c) || used(*c)) continue;
            extra_.push_back({*c, colour});
            return note(*c, colour);
        }
        return unknownChar;
    }

    std::string legendText() const {
        std::string text;
        for (const auto& entry : shown_) {
            text += text.empty() ? "" : ", ";
            text += std::string("'") + entry.first + "' " + colourName(entry.second);
        }
        return text;
    }

private:
    bool used(char c) const {
        for (const auto& entry : extra_)
            if (entry.first == c) return true;
        return false;
    }
    char note(char c, COLORREF colour) {
        for (const auto& entry : shown_)
            if (entry.first == c) return c;
        shown_.push_back({c, colour});
        return c;
    }

    const PixelLegend& legend_;
    std::vector<std::pair<char, COLORREF>> extra_;  // colours the legend lacks
    std::vector<std::pair<char, COLORREF>> shown_;  // every character used, for the legend line
};

struct Difference {
    int x, y;
    COLORREF expected, actual;
};

}  // namespace

std::string colourText(COLORREF colour) {
    if (colour == offCanvas) return "off the canvas";
    char text[32];
    snprintf(text, sizeof text, "RGB(%u,%u,%u)", static_cast<unsigned>(colour & 0xFF),
             static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

std::string colourName(COLORREF colour) {
    if (colour == offCanvas) return "off the canvas";
    if (colour == anyColour) return "any colour";
    std::string names;
    if (colour == sentinel) names = "unpainted (sentinel)";
    for (const SystemColour& s : systemColours)
        if (GetSysColor(s.index) == colour) names += (names.empty() ? "" : "/") + std::string(s.name);
    if (colour == colorRef(0, 0, 0)) names += names.empty() ? "black" : "/black";
    if (colour == colorRef(255, 255, 255)) names += names.empty() ? "white" : "/white";
    return names.empty() ? colourText(colour) : names + " " + colourText(colour);
}

::testing::AssertionResult comparePixels(const std::string& subject, int left, int top, int width, int height,
                                         const PixelAt& expected, const PixelAt& actual, const PixelLegend& legend) {
    int differences = 0;
    std::vector<Difference> first;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const COLORREF want = expected(x, y), got = actual(x, y);
            if (want == anyColour || want == got) continue;
            if (++differences <= listedPixels) first.push_back({x, y, want, got});
        }
    if (differences == 0) return ::testing::AssertionSuccess();

    ReportCharacters characters(legend);
    std::ostringstream out;
    out << subject << ": " << differences << " pixel(s) differ in the " << width << " x " << height << " region at ("
        << left << "," << top << "); the first:\n";
    for (const Difference& d : first) {
        const char e = characters.of(d.expected), a = characters.of(d.actual);
        out << "  (" << d.x << "," << d.y << ") expected " << colourName(d.expected) << " '" << e << "', actual "
            << colourName(d.actual) << " '" << a << "'\n";
    }
    if (differences > listedPixels) out << "  and " << differences - listedPixels << " more\n";

    if (width * height > 1) {
        const int w = std::min(width, windowSize), h = std::min(height, windowSize);
        const int x0 = std::max(left, std::min(first[0].x - w / 2 + 1, left + width - w));
        const int y0 = std::max(top, std::min(first[0].y - h / 2 + 1, top + height - h));
        const size_t column = static_cast<size_t>(std::max(w, 8)) + 2;
        auto pad = [&](std::string s) { return s + std::string(column - s.size(), ' '); };
        out << "around (" << first[0].x << "," << first[0].y << "): x " << x0 << " to " << x0 + w - 1 << ", y " << y0
            << " to " << y0 + h - 1 << "\n";
        out << "  " << pad("expected") << pad("actual") << "differs\n";
        for (int y = y0; y < y0 + h; ++y) {
            std::string e, a, m;
            for (int x = x0; x < x0 + w; ++x) {
                const COLORREF want = expected(x, y), got = actual(x, y);
                e += characters.of(want);
                a += characters.of(got);
                m += want == anyColour || want == got ? '.' : 'X';
            }
            out << "  " << pad(e) << pad(a) << m << "\n";
        }
    }
    out << "legend: " << characters.legendText() << "\n";
    return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult matchPixels(Control& control, int left, int top, const std::vector<std::string>& rows,
                                       const PixelLegend& legend) {
    size_t width = 0;
    for (const std::string& r : rows) width = std::max(width, r.size());
    for (const std::string& r : rows)
        for (char c : r) {
            COLORREF unused;
            if (c != anyChar && !lookup(legend, c, unused))
                return ::testing::AssertionFailure() << "the legend has no colour for '" << c << "'";
        }
    const PixelAt expected = [&](int x, int y) {
        const std::string& row = rows[static_cast<size_t>(y - top)];
        const size_t column = static_cast<size_t>(x - left);
        COLORREF colour = anyColour;
        if (column < row.size() && row[column] != anyChar) lookup(legend, row[column], colour);
        return colour;
    };
    return comparePixels(
        control.label(), left, top, static_cast<int>(width), static_cast<int>(rows.size()), expected,
        [&](int x, int y) { return control.pixel(x, y); }, legend);
}

::testing::AssertionResult canvasMatches(Control& control, const PixelAt& expected, const PixelLegend& legend) {
    const Rect16 b = control.bounds();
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
    return comparePixels(
        what, 0, 0, 1, 1, [&](int, int) { return expected; }, [&](int, int) { return actual; });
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

}  // namespace testing
}  // namespace bkhost
