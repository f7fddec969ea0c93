// The rasteriser, in device coordinates, following the pixel rules measured on Wine's GDI:
//  - a line paints, for i = 0 .. n-1 along its major axis (x when |dx| >= |dy|), the minor
//    coordinate ceil(i * minorDelta / n - 1/2), computed exactly: the start pixel is painted,
//    the end pixel is not, and an exact half rounds toward negative infinity;
//  - a polygon fills pixel (x, y) when the point (x, y) lies inside: per row, every edge with
//    yLow <= y < yHigh crosses at its exact x, and a pair of crossings a, b fills a <= x < b.
// Everything is cut to the surface's bounds (the bitmap within the clip region).
#include <algorithm>
#include <vector>

#include "platform/internal.h"

namespace bkp {

namespace {

// ceil(p / q) for q > 0, exactly.
int64_t ceilDiv(int64_t p, int64_t q) { return p >= 0 ? (p + q - 1) / q : -((-p) / q); }

struct Crossing {
    int64_t x;      // ceil of the exact crossing: the first pixel at or right of it
    int direction;  // +1 edge going down, -1 going up (for WINDING)
    bool operator<(const Crossing& other) const { return x < other.x; }
};

}  // namespace

bool surfaceOf(const DcState* dc, Surface* surface) {
    const Object* b = dc->bitmap;
    if (!b || !b->bits) return false;
    surface->bits = b->bits;
    surface->width = b->width;
    surface->height = b->height;
    surface->topDown = b->topDown;
    surface->origin = dc->origin;
    RECT bounds = {0, 0, b->width, b->height};
    if (dc->hasClip) {
        bounds.left = std::max(bounds.left, dc->clip.left);
        bounds.top = std::max(bounds.top, dc->clip.top);
        bounds.right = std::min(bounds.right, dc->clip.right);
        bounds.bottom = std::min(bounds.bottom, dc->clip.bottom);
    }
    surface->bounds = bounds;
    return bounds.left < bounds.right && bounds.top < bounds.bottom;
}

uint32_t* pixelAddress(uint32_t* bits, int width, int height, bool topDown, int x, int y) {
    if (!bits || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    const int row = topDown ? y : height - 1 - y;
    return bits + static_cast<size_t>(row) * width + x;
}

void plot(const Surface& s, int x, int y, uint32_t pixel) {
    if (x < s.bounds.left || x >= s.bounds.right || y < s.bounds.top || y >= s.bounds.bottom) return;
    *pixelAddress(s.bits, s.width, s.height, s.topDown, x, y) = pixel;
}

void fillSpan(const Surface& s, int y, int left, int right, uint32_t pixel) {
    if (y < s.bounds.top || y >= s.bounds.bottom) return;
    left = std::max<int>(left, s.bounds.left);
    right = std::min<int>(right, s.bounds.right);
    if (left >= right) return;
    uint32_t* p = pixelAddress(s.bits, s.width, s.height, s.topDown, left, y);
    std::fill(p, p + (right - left), pixel);
}

void fillBox(const Surface& s, const RECT& box, uint32_t pixel) {
    const int top = std::max<int>(box.top, s.bounds.top);
    const int bottom = std::min<int>(box.bottom, s.bounds.bottom);
    for (int y = top; y < bottom; ++y) fillSpan(s, y, box.left, box.right, pixel);
}

void drawLine(const Surface& s, int x0, int y0, int x1, int y1, uint32_t pixel) {
    const int64_t dx = static_cast<int64_t>(x1) - x0, dy = static_cast<int64_t>(y1) - y0;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t n = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    if (n == 0) return;
    const int64_t step = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
    // Only the steps whose major coordinate lies inside the bounds can paint.
    const int64_t low = xMajor ? s.bounds.left : s.bounds.top, high = xMajor ? s.bounds.right : s.bounds.bottom;
    int64_t first = 0, last = n - 1;
    if (step > 0) {
        first = std::max<int64_t>(first, low - majorStart);
        last = std::min<int64_t>(last, high - 1 - majorStart);
    } else {
        first = std::max<int64_t>(first, majorStart - (high - 1));
        last = std::min<int64_t>(last, majorStart - low);
    }
    for (int64_t i = first; i <= last; ++i) {
        const int64_t major = majorStart + i * step;
        const int64_t minor = minorStart + ceilDiv(2 * i * minorDelta - n, 2 * n);
        if (xMajor)
            plot(s, static_cast<int>(major), static_cast<int>(minor), pixel);
        else
            plot(s, static_cast<int>(minor), static_cast<int>(major), pixel);
    }
}

void fillPolygon(const Surface& s, const POINT* points, int count, int fillMode, uint32_t pixel) {
    if (count < 3) return;
    int64_t minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min<int64_t>(minY, points[i].y);
        maxY = std::max<int64_t>(maxY, points[i].y);
    }
    minY = std::max<int64_t>(minY, s.bounds.top);
    maxY = std::min<int64_t>(maxY, s.bounds.bottom);
    static std::vector<Crossing> crossings;  // kept between calls: no allocation per polygon
    for (int64_t y = minY; y < maxY; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            if (a.y == b.y) continue;
            const bool down = a.y < b.y;
            const POINT& top = down ? a : b;
            const POINT& bottom = down ? b : a;
            if (y < top.y || y >= bottom.y) continue;
            // x = top.x + (y - top.y) * (bottom.x - top.x) / (bottom.y - top.y)
            const int64_t q = static_cast<int64_t>(bottom.y) - top.y;
            const int64_t p = static_cast<int64_t>(top.x) * q + (y - top.y) * (static_cast<int64_t>(bottom.x) - top.x);
            crossings.push_back(Crossing{ceilDiv(p, q), down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end());
        const int row = static_cast<int>(y);
        if (fillMode == WINDING) {
            int winding = 0;
            for (size_t k = 0; k + 1 < crossings.size(); ++k) {
                winding += crossings[k].direction;
                if (winding != 0)
                    fillSpan(s, row, static_cast<int>(std::max<int64_t>(crossings[k].x, INT32_MIN)),
                             static_cast<int>(std::min<int64_t>(crossings[k + 1].x, INT32_MAX)), pixel);
            }
        } else {
            for (size_t k = 0; k + 1 < crossings.size(); k += 2)
                fillSpan(s, row, static_cast<int>(std::max<int64_t>(crossings[k].x, INT32_MIN)),
                         static_cast<int>(std::min<int64_t>(crossings[k + 1].x, INT32_MAX)), pixel);
        }
    }
}

}  // namespace bkp
