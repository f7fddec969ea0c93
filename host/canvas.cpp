/*
 * Provides a memory bitmap to draw on and the means to examine what the drawing did. A Canvas
 * shifts its window origin to the given left and top, so drawing and pixel reads use the same
 * coordinates, and it starts out filled with the sentinel colour so that untouched pixels stand
 * out. Taking state() before and after a drawing and passing both to describeChanges tells what
 * was left altered in the device context. ReferenceCanvas wraps a Canvas for drawing the expected
 * picture, and the CanvasPixels snapshots of two canvases can then be compared.
 */
#include "host/canvas.h"

#include <stdio.h>
#include <string.h>

#if !defined(_WIN32)
#include "platform/testing.h"
#endif

namespace bkhost {
namespace detail {
namespace {

// Inverted bounds count as empty: left 30 and right 10 give a width of -20, which becomes 0 and
// leaves a canvas of just the margin.
int clampSide(int side) { return side < 0 ? 0 : (side > maxCanvasSide ? maxCanvasSide : side); }

// Stock objects are recognised by comparing handles, since GetStockObject hands out the same
// shared handle each time. Other objects are shown by their handle value.
std::string objectName(HGDIOBJ object) {
    static const struct {
        int id;
        const char* name;
    } stock[] = {
        {WHITE_BRUSH, "WHITE_BRUSH"}, {LTGRAY_BRUSH, "LTGRAY_BRUSH"}, {GRAY_BRUSH, "GRAY_BRUSH"},
        {DKGRAY_BRUSH, "DKGRAY_BRUSH"}, {BLACK_BRUSH, "BLACK_BRUSH"}, {NULL_BRUSH, "NULL_BRUSH"},
        {WHITE_PEN, "WHITE_PEN"}, {BLACK_PEN, "BLACK_PEN"}, {NULL_PEN, "NULL_PEN"},
        {SYSTEM_FONT, "SYSTEM_FONT"}, {DEFAULT_GUI_FONT, "DEFAULT_GUI_FONT"},
    };
    for (const auto& s : stock)
        if (GetStockObject(s.id) == object) return s.name;
    char text[24];
    snprintf(text, sizeof text, "%p", object);
    return text;
}

// A COLORREF keeps red in its lowest byte, so pure red prints as 0x0000FF.
std::string hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "0x%06X", value);
    return text;
}

// Just the bounding box is shown, so two clips of different shapes with the same box read alike
// and do not count as a change.
std::string clipText(const DcState& s) {
    if (!s.hasClip) return "none";
    char text[64];
    snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", static_cast<long>(s.clipBox.left), static_cast<long>(s.clipBox.top),
             static_cast<long>(s.clipBox.right), static_cast<long>(s.clipBox.bottom));
    return text;
}

}  // namespace

// Returns an empty string when nothing differs. Otherwise the differences are joined in a fixed
// order, for instance "text align 0 before, 6 after; clip none before, (0,0)-(10,10) after".
std::string describeChanges(const DcState& a, const DcState& b) {
    std::string out;
    auto add = [&](const char* what, const std::string& before, const std::string& after) {
        if (before == after) return;
        if (!out.empty()) out += "; ";
        out += std::string(what) + " " + before + " before, " + after + " after";
    };
    add("pen", objectName(a.pen), objectName(b.pen));
    add("brush", objectName(a.brush), objectName(b.brush));
    add("font", objectName(a.font), objectName(b.font));
    add("text colour", hex(a.textColour), hex(b.textColour));
    add("background colour", hex(a.backgroundColour), hex(b.backgroundColour));
    add("background mode", std::to_string(a.backgroundMode), std::to_string(b.backgroundMode));
    add("text align", std::to_string(a.textAlign), std::to_string(b.textAlign));
    add("clip", clipText(a), clipText(b));
    add("window origin", std::to_string(a.origin.x) + "," + std::to_string(a.origin.y),
        std::to_string(b.origin.x) + "," + std::to_string(b.origin.y));
    return out;
}

Canvas::Canvas(int left, int top, int width, int height)
    : left_(left), top_(top), width_(clampSide(width) + canvasMargin), height_(clampSide(height) + canvasMargin) {
    memory_ = bkplatform::makeMemoryBitmap(width_, height_);
    // Logical (left_, top_) now falls on the bitmap's first pixel: with left_ 20, drawing at x 25
    // lands in column 5. The margin therefore lies to the right and below, where drawing past
    // those edges can still be read.
    if (memory_.dc) SetWindowOrgEx(memory_.dc, left_, top_, nullptr);
    fill(sentinel);
#if !defined(_WIN32)
    // The host's, not the plug-in's, even when made inside a callback.
    bkp_ownApart(memory_.dc);
    bkp_ownApart(memory_.bitmap);
#endif
    // Counted even when the bitmap could not be made, because the destructor counts down in either
    // case.
    ++liveCanvases;
}

size_t Canvas::liveCanvases = 0;

Canvas::~Canvas() {
    --liveCanvases;
    if (memory_.dc) SelectClipRgn(memory_.dc, nullptr);
    bkplatform::freeMemoryBitmap(memory_);
}

COLORREF Canvas::pixel(int x, int y) const {
    const int column = x - left_, row = y - top_;
    // Checked before the bits are touched: a point outside, or a canvas without a bitmap, gives
    // offCanvas instead of a read beyond the array.
    if (!valid() || column < 0 || row < 0 || column >= width_ || row >= height_) return offCanvas;
#if defined(_WIN32)
    // GDI may still hold drawing calls in its batch; without the flush the bits could lack the
    // latest drawing.
    GdiFlush();
#endif
    // Rows follow one another from the top without padding, so the index is simply row * width_ +
    // column.
    const uint32_t rgb = memory_.bits[row * width_ + column];
    return colorRef((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The snapshot is a copy, so later drawing does not alter it. It has no pixels when the canvas has
// no bitmap.
CanvasPixels Canvas::pixels() const {
    CanvasPixels out;
    if (!valid()) return out;
#if defined(_WIN32)
    GdiFlush();
#endif
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint32_t rgb = memory_.bits[i];
        out.pixels[i] = colorRef((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    return out;
}

void Canvas::fill(COLORREF colour) {
    if (!valid()) return;
#if defined(_WIN32)
    // Drawing still in the batch would otherwise be carried out after the fill and land on top of
    // it.
    GdiFlush();
#endif
    // Red and blue change places, because a COLORREF holds red in the low byte and the bitmap
    // holds blue there: 0x332211 is stored as 0x112233. The pixel reads undo this.
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int i = 0; i < width_ * height_; ++i) memory_.bits[i] = rgb;
}

// A clip region is in device coordinates, which the window origin does not shift: x 0 is the
// canvas's first column, whatever left_ is. No rectangle means no clip.
void Canvas::setClip(const std::optional<RECT>& r) {
    if (!memory_.dc) return;
    if (!r) {
        SelectClipRgn(memory_.dc, nullptr);
        return;
    }
    HRGN region = CreateRectRgn(r->left, r->top, r->right, r->bottom);
    SelectClipRgn(memory_.dc, region);
    // SelectClipRgn works with a copy of the region, so this one can be deleted at once.
    DeleteObject(region);
}

// The object handles are only borrowed for comparison and must not be deleted. Without a device
// context the default state is returned.
DcState Canvas::state() const {
    DcState s;
    if (!memory_.dc) return s;
    s.pen = GetCurrentObject(memory_.dc, OBJ_PEN);
    s.brush = GetCurrentObject(memory_.dc, OBJ_BRUSH);
    s.font = GetCurrentObject(memory_.dc, OBJ_FONT);
    s.textColour = GetTextColor(memory_.dc);
    s.backgroundColour = GetBkColor(memory_.dc);
    s.backgroundMode = GetBkMode(memory_.dc);
    s.textAlign = GetTextAlign(memory_.dc);
    // GetClipRgn needs an existing region to copy into. It answers 1 only when there is a clip;
    // both 0 for none and -1 for an error are recorded as no clip.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    s.hasClip = GetClipRgn(memory_.dc, region) == 1;
    if (s.hasClip) GetRgnBox(region, &s.clipBox);
    DeleteObject(region);
    GetWindowOrgEx(memory_.dc, &s.origin);
    return s;
}

}  // namespace detail

// ---- CanvasPixels, ReferenceCanvas -------------------------------------------------------------

int CanvasPixels::differingFrom(const CanvasPixels& other) const {
    // A size mismatch gives -1, so it cannot be mistaken for 0, which means identical pictures.
    if (width != other.width || height != other.height) return -1;
    int differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != other.pixels[i]) ++differing;
    return differing;
}

// Given the colour a canvas was filled with, this counts the pixels that drawing turned into
// another colour.
int CanvasPixels::countNot(COLORREF colour) const {
    int count = 0;
    for (COLORREF p : pixels)
        if (p != colour) ++count;
    return count;
}

// The bounds are cut to int16 as a control's are, so both canvases come out the same size.
ReferenceCanvas::ReferenceCanvas(int left, int top, int right, int bottom)
    : canvas_(new detail::Canvas(static_cast<int16_t>(left), static_cast<int16_t>(top),
                                 static_cast<int16_t>(right) - static_cast<int16_t>(left),
                                 static_cast<int16_t>(bottom) - static_cast<int16_t>(top))) {}
ReferenceCanvas::~ReferenceCanvas() = default;

// The device context still belongs to the canvas: do not delete it or use it after the canvas is
// gone.
HDC ReferenceCanvas::dc() const { return canvas_->dc(); }
COLORREF ReferenceCanvas::pixel(int x, int y) const { return canvas_->pixel(x, y); }
CanvasPixels ReferenceCanvas::pixels() const { return canvas_->pixels(); }
// Resets the pixels alone; the clip, the selected objects and the window origin stay as they are.
void ReferenceCanvas::clear() { canvas_->fill(sentinel); }

}  // namespace bkhost
