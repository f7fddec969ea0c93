// Which model follows which class.
#include <string.h>

#include "tests/stress/class_model.h"

namespace bkstress {

// Compares the name exactly and calls an accessor only for the entry that matches. Any other name
// gets the one static followsNothing object, so the returned reference can be kept for the whole
// run and needs no check for a missing model.
const ClassModel& classModel(const std::string& className) {
    static const ClassModel followsNothing;  // Separator: no callback the driver follows
    static const struct {
        const char* name;
        const ClassModel& (*model)();
    } models[] = {{"BevelButton", bevelButtonModel},
                  {"ChasingArrows", chasingArrowsModel},
                  {"DisclosureTriangle", disclosureTriangleModel},
                  {"ImageWell", imageWellModel},
                  {"LittleArrows", littleArrowsModel},
                  {"Placard", placardModel},
                  {"PopupArrow", popupArrowModel}};
    for (const auto& entry : models)
        if (className == entry.name) return entry.model();
    return followsNothing;
}

}  // namespace bkstress
