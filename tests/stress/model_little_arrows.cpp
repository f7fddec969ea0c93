// LittleArrows: a press in the upper (Up) or lower (Down) half of its 13 x 23 box raises that
// event, and held on the same part past the delay repeats it at the repeat spacing.
#include "tests/stress/class_model.h"

namespace bkstress {
namespace {

class LittleArrowsModel : public ClassModel {
public:
    std::optional<bool> mouseDown(Run& run, ControlModel& m, int32_t x, int32_t y, const Rect16& b) const override {
        if (!run.enabledSeen(m) || x >= b.left + 13 || y >= b.top + 23) return false;
        m.pressTime = run.clock_ >> 4;
        const bool upper = y < b.top + 12;
        run.raise(m, upper ? "Up" : "Down");
        m.pressedPart = upper ? 1 : 2;
        if (m.gone) return std::nullopt;  // the handler closed it: either answer is sound
        return true;
    }

    void mouseDrag(Run& run, ControlModel& m, int32_t x, int32_t y, const Rect16& b) const override {
        const int32_t left = b.left, top = b.top;
        const bool inBox = left <= x && x < left + 13 && top <= y && y < top + 23;
        const int part = y < top + 12 ? 1 : 2;
        // Both clocks wrap: elapsed times are differences in the width of each (28 bits for the
        // 16-ms count), so a press held across the wrap goes on repeating. Half the 16-ms range
        // or more is a clock set back before the press; a clock set back before the last repeat
        // (not 0, which is none yet) by less than the press has lasted holds back as well.
        const uint32_t ticksHeld = ((run.clock_ >> 4) - m.pressTime) & 0x0FFFFFFFu;
        if (inBox && part == m.pressedPart && ticksHeld > 25 && ticksHeld < 0x08000000u) {
            uint32_t& last = part == 1 ? run.lastUpRepeat_ : run.lastDownRepeat_;
            const uint32_t sinceLast = run.clock_ - last, ahead = last - run.clock_;
            const uint32_t held = run.clock_ - (m.pressTime << 4);
            if (sinceLast > 15u && (last == 0 || ahead >= held)) {
                last = run.clock_;
                run.raise(m, part == 1 ? "Up" : "Down");
            }
        }
    }

    void mouseUp(Run&, ControlModel& m) const override { m.pressedPart = 0; }
};

}  // namespace

const ClassModel& littleArrowsModel() {
    static const LittleArrowsModel model;
    return model;
}

}  // namespace bkstress
