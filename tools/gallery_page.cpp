/*
 * Draws a page in memory and writes it out as a PNG. Fills and outlines store pixels directly in
 * the bitmap's bits, while text goes through GDI into the same bits, so GDI is flushed before the
 * bits are touched or read. When the bitmap could not be made, drawing does nothing and saving
 * returns false. The font helpers work without a page, so a layout can be measured before its page
 * is created.
 */
#include "tools/gallery_page.h"

#include <string.h>

#include <vector>

#include "tools/png_file.h"

namespace bktools {

Page::Page(int width, int height, COLORREF background) : width_(width), height_(height) {
    memory_ = bkplatform::makeMemoryBitmap(width, height);
    if (!memory_.valid()) return;
    fillRect(0, 0, width, height, background);
}

Page::~Page() { bkplatform::freeMemoryBitmap(memory_); }

void Page::fillRect(int left, int top, int right, int bottom, COLORREF colour) {
    if (!valid()) return;
    GdiFlush();  // GDI may still hold text drawn into the bits
    // COLORREF keeps red in the low byte and the bits keep blue there, so the two swap: 0x002020B0
    // becomes 0x00B02020.
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int y = top < 0 ? 0 : top; y < bottom && y < height_; ++y)
        for (int x = left < 0 ? 0 : left; x < right && x < width_; ++x) memory_.bits[y * width_ + x] = rgb;
}

// The top and bottom strips reach one pixel further on both sides to cover the corners.
void Page::outline(int left, int top, int right, int bottom, COLORREF colour) {
    fillRect(left - 1, top - 1, right + 1, top, colour);
    fillRect(left - 1, bottom, right + 1, bottom + 1, colour);
    fillRect(left - 1, top, left, bottom, colour);
    fillRect(right, top, right + 1, bottom, colour);
}

// Restores the DC's earlier state; a font still selected into it could not be deleted by its
// owner.
void Page::text(int x, int y, const std::string& line, HFONT font, COLORREF colour) {
    if (!valid()) return;
    HGDIOBJ previousFont = SelectObject(memory_.dc, font);
    const int previousMode = SetBkMode(memory_.dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(memory_.dc, colour);
    TextOutA(memory_.dc, x, y, line.data(), static_cast<int>(line.size()));
    SetTextColor(memory_.dc, previousColour);
    SetBkMode(memory_.dc, previousMode);
    SelectObject(memory_.dc, previousFont);
}

bool Page::savePng(const std::string& path) const {
    if (!valid()) return false;
    GdiFlush();
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    for (int i = 0; i < width_ * height_; ++i) {
        rgb.push_back(static_cast<uint8_t>(memory_.bits[i] >> 16));
        rgb.push_back(static_cast<uint8_t>(memory_.bits[i] >> 8));
        rgb.push_back(static_cast<uint8_t>(memory_.bits[i]));
    }
    return writePng(path, width_, height_, rgb);
}

// The negative height asks GDI for character height without internal leading. The caller frees the
// font with DeleteObject.
HFONT makeFont(int pixelHeight, bool bold) {
    return CreateFontA(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
}

SIZE textExtent(HFONT font, const std::string& text) {
    // Stays 0 x 0 if measuring fails.
    SIZE size = {0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return size;
}

}  // namespace bktools
