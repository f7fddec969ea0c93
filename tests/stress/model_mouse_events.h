// The classes whose mouse callbacks only raise their MouseDown, MouseDrag and MouseUp events:
// mouseDown answers what the MouseDown handler returned (its low byte), false without one.
#pragma once

#include "tests/stress/class_model.h"

namespace bkstress {

class MouseEventsModel : public ClassModel {
public:
    std::optional<bool> mouseDown(Run& run, ControlModel& m, int32_t x, int32_t y, const Rect16& bounds) const override;
    void mouseDrag(Run& run, ControlModel& m, int32_t x, int32_t y, const Rect16& bounds) const override;
    void mouseUp(Run& run, ControlModel& m) const override;
};

}  // namespace bkstress
