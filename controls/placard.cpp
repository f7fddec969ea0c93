// Placard: a panel with a black border and a one-pixel bevel, light at the top and left, dark
// at the bottom and right, on the button face. Value darkens it; a disabled placard is flat.
// The mouse goes to BASIC as MouseDown, MouseDrag and MouseUp.
#include <stddef.h>

#include "core/class_definitions.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"
#include "core/mouse_events.h"

namespace bk {

struct PlacardData {
    uint32_t reserved0;    // the plug-in neither reads nor writes it
    uint8_t value;         // Value: 0 False, anything else True; only the host writes it
    uint8_t reserved5[3];
};
static_assert(sizeof(PlacardData) == 8, "the host reserves 8 bytes");
static_assert(offsetof(PlacardData, value) == 4, "the host reads and writes Value itself at offset 4");

namespace {

PlacardData* placardData(ControlInstance instance) {
    return instanceData<PlacardData>(instance, &placardDefinition);
}

// The flat disabled look uses fixed greys rather than system colours.
constexpr COLORREF disabledFill = RGB(238, 238, 238);
constexpr COLORREF disabledFrame = RGB(153, 153, 153);

void drawPlacard(HostGraphics graphics, const Rect16* bounds, bool value, bool enabled) {
    HDC dc = KOVAGraphicsDC(graphics);
    RECT frame;
    SetRect(&frame, bounds->left, bounds->top, bounds->right, bounds->bottom);

    if (!enabled) {
        HBRUSH fill = CreateSolidBrush(disabledFill);
        HBRUSH border = CreateSolidBrush(disabledFrame);
        if (border) FrameRect(dc, &frame, border);
        RECT inner = frame;
        InflateRect(&inner, -1, -1);
        if (fill) FillRect(dc, &inner, fill);
        deleteMade(border);
        deleteMade(fill);
        return;
    }

    HBRUSH fill = CreateSolidBrush(GetSysColor(value ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(value ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW));

    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner = frame;
    InflateRect(&inner, -1, -1);
    if (fill) FillRect(dc, &inner, fill);

    // Light bevel: up the left side, then along the top, stopping short of the right column.
    Selection pens(dc);
    pens.select(light);
    MoveToEx(dc, inner.left, inner.bottom - 2, nullptr);
    LineTo(dc, inner.left, inner.top);
    LineTo(dc, inner.right - 1, inner.top);

    // Dark bevel: down the right side, then back along the bottom. The corners (right, top)
    // and (left, bottom) of inner are left in the fill colour.
    pens.select(dark);
    MoveToEx(dc, inner.right - 1, inner.top + 1, nullptr);
    LineTo(dc, inner.right - 1, inner.bottom - 1);
    LineTo(dc, inner.left, inner.bottom - 1);

    pens.restore();
    deleteMade(fill);
    deleteMade(light);
    deleteMade(dark);
}

EventDefinition placardEvents[] = {
    {.declaration = mouseDownDeclaration},
    {.declaration = mouseDragDeclaration},
    {.declaration = mouseUpDeclaration},
};

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    const PlacardData* data = placardData(instance);
    const Rect16 bounds = controlBounds(instance);
    const bool enabled = controlEnabledGetter(instance);
    drawPlacard(graphics, &bounds, data->value != 0, enabled);
}

void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) { redraw(instance, graphics); }

PropertyDefinition placardProperties[] = {
    {.group = "Initial State", .name = "Value", .type = "Boolean", .flags = 1,
     .getter = noRoutine, .setter = noRoutine, .param = offsetof(PlacardData, value)},
};

ControlBehaviour placardBehaviour = {
    .redraw = redraw,
    .mouseDown = MouseEventSlots<placardEvents>::mouseDown,
    .mouseDrag = MouseEventSlots<placardEvents>::mouseDrag,
    .mouseUp = MouseEventSlots<placardEvents>::mouseUp,
    .slot10 = ignoreInstance,
    .redrawSecondary = redrawSecondary,
};

}  // namespace

ControlDefinition placardDefinition = {
    .version = recordVersion,
    .name = "Placard",
    .dataSize = sizeof(PlacardData),
    .flags = 0x18,
    .paletteIcon1 = 186,
    .paletteIcon2 = 187,
    .defaultWidth = 64,
    .defaultHeight = 64,
    .properties = placardProperties,
    .propertyCount = countOf(placardProperties),
    .events = placardEvents,
    .eventCount = countOf(placardEvents),
    .behaviour = &placardBehaviour,
};

}  // namespace bk
