// Fonts and text on the built-in bitmap font (glyphs.cpp), scaled to the requested height:
// |height| is the cell height (0 asks for 13), weight 600 and more emboldens by one column,
// italic shears the rows above the baseline to the right, underline and strike-out draw lines.
// DrawTextA handles one line or lines split at '\n', with the prefix rule of Windows: a single
// '&' is hidden and underlines the next character, "&&" shows one '&', a final '&' is dropped.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "platform/glyphs.h"
#include "platform/internal.h"

namespace bkp {

namespace {

constexpr int kDefaultHeight = 13;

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
    m.height = f.height == 0 ? kDefaultHeight : (f.height < 0 ? -f.height : f.height);
    m.internalLeading = m.height / 10;
    m.glyphRows = std::max(1, m.height - m.internalLeading);
    // The baseline falls where base row 7 starts once scaled.
    m.ascent = m.internalLeading + (kGlyphAscent * m.glyphRows + kGlyphRows - 1) / kGlyphRows;
    m.externalLeading = 1;
    m.bold = f.weight >= 600;
    m.italic = f.italic;
    m.underline = f.underline;
    m.strikeOut = f.strikeOut;
    return m;
}

int advanceOf(const Metrics& m, unsigned char c) {
    const int base = glyphFor(c).width + 1;
    return std::max(1, (2 * base * m.glyphRows + kGlyphRows) / (2 * kGlyphRows)) + (m.bold ? 1 : 0);
}

int widthOf(const Metrics& m, const char* text, int length) {
    int width = 0;
    for (int i = 0; i < length; ++i) width += advanceOf(m, static_cast<unsigned char>(text[i]));
    return width;
}

int underlineRow(const Metrics& m) { return std::min(m.ascent + 1, m.height - 1); }

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One line of text with its top-left cell corner at device (x, y). `underlined` marks the
// characters that get a prefix underline; null for none.
void drawRun(const Surface& s, const Metrics& m, int x, int y, const char* text, int length, const char* underlined,
             const DcState& dc) {
    const int width = widthOf(m, text, length);
    if (dc.bkMode == OPAQUE) fillBox(s, RECT{x, y, x + width, y + m.height}, pixelOf(dc.bkColour));
    const uint32_t ink = pixelOf(dc.textColour);
    int penX = x;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const Glyph& g = glyphFor(c);
        const int advance = advanceOf(m, c);
        const int columns = advance - (m.bold ? 1 : 0);
        for (int r = m.internalLeading; r < m.height; ++r) {
            const int baseRow = (r - m.internalLeading) * kGlyphRows / m.glyphRows;
            const uint8_t bits = g.rows[baseRow];
            if (!bits) continue;
            const int shear = m.italic ? floorDiv(m.ascent - 1 - r, 3) : 0;
            for (int col = 0; col < columns; ++col) {
                const int baseColumn = col * kGlyphRows / m.glyphRows;
                if (baseColumn >= g.width || !(bits & (1u << baseColumn))) continue;
                plot(s, penX + col + shear, y + r, ink);
                if (m.bold) plot(s, penX + col + shear + 1, y + r, ink);
            }
        }
        if (underlined && underlined[i]) fillSpan(s, y + underlineRow(m), penX, penX + advance, ink);
        penX += advance;
    }
    if (m.underline) fillSpan(s, y + underlineRow(m), x, x + width, ink);
    if (m.strikeOut) fillSpan(s, y + m.ascent - (m.ascent - m.internalLeading) / 3 - 1, x, x + width, ink);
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
    Object* o = newObject(Kind::Font);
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
        size->cx = widthOf(m, text, length);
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
        const int width = widthOf(m, text, length);
        const bool updateCp = state->textAlign & TA_UPDATECP;
        if (updateCp) {
            x = state->position.x;
            y = state->position.y;
        }
        int left = x, top = y;
        switch (state->textAlign & TA_CENTER) {
            case TA_RIGHT: left = x - width; break;
            case TA_CENTER: left = x - width / 2; break;
            default: break;
        }
        switch (state->textAlign & TA_BASELINE) {
            case TA_BOTTOM: top = y - m.height; break;
            case TA_BASELINE: top = y - m.ascent; break;
            default: break;
        }
        Surface s;
        if (surfaceOf(state, &s))
            drawRun(s, m, left - s.origin.x, top - s.origin.y, text, length, nullptr, *state);
        if (updateCp) {
            switch (state->textAlign & TA_CENTER) {
                case TA_RIGHT: state->position.x = x - width; break;
                case TA_CENTER: break;
                default: state->position.x = x + width; break;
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
        const int totalHeight = static_cast<int>(lines.size()) * m.height;
        int top = rect->top;
        if (format & DT_SINGLELINE) {
            if (format & DT_VCENTER)
                top = rect->top + (rect->bottom - rect->top - m.height) / 2;
            else if (format & DT_BOTTOM)
                top = rect->bottom - m.height;
        }
        int widest = 0;
        Surface s;
        const bool draw = !(format & DT_CALCRECT) && surfaceOf(state, &s);
        if (draw && !(format & DT_NOCLIP)) {
            const RECT r = {rect->left - s.origin.x, rect->top - s.origin.y, rect->right - s.origin.x,
                            rect->bottom - s.origin.y};
            s.bounds = RECT{std::max(s.bounds.left, r.left), std::max(s.bounds.top, r.top),
                            std::min(s.bounds.right, r.right), std::min(s.bounds.bottom, r.bottom)};
        }
        for (size_t k = 0; k < lines.size(); ++k) {
            stripPrefixes(text + lines[k].start, lines[k].length, !(format & DT_NOPREFIX), &visible, &underlined);
            const int count = static_cast<int>(visible.size());
            const int width = widthOf(m, visible.data(), count);
            widest = std::max(widest, width);
            int left = rect->left;
            if (format & DT_CENTER)
                left = rect->left + (rect->right - rect->left - width) / 2;
            else if (format & DT_RIGHT)
                left = rect->right - width;
            if (draw && s.bounds.left < s.bounds.right && s.bounds.top < s.bounds.bottom) {
                drawRun(s, m, left - s.origin.x, top + static_cast<int>(k) * m.height - s.origin.y, visible.data(),
                        count, underlined.data(), *state);
            }
        }
        if (format & DT_CALCRECT) {
            rect->right = rect->left + widest;
            rect->bottom = rect->top + totalHeight;
            result = totalHeight;
        } else {
            result = top - rect->top + totalHeight;
        }
    }
    if (logging())
        logCall("DrawTextA", "%s, %s, %d, %s, 0x%x -> %d", nameOf(dc), quoted(text, length), length, rectText(rect),
                format, result);
    return result;
}

}  // extern "C"
