// drawBevelButton: the one routine that paints a bevel button, in a single pass.
//
//   frame      one pixel on the outermost edge: black when enabled, the dark grey stock brush when not
//   rings      Bevel + 1 of them inside the frame when enabled: light top and left, dark bottom and right
//   face       what is left inside the rings, filled
//   icon       placed by IconAlign, clipped to the face
//   caption    placed by CaptionPlacement (beside an icon) and CaptionAlign, clipped to the face
//   menu arrow down (HasMenu 1) or right (HasMenu 2) in the face's bottom-right corner, unclipped
//
// Where each part lands comes from the layout (layout.h); this file makes the calls, phase by
// phase, in the order the host sees them. Nothing is kept between passes: every pen, brush,
// font and region is made for the pass and deleted before it returns, and the device context
// goes back with the pen, brush, font, text colour, background mode, text alignment and clip
// region it came with.
#include "controls/bevel_button/bevel_button_routines.h"
#include "controls/bevel_button/layout.h"
#include "controls/popup_arrow.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"

namespace bk {
namespace {

// ---- looks -------------------------------------------------------------------------------------

// The sunken ring's top and left line, drawn over the light line and one pixel longer.
constexpr COLORREF sunkenEdgeColour = RGB(85, 85, 85);
constexpr COLORREF pressedCaptionColour = RGB(255, 255, 255);

// The host's picture object, as far as the pass reads it: the icon's option word, which the
// host's picture routine takes back.
struct HostPictureHead {
    uint32_t reserved0[6];
    int32_t optionWord;
};
static_assert(offsetof(HostPictureHead, optionWord) == 24, "the host keeps a picture's option word at byte 24");

constexpr UINT captionFormat = DT_SINGLELINE | DT_NOCLIP;  // left and top: only the rectangle's corner counts
constexpr int32_t boldWeight = 700;
constexpr int32_t normalWeight = 400;

// ---- caption width -----------------------------------------------------------------------------

// Most captions are short: their stripped copy lives on the stack, and only a longer one costs
// a heap block for the pass.
constexpr int32_t inlineCaptionBytes = 256;

// Copies text[0..length) into copy without its mnemonic markers, as DrawTextA shows it: "&&"
// becomes one "&", any other "&" (a trailing one included) is dropped. copy needs room for
// length + 1 bytes; the result is NUL-terminated and its length returned. A length of 0 or less
// gives the empty copy.
int32_t stripMnemonicMarkers(const char* text, int32_t length, char* copy) {
    int32_t out = 0;
    for (int32_t in = 0; in < length; ++in) {
        if (text[in] == '&') {
            if (in + 1 < length && text[in + 1] == '&') {
                copy[out++] = '&';
                ++in;
            }
            continue;
        }
        copy[out++] = text[in];
    }
    copy[out] = '\0';
    return out;
}

// True when text[0..length) holds an '&'. Words at a time: a byte of a word XOR "&&&&" is zero
// exactly where the word holds an '&', and (v - 0x01010101) & ~v & 0x80808080 is non-zero
// exactly when some byte of v is zero; four words are tested at once.
typedef uint32_t __attribute__((may_alias, aligned(1))) LooseWord;  // read wherever it lies

constexpr uint32_t markerBytes = 0x26262626u, lowBits = 0x01010101u, highBits = 0x80808080u;

inline uint32_t zeroByteBits(uint32_t v) { return (v - lowBits) & ~v; }

bool hasMnemonicMarker(const char* text, int32_t length) {
    int32_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const LooseWord* w = reinterpret_cast<const LooseWord*>(text + i);
        if ((zeroByteBits(w[0] ^ markerBytes) | zeroByteBits(w[1] ^ markerBytes) | zeroByteBits(w[2] ^ markerBytes) |
             zeroByteBits(w[3] ^ markerBytes)) & highBits)
            return true;
    }
    for (; i + 4 <= length; i += 4)
        if (zeroByteBits(*reinterpret_cast<const LooseWord*>(text + i) ^ markerBytes) & highBits) return true;
    for (; i < length; ++i)
        if (text[i] == '&') return true;
    return false;
}

// The width DrawTextA will give the caption's `length` (0 or more) bytes: measured without its
// mnemonic markers, which it hides. A caption without any marker is its own stripped copy and
// is measured as it stands, with no copy made. When no memory for a long copy can be had, the
// caption is measured as it stands too; the markers then add a little width, which only moves
// a centred or right-aligned caption.
int32_t captionWidth(HDC dc, const char* text, int32_t length) {
    if (!hasMnemonicMarker(text, length)) {
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(dc, text, length, &extent);
        return extent.cx;
    }
    char inlineCopy[inlineCaptionBytes];
    char* copy = inlineCopy;
    if (length >= inlineCaptionBytes) {
        // The copy needs length + 1 bytes, which no block size can say for INT32_MAX.
        copy = length < INT32_MAX ? static_cast<char*>(allocateBlock(length + 1)) : nullptr;
    }

    SIZE extent = {0, 0};
    if (copy) {
        const int32_t strippedLength = stripMnemonicMarkers(text, length, copy);
        GetTextExtentPoint32A(dc, copy, strippedLength, &extent);
    } else {
        GetTextExtentPoint32A(dc, text, length, &extent);
    }
    if (copy != inlineCopy) releaseBlock(copy);
    return extent.cx;
}

// ---- rings -------------------------------------------------------------------------------------

// One MoveToEx and two LineTo calls: from `from` through `corner` to `to`, end point excluded.
void drawBend(HDC dc, int32_t fromX, int32_t fromY, int32_t cornerX, int32_t cornerY, int32_t toX, int32_t toY) {
    MoveToEx(dc, fromX, fromY, nullptr);
    LineTo(dc, cornerX, cornerY);
    LineTo(dc, toX, toY);
}

// A ring on the outermost pixels of `ring`.
void drawRing(HDC dc, const RECT& ring, bool sunken) {
    const int32_t l = ring.left, t = ring.top, r = ring.right, b = ring.bottom;

    // Top and left edge: light when raised, shadow when sunken (and covered below).
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    Selection pens(dc);
    pens.select(light);
    drawBend(dc, l, b - 1, l, t, r, t);
    pens.restore();
    deleteMade(light);

    // Bottom and right edge: shadow when raised, face colour when sunken.
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNFACE : COLOR_BTNSHADOW));
    pens.select(dark);
    drawBend(dc, l + 1, b - 1, r - 1, b - 1, r - 1, t);

    if (sunken) {
        // Sunken top and left edge: dark grey over the line above, reaching one pixel lower,
        // onto row b: the frame's bottom row for the first ring, the previous ring's for the others.
        HPEN sunkenEdge = CreatePen(PS_SOLID, 1, sunkenEdgeColour);
        pens.select(sunkenEdge);
        drawBend(dc, l, b, l, t, r, t);
        pens.selectBack(dark);
        deleteMade(sunkenEdge);
    }

    pens.restore();
    deleteMade(dark);
}

}  // namespace

// ---- the pass ------------------------------------------------------------------------------------

void drawBevelButton(ControlInstance instance, HostGraphics graphics, const BevelButtonData* data,
                     const Rect16* bounds) {
    // The caption as the host shows it; the pass owns one lock on it until its very end.
    HostString caption = PluginInterpretConstantValue(data->caption);

    // The icon's own option word, forwarded to the host untouched.
    const int32_t pictureWord = data->icon ? reinterpret_cast<const HostPictureHead*>(data->icon)->optionWord : 0;

    const PassGraphics pass = passGraphics(instance, graphics);
    HDC dc = KOVAGraphicsDC(pass.graphics);

    const bool pressed = data->pressed != 0;
    const bool sunken = pressed || data->value != 0;

    // The face brush is made in every state; the disabled look keeps the face colour too.
    HBRUSH faceBrush = CreateSolidBrush(GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNFACE));

    // Frame and rings: black frame and Bevel's rings when enabled, a dark grey frame alone when not.
    const bool enabled = controlEnabledGetter(instance);
    const FrameLayout frame = layOutFrame(*bounds, data->bevel, enabled);
    if (enabled) {
        FrameRect(dc, &frame.outer, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        for (int32_t k = 0; k < frame.drawnRings; ++k) drawRing(dc, ringAt(frame, k), sunken);
    } else {
        FrameRect(dc, &frame.outer, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    }

    // Face: only what lies inside the rings.
    const RECT face = gdiFace(frame);
    if (faceBrush) FillRect(dc, &face, faceBrush);

    // Clip to the face: icon and caption are drawn only inside it, or they could cover the rings.
    // Regions are in device coordinates, whose origin the host puts at the bounds' top-left corner.
    const RECT faceInDevice = {face.left - frame.outer.left, face.top - frame.outer.top, face.right - frame.outer.left,
                               face.bottom - frame.outer.top};
    ClipSelection clip(dc);
    clip.clipTo(faceInDevice);

    // Caption font. TextSize is a character height in pixels, hence the negative height.
    const char* faceName = hostStringText(data->textFont);
    const int32_t charset = KOVAGetWin32Charset();
    const int32_t height = static_cast<int32_t>(0u - static_cast<uint32_t>(data->textSize));
    HFONT font = CreateFontA(height, 0, 0, 0, data->bold ? boldWeight : normalWeight, data->italic, data->underline,
                             0, static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, faceName);
    // Without it the caption is measured and drawn in the device context's own font.
    Selection fonts(dc);
    fonts.select(font);

    // Caption measure: the line's metrics and the visible text's width. A negative length from
    // the host counts as no text, for the measuring here and the drawing below alike.
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const char* text = hostStringText(caption);
    const int32_t hostLength = hostStringLength(caption);
    const int32_t length = hostLength > 0 ? hostLength : 0;
    const CaptionMetrics measured = {metrics.tmAscent, metrics.tmDescent, metrics.tmExternalLeading,
                                     captionWidth(dc, text, length)};
    ContentLayout content = layOutContent(frame, *data, measured, pressed);

    // Icon, clipped to the face.
    if (data->icon) drawPicturePrimitive(dc, data->icon, &content.icon, pictureWord);

    // Caption: transparent, from its box's top-left corner.
    const int previousBkMode = SetBkMode(dc, TRANSPARENT);
    const UINT previousTextAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    COLORREF previousTextColour;
    RECT captionBox = pressed ? pressedCaptionOf(content.caption) : content.caption;
    // The host is asked again here, not `enabled` reused: the pass asks it once before the
    // frame and once before the caption, and the host sees both calls.
    if (!controlEnabledGetter(instance)) {
        // Disabled: a highlight copy one pixel right and down, under a shadow copy in place.
        previousTextColour = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT highlight = disabledHighlightOf(content.caption);
        DrawTextA(dc, text, length, &highlight, captionFormat);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else if (pressed) {
        previousTextColour = SetTextColor(dc, pressedCaptionColour);
    } else {
        // A button whose Value is set keeps the normal caption colour.
        previousTextColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextA(dc, text, length, &captionBox, captionFormat);

    // Text settings back, then the clip the device context came with.
    SetTextAlign(dc, previousTextAlign);
    SetBkMode(dc, previousBkMode);
    SetTextColor(dc, previousTextColour);
    clip.restore();

    // Menu arrow, unclipped and never shifted, outlined with the pen the device context came
    // with. Both triangles leave the face's last column and row untouched.
    if (content.menuArrow) drawPopupArrowGlyph(pass.graphics, &content.menuArrowCorner, content.menuArrowFacing);

    // Release, the caption string last.
    deleteMade(faceBrush);
    fonts.restore();
    deleteMade(font);
    releasePassGraphics(pass);
    KOVAUnlockString(caption);
}

// ---- the redraw entries ----------------------------------------------------------------------------

namespace bevel {

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    const Rect16 bounds = controlBounds(instance);
    drawBevelButton(instance, graphics, bevelButtonData(instance), &bounds);
}

void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) { redraw(instance, graphics); }

}  // namespace bevel
}  // namespace bk
