// PopupArrow: a drawn arrow whose mouse callbacks raise its mouse events.
#include "tests/stress/model_mouse_events.h"

namespace bkstress {

const ClassModel& popupArrowModel() {
    static const MouseEventsModel model;
    return model;
}

}  // namespace bkstress
