// drawBevelButton: the one routine that paints a bevel button, in a single pass.
//
//   frame      one pixel on the outermost edge: black when enabled, the dark grey stock brush when not
//   rings      Bevel + 1 of them inside the frame when enabled: light top and left, dark bottom and right
//   face       what is left inside the rings, filled
//   icon       placed by IconAlign, clipped to the face
//   caption    placed by CaptionPlacement (beside an icon) and CaptionAlign, clipped to the face
//   menu arrow down (HasMenu 1) or right (HasMenu 2) in the face's bottom-right corner, unclipped
//
// Nothing is kept between passes: every pen, brush, font and region is made for the pass and
// deleted before it returns, and the device context goes back with the pen, brush, font, text
// colour, background mode, text alignment and clip region it came with. The steps of the pass
// are numbered below in the order they run; the host sees its routines called in that order.
#include "controls/bevel_button/bevel_button_data.h"
#include "controls/bevel_button/strip_mnemonic_markers.h"
#include "controls/popup_arrow.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"

namespace bk {
namespace {

// ---- looks -------------------------------------------------------------------------------------

// The sunken ring's top and left line, drawn over the light line and one pixel longer.
constexpr COLORREF sunkenEdgeColour = RGB(85, 85, 85);
constexpr COLORREF pressedCaptionColour = RGB(255, 255, 255);

constexpr UINT captionFormat = DT_SINGLELINE | DT_NOCLIP;  // left and top: only the rectangle's corner counts
constexpr int32_t boldWeight = 700;
constexpr int32_t normalWeight = 400;

// ---- the enumerations --------------------------------------------------------------------------
// Each is looked up as an unsigned number, so a negative value falls outside its table like one
// that is too large, and takes the table's fallback.

enum class Anchor : uint8_t { centre, start, end };  // start is left or top, end right or bottom

struct IconAnchor {
    Anchor horizontal;
    Anchor vertical;
};

constexpr IconAnchor iconAlignTable[] = {
    {Anchor::start, Anchor::centre},   // 0 left
    {Anchor::centre, Anchor::centre},  // 1 centred
    {Anchor::start, Anchor::centre},   // 2 left
    {Anchor::end, Anchor::centre},     // 3 right
    {Anchor::centre, Anchor::start},   // 4 top
    {Anchor::centre, Anchor::end},     // 5 bottom
    {Anchor::start, Anchor::start},    // 6 top left
    {Anchor::start, Anchor::end},      // 7 bottom left
    {Anchor::end, Anchor::start},      // 8 top right
    {Anchor::end, Anchor::end},        // 9 bottom right
};
constexpr IconAnchor iconCentred = {Anchor::centre, Anchor::centre};

enum class Placement : uint8_t { centred, rightOfIcon, leftOfIcon, belowIcon, atIconTop };

constexpr Placement captionPlacementTable[] = {
    Placement::centred,      // 0 centred on the face
    Placement::centred,      // 1 centred on the face
    Placement::rightOfIcon,  // 2 right of the icon
    Placement::leftOfIcon,   // 3 left of the icon
    Placement::belowIcon,    // 4 below the icon
    Placement::atIconTop,    // 5 at the icon's top edge
};

constexpr Anchor captionAlignTable[] = {
    Anchor::start,   // 0 left
    Anchor::end,     // 1 right
    Anchor::start,   // 2 left
    Anchor::centre,  // 3 centred
};

template <typename Entry, size_t count>
Entry lookUp(const Entry (&table)[count], int32_t value, Entry fallback) {
    return static_cast<uint32_t>(value) < count ? table[value] : fallback;
}

// ---- geometry ----------------------------------------------------------------------------------
// Positions are worked out in 64 bits: IconDX, IconDY, CaptionDelta and the icon's size are
// whatever BASIC or the host stored, and sums of them must not overflow. They are cut to the
// 32 bits GDI takes, or the 16 bits of a Rect16, where they are handed over.

int64_t half(int64_t x) { return x / 2; }  // truncated toward zero: half(-5) is -2

// Where an extent of `size` sits along [low, high) with a margin from the edge it is anchored to.
int64_t anchored(Anchor anchor, int64_t low, int64_t high, int64_t size, int64_t margin, int64_t centred) {
    switch (anchor) {
        case Anchor::start: return low + margin;
        case Anchor::end: return high - size - margin;
        case Anchor::centre: break;
    }
    return centred;
}

// The menu arrow hangs from this corner, measured back from the face's bottom-right corner.
struct MenuArrow {
    int32_t fromRight, fromBottom;
    int32_t facing;
};
constexpr MenuArrow arrowBelow = {10, 6, facingDown};  // HasMenu 1: the menu opens below
constexpr MenuArrow arrowBeside = {6, 10, facingRight};  // HasMenu 2: the menu opens to the right

// ---- caption width -----------------------------------------------------------------------------

// Most captions are short: their stripped copy lives on the stack, and only a longer one costs
// a heap block for the pass.
constexpr int32_t inlineCaptionBytes = 256;

// The width DrawTextA will give the caption's `length` (0 or more) bytes: measured without its
// mnemonic markers, which it hides. When no memory for a long copy can be had, the caption is
// measured as it stands; the markers then add a little width, which only moves a centred or
// right-aligned caption.
int32_t captionWidth(HDC dc, const char* text, int32_t length) {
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

// A ring on the outermost pixels of `face`, which then moves in by one pixel.
void drawRing(HDC dc, RECT* face, bool sunken) {
    const int32_t l = face->left, t = face->top, r = face->right, b = face->bottom;

    // Top and left edge: light when raised, shadow when sunken (and covered below).
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    Selection pens(dc);
    if (pens.select(light)) drawBend(dc, l, b - 1, l, t, r, t);
    pens.restore();
    deleteMade(light);

    // Bottom and right edge: shadow when raised, face colour when sunken.
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNFACE : COLOR_BTNSHADOW));
    if (pens.select(dark)) drawBend(dc, l + 1, b - 1, r - 1, b - 1, r - 1, t);

    if (sunken) {
        // Sunken top and left edge: dark grey over the line above, reaching one pixel lower,
        // onto row b: the frame's bottom row for the first ring, the previous ring's for the others.
        HPEN sunkenEdge = CreatePen(PS_SOLID, 1, sunkenEdgeColour);
        if (pens.select(sunkenEdge)) drawBend(dc, l, b, l, t, r, t);
        pens.select(dark);  // or, without it, the device context's own pen again
        deleteMade(sunkenEdge);
    }

    pens.restore();
    deleteMade(dark);
    InflateRect(face, -1, -1);
}

// Ring k (from 0) has its lines on columns left + 1 + k and right - 2 - k and on rows top + 1 + k
// and bottom - 2 - k of the bounds, so from k = max(width, height) - 1 on, it and every later
// ring lie wholly outside the bounds. Returns how many rings come before that.
int64_t ringsReachingTheBounds(const RECT& outer) {
    const int64_t width = int64_t{outer.right} - outer.left, height = int64_t{outer.bottom} - outer.top;
    const int64_t reach = (width > height ? width : height) - 1;
    return reach > 0 ? reach : 0;
}

// GDI gets the face moved in past the undrawn rings by at most this, which keeps its coordinates
// far from overflow. That far in, the face is inverted beyond every 16-bit coordinate, and GDI
// fills and clips an inverted rectangle over the span between its edges, so a deeper inset would
// cover the same pixels in and around the bounds.
constexpr int64_t maxGdiRingInset = 65536;

// F for the layout, in 64 bits: Bevel may move it in by up to 2^31 pixels.
struct FaceEdges {
    int64_t left, top, right, bottom;
};

}  // namespace

// ---- the pass ------------------------------------------------------------------------------------

void drawBevelButton(ControlInstance instance, HostGraphics graphics, const BevelButtonData* data,
                     const Rect16* bounds) {
    // 1. The caption as the host shows it; the pass owns one lock on it until its very end.
    HostString caption = PluginInterpretConstantValue(data->caption);

    // 2. The icon's own option word, forwarded to the host untouched.
    int32_t pictureWord = 0;
    if (data->icon) {
        const unsigned char* picture = reinterpret_cast<const unsigned char*>(data->icon);
        pictureWord = *reinterpret_cast<const int32_t*>(picture + 24);
    }

    // 3., 4. Graphics: the host's, or the control's own for a pass of the mouse callbacks.
    const bool ownsGraphics = graphics == nullptr;
    if (ownsGraphics) graphics = KOVAGetControlGraphics(instance);
    HDC dc = KOVAGraphicsDC(graphics);

    const bool pressed = data->pressed != 0;
    const bool sunken = pressed || data->value != 0;

    // 5. O, the outer rectangle, and F, the face inside the frame.
    RECT outer, face;
    SetRect(&outer, bounds->left, bounds->top, bounds->right, bounds->bottom);
    face = outer;
    InflateRect(&face, -1, -1);

    // 6. The face brush is made in every state; the disabled look keeps the face colour too.
    HBRUSH faceBrush = CreateSolidBrush(GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNFACE));

    // 7. Frame and rings. Bevel n gives n + 1 rings, a negative one none, each drawn at F, which
    //    then moves in by one pixel, also once the rings have crossed. Rings wholly outside the
    //    bounds are not drawn, but F still moves in past them in one step, so the loop is bounded
    //    by the bounds' size and the face, caption and menu arrow sit where Bevel puts them.
    int64_t undrawnRings = 0;
    if (controlEnabledGetter(instance)) {
        FrameRect(dc, &outer, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const int64_t rings = data->bevel < 0 ? 0 : int64_t{data->bevel} + 1;
        const int64_t reaching = ringsReachingTheBounds(outer);
        const int64_t drawnRings = rings < reaching ? rings : reaching;
        for (int64_t ring = 0; ring < drawnRings; ++ring) drawRing(dc, &face, sunken);
        undrawnRings = rings - drawnRings;
    } else {
        FrameRect(dc, &outer, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    }
    const FaceEdges faceEdges = {face.left + undrawnRings, face.top + undrawnRings, face.right - undrawnRings,
                                 face.bottom - undrawnRings};
    if (undrawnRings > 0) {
        const int32_t inset = static_cast<int32_t>(undrawnRings < maxGdiRingInset ? undrawnRings : maxGdiRingInset);
        InflateRect(&face, -inset, -inset);
    }

    // 8. The face covers only what lies inside the rings.
    if (faceBrush) FillRect(dc, &face, faceBrush);

    // 9. Clip to the face. Regions are in device coordinates, and the host's device context
    //    puts the bounds' top-left corner at device (0, 0). Icon and caption are drawn only
    //    inside that clip: without it they could cover the rings.
    RECT faceInDevice = face;
    OffsetRect(&faceInDevice, -bounds->left, -bounds->top);
    ClipSelection clip(dc);
    const bool clipped = clip.clipTo(faceInDevice);

    // 10. The caption font. TextSize is a character height in pixels, hence the negative height.
    const char* faceName = hostStringText(data->textFont);
    const int32_t charset = KOVAGetWin32Charset();
    const int32_t height = static_cast<int32_t>(0u - static_cast<uint32_t>(data->textSize));
    HFONT font = CreateFontA(height, 0, 0, 0, data->bold ? boldWeight : normalWeight, data->italic, data->underline,
                             0, static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, faceName);
    // Without it the caption is left out rather than drawn in the device context's own font.
    Selection fonts(dc);
    const bool fontSelected = fonts.select(font);

    // 11. Metrics.
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int64_t lineHeight = int64_t{metrics.tmAscent} + metrics.tmDescent + metrics.tmExternalLeading;

    // 12. Caption width. A negative length from the host counts as no text, for the measuring
    //     here and the drawing in step 16 alike.
    const char* text = hostStringText(caption);
    const int32_t hostLength = hostStringLength(caption);
    const int32_t length = hostLength > 0 ? hostLength : 0;
    const int64_t textWidth = captionWidth(dc, text, length);

    // 13. Icon, centred on the face unless IconAlign anchors it to an edge.
    const int64_t faceWidth = faceEdges.right - faceEdges.left, faceHeight = faceEdges.bottom - faceEdges.top;
    const int64_t iconWidth = data->iconDescription.width, iconHeight = data->iconDescription.height;
    int64_t iconX = faceEdges.left + half(faceWidth - iconWidth);
    int64_t iconY = faceEdges.top + half(faceHeight - iconHeight);
    if (data->icon) {
        const IconAnchor anchor = lookUp(iconAlignTable, data->iconAlign, iconCentred);
        iconX = anchored(anchor.horizontal, faceEdges.left, faceEdges.right, iconWidth, data->iconDX, iconX);
        iconY = anchored(anchor.vertical, faceEdges.top, faceEdges.bottom, iconHeight, data->iconDY, iconY);

        const int16_t shift = pressed ? 1 : 0;  // a pressed icon moves one pixel right and down
        Rect16 destination;
        destination.top = static_cast<int16_t>(static_cast<int16_t>(iconY) + shift);
        destination.left = static_cast<int16_t>(static_cast<int16_t>(iconX) + shift);
        destination.bottom = static_cast<int16_t>(static_cast<int16_t>(iconY + iconHeight) + shift);
        destination.right = static_cast<int16_t>(static_cast<int16_t>(iconX + iconWidth) + shift);
        if (clipped) drawPicturePrimitive(dc, data->icon, &destination, pictureWord);
    }

    // 14. Caption position: centred, then beside the icon, then aligned. Beside the icon (left
    //     or right of it) CaptionAlign does not apply; below or over it only CaptionAlign sets
    //     the horizontal position.
    int64_t textX = faceEdges.left + half(faceWidth - textWidth);
    int64_t textY = faceEdges.top + half(faceHeight - lineHeight);
    Placement placement = Placement::centred;
    if (data->icon) placement = lookUp(captionPlacementTable, data->captionPlacement, Placement::centred);
    switch (placement) {
        case Placement::centred: break;
        case Placement::rightOfIcon: textX = iconX + iconWidth + data->captionDelta; break;
        case Placement::leftOfIcon: textX = iconX - textWidth - data->captionDelta; break;
        case Placement::belowIcon: textY = iconY + iconHeight + metrics.tmAscent; break;
        // The line starts above the icon so that the rest of it lies over the icon.
        case Placement::atIconTop: textY = iconY - metrics.tmDescent - metrics.tmExternalLeading; break;
    }
    if (placement != Placement::rightOfIcon && placement != Placement::leftOfIcon) {
        const Anchor align = lookUp(captionAlignTable, data->captionAlign, Anchor::centre);
        textX = anchored(align, faceEdges.left, faceEdges.right, textWidth, data->captionDelta, textX);
    }
    RECT captionBox = outer;  // DrawTextA reads only its left and top here
    captionBox.left = static_cast<int32_t>(textX);
    captionBox.top = static_cast<int32_t>(textY);

    // 15. Text settings.
    const int previousBkMode = SetBkMode(dc, TRANSPARENT);
    const UINT previousTextAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);

    // 16. Caption colour and drawing.
    const bool captionShown = clipped && fontSelected;
    COLORREF previousTextColour;
    if (!controlEnabledGetter(instance)) {
        // Disabled: a highlight copy one pixel right and down, under a shadow copy in place.
        previousTextColour = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        OffsetRect(&captionBox, 1, 1);
        if (captionShown) DrawTextA(dc, text, length, &captionBox, captionFormat);
        OffsetRect(&captionBox, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else if (pressed) {
        previousTextColour = SetTextColor(dc, pressedCaptionColour);
    } else {
        // A button whose Value is set keeps the normal caption colour.
        previousTextColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    if (pressed) OffsetRect(&captionBox, 1, 1);
    if (captionShown) DrawTextA(dc, text, length, &captionBox, captionFormat);

    // 17. Restore the text settings, then the clip the device context came with.
    SetTextAlign(dc, previousTextAlign);
    SetBkMode(dc, previousBkMode);
    SetTextColor(dc, previousTextColour);
    clip.restore();

    // 18. Menu arrow, unclipped and never shifted, outlined with the pen the device context
    //     came with. Both triangles leave the face's last column and row untouched.
    const MenuArrow* arrow = data->hasMenu == 1 ? &arrowBelow : data->hasMenu == 2 ? &arrowBeside : nullptr;
    if (arrow) {
        Rect16 corner;
        corner.top = static_cast<int16_t>(faceEdges.bottom - arrow->fromBottom);
        corner.left = static_cast<int16_t>(faceEdges.right - arrow->fromRight);
        corner.bottom = static_cast<int16_t>(faceEdges.bottom);
        corner.right = static_cast<int16_t>(faceEdges.right);
        drawPopupArrowGlyph(graphics, &corner, arrow->facing);
    }

    // 19. Release, the caption string last.
    deleteMade(faceBrush);
    fonts.restore();
    deleteMade(font);
    if (ownsGraphics) KOVAUnlockObject(graphics);
    KOVAUnlockString(caption);
}

}  // namespace bk
