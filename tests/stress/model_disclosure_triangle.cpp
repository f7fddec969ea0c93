// DisclosureTriangle: a press inside the bounds (cut to 16 bits) that is released inside flips
// Value, invalidates and raises Action; a disabled triangle answers every press.
#include "tests/stress/class_model.h"

namespace bkstress {
namespace {

// Models a two-state control whose click takes effect on release. mouseDown sets m.pressed,
// mouseDrag keeps it in step with the pointer, and mouseUp flips m.value only if it is still set.
// Each handler first checks run.enabledSeen.
class DisclosureTriangleModel : public ClassModel {
public:
    bool propertySet(Run& run, ControlModel& m, const std::string& name, Word value, Word) const override {
        if (name != "Value") return false;
        m.value = static_cast<uint8_t>(value);
        run.invalidated(m);
        return true;
    }

    std::optional<Word> propertyRead(const ControlModel& m, const std::string& name) const override {
        if (name == "Value") return m.value;
        return std::nullopt;
    }

    std::optional<bool> mouseDown(Run& run, ControlModel& m, int32_t x, int32_t y, const Rect16& b) const override {
        if (!run.enabledSeen(m)) return true;
        if (!cutInside(b, x, y)) return false;
        m.pressed = true;
        return true;
    }

    // Leaving the bounds clears the press and coming back sets it again, so only the last position
    // before release counts.
    void mouseDrag(Run& run, ControlModel& m, int32_t x, int32_t y, const Rect16& b) const override {
        if (run.enabledSeen(m)) m.pressed = inside(b, x, y);
    }

    void mouseUp(Run& run, ControlModel& m) const override {
        if (!run.enabledSeen(m) || !m.pressed) return;
        // Any nonzero value goes to 0, so 7 becomes 0 and the next click gives 1.
        m.value = m.value == 0 ? 1 : 0;
        m.pressed = false;
        run.invalidated(m);
        // Raised last, once the state is settled, because a handler may close the control.
        run.raise(m, "Action");
    }

    bool storesValue() const override { return true; }
};

}  // namespace

const ClassModel& disclosureTriangleModel() {
    static const DisclosureTriangleModel model;
    return model;
}

}  // namespace bkstress
