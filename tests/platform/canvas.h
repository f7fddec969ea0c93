// A memory DC over a top-down 32-bit DIB section, pre-filled with a sentinel colour, and
// comparisons against a picture (one character per pixel, with a legend of colours), expected
// colours or another canvas, each reporting a mismatch through bkpixel_report.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixel_report/pixel_report.h"
#include "platform/memory_bitmap.h"
#include "platform/win32.h"

namespace bktest {

constexpr uint32_t kSentinel = 0x005A6B7C;        // raw DIB word: never a colour the tests draw
constexpr COLORREF kSentinelColour = 0x007C6B5A;  // the same as a COLORREF

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        memory_ = bkplatform::makeMemoryBitmap(width, height);
        bits_ = memory_.bits;
        for (int i = 0; i < width * height; ++i) bits_[i] = kSentinel;
    }
    ~Canvas() { bkplatform::freeMemoryBitmap(memory_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return memory_.dc; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t raw(int x, int y) const { return bits_[y * width_ + x]; }

    // The pixel as a COLORREF; the DIB word is 00RRGGBB. A top byte that is not 0 is kept, so
    // it shows as a difference.
    COLORREF colour(int x, int y) const { return colourOfWord(raw(x, y)); }

    // The whole canvas against rows of a picture, top first; '.' is the sentinel.
    ::testing::AssertionResult matches(const std::vector<std::string>& rows,
                                       const std::map<char, COLORREF>& legend) const {
        for (const std::string& row : rows)
            if (static_cast<int>(row.size()) != width_)
                return ::testing::AssertionFailure()
                       << "a row of " << row.size() << " for a canvas " << width_ << " wide";
        if (static_cast<int>(rows.size()) != height_)
            return ::testing::AssertionFailure() << rows.size() << " rows for a canvas " << height_ << " high";
        return bkpixels::matchRows(name(), kSentinelColour, 0, 0, rows, at(), legend);
    }
    // The whole canvas against expected colours by coordinates.
    ::testing::AssertionResult matches(const bkpixels::PixelAt& expected,
                                       const std::map<char, COLORREF>& legend = {}) const {
        return bkpixels::comparePixels(name(), kSentinelColour, {0, 0, width_, height_}, expected, at(), legend);
    }
    // Pixel for pixel against a canvas of the same size.
    ::testing::AssertionResult sameAs(const Canvas& expected, const std::map<char, COLORREF>& legend = {}) const {
        return matches(expected.at(), legend);
    }
    ::testing::AssertionResult pixelIs(int x, int y, COLORREF expected) const {
        return bkpixels::comparePixels(
            name(), kSentinelColour, {x, y, 1, 1}, [&](int, int) { return expected; }, at());
    }

    static COLORREF colourOfWord(uint32_t word) {
        return (word & 0xFF000000u) | ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
    }

private:
    std::string name() const { return "the " + std::to_string(width_) + " x " + std::to_string(height_) + " canvas"; }
    bkpixels::PixelAt at() const {
        return [this](int x, int y) {
            return x >= 0 && x < width_ && y >= 0 && y < height_ ? colour(x, y) : bkpixels::offPicture;
        };
    }

    int width_, height_;
    bkplatform::MemoryBitmap memory_;
    uint32_t* bits_;
};

}  // namespace bktest
