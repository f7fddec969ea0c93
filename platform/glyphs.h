// The built-in bitmap font's glyphs, at their base size.
#pragma once

#include <stdint.h>

namespace bkp {

constexpr int baseGlyphColumns = 5;
constexpr int baseGlyphRows = 9;      // the cell at base size
constexpr int baseGlyphAscent = 7;    // rows above the baseline

struct Glyph {
    uint8_t rows[baseGlyphRows];  // bit c set: column c, counted from the glyph's left edge, is inked
    int width;                 // inked columns; the advance adds one blank column
};

const Glyph& glyphFor(unsigned char c);

}  // namespace bkp
