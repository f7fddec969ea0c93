// The three BASIC mouse events of a control that hands the mouse to the program (placard,
// popup arrow, image well): MouseDown, whose Boolean answer goes back to the host unchanged,
// MouseDrag and MouseUp, each raised with the instance, x and y unchanged. Nothing is drawn, no
// record is touched and the enabled state is not asked; raising the event is the last thing
// each slot does, so a handler may have the host destroy the control.
#pragma once

#include "core/host_services.h"

namespace bk {

constexpr const char* mouseDownDeclaration = "MouseDown(X As Integer, Y As Integer) As Boolean";
constexpr const char* mouseDragDeclaration = "MouseDrag(X As Integer, Y As Integer)";
constexpr const char* mouseUpDeclaration = "MouseUp(X As Integer, Y As Integer)";

// The slot routines of a class whose first three events are the three above, in that order.
// Each class keeps its own EventDefinition records, since the host writes an eventId into each,
// and names these routines in its own behaviour record.
template <EventDefinition* events>
struct MouseEventSlots {
    static bool BK_CDECL mouseDown(ControlInstance instance, int32_t x, int32_t y) {
        return raiseMouseEvent(instance, &events[0], x, y);
    }
    static void BK_CDECL mouseDrag(ControlInstance instance, int32_t x, int32_t y) {
        raiseMouseEvent(instance, &events[1], x, y);
    }
    static void BK_CDECL mouseUp(ControlInstance instance, int32_t x, int32_t y) {
        raiseMouseEvent(instance, &events[2], x, y);
    }
};

}  // namespace bk
