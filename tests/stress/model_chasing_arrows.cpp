// ChasingArrows: a visible one steps and draws itself at once on idle, with graphics of its own;
// a hidden one (GetControlVisible 0, or withheld) stands still.
#include "tests/stress/class_model.h"

namespace bkstress {
namespace {

class ChasingArrowsModel : public ClassModel {
public:
    void idle(Run& run, ControlModel& m) const override {
        int obtained = 0;
        for (const bkhost::CallRecord& call : run.host_->log()) obtained += call.name == "KOVAGetControlGraphics";
        const int expected = run.provided("GetControlVisible") && m.visible != 0 ? 1 : 0;
        if (run.provided("KOVAGetControlGraphics") && obtained != expected)
            run.fail("behaviour", "idle of " + m.control->label() + " with visible " + std::to_string(m.visible) +
                                      " obtained graphics " + std::to_string(obtained) + " time(s), expected " +
                                      std::to_string(expected));
    }
};

}  // namespace

const ClassModel& chasingArrowsModel() {
    static const ChasingArrowsModel model;
    return model;
}

}  // namespace bkstress
