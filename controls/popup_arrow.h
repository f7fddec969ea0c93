// The solid arrow glyph of PopupArrow, shared with the bevel button's menu arrow.
#pragma once

#include "core/abi.h"

namespace bk {

// Facing values, as the Facing property numbers them.
enum PopupArrowFacing : int32_t {
    facingRight = 0,
    facingLeft = 1,
    facingUp = 2,
    facingDown = 3,
    facingRightSmall = 4,
    facingLeftSmall = 5,
    facingUpSmall = 6,
    facingDownSmall = 7,
};

// Fills one triangle with the stock black brush and outlines it with the pen the device
// context already holds. Only place->top and place->left are read: the glyph hangs from that
// corner. A facing outside 0..7 draws nothing.
void drawPopupArrowGlyph(HostGraphics graphics, const Rect16* place, int32_t facing);

}  // namespace bk
