// A control's canvas: a memory device context over a 32-bit top-down DIB section, a margin
// larger than the bounds on the right and bottom, filled with the sentinel colour. The window
// origin is the bounds' top-left, so logical coordinates are bounds coordinates and device
// (0, 0) is the control's top-left corner, which the plug-in's clip regions rely on.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "platform/memory_bitmap.h"

namespace bkhost {
namespace detail {

// The settings the plug-in must hand back unchanged after every callback.
struct DcState {
    HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr;
    COLORREF textColour = 0, backgroundColour = 0;
    int backgroundMode = 0;
    UINT textAlign = 0;
    bool hasClip = false;
    RECT clipBox{};  // device coordinates
    POINT origin{};
};

// "pen: BLACK_PEN before, 0x1234 after; ..." or empty when equal.
std::string describeChanges(const DcState& before, const DcState& after);

class Canvas {
public:
    // left, top: the bounds' top-left; width, height: the bounds' size (cut to 0..maxCanvasSide).
    Canvas(int left, int top, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool valid() const { return memory_.valid(); }
    HDC dc() const { return memory_.dc; }
    int left() const { return left_; }
    int top() const { return top_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    COLORREF pixel(int x, int y) const;  // logical (bounds) coordinates; offCanvas outside
    CanvasPixels pixels() const;
    void fill(COLORREF colour);
    // Selects a clip region of the device rectangle, or removes clipping.
    void setClip(const std::optional<RECT>& deviceRect);
    DcState state() const;

    static size_t live() { return liveCanvases; }

private:
    static size_t liveCanvases;
    int left_, top_, width_, height_;
    bkplatform::MemoryBitmap memory_;  // bits: 0x00RRGGBB per pixel, rows top to bottom
};

}  // namespace detail
}  // namespace bkhost
