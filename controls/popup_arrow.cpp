// PopupArrow: a solid black triangle in one of eight facings, hung from the top-left corner of
// its bounds. No pressed, disabled or focused look; the mouse goes to BASIC as events.
#include "controls/popup_arrow.h"

#include <stddef.h>

#include "core/class_definitions.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"
#include "core/mouse_events.h"

namespace bk {

struct PopupArrowData {
    uint32_t reserved0;
    int32_t facing;  // Facing, 0..7; the host writes it directly at offset 4
    uint32_t reserved8;
};
static_assert(sizeof(PopupArrowData) == 12, "the host reserves 12 bytes");
static_assert(offsetof(PopupArrowData, facing) == 4, "the Facing property's param is 4");

namespace {

PopupArrowData* popupArrowData(ControlInstance instance) {
    return instanceData<PopupArrowData>(instance, &popupArrowDefinition);
}

struct GlyphPoint {
    int8_t x, y;
};

// Corners of each facing's triangle as offsets from the glyph's top-left corner, in the order
// they go to Polygon. With a one-pixel pen the large glyphs cover 5 x 9 (or 9 x 5) pixels and
// the small ones 3 x 5 (or 5 x 3).
constexpr int32_t facingCount = 8;
constexpr GlyphPoint glyphTriangles[facingCount][3] = {
    {{0, 0}, {4, 4}, {0, 8}},  // 0 right
    {{4, 0}, {0, 4}, {4, 8}},  // 1 left
    {{0, 4}, {4, 0}, {8, 4}},  // 2 up
    {{0, 0}, {8, 0}, {4, 4}},  // 3 down
    {{0, 0}, {2, 2}, {0, 4}},  // 4 right, small
    {{2, 0}, {0, 2}, {2, 4}},  // 5 left, small
    {{0, 2}, {2, 0}, {4, 2}},  // 6 up, small
    {{0, 0}, {4, 0}, {2, 2}},  // 7 down, small
};

}  // namespace

void drawPopupArrowGlyph(HostGraphics graphics, const Rect16* place, int32_t facing) {
    // Facing is a plain Integer property, so BASIC code can store anything. There is no
    // triangle for other values, and guessing one (say, the low three bits) would show an
    // arrow nobody asked for; such a glyph draws nothing and leaves the device context alone.
    if (static_cast<uint32_t>(facing) >= static_cast<uint32_t>(facingCount)) return;

    HDC dc = KOVAGraphicsDC(graphics);
    const int32_t left = place->left, top = place->top;
    POINT corners[3];
    for (int i = 0; i < 3; ++i) {
        corners[i].x = left + glyphTriangles[facing][i].x;
        corners[i].y = top + glyphTriangles[facing][i].y;
    }

    // The outline is drawn with whatever pen the caller's device context holds.
    Selection brushes(dc);
    brushes.select(GetStockObject(BLACK_BRUSH));
    Polygon(dc, corners, 3);
}

namespace {

EventDefinition popupArrowEvents[] = {
    {.declaration = mouseDownDeclaration},
    {.declaration = mouseDragDeclaration},
    {.declaration = mouseUpDeclaration},
};

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    const PopupArrowData* data = popupArrowData(instance);
    const Rect16 bounds = controlBounds(instance);
    drawPopupArrowGlyph(graphics, &bounds, data->facing);
}

void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) { redraw(instance, graphics); }

const char* facingEntries[] = {"=#499", "=#500", "=#501", "=#502", "=#503", "=#504", "=#505", "=#506"};

PropertyDefinition popupArrowProperties[] = {
    {.group = "Appearance", .name = "Facing", .type = "Integer", .flags = 1, .getter = noRoutine, .setter = noRoutine,
     .param = offsetof(PopupArrowData, facing), .enumCount = countOf(facingEntries), .enumEntries = facingEntries},
};

// The class declares MouseDrag and MouseUp, so a BASIC program may well handle them: the
// drag and release slots are filled and hand both on, as the placard and the image well do
// with the same three events. The host sends them only after a MouseDown answered True.
ControlBehaviour popupArrowBehaviour = {
    .redraw = redraw,
    .mouseDown = MouseEventSlots<popupArrowEvents>::mouseDown,
    .mouseDrag = MouseEventSlots<popupArrowEvents>::mouseDrag,
    .mouseUp = MouseEventSlots<popupArrowEvents>::mouseUp,
    .slot10 = ignoreInstance,
    .redrawSecondary = redrawSecondary,
};

}  // namespace

ControlDefinition popupArrowDefinition = {
    .version = recordVersion,
    .name = "PopupArrow",
    .dataSize = sizeof(PopupArrowData),
    .flags = 0,
    .paletteIcon1 = 184,
    .paletteIcon2 = 185,
    .defaultWidth = 10,
    .defaultHeight = 10,
    .properties = popupArrowProperties,
    .propertyCount = countOf(popupArrowProperties),
    .events = popupArrowEvents,
    .eventCount = countOf(popupArrowEvents),
    .behaviour = &popupArrowBehaviour,
};

}  // namespace bk
