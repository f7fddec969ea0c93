/*
 * Compares a region of expected colours with actual ones and, when they differ, writes a report a
 * person can read without the image. matchRows turns a picture into a function of coordinates and
 * passes it to comparePixels, which scans the region, lists the first differences and draws a
 * small window around the first one. ReportCharacters hands out the characters during that report
 * and remembers them, so the legend line has to be written last. Colours are read through
 * functions and may be asked for twice.
 */
#include "pixel_report/pixel_report.h"

#include <stdio.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace bkpixels {
namespace {

constexpr int windowSize = 16;   // the picture around the first difference, at most this square
constexpr int listedPixels = 5;  // differing pixels listed one by line

constexpr COLORREF black = 0x000000u, white = 0xFFFFFFu;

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

// The legend is asked before the sentinel, so a legend may give '.' a colour of its own. On false,
// `colour` is left as it was.
bool lookup(const Legend& legend, COLORREF sentinel, char c, COLORREF& colour) {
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

// The characters of one report: the legend's, '.' and '*', and a character of its own for
// every other colour that shows, in the order they show.
class ReportCharacters {
public:
    ReportCharacters(const Legend& legend, COLORREF sentinel, Palette palette)
        : legend_(legend), sentinel_(sentinel), palette_(palette) {}

    // Gives one colour the same character throughout a report. The any-colour mark returns before
    // note(), so it takes no place in the legend line.
    char of(COLORREF colour) {
        if (colour == anyColour) return anyChar;
        const char known = characterFor(legend_, sentinel_, colour);
        if (known != unknownChar) return note(known, colour);
        for (const auto& entry : extra_)
            if (entry.second == colour) return entry.first;
        // Characters the legend uses are skipped, so with '1' in the legend the first unknown
        // colour gets '2'. When all 61 are taken, further colours share the unknown character and
        // are not noted.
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
            text += std::string("'") + entry.first + "' " + colourName(entry.second, sentinel_, palette_);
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
        // The legend line needs each character once, however many pixels show it.
        for (const auto& entry : shown_)
            if (entry.first == c) return c;
        shown_.push_back({c, colour});
        return c;
    }

    // Held by reference: the legend must outlive the report.
    const Legend& legend_;
    const COLORREF sentinel_;
    const Palette palette_;
    std::vector<std::pair<char, COLORREF>> extra_;  // colours the legend lacks
    std::vector<std::pair<char, COLORREF>> shown_;  // every character used, for the legend line
};

struct Difference {
    int x, y;
    COLORREF expected, actual;
};

}  // namespace

// The legend goes first, so a character it gives to the sentinel's colour is used in place of '.'.
// If two characters share a colour, the first in the legend's order is returned.
char characterFor(const Legend& legend, COLORREF sentinel, COLORREF colour) {
    for (const auto& entry : legend)
        if (entry.second == colour) return entry.first;
    if (colour == sentinel) return sentinelChar;
    return unknownChar;
}

std::string colourText(COLORREF colour) {
    if (colour == offPicture) return "off the canvas";
    char text[48];
    // A COLORREF keeps red in the lowest byte: 0x00C3175A has 0x5A, 0x17 and 0xC3 from the bottom
    // up and reads RGB(90,23,195).
    snprintf(text, sizeof text, "RGB(%u,%u,%u)", static_cast<unsigned>(colour & 0xFF),
             static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    std::string result = text;
    if (colour >> 24) {  // not a colour GDI answers; only a raw word read back carries it
        snprintf(text, sizeof text, " with top byte 0x%02X", static_cast<unsigned>(colour >> 24));
        result += text;
    }
    return result;
}

// The two special values are answered first because they are marks, not colours. After that every
// matching name is collected, since system colours can coincide: if face and light are both 192
// grey, the result is "COLOR_BTNFACE/COLOR_3DLIGHT RGB(192,192,192)".
std::string colourName(COLORREF colour, COLORREF sentinel, Palette palette) {
    if (colour == offPicture) return "off the canvas";
    if (colour == anyColour) return "any colour";
    std::string names;
    if (colour == sentinel) names = "unpainted (sentinel)";
    // Without a palette the system's own colours decide the names.
    for (const SystemColour& s : systemColours)
        if ((palette ? palette(s.index) : GetSysColor(s.index)) == colour)
            names += (names.empty() ? "" : "/") + std::string(s.name);
    if (colour == black) names += names.empty() ? "black" : "/black";
    if (colour == white) names += names.empty() ? "white" : "/white";
    return names.empty() ? colourText(colour) : names + " " + colourText(colour);
}

::testing::AssertionResult comparePixels(const std::string& subject, COLORREF sentinel, const Region& region,
                                         const PixelAt& expected, const PixelAt& actual, const Legend& legend,
                                         Palette palette) {
    const int left = region.left, top = region.top, width = region.width, height = region.height;
    int differences = 0;
    std::vector<Difference> first;
    // Scanning row by row makes first[0] the topmost difference, and the leftmost in its row; the
    // window below is placed around it. An empty region has no differences and succeeds.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const COLORREF want = expected(x, y), got = actual(x, y);
            if (want == anyColour || want == got) continue;
            // Every difference is counted, but only the first few are kept for the list.
            if (++differences <= listedPixels) first.push_back({x, y, want, got});
        }
    if (differences == 0) return ::testing::AssertionSuccess();

    ReportCharacters characters(legend, sentinel, palette);
    std::ostringstream out;
    out << subject << ": " << differences << " pixel(s) differ in the " << width << " x " << height << " region at ("
        << left << "," << top << "); the first:\n";
    for (const Difference& d : first) {
        // The expected side is asked first, so it gets the earlier character when both colours are
        // new.
        const char e = characters.of(d.expected), a = characters.of(d.actual);
        out << "  (" << d.x << "," << d.y << ") expected " << colourName(d.expected, sentinel, palette) << " '" << e
            << "', actual " << colourName(d.actual, sentinel, palette) << " '" << a << "'\n";
    }
    if (differences > listedPixels) out << "  and " << differences - listedPixels << " more\n";

    // For a single pixel the list above already says everything.
    if (width * height > 1) {
        const int w = std::min(width, windowSize), h = std::min(height, windowSize);
        // Puts the difference near the middle, then keeps the window inside the region. With left
        // 0, width 60 and w 16, a difference at x 30 gives 23 to 38, one at 58 is held back to 44
        // to 59, and one at 2 starts at 0.
        const int x0 = std::max(left, std::min(first[0].x - w / 2 + 1, left + width - w));
        const int y0 = std::max(top, std::min(first[0].y - h / 2 + 1, top + height - h));
        // At least 8 wide, the length of the heading "expected"; a narrower column would make the
        // space count in pad wrap around to a huge number.
        const size_t column = static_cast<size_t>(std::max(w, 8)) + 2;
        auto pad = [&](std::string s) { return s + std::string(column - s.size(), ' '); };
        out << "around (" << first[0].x << "," << first[0].y << "): x " << x0 << " to " << x0 + w - 1 << ", y " << y0
            << " to " << y0 + h - 1 << "\n";
        out << "  " << pad("expected") << pad("actual") << "differs\n";
        for (int y = y0; y < y0 + h; ++y) {
            std::string e, a, m;
            for (int x = x0; x < x0 + w; ++x) {
                // Both functions are called again here, so they must answer as they did in the
                // first scan, or the picture will not fit the list.
                const COLORREF want = expected(x, y), got = actual(x, y);
                e += characters.of(want);
                a += characters.of(got);
                m += want == anyColour || want == got ? '.' : 'X';
            }
            out << "  " << pad(e) << pad(a) << m << "\n";
        }
    }
    // Must follow the list and the picture, because their calls of of() decide which characters it
    // explains.
    out << "legend: " << characters.legendText() << "\n";
    return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult matchRows(const std::string& subject, COLORREF sentinel, int left, int top,
                                     const std::vector<std::string>& rows, const PixelAt& actual, const Legend& legend,
                                     Palette palette) {
    size_t width = 0;
    for (const std::string& r : rows) width = std::max(width, r.size());
    // Checks each character before comparing, so a typing mistake in a picture is reported as such
    // and the lookup below cannot fail.
    for (const std::string& r : rows)
        for (char c : r) {
            COLORREF unused;
            if (c != anyChar && !lookup(legend, sentinel, c, unused))
                return ::testing::AssertionFailure() << "the legend has no colour for '" << c << "'";
        }
    // Rows may differ in length: the region is as wide as the longest, and places past the end of
    // a shorter row accept any colour. For "###" over "#", columns 1 and 2 of the second row are
    // not checked. The indexes hold because comparePixels asks only inside the region.
    const PixelAt expected = [&](int x, int y) {
        const std::string& row = rows[static_cast<size_t>(y - top)];
        const size_t column = static_cast<size_t>(x - left);
        COLORREF colour = anyColour;
        if (column < row.size() && row[column] != anyChar) lookup(legend, sentinel, row[column], colour);
        return colour;
    };
    return comparePixels(subject, sentinel, {left, top, static_cast<int>(width), static_cast<int>(rows.size())},
                         expected, actual, legend, palette);
}

}  // namespace bkpixels
