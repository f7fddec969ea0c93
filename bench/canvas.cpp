/*
 * Pairs a memory device context with a bitmap whose pixels are also reachable as plain memory, so
 * GDI can paint and the code can then count. Each canvas starts out filled with the sentinel,
 * which is what paintedPixels compares against. GDI may batch its drawing, so pixel access goes
 * through GdiFlush first.
 */
#include "bench/canvas.h"

#include <string.h>

namespace bkbench {

// A negative size counts as 0 before the margin is added: width -5 with margin 8 gives 8 columns.
Canvas::Canvas(int left, int top, int width, int height, int margin)
    : width_((width > 0 ? width : 0) + margin), height_((height > 0 ? height : 0) + margin) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    if (dc_ && bitmap_) previousBitmap_ = SelectObject(dc_, bitmap_);
    if (dc_) SetWindowOrgEx(dc_, left, top, nullptr);
    fill(sentinel);
}

Canvas::~Canvas() {
    if (dc_) {
        // The bitmap has to leave the context before it can be deleted.
        if (previousBitmap_) SelectObject(dc_, previousBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
}

void Canvas::fill(COLORREF colour) {
    if (!valid()) return;
    GdiFlush();
    // COLORREF keeps red in the low byte and the bitmap keeps blue there, so the two swap:
    // 0x00C3175A becomes 0x005A17C3.
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = rgb;
}

const uint32_t* Canvas::bits() const {
    GdiFlush();
    return bits_;
}

int differingPixels(const Canvas& a, const Canvas& b) {
    // An invalid canvas gives -1 as well, so a failure cannot pass for equality.
    if (!a.valid() || !b.valid() || a.width() != b.width() || a.height() != b.height()) return -1;
    const uint32_t *p = a.bits(), *q = b.bits();
    int differing = 0;
    for (int i = 0; i < a.width() * a.height(); ++i)
        if (p[i] != q[i]) ++differing;
    return differing;
}

int paintedPixels(const Canvas& canvas) {
    if (!canvas.valid()) return 0;
    const uint32_t rgb = ((sentinel & 0xFF) << 16) | (sentinel & 0xFF00) | ((sentinel >> 16) & 0xFF);
    const uint32_t* p = canvas.bits();
    int painted = 0;
    for (int i = 0; i < canvas.width() * canvas.height(); ++i)
        if (p[i] != rgb) ++painted;
    return painted;
}

}  // namespace bkbench
