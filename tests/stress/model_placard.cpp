// Placard: a framed face whose mouse callbacks raise its mouse events.
#include "tests/stress/model_mouse_events.h"

namespace bkstress {

const ClassModel& placardModel() {
    static const MouseEventsModel model;
    return model;
}

}  // namespace bkstress
