// A memory DC over a top-down 32-bit DIB section, pre-filled with a sentinel colour, and
// comparison against a picture: one character per pixel, with a legend of colours.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace bktest {

constexpr uint32_t kSentinel = 0x005A6B7C;  // raw DIB word: never a colour the tests draw

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i) bits_[i] = kSentinel;
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t raw(int x, int y) const { return bits_[y * width_ + x]; }

    // Rows of the whole canvas, top first; `legend` maps a character to a COLORREF, and '.'
    // stands for the untouched sentinel. A pixel of a colour outside the legend reads '?'.
    std::string render(const std::map<char, COLORREF>& legend) const {
        std::string out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const uint32_t p = raw(x, y);
                char ch = '?';
                if (p == kSentinel) {
                    ch = '.';
                } else {
                    const COLORREF colour = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
                    for (const auto& entry : legend)
                        if (entry.second == colour) ch = entry.first;
                }
                out += ch;
            }
            out += '\n';
        }
        return out;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    uint32_t* bits_;
};

// The expected picture as the test wrote it, one string per row.
inline std::string picture(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

}  // namespace bktest
