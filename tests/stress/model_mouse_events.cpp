/*
 * Passes the mouse callbacks on to run.raise, and only mouseDown looks at what comes back.
 */
#include "tests/stress/model_mouse_events.h"

namespace bkstress {

std::optional<bool> MouseEventsModel::mouseDown(Run& run, ControlModel& m, int32_t, int32_t, const Rect16&) const {
    const std::optional<uint32_t> result = run.raise(m, "MouseDown");
    if (m.gone) return std::nullopt;  // the handler's answer, or none: either is sound
    // A result of 0x100 answers false and 0x101 answers true.
    return result && (*result & 0xFFu) != 0;
}

void MouseEventsModel::mouseDrag(Run& run, ControlModel& m, int32_t, int32_t, const Rect16&) const {
    run.raise(m, "MouseDrag");
}

void MouseEventsModel::mouseUp(Run& run, ControlModel& m) const { run.raise(m, "MouseUp"); }

}  // namespace bkstress
