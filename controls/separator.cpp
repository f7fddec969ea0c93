// Separator: an etched divider, two pixels thick, across the middle of its bounds;
// horizontal when wider than tall, vertical otherwise. No state, no mouse, no disabled look.
#include "core/class_definitions.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"

namespace bk {

// The host reserves four bytes per instance; the separator never touches them.
struct SeparatorData {
    uint32_t reserved;
};
static_assert(sizeof(SeparatorData) == 4, "the host reserves 4 bytes");

namespace {

void drawSeparator(HostGraphics graphics, const Rect16* bounds) {
    HDC dc = KOVAGraphicsDC(graphics);
    const int32_t top = bounds->top, left = bounds->left, bottom = bounds->bottom, right = bounds->right;

    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    Selection pens(dc);

    if (right - left > bottom - top) {
        const int32_t y = (top + bottom) / 2;
        pens.select(shadow);
        MoveToEx(dc, left, y, nullptr);  // shadow row
        LineTo(dc, right, y);
        pens.select(highlight);
        MoveToEx(dc, left, y + 1, nullptr);  // highlight row below it
        LineTo(dc, right, y + 1);
    } else {
        const int32_t x = (left + right) / 2;
        pens.select(shadow);
        MoveToEx(dc, x, top, nullptr);  // shadow column
        LineTo(dc, x, bottom);
        pens.select(highlight);
        MoveToEx(dc, x + 1, top, nullptr);  // highlight column to its right
        LineTo(dc, x + 1, bottom);
    }

    pens.restore();
    deleteMade(shadow);
    deleteMade(highlight);
}

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    const Rect16 bounds = controlBounds(instance);
    drawSeparator(graphics, &bounds);
}

// The secondary redraw draws the same line as redraw, as it does for every other class: a
// separator that vanished wherever the host uses the secondary pass would look broken.
void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) { redraw(instance, graphics); }

ControlBehaviour separatorBehaviour = {
    .redraw = redraw,
    .slot10 = ignoreInstance,
    .redrawSecondary = redrawSecondary,
};

}  // namespace

ControlDefinition separatorDefinition = {
    .version = recordVersion,
    .name = "Separator",
    .dataSize = sizeof(SeparatorData),
    .flags = 0,
    .paletteIcon1 = 180,
    .paletteIcon2 = 181,
    .defaultWidth = 64,
    .defaultHeight = 4,
    .behaviour = &separatorBehaviour,
};

}  // namespace bk
