// A 32-bit DIB section selected into a memory device context of its own: what the host's
// canvases, the gallery's page and the tests draw into and read back word by word (00RRGGBB).
// Over the Win32 subset alone, on both targets; no part of the plug-in.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

namespace bkplatform {

struct MemoryBitmap {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    uint32_t* bits = nullptr;  // row by row, the top row first when made top-down

    bool valid() const { return dc && bitmap && bits; }
};

// Null members where GDI refused; the bits are what CreateDIBSection left (not filled).
inline MemoryBitmap makeMemoryBitmap(int width, int height, bool topDown = true) {
    MemoryBitmap m;
    m.dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = topDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (m.dc) m.bitmap = CreateDIBSection(m.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m.bitmap) {
        m.bits = static_cast<uint32_t*>(bits);
        m.previousBitmap = SelectObject(m.dc, m.bitmap);
    }
    return m;
}

// Selects the first bitmap back, deletes the context and the bitmap; leaves `m` empty.
inline void freeMemoryBitmap(MemoryBitmap& m) {
    if (m.dc) {
        if (m.previousBitmap) SelectObject(m.dc, m.previousBitmap);
        DeleteDC(m.dc);
    }
    if (m.bitmap) DeleteObject(m.bitmap);
    m = MemoryBitmap();
}

}  // namespace bkplatform
