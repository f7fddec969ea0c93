// bk_charts: draws the sweeps as PNG charts with GDI (Windows; under Wine on Linux).
//
//   bk_charts CHARTS DIRECTORY
//
// CHARTS is written by bench/report.py, one tab-separated record a line:
//   chart  FILE  TITLE  X-LABEL  Y-LABEL  LOGX(0|1)  LOGY(0|1)
//   series NAME
//   point  X  Y  LOW  HIGH          (LOW..HIGH is drawn as a bar through the point)
// Each chart goes to DIRECTORY/FILE. Points that a log axis cannot show (0 or less) are left out.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/gallery_page.h"

namespace {

struct Point {
    double x, y, low, high;
};
struct Series {
    std::string name;
    std::vector<Point> points;
};
struct Chart {
    std::string file, title, xLabel, yLabel;
    bool logX = false, logY = false;
    std::vector<Series> series;
};

// Empty fields between tabs are kept, but nothing is added after a final tab: "a", tab, tab, "b"
// gives three fields, while "a", tab gives one. An empty line gives none.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// Records nest by order alone: a series joins the latest chart and a point the latest series.
// Records that are too short, unknown or ahead of their parent are skipped without a message, and
// a file that cannot be opened gives an empty list.
std::vector<Chart> readCharts(const std::string& path) {
    std::vector<Chart> charts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = split(line);
        if (f.empty()) continue;
        if (f[0] == "chart" && f.size() >= 7) {
            charts.push_back(Chart{f[1], f[2], f[3], f[4], f[5] == "1", f[6] == "1", {}});
        } else if (f[0] == "series" && f.size() >= 2 && !charts.empty()) {
            charts.back().series.push_back(Series{f[1], {}});
        } else if (f[0] == "point" && f.size() >= 5 && !charts.empty() && !charts.back().series.empty()) {
            // Text that is not a number reads as 0, which a log axis then leaves out.
            charts.back().series.back().points.push_back(
                Point{atof(f[1].c_str()), atof(f[2].c_str()), atof(f[3].c_str()), atof(f[4].c_str())});
        }
    }
    return charts;
}

// One axis: value to pixel, on a log10 or a linear scale.
struct Axis {
    // The two must differ, and both must be above 0 on a log axis, or pixel() divides by zero or
    // takes a bad logarithm. range() sees to both.
    double lo, hi;
    bool log;
    int from, to;  // pixels of lo and hi
    double scaled(double v) const { return log ? log10(v) : v; }
    int pixel(double v) const {
        // The fraction of the way from lo to hi, taken after scaling. With lo 0, hi 100 and pixels
        // 70 to 530, the value 50 gives 0.5 and pixel 300. It also works when from is larger than
        // to, as on the y axis.
        const double t = (scaled(v) - scaled(lo)) / (scaled(hi) - scaled(lo));
        return from + static_cast<int>(lround(t * (to - from)));
    }
    // Tick values: each power of ten on a log axis, else about six round steps.
    std::vector<double> ticks() const {
        std::vector<double> out;
        if (log) {
            // Powers of ten, with 2 and 5 times them too when the axis spans few decades.
            const bool fine = log10(hi / lo) < 2.5;
            // Starts at the power of ten at or below lo and filters from there: 7 to 150 gives 10,
            // 20, 50 and 100. The small factors keep a tick on the very edge from being lost to
            // rounding.
            for (double d = pow(10, floor(log10(lo))); d <= hi * 1.0001; d *= 10)
                for (double m : {1.0, 2.0, 5.0})
                    if ((m == 1.0 || fine) && d * m >= lo * 0.9999 && d * m <= hi * 1.0001) out.push_back(d * m);
            return out;
        }
        // Rounds a sixth of the range up to 2, 5 or 10 times a power of ten. For 0 to 105 the raw
        // step is 17.5, which becomes 20 and gives ticks from 0 to 100.
        const double raw = (hi - lo) / 6, step0 = pow(10, floor(log10(raw)));
        const double step = raw / step0 < 2 ? step0 * 2 : (raw / step0 < 5 ? step0 * 5 : step0 * 10);
        // Begins at the first multiple of the step not below lo. The slack saves the last tick
        // when repeated addition lands just above hi.
        for (double v = ceil(lo / step) * step; v <= hi + step * 1e-6; v += step) out.push_back(v);
        return out;
    }
};

// The range of the values a chart shows, widened to whole decades on a log axis.
void range(const Chart& c, bool forX, double& lo, double& hi) {
    // An inverted range to start with, so the first value sets both ends and lo > hi afterwards
    // means that no value was usable.
    lo = 1e300;
    hi = -1e300;
    const bool log = forX ? c.logX : c.logY;
    for (const Series& s : c.series)
        for (const Point& p : s.points) {
            // The bar ends count for y too, so that the bars stay inside the plot.
            for (double v : forX ? std::vector<double>{p.x} : std::vector<double>{p.y, p.low, p.high}) {
                if (log && v <= 0) continue;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    // Without values both ends become 1 and are spread below: about 0.67 to 1.5 on a log axis, 1
    // to 2.05 on a linear x axis, 0 to 1.05 on a linear y axis.
    if (lo > hi) lo = hi = 1;
    if (log) {
        // Dividing and multiplying by the same factor leaves equal room at both ends on a log
        // scale: 10 to 1000 becomes about 6.7 to 1500.
        lo /= 1.5;
        hi *= 1.5;
    } else {
        // A linear y axis takes in zero, so heights can be compared. The 5 percent of headroom
        // below is added at the upper end only.
        if (!forX) lo = std::min(lo, 0.0);
        if (hi <= lo) hi = lo + 1;
        hi += (hi - lo) * 0.05;
    }
}

std::string label(double v) {
    char text[32];
    // Millions are tested first, or 3000000 would read 3000k instead of 3M. Only whole multiples
    // are shortened: 2000 gives 2k, 1500 stays 1500 and 2500000 gives 2500k.
    if (v >= 1e6 && fmod(v, 1e6) == 0) snprintf(text, sizeof text, "%gM", v / 1e6);
    else if (v >= 1e3 && fmod(v, 1e3) == 0) snprintf(text, sizeof text, "%gk", v / 1e3);
    else snprintf(text, sizeof text, "%g", v);
    return text;
}

const COLORREF palette[] = {RGB(31, 119, 180), RGB(214, 39, 40), RGB(44, 160, 44), RGB(148, 103, 189),
                            RGB(255, 127, 14), RGB(140, 86, 75), RGB(227, 119, 194), RGB(23, 190, 207)};

// LineTo leaves out the end point, so a caller that wants the last pixel passes one beyond it.
void line(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

bool draw(const Chart& c, const std::string& path) {
    // The margins leave a plot from (70, 40) to (530, 410); the wide right one holds the legend.
    constexpr int width = 760, height = 460, left = 70, right = 230, top = 40, bottom = 50;
    bktools::Page page(width, height, RGB(255, 255, 255));
    if (!page.valid()) return false;
    HDC dc = page.dc();
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
    HFONT bold = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
    double xlo, xhi, ylo, yhi;
    range(c, true, xlo, xhi);
    range(c, false, ylo, yhi);
    const Axis x{xlo, xhi, c.logX, left, width - right};
    // The pixels run from 410 up to 40, so larger values come out higher on the page.
    const Axis y{ylo, yhi, c.logY, height - bottom, top};
    const COLORREF grid = RGB(225, 225, 225), ink = RGB(40, 40, 40);
    // The grid is drawn before the outline and the series, which therefore cover it.
    for (double t : x.ticks()) {
        const int px = x.pixel(t);
        line(dc, grid, px, top, px, height - bottom);
        const std::string s = label(t);
        page.text(px - bktools::textExtent(font, s).cx / 2, height - bottom + 6, s, font, ink);
    }
    for (double t : y.ticks()) {
        const int py = y.pixel(t);
        line(dc, grid, left, py, width - right, py);
        const std::string s = label(t);
        page.text(left - 8 - bktools::textExtent(font, s).cx, py - 7, s, font, ink);
    }
    page.outline(left, top, width - right, height - bottom, ink);
    page.text(left, 4, c.title, bold, ink);
    page.text(left + (width - right - left) / 2 - bktools::textExtent(font, c.xLabel).cx / 2, height - 22, c.xLabel, font, ink);
    page.text(8, top - 17, c.yLabel, font, ink);

    for (size_t i = 0; i < c.series.size(); ++i) {
        // The colours repeat after the eighth series: index 8 gets the first one again.
        const COLORREF colour = palette[i % (sizeof palette / sizeof palette[0])];
        const Series& s = c.series[i];
        bool have = false;
        int px0 = 0, py0 = 0;
        for (const Point& p : s.points) {
            // The same test as in range(), and needed before pixel(), since the logarithm of 0 has
            // no pixel. A skipped point leaves no gap: the next one is joined to the last one
            // drawn.
            if ((c.logX && p.x <= 0) || (c.logY && p.y <= 0)) continue;
            const int px = x.pixel(p.x), py = y.pixel(p.y);
            if (have) line(dc, colour, px0, py0, px, py);
            // Runs downward from high to low, with 1 added so that the pixel of low is painted;
            // equal ends still give one pixel. On a log axis a bar with an end at 0 or less is
            // left out, but its point is drawn.
            if (!c.logY || (p.low > 0 && p.high > 0)) line(dc, colour, px, y.pixel(p.high), px, y.pixel(p.low) + 1);
            page.fillRect(px - 2, py - 2, px + 3, py + 3, colour);
            have = true;
            px0 = px;
            py0 = py;
        }
        // One legend row every 18 pixels: the third series sits at 40 + 8 + 36 = 84.
        const int ly = top + 8 + static_cast<int>(i) * 18;
        page.fillRect(width - right + 14, ly + 4, width - right + 30, ly + 7, colour);
        page.text(width - right + 36, ly - 2, s.name, font, ink);
    }
    DeleteObject(font);
    DeleteObject(bold);
    return page.savePng(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: bk_charts CHARTS DIRECTORY\n");
        return 2;
    }
    int failed = 0;
    for (const Chart& c : readCharts(argv[1])) {
        const std::string path = std::string(argv[2]) + "/" + c.file;
        if (!draw(c, path)) {
            fprintf(stderr, "bk_charts: could not write %s\n", path.c_str());
            // A failed chart does not stop the others; it only turns the exit code into 1.
            ++failed;
        } else {
            printf("%s\n", path.c_str());
        }
    }
    return failed == 0 ? 0 : 1;
}
