// Placard: a panel with a black border and a one-pixel bevel, light at the top and left, dark
// at the bottom and right, on the button face. Value darkens it; a disabled placard is flat.
// The mouse goes to BASIC as MouseDown, MouseDrag and MouseUp.
#include <stddef.h>

#include "core/class_definitions.h"
#include "core/dispatch_guard.h"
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
    if (pens.select(light)) {
        MoveToEx(dc, inner.left, inner.bottom - 2, nullptr);
        LineTo(dc, inner.left, inner.top);
        LineTo(dc, inner.right - 1, inner.top);
    }

    // Dark bevel: down the right side, then back along the bottom. The corners (right, top)
    // and (left, bottom) of inner are left in the fill colour.
    if (pens.select(dark)) {
        MoveToEx(dc, inner.right - 1, inner.top + 1, nullptr);
        LineTo(dc, inner.right - 1, inner.bottom - 1);
        LineTo(dc, inner.left, inner.bottom - 1);
    }

    pens.restore();
    deleteMade(fill);
    deleteMade(light);
    deleteMade(dark);
}

EventDefinition placardEvents[] = {
    {mouseDownDeclaration, 0},
    {mouseDragDeclaration, 0},
    {mouseUpDeclaration, 0},
};
using MouseSlots = MouseEventSlots<placardEvents>;

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    const PlacardData* data = instanceRecord<PlacardData>(instance, &placardDefinition);
    const Rect16 bounds = controlBounds(instance);
    const bool enabled = controlEnabledGetter(instance);
    drawPlacard(graphics, &bounds, data->value != 0, enabled);
}

void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) { redraw(instance, graphics); }

const PropertyDefinition placardProperties[] = {
    // group, name, type, flags, getter, setter, param, editor, enumeration entries
    {"Initial State", "Value", "Boolean", 1, noRoutine, noRoutine, offsetof(PlacardData, value), 0, 0, nullptr},
};

const ControlBehaviour placardBehaviour = {
    nullptr, destructUnowned, redraw, MouseSlots::mouseDown, MouseSlots::mouseDrag,
    MouseSlots::mouseUp, {}, ignoreInstance, nullptr, redrawSecondary,
    nullptr, nullptr, nullptr, {},
};

}  // namespace

ControlDefinition placardDefinition = {
    recordVersion,
    "Placard",
    sizeof(PlacardData),
    0x18,      // flags
    186, 187,  // palette pictures
    64, 64,    // default width, height
    placardProperties, 1,
    nullptr, 0,
    placardEvents, 3,
    &placardBehaviour,
    0,  // dataOffset, written by the host
    0, 0,
    nullptr,
    nullptr, 0,
};

}  // namespace bk
