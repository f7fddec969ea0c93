// ImageWell: the mouse events of a placard, and the Image picture it holds with a description lock.
#include "tests/stress/model_mouse_events.h"

namespace bkstress {
namespace {

// Keeps the books for one held picture per control: a hold and a description lock are taken when
// Image is set, and both are given back when it is replaced or dropHeld runs.
class ImageWellModel : public MouseEventsModel {
public:
    void dropHeld(Run& run, ControlModel& m) const override {
        if (!m.image) return;
        --run.descriptionLocks_[m.image];
        run.drop(m.image);
    }

    bool propertySet(Run& run, ControlModel& m, const std::string& name, Word value, Word) const override {
        if (name != "Image") return false;
        // Holding the new picture before dropping the old keeps the count above zero when the same
        // picture is assigned again.
        run.hold(value);
        if (m.image) {
            --run.descriptionLocks_[m.image];
            run.drop(m.image);
        }
        m.image = value;
        if (value) ++run.descriptionLocks_[value];
        run.invalidated(m);
        return true;
    }

    std::optional<Word> propertyRead(const ControlModel& m, const std::string& name) const override {
        if (name == "Image") return m.image;
        return std::nullopt;
    }
};

}  // namespace

const ClassModel& imageWellModel() {
    static const ImageWellModel model;
    return model;
}

}  // namespace bkstress
