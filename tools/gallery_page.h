// The gallery's page: a memory device context over a 32-bit DIB section, so labels are drawn
// with GDI text calls and enlarged control pixels are written straight into the bits.
#pragma once

#include <stdint.h>

#include <string>

#include "platform/memory_bitmap.h"
#include "platform/win32.h"

namespace bktools {

class Page {
public:
    Page(int width, int height, COLORREF background);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    bool valid() const { return memory_.bits != nullptr; }
    HDC dc() const { return memory_.dc; }
    int width() const { return width_; }
    int height() const { return height_; }

    void fillRect(int left, int top, int right, int bottom, COLORREF colour);  // clipped to the page
    // The outline one pixel outside the rectangle.
    void outline(int left, int top, int right, int bottom, COLORREF colour);
    void text(int x, int y, const std::string& text, HFONT font, COLORREF colour);
    bool savePng(const std::string& path) const;

private:
    int width_, height_;
    bkplatform::MemoryBitmap memory_;  // bits: 0x00RRGGBB, rows top to bottom
};

// The gallery's label font (Tahoma), pixelHeight pixels tall.
HFONT makeFont(int pixelHeight, bool bold);

// Width and height of a text line in a font, measured on a screen-compatible memory DC.
SIZE textExtent(HFONT font, const std::string& text);

}  // namespace bktools
