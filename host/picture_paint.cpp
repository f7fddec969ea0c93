// How the host paints a picture on a device context: pixel by pixel, leaving transparent pixels
// alone; on Windows a picture without transparent pixels is copied in one StretchDIBits call,
// which paints the same pixels through the same clip.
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
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (i < p.pixels.size() && p.pixels[i] != transparentPixel) SetPixel(dc, left + x, top + y, p.pixels[i]);
        }
}

}  // namespace detail
}  // namespace bkhost
