// Fonts and text on the built-in bitmap font (glyphs.cpp), scaled to the requested height:
// |height| is the cell height (0 asks for 13), weight 600 and more emboldens by one column,
// italic shears the rows above the baseline to the right, underline and strike-out draw lines.
// DrawTextA handles one line or lines split at '\n', with the prefix rule of Windows: a single
// '&' is hidden and underlines the next character, "&&" shows one '&', a final '&' is dropped.
// Positions are worked out in 64 bits, since text may sit anywhere in the int32 plane, and only
// the rows and columns of a glyph that can land on the surface are visited.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "platform/glyphs.h"
#include "platform/internal.h"

namespace bkp {

namespace {

constexpr int defaultHeight = 13;
// Wine gives up on a font whose em would reach 65536 pixels and hands back a one-pixel font
// instead: a cell height above 76287, or a character height (negative) below -65535.
constexpr int largestCellHeight = 76287;
constexpr int largestCharHeight = 65535;
constexpr int fallbackHeight = 1;

struct Metrics {
    int height;
    int ascent;
    int internalLeading;
    int externalLeading;
    int glyphRows;  // the rows the base glyph is scaled to: height - internalLeading
    bool bold;
    bool italic;
    bool underline;
    bool strikeOut;
};

Metrics metricsOf(const FontRequest& f) {
    Metrics m = {};
    if (f.height == 0)
        m.height = defaultHeight;
    else if (f.height > largestCellHeight || f.height < -largestCharHeight)
        m.height = fallbackHeight;
    else
        m.height = f.height < 0 ? -f.height : f.height;
    m.internalLeading = m.height / 10;
    m.glyphRows = std::max(1, m.height - m.internalLeading);
    // The baseline falls where base row 7 starts once scaled.
    m.ascent = m.internalLeading + (baseGlyphAscent * m.glyphRows + baseGlyphRows - 1) / baseGlyphRows;
    m.externalLeading = 1;
    m.bold = f.weight >= 600;
    m.italic = f.italic;
    m.underline = f.underline;
    m.strikeOut = f.strikeOut;
    return m;
}

int advanceOf(const Metrics& m, unsigned char c) {
    const int base = glyphFor(c).width + 1;
    return std::max(1, (2 * base * m.glyphRows + baseGlyphRows) / (2 * baseGlyphRows)) + (m.bold ? 1 : 0);
}

int64_t widthOf(const Metrics& m, const char* text, int length) {
    int64_t width = 0;
    for (int i = 0; i < length; ++i) width += advanceOf(m, static_cast<unsigned char>(text[i]));
    return width;
}

int underlineRow(const Metrics& m) { return std::min(m.ascent + 1, m.height - 1); }

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Coordinates handed to the rasteriser, which cuts them to the surface anyway.
int clampToInt(int64_t v) {
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

// What a 32-bit GDI stores for a position that left the int32 range: the low 32 bits.
int wrapToInt(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// One line of text with its top-left cell corner at device (x, y). `underlined` marks the
// characters that get a prefix underline; null for none.
void drawRun(const Surface& s, const Metrics& m, int64_t x, int64_t y, const char* text, int length,
             const char* underlined, const DcState& dc) {
    const int64_t width = widthOf(m, text, length);
    if (dc.bkMode == OPAQUE)
        fillBox(s, RECT{clampToInt(x), clampToInt(y), clampToInt(x + width), clampToInt(y + m.height)},
                pixelOf(dc.bkColour));
    const uint32_t ink = pixelOf(dc.textColour);
    const int bold = m.bold ? 1 : 0;
    // The cell rows that fall on the surface; none when the line is above or below it. Both
    // are kept within the cell before they become int: a line far above or below the surface
    // puts the surface's edges billions of rows away.
    const int firstRow = static_cast<int>(
        std::min<int64_t>(m.height, std::max<int64_t>(m.internalLeading, s.bounds.top - y)));
    const int endRow = static_cast<int>(
        std::max<int64_t>(m.internalLeading, std::min<int64_t>(m.height, s.bounds.bottom - y)));
    const bool rowsVisible = firstRow < endRow;
    // Italic leans right above the baseline: the top visible row shifts most, the bottom least.
    const int mostShear = m.italic && rowsVisible ? floorDiv(m.ascent - 1 - firstRow, 3) : 0;
    const int leastShear = m.italic && rowsVisible ? floorDiv(m.ascent - 1 - (endRow - 1), 3) : 0;
    int64_t penX = x;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int advance = advanceOf(m, c);
        // Advances are positive: once a glyph starts right of the surface, so do all later ones.
        if (penX + std::min(leastShear, 0) >= s.bounds.right) break;
        if (underlined && underlined[i])
            fillSpan(s, clampToInt(y + underlineRow(m)), clampToInt(penX), clampToInt(penX + advance), ink);
        const int columns = advance - bold;
        if (!rowsVisible || penX + columns + bold + mostShear <= s.bounds.left) {
            penX += advance;
            continue;
        }
        const Glyph& g = glyphFor(c);
        for (int r = firstRow; r < endRow; ++r) {
            const int baseRow = (r - m.internalLeading) * baseGlyphRows / m.glyphRows;
            const uint8_t bits = g.rows[baseRow];
            if (!bits) continue;
            const int64_t left = penX + (m.italic ? floorDiv(m.ascent - 1 - r, 3) : 0);
            // Columns whose pixel, or its bold twin one to the right, lands on the surface.
            const int firstCol = static_cast<int>(std::max<int64_t>(0, s.bounds.left - left - bold));
            const int endCol = static_cast<int>(std::min<int64_t>(columns, s.bounds.right - left));
            for (int col = firstCol; col < endCol; ++col) {
                const int baseColumn = col * baseGlyphRows / m.glyphRows;
                if (baseColumn >= g.width || !(bits & (1u << baseColumn))) continue;
                const int px = static_cast<int>(left + col);
                plot(s, px, static_cast<int>(y + r), ink);
                if (bold) plot(s, px + 1, static_cast<int>(y + r), ink);
            }
        }
        penX += advance;
    }
    if (m.underline) fillSpan(s, clampToInt(y + underlineRow(m)), clampToInt(x), clampToInt(x + width), ink);
    if (m.strikeOut)
        fillSpan(s, clampToInt(y + m.ascent - (m.ascent - m.internalLeading) / 3 - 1), clampToInt(x),
                 clampToInt(x + width), ink);
}

const Metrics* dcMetrics(const DcState* dc, Metrics* storage) {
    *storage = metricsOf(dc->font->font);
    return storage;
}

// The visible characters of a DrawTextA line and which of them a prefix underlines.
void stripPrefixes(const char* text, int length, bool process, std::vector<char>* visible,
                   std::vector<char>* underlined) {
    visible->clear();
    underlined->clear();
    for (int i = 0; i < length; ++i) {
        if (process && text[i] == '&') {
            if (i + 1 >= length) break;  // a final '&' shows nothing
            if (text[i + 1] == '&') {
                visible->push_back('&');
                underlined->push_back(0);
                ++i;
                continue;
            }
            visible->push_back(text[++i]);
            underlined->push_back(1);
            continue;
        }
        visible->push_back(text[i]);
        underlined->push_back(0);
    }
}

}  // namespace

}  // namespace bkp

using namespace bkp;

extern "C" {

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    Object* o = creationFails(Kind::Font) ? nullptr : newObject(Kind::Font);
    if (o) {
        FontRequest& f = o->font;
        f.height = height;
        f.weight = weight == FW_DONTCARE ? FW_NORMAL : weight;
        f.italic = italic != 0;
        f.underline = underline != 0;
        f.strikeOut = strikeOut != 0;
        f.charSet = static_cast<BYTE>(charSet);
        if (faceName) strncpy(f.face, faceName, sizeof f.face - 1);
    }
    HFONT result = static_cast<HFONT>(handleOf(o));
    if (logging())
        logCall("CreateFontA", "%d, %d, %d, %d, %d, %lu, %lu, %lu, %lu, %lu, %lu, %lu, %lu, %s -> %s", height, width,
                escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision, clipPrecision,
                quality, pitchAndFamily, quoted(faceName, -1), nameOf(result));
    return result;
}

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA tm) {
    DcState* state = dcState(dc, "GetTextMetricsA");
    const BOOL ok = state && tm;
    if (ok) {
        Metrics m;
        dcMetrics(state, &m);
        *tm = TEXTMETRICA{};
        tm->tmHeight = m.height;
        tm->tmAscent = m.ascent;
        tm->tmDescent = m.height - m.ascent;
        tm->tmInternalLeading = m.internalLeading;
        tm->tmExternalLeading = m.externalLeading;
        tm->tmAveCharWidth = advanceOf(m, 'x');
        int widest = 0;
        for (int c = 32; c < 128; ++c) widest = std::max(widest, advanceOf(m, static_cast<unsigned char>(c)));
        tm->tmMaxCharWidth = widest;
        tm->tmWeight = state->font->font.weight;
        tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
        tm->tmFirstChar = 32;
        tm->tmLastChar = 126;
        tm->tmDefaultChar = 127;  // shown as the box
        tm->tmBreakChar = ' ';
        tm->tmItalic = m.italic;
        tm->tmUnderlined = m.underline;
        tm->tmStruckOut = m.strikeOut;
        tm->tmPitchAndFamily = VARIABLE_PITCH;
        tm->tmCharSet = state->font->font.charSet;
    }
    if (logging())
        logCall("GetTextMetricsA", "%s -> %d height %ld ascent %ld descent %ld", nameOf(dc), ok, ok ? tm->tmHeight : 0L,
                ok ? tm->tmAscent : 0L, ok ? tm->tmDescent : 0L);
    return ok;
}

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size) {
    DcState* state = dcState(dc, "GetTextExtentPoint32A");
    const BOOL ok = state && size && length >= 0 && (text || length == 0);
    if (ok) {
        Metrics m;
        dcMetrics(state, &m);
        size->cx = clampToInt(widthOf(m, text, length));
        size->cy = length ? m.height : 0;  // as Wine for the empty text
    }
    if (logging())
        logCall("GetTextExtentPoint32A", "%s, %s, %d -> %d (%ld,%ld)", nameOf(dc), quoted(text, length), length, ok,
                ok ? size->cx : 0L, ok ? size->cy : 0L);
    return ok;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    DcState* state = dcState(dc, "TextOutA");
    const BOOL ok = state && length >= 0 && (text || length == 0);
    if (ok) {
        Metrics m;
        dcMetrics(state, &m);
        const int64_t width = widthOf(m, text, length);
        const bool updateCp = state->textAlign & TA_UPDATECP;
        if (updateCp) {
            x = state->position.x;
            y = state->position.y;
        }
        int64_t left = x, top = y;
        switch (state->textAlign & TA_CENTER) {
            case TA_RIGHT: left = x - width; break;
            case TA_CENTER: left = x - width / 2; break;
            default: break;
        }
        switch (state->textAlign & TA_BASELINE) {
            case TA_BOTTOM: top = static_cast<int64_t>(y) - m.height; break;
            case TA_BASELINE: top = static_cast<int64_t>(y) - m.ascent; break;
            default: break;
        }
        Surface s;
        if (surfaceOf(state, &s))
            drawRun(s, m, left - s.origin.x, top - s.origin.y, text, length, nullptr, *state);
        if (updateCp) {
            switch (state->textAlign & TA_CENTER) {
                case TA_RIGHT: state->position.x = wrapToInt(x - width); break;
                case TA_CENTER: break;
                default: state->position.x = wrapToInt(x + width); break;
            }
        }
    }
    if (logging()) logCall("TextOutA", "%s, %d, %d, %s, %d -> %d", nameOf(dc), x, y, quoted(text, length), length, ok);
    return ok;
}

int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    DcState* state = dcState(dc, "DrawTextA");
    if (text && length < 0) length = static_cast<int>(strlen(text));
    int result = 0;
    if (state && rect && text && length > 0) {
        Metrics m;
        dcMetrics(state, &m);
        // Kept between calls: no allocation per call once they have grown.
        static std::vector<char> visible, underlined;
        struct Line {
            int start, length;
        };
        static std::vector<Line> lines;
        lines.clear();
        // Lines: the whole text when DT_SINGLELINE, else split at '\n' (a '\r' before it dropped).
        if (format & DT_SINGLELINE) {
            lines.push_back(Line{0, length});
        } else {
            int start = 0;
            for (int i = 0; i <= length; ++i) {
                if (i == length || text[i] == '\n') {
                    int end = i;
                    if (end > start && text[end - 1] == '\r') --end;
                    lines.push_back(Line{start, end - start});
                    start = i + 1;
                }
            }
        }
        const int64_t totalHeight = static_cast<int64_t>(lines.size()) * m.height;
        int64_t top = rect->top;
        if (format & DT_SINGLELINE) {
            if (format & DT_VCENTER)
                top = rect->top + (static_cast<int64_t>(rect->bottom) - rect->top - m.height) / 2;
            else if (format & DT_BOTTOM)
                top = static_cast<int64_t>(rect->bottom) - m.height;
        }
        int64_t widest = 0;
        Surface s;
        const bool draw = !(format & DT_CALCRECT) && surfaceOf(state, &s);
        if (draw && !(format & DT_NOCLIP)) {
            // The rectangle in device coordinates, which may lie beyond the int32 range.
            const int64_t clipLeft = static_cast<int64_t>(rect->left) - s.origin.x;
            const int64_t clipTop = static_cast<int64_t>(rect->top) - s.origin.y;
            const int64_t clipRight = static_cast<int64_t>(rect->right) - s.origin.x;
            const int64_t clipBottom = static_cast<int64_t>(rect->bottom) - s.origin.y;
            s.bounds = RECT{clampToInt(std::max<int64_t>(s.bounds.left, clipLeft)),
                            clampToInt(std::max<int64_t>(s.bounds.top, clipTop)),
                            clampToInt(std::min<int64_t>(s.bounds.right, clipRight)),
                            clampToInt(std::min<int64_t>(s.bounds.bottom, clipBottom))};
        }
        for (size_t k = 0; k < lines.size(); ++k) {
            stripPrefixes(text + lines[k].start, lines[k].length, !(format & DT_NOPREFIX), &visible, &underlined);
            const int count = static_cast<int>(visible.size());
            const int64_t width = widthOf(m, visible.data(), count);
            widest = std::max(widest, width);
            int64_t left = rect->left;
            if (format & DT_CENTER)
                left = rect->left + (static_cast<int64_t>(rect->right) - rect->left - width) / 2;
            else if (format & DT_RIGHT)
                left = rect->right - width;
            if (draw && s.bounds.left < s.bounds.right && s.bounds.top < s.bounds.bottom) {
                drawRun(s, m, left - s.origin.x, top + static_cast<int64_t>(k) * m.height - s.origin.y,
                        visible.data(), count, underlined.data(), *state);
            }
        }
        if (format & DT_CALCRECT) {
            rect->right = wrapToInt(rect->left + widest);
            rect->bottom = wrapToInt(rect->top + totalHeight);
            result = wrapToInt(totalHeight);
        } else {
            result = wrapToInt(top - rect->top + totalHeight);
        }
    }
    if (logging())
        logCall("DrawTextA", "%s, %s, %d, %s, 0x%x -> %d", nameOf(dc), quoted(text, length), length, rectText(rect),
                format, result);
    return result;
}

}  // extern "C"
