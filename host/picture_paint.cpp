// How the host paints a picture on a device context: pixel by pixel, leaving transparent pixels
// alone; on Windows a picture without transparent pixels is copied in one StretchDIBits call,
// which paints the same pixels through the same clip. Only the part inside the device context's
// clip box is visited, and only the rows the picture has pixels for, so the cost follows the
// painted area whatever size the picture's description claims.
#include "host/host_state.h"

namespace bkhost {
namespace detail {

void paintPicture(HDC dc, const HostObject& p, int left, int top) {
    const int32_t width = static_cast<int32_t>(p.words[2]), height = static_cast<int32_t>(p.words[3]);
#if defined(_WIN32)
    if (!p.opaqueRows.empty()) {
        BITMAPINFO info;
        memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        StretchDIBits(dc, left, top, width, height, 0, 0, width, height, p.opaqueRows.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
        return;
    }
#endif
    if (width <= 0 || height <= 0 || p.pixels.empty()) return;
    RECT clip;
    if (GetClipBox(dc, &clip) == ERROR) return;
    const int64_t rowsWithPixels = (static_cast<int64_t>(p.pixels.size()) + width - 1) / width;
    const int64_t rows = height < rowsWithPixels ? height : rowsWithPixels;
    auto clamp = [](int64_t v, int64_t low, int64_t high) { return v < low ? low : v > high ? high : v; };
    const int64_t x0 = clamp(clip.left, left, static_cast<int64_t>(left) + width);
    const int64_t x1 = clamp(clip.right, x0, static_cast<int64_t>(left) + width);
    const int64_t y0 = clamp(clip.top, top, static_cast<int64_t>(top) + rows);
    const int64_t y1 = clamp(clip.bottom, y0, static_cast<int64_t>(top) + rows);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            const size_t i = static_cast<size_t>((y - top) * width + (x - left));
            if (i < p.pixels.size() && p.pixels[i] != transparentPixel)
                SetPixel(dc, static_cast<int>(x), static_cast<int>(y), p.pixels[i]);
        }
}

}  // namespace detail
}  // namespace bkhost
