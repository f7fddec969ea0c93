// DisclosureTriangle: a small bevelled triangle that toggles between pointing sideways
// (collapsed) and pointing down (expanded). A click flips Value and raises Action; while the
// button is held the triangle looks pressed as long as the pointer stays inside the bounds.
//
//   drawDisclosureTriangle   the triangle, its fill and its two inner lines
//   redraw slots             draw with the recorded state
//   mouse slots              press tracking (table below) and the toggle on release
//   Value setter, records
#include <stddef.h>

#include "core/class_definitions.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"

namespace bk {

struct DisclosureTriangleData {
    uint32_t reserved0;
    uint8_t value;  // Value: 0 collapsed, non-zero expanded; the host reads it directly at offset 4
    uint8_t reserved5[3];
    int32_t facing;  // Facing: 0 collapsed points right, any other value left; host-written at offset 8
    uint32_t reserved12;
    uint8_t pressed;  // 1 while a press is tracked and the pointer was inside at the last report
    uint8_t reserved17[3];
};
static_assert(sizeof(DisclosureTriangleData) == 20, "the host reserves 20 bytes");
static_assert(offsetof(DisclosureTriangleData, value) == 4, "the Value property's param is 4");
static_assert(offsetof(DisclosureTriangleData, facing) == 8, "the Facing property's param is 8");
static_assert(offsetof(DisclosureTriangleData, pressed) == 16, "pressed lies at offset 16");

namespace {

DisclosureTriangleData* disclosureTriangleData(ControlInstance instance) {
    return instanceData<DisclosureTriangleData>(instance, &disclosureTriangleDefinition);
}

struct Offset {
    int8_t x, y;
};

// One row per shape, offsets from the bounds' top-left corner. The highlight runs along the
// flat side of a collapsed triangle and the top edge of the expanded one; the shadow along the
// lower slanted edge (collapsed) or the right slanted edge (expanded). Each line leaves its end
// point unpainted.
struct TriangleShape {
    Offset corners[3];
    Offset highlightFrom, highlightTo;
    Offset shadowFrom, shadowTo;
};

const TriangleShape pointsRight = {{{2, 0}, {7, 5}, {2, 10}}, {3, 2}, {3, 9}, {6, 5}, {3, 8}};
const TriangleShape pointsLeft = {{{7, 0}, {2, 5}, {7, 10}}, {6, 2}, {6, 9}, {3, 5}, {7, 9}};
const TriangleShape pointsDown = {{{0, 2}, {10, 2}, {5, 7}}, {2, 3}, {9, 3}, {8, 3}, {5, 6}};

// Value is a Boolean byte, so whatever the host stores, the triangle follows the host's own
// reading of it: non-zero is True and draws expanded. The release toggle reads it the same way.
const TriangleShape& shapeFor(int32_t facing, int32_t value) {
    if (value != 0) return pointsDown;
    return facing == 0 ? pointsRight : pointsLeft;
}

void drawInnerLine(HDC dc, int32_t left, int32_t top, int colourIndex, Offset from, Offset to) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    Selection pens(dc);
    pens.select(pen);
    MoveToEx(dc, left + from.x, top + from.y, nullptr);
    LineTo(dc, left + to.x, top + to.y);
    pens.restore();
    deleteMade(pen);
}

// Draws over whatever is there: a change of shape is erased by the host's redraw after
// KOVAInvalidateControl.
void drawDisclosureTriangle(HostGraphics graphics, const Rect16* bounds, int32_t facing, int32_t value, bool enabled,
                            bool pressed) {
    HDC dc = KOVAGraphicsDC(graphics);
    const int32_t left = bounds->left, top = bounds->top;
    const TriangleShape& shape = shapeFor(facing, value);
    const bool raised = enabled && !pressed;

    // The pressed and the disabled look are the same flat shadow-coloured triangle.
    HBRUSH fill = CreateSolidBrush(GetSysColor(raised ? COLOR_BTNFACE : COLOR_BTNSHADOW));
    POINT corners[3];
    for (int i = 0; i < 3; ++i) {
        corners[i].x = left + shape.corners[i].x;
        corners[i].y = top + shape.corners[i].y;
    }
    // The outline is drawn with the pen the host's device context holds.
    Selection brushes(dc);
    brushes.select(fill);
    Polygon(dc, corners, 3);
    brushes.restore();
    deleteMade(fill);

    if (!raised) return;
    drawInnerLine(dc, left, top, COLOR_BTNHIGHLIGHT, shape.highlightFrom, shape.highlightTo);
    drawInnerLine(dc, left, top, COLOR_BTNSHADOW, shape.shadowFrom, shape.shadowTo);
}

// A look change during tracking is drawn at once on a graphics context of the control's own.
void drawTracking(ControlInstance instance, const Rect16* bounds, bool pressed) {
    const DisclosureTriangleData* data = disclosureTriangleData(instance);
    const PassGraphics pass = passGraphics(instance, nullptr);
    drawDisclosureTriangle(pass.graphics, bounds, data->facing, data->value, true, pressed);
    releasePassGraphics(pass);
}

EventDefinition disclosureTriangleEvents[] = {
    {.declaration = "Action"},
};
EventDefinition* const actionEvent = &disclosureTriangleEvents[0];

void BK_CDECL construct(ControlInstance instance) {
    disclosureTriangleData(instance)->pressed = 0;
}

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    const DisclosureTriangleData* data = disclosureTriangleData(instance);
    const Rect16 bounds = controlBounds(instance);
    const bool enabled = controlEnabledGetter(instance);
    drawDisclosureTriangle(graphics, &bounds, data->facing, data->value, enabled, data->pressed != 0);
}

void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) { redraw(instance, graphics); }

// Press tracking, one row per callback:
//
//   callback   state (pressed)        pointer         what happens
//   mouseDown  disabled               any             answer true, nothing changes or draws
//   mouseDown  enabled                outside         answer false
//   mouseDown  enabled                inside          pressed 1, pressed look drawn, answer true
//   mouseDrag  disabled               any             nothing
//   mouseDrag  0                      inside          pressed 1, pressed look drawn
//   mouseDrag  1                      outside         pressed 0, normal look drawn
//   mouseDrag  otherwise              -               nothing
//   mouseUp    disabled, or 0         -               nothing
//   mouseUp    1                      -               Value flips, pressed 0, invalidate, Action
//
// Inside means left <= x < right and top <= y < bottom: the right and bottom edges are outside.
bool BK_CDECL mouseDown(ControlInstance instance, int32_t x, int32_t y) {
    // The host takes true as "the press is handled", so a disabled triangle swallows it.
    if (!controlEnabledGetter(instance)) return true;
    const Rect16 bounds = controlBounds(instance);
    // The press point is cut to 16 bits first, as the host's own coordinates are.
    const Point16 point = {static_cast<int16_t>(y), static_cast<int16_t>(x)};
    if (!pointInRect16(&point, &bounds)) return false;
    disclosureTriangleData(instance)->pressed = 1;
    drawTracking(instance, &bounds, true);
    return true;
}

void BK_CDECL mouseDrag(ControlInstance instance, int32_t x, int32_t y) {
    if (!controlEnabledGetter(instance)) return;
    const Rect16 bounds = controlBounds(instance);
    // A drag compares in 32 bits, against the sign-extended bounds.
    const bool inside = bounds.left <= x && x < bounds.right && bounds.top <= y && y < bounds.bottom;
    DisclosureTriangleData* data = disclosureTriangleData(instance);
    if (inside == (data->pressed != 0)) return;
    data->pressed = inside ? 1 : 0;
    drawTracking(instance, &bounds, inside);
}

void BK_CDECL mouseUp(ControlInstance instance, int32_t, int32_t) {
    if (!controlEnabledGetter(instance)) return;
    DisclosureTriangleData* data = disclosureTriangleData(instance);
    if (data->pressed == 0) return;
    data->value = data->value == 0 ? 1 : 0;
    data->pressed = 0;
    // Invalidated before Action, so the handler already sees the new Value and a pending redraw.
    KOVAInvalidateControl(instance);
    raiseLastEvent(instance, actionEvent);  // the handler may have the triangle destroyed
}

// The host reads Value directly but writes it through here, so the triangle is redrawn.
void BK_CDECL setValue(ControlInstance instance, int32_t, uint32_t value) {
    disclosureTriangleData(instance)->value = static_cast<uint8_t>(value & 0xFFu);
    KOVAInvalidateControl(instance);
}

const char* facingEntries[] = {"=#497", "=#498"};

PropertyDefinition disclosureTriangleProperties[] = {
    {.group = "Initial State", .name = "Value", .type = "Boolean", .flags = 0, .getter = noRoutine, .setter = setValue,
     .param = offsetof(DisclosureTriangleData, value)},
    {.group = "Appearance", .name = "Facing", .type = "Integer", .flags = 1, .getter = noRoutine, .setter = noRoutine,
     .param = offsetof(DisclosureTriangleData, facing), .enumCount = countOf(facingEntries), .enumEntries = facingEntries},
};

ControlBehaviour disclosureTriangleBehaviour = {
    .construct = construct,
    .redraw = redraw,
    .mouseDown = mouseDown,
    .mouseDrag = mouseDrag,
    .mouseUp = mouseUp,
    .slot10 = ignoreInstance,
    .redrawSecondary = redrawSecondary,
};

}  // namespace

ControlDefinition disclosureTriangleDefinition = {
    .version = recordVersion,
    .name = "DisclosureTriangle",
    .dataSize = sizeof(DisclosureTriangleData),
    .flags = 0,
    .paletteIcon1 = 174,
    .paletteIcon2 = 175,
    .defaultWidth = 12,
    .defaultHeight = 12,
    .properties = disclosureTriangleProperties,
    .propertyCount = countOf(disclosureTriangleProperties),
    .events = disclosureTriangleEvents,
    .eventCount = countOf(disclosureTriangleEvents),
    .behaviour = &disclosureTriangleBehaviour,
};

}  // namespace bk
