// The bevel button's content layout: where icon, caption and menu arrow land in the face.
#include "controls/bevel_button/layout.h"

#include "controls/popup_arrow.h"

namespace bk {
namespace {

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
constexpr MenuArrow arrowBelow = {10, 6, facingDown};    // the menu opens below
constexpr MenuArrow arrowBeside = {6, 10, facingRight};  // the menu opens to the right

}  // namespace

// The icon is centred on the face unless IconAlign anchors it to an edge. The caption is centred,
// then put beside the icon, then aligned: beside the icon (left or right of it) CaptionAlign does
// not apply; below or over it only CaptionAlign sets the horizontal position.
ContentLayout layOutContent(const FrameLayout& frame, const BevelButtonData& data, const CaptionMetrics& caption,
                            bool pressed) {
    ContentLayout content;
    const WideRect face = layoutFace(frame);
    const int64_t faceWidth = face.right - face.left, faceHeight = face.bottom - face.top;
    const int64_t iconWidth = data.iconDescription.width, iconHeight = data.iconDescription.height;

    int64_t iconX = face.left + half(faceWidth - iconWidth);
    int64_t iconY = face.top + half(faceHeight - iconHeight);
    content.icon = {};
    if (data.icon) {
        const IconAnchor anchor = lookUp(iconAlignTable, data.iconAlign, iconCentred);
        iconX = anchored(anchor.horizontal, face.left, face.right, iconWidth, data.iconDX, iconX);
        iconY = anchored(anchor.vertical, face.top, face.bottom, iconHeight, data.iconDY, iconY);

        const int16_t shift = pressed ? 1 : 0;  // a pressed icon moves one pixel right and down
        content.icon.top = static_cast<int16_t>(static_cast<int16_t>(iconY) + shift);
        content.icon.left = static_cast<int16_t>(static_cast<int16_t>(iconX) + shift);
        content.icon.bottom = static_cast<int16_t>(static_cast<int16_t>(iconY + iconHeight) + shift);
        content.icon.right = static_cast<int16_t>(static_cast<int16_t>(iconX + iconWidth) + shift);
    }

    const int64_t lineHeight = int64_t{caption.ascent} + caption.descent + caption.externalLeading;
    int64_t textX = face.left + half(faceWidth - caption.width);
    int64_t textY = face.top + half(faceHeight - lineHeight);
    Placement placement = Placement::centred;
    if (data.icon) placement = lookUp(captionPlacementTable, data.captionPlacement, Placement::centred);
    switch (placement) {
        case Placement::centred: break;
        case Placement::rightOfIcon: textX = iconX + iconWidth + data.captionDelta; break;
        case Placement::leftOfIcon: textX = iconX - caption.width - data.captionDelta; break;
        case Placement::belowIcon: textY = iconY + iconHeight + caption.ascent; break;
        // The line starts above the icon so that the rest of it lies over the icon.
        case Placement::atIconTop: textY = iconY - caption.descent - caption.externalLeading; break;
    }
    if (placement != Placement::rightOfIcon && placement != Placement::leftOfIcon) {
        const Anchor align = lookUp(captionAlignTable, data.captionAlign, Anchor::centre);
        textX = anchored(align, face.left, face.right, caption.width, data.captionDelta, textX);
    }
    content.caption = {static_cast<int32_t>(textX), static_cast<int32_t>(textY), frame.outer.right, frame.outer.bottom};

    // The menu arrow goes by the face's bottom-right corner and never moves when pressed.
    const MenuArrow* arrow = data.hasMenu == hasMenuBelow    ? &arrowBelow
                             : data.hasMenu == hasMenuBeside ? &arrowBeside
                                                             : nullptr;
    content.menuArrow = arrow != nullptr;
    content.menuArrowCorner = {};
    content.menuArrowFacing = 0;
    if (arrow) {
        content.menuArrowCorner.top = static_cast<int16_t>(face.bottom - arrow->fromBottom);
        content.menuArrowCorner.left = static_cast<int16_t>(face.right - arrow->fromRight);
        content.menuArrowCorner.bottom = static_cast<int16_t>(face.bottom);
        content.menuArrowCorner.right = static_cast<int16_t>(face.right);
        content.menuArrowFacing = arrow->facing;
    }
    return content;
}

}  // namespace bk
