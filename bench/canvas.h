// A drawing surface for one control: a memory device context over a 32-bit top-down DIB
// section, a margin larger than the bounds on the right and bottom, pre-filled with a sentinel
// colour. The window origin is the bounds' top-left corner, as a host's graphics context has
// it: logical coordinates are bounds coordinates and device (0, 0) is the control's corner.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

namespace bkbench {

// No system colour of Wine or Windows equals it.
constexpr COLORREF sentinel = RGB(0x5A, 0x17, 0xC3);
// Pixels beyond the bounds on the right and bottom, so painting just outside them shows.
constexpr int canvasMargin = 8;

class Canvas {
public:
    Canvas(int left, int top, int width, int height, int margin = canvasMargin);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool valid() const { return dc_ != nullptr && bits_ != nullptr; }
    HDC dc() const { return dc_; }
    void fill(COLORREF colour);
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, 0x00RRGGBB, row by row from the top, after pending drawing is done.
    const uint32_t* bits() const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// Pixels that differ between two canvases of the same size; -1 when the sizes differ.
int differingPixels(const Canvas& a, const Canvas& b);
// Pixels that are no longer the sentinel.
int paintedPixels(const Canvas& canvas);

}  // namespace bkbench
