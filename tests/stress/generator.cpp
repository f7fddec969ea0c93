/*
 * Makes operation sequences for the stress driver, with random choices drawn either from a seed or
 * from a byte buffer. A Generator appends to ops_ one step at a time and keeps beside it live_,
 * its own guess of which controls exist, where they lie and how many rows they hold, so that later
 * operations mostly hit something real. A control is named by the index of its place operation in
 * ops_, so nothing may be inserted or removed ahead of an operation already referred to. A mouse
 * press starts a gesture that later steps continue until it ends. Operations meant to run inside
 * an event are built at the end of ops_ and then moved into the operation that raises it.
 */
#include "tests/stress/generator.h"

#include <limits.h>

#include <string>

#include "tests/stress/random.h"

namespace bkstress {
namespace {

// The generator's own picture of one placed control.
struct Shadow {
    int id;  // index of its place operation
    // Points into the catalogue's class list, so the catalogue has to outlive the generator.
    const ClassEntry* cls;
    // The bounds last asked for, before any cut to 16 bits. They may be empty or inverted.
    int left, top, right, bottom;
    int rows = 0;       // a guess: the count if every row operation succeeds
    bool huge = false;  // bounds that make a large canvas: put back soon, they are slow to draw
    bool mayClose = false;  // an event, receiver or menu loop may have closed it: forgotten soon
};

// Holds neighbours on both sides of the 16-bit and 32-bit limits, so that a value cut short shows
// up: 65536 becomes 0 in 16 bits, 32768 becomes -32768.
const int32_t extremeIntegers[] = {0,           1,           2,          3,     4,      5,      6,       7,
                                   8,           9,           10,         11,    -1,     -2,     -5,      100,
                                   32767,       32768,       65535,      65536, -32768, -32769, INT_MAX, INT_MIN,
                                   INT_MAX - 1, INT_MIN + 1, 0x12345678, 255,   256};
// 0x100 and 0xFFFFFF00 are non-zero as words but zero in their low byte, so code testing a byte
// and code testing the whole word give different answers.
const uint32_t booleanWords[] = {0, 1, 2, 0x80, 0xFF, 0x100, 0x101, 0xFFFFFFFFu, 0xFFFFFF00u, 0x7F};

// Good for one sequence: run does not clear ops_ or live_ first, so a second call would continue
// the old one.
class Generator {
public:
    Generator(const Catalogue& catalogue, const Rng& rng, const GeneratorOptions& options)
        : catalogue_(catalogue), rng_(rng), options_(options) {}

    // At most `count` operations; from bytes, as many as they make up to that.
    std::vector<Operation> run(size_t count) {
        // The first operation fixes the clock, so a run never depends on the real one.
        Operation clock;
        clock.kind = OpKind::setClock;
        // About one run in five starts less than 20000 below the largest 32-bit value, so that
        // advancing the clock can carry it past the wrap to 0.
        clock.word = rng_.chance(20) ? 0xFFFFFFFFu - static_cast<uint32_t>(rng_.below(20000)) : rng_.word();
        ops_.push_back(clock);
        while (ops_.size() < count && !rng_.exhausted()) step();
        // A step may add two operations (a drag and a clock advance), so the last one can
        // overshoot by one. Cutting the tail is harmless to the rest, because targets refer to
        // earlier operations. With a count of 0 even the clock operation is dropped.
        if (ops_.size() > count) ops_.resize(count);
        return ops_;
    }

private:
    const Catalogue& catalogue_;
    Rng rng_;
    GeneratorOptions options_;
    std::vector<Operation> ops_;
    // Its order carries no meaning, but gesture_ is an index into it, so nothing may be erased
    // while a gesture is going on. step sees to that by continuing the gesture before it reaches a
    // branch that erases.
    std::vector<Shadow> live_;
    int gesture_ = -1;  // the control a mouse press is going on in, index into live_
    bool inside_ = false;  // making the operations BASIC code runs inside an event

    // The reference points into ops_ and dies with the next emit, which may reallocate the vector.
    // Finish filling one operation before making another, and refer to it by index after that.
    Operation& emit(OpKind kind, int target = -1) {
        ops_.emplace_back();
        ops_.back().kind = kind;
        ops_.back().target = target;
        return ops_.back();
    }

    // ---- values ----------------------------------------------------------------------------

    int32_t integer() { return rng_.chance(75) ? rng_.pick(extremeIntegers) : static_cast<int32_t>(rng_.word()); }

    // Sizes beyond the limit are folded back by remainder, keeping their sign, instead of being
    // clamped to one value. With a limit of 200, 32767 becomes 167 and INT_MIN becomes -48. A
    // limit of 0 or less means no limit.
    int32_t fontSize() {
        const int32_t size = integer();
        const int32_t limit = options_.largestFontSize;
        if (limit <= 0 || (size <= limit && size >= -limit)) return size;
        return static_cast<int32_t>(static_cast<int64_t>(size) % limit);
    }

    // The kind is drawn in thousandths. Where the current value is not allowed, its 50 go to null,
    // which then gets 120 instead of 70.
    TextArgument text(bool allowCurrent = false) {
        TextArgument s;
        s.salt = rng_.word() % 100000;
        const int r = rng_.below(1000);
        if (allowCurrent && r < 50) {
            s.kind = TextArgument::current;
        } else if (r < 120) {
            s.kind = TextArgument::null;
        } else if (r < 200) {
            s.kind = TextArgument::empty;
        } else if (r < 620) {
            s.kind = TextArgument::word;
        } else if (r < 800) {
            s.kind = TextArgument::ampersands;
            s.length = static_cast<uint32_t>(rng_.between(1, 40));
        } else if (r < 975 || !options_.hugeStrings) {
            // With hugeStrings off, this branch also takes the last 25 thousandths, so neither of
            // the two long kinds below is made.
            s.kind = TextArgument::binary;
            s.length = static_cast<uint32_t>(rng_.between(1, 40));
        } else if (r < 997) {
            s.kind = TextArgument::ampersands;  // long enough to need a heap block for its stripped copy
            s.length = static_cast<uint32_t>(rng_.between(250, 600));
        } else {
            s.kind = TextArgument::huge;
            s.length = 65536;
        }
        return s;
    }

    // A coordinate near the edges of [low, high), where the off-by-one faults live.
    int32_t coordinate(int low, int high, std::initializer_list<int> extra) {
        const int r = rng_.below(100);
        // A point inside. For an empty or inverted range the ends are swapped, because between
        // needs them in order: 10 and 50 give 10 to 49, while 50 and 20 give 20 to 50.
        if (r < 30) return rng_.between(low < high ? low : high, low < high ? high - 1 : low);
        if (r < 40) return low;
        // high is exclusive, so high - 1 is the last coordinate inside and high the first one
        // outside.
        if (r < 50) return high - 1;
        if (r < 60) return high;
        if (r < 65) return low - 1;
        // The extra values are offsets from the low edge, not absolute coordinates.
        if (r < 75 && extra.size()) return low + *(extra.begin() + rng_.below(static_cast<int>(extra.size())));
        if (r < 80) return low + 65536;  // the same point cut to 16 bits
        if (r < 84) return rng_.chance(50) ? INT_MIN : INT_MAX;
        if (r < 88) return static_cast<int32_t>(rng_.word());
        return rng_.between(low - 20, high + 20);
    }

    // The axes are drawn separately, so a point may be inside on one and outside on the other.
    void point(const Shadow& s, Operation& op) {
        op.a = coordinate(s.left, s.right, {12, 13, 14});
        op.b = coordinate(s.top, s.bottom, {11, 12, 22, 23});
    }

    struct Box {
        int left, top, right, bottom;
        bool huge;
    };

    // The shares are 60 in 100 for the default size, 15 for a random small one, 7 inverted or
    // empty, 13 at the 16-bit limits and 5 huge. When huge boxes are not allowed, their 5 go to
    // the 16-bit limits.
    Box bounds(const ClassEntry& cls, bool mayBeHuge) {
        const int r = rng_.below(100);
        const int w = cls.defaultWidth, h = cls.defaultHeight;
        if (r < 60) {
            const int left = rng_.between(-30, 60), top = rng_.between(-30, 60);
            return {left, top, left + w, top + h, false};
        }
        if (r < 75) {
            const int left = rng_.between(-10, 40), top = rng_.between(-10, 40);
            return {left, top, left + rng_.between(0, 90), top + rng_.between(0, 70), false};
        }
        if (r < 82) {  // inverted or empty
            const int left = rng_.between(-20, 40), top = rng_.between(-20, 40);
            return {left, top, left - rng_.between(0, 30), top - rng_.between(0, 30), false};
        }
        if (r < 95 || !mayBeHuge) {  // small, at the int16 limits
            const bool low = rng_.chance(50);
            // The far edge lands exactly on 32767 when the high side is chosen: a width of 100
            // gives 32667 to 32767. The axes choose their side separately, so all four corners of
            // the range occur.
            const int left = low ? -32768 : 32767 - w, top = rng_.chance(50) ? -32768 : 32767 - h;
            return {left, top, left + w, top + h, false};
        }
        // Large ones make a canvas of up to the largest size, slow to fill and draw: they come
        // rarely, and only for a moment (see step).
        if (r < 98) {  // values beyond int16, which the host cuts
            // After the cut the box may be wide or inverted. A left of 32800 becomes -32736 and a
            // right of 65600 becomes 64, which is 32800 wide, while 32760 and 65530 become 32760
            // and -6.
            return {rng_.between(32760, 32800), rng_.between(-32800, -32760), rng_.between(65530, 65600),
                    rng_.between(-70000, 70000), true};
        }
        return {-32768, rng_.chance(50) ? -32768 : 0, 32767, rng_.chance(50) ? 32767 : 40, true};
    }

    // ---- steps -----------------------------------------------------------------------------

    void step() {
        // Comes before the gesture check, so that a large control is put back soon even while a
        // mouse button is held on it.
        for (size_t i = 0; i < live_.size(); ++i)
            if (live_[i].huge && rng_.chance(60)) {
                Shadow& s = live_[i];
                Operation& op = emit(OpKind::setBounds, s.id);
                op.a = rng_.between(0, 30);
                op.b = rng_.between(0, 30);
                op.c = op.a + s.cls->defaultWidth;
                op.d = op.b + s.cls->defaultHeight;
                // The shadow has to follow each setBounds, since point aims at these edges.
                s.left = op.a, s.top = op.b, s.right = op.c, s.bottom = op.d, s.huge = false;
                return;
            }
        if (gesture_ >= 0) {
            continueGesture();
            return;
        }
        // A flagged control stays a possible target until this draw picks it, so operations on a
        // control that has closed itself are also tried. The erase shifts the indexes, hence the
        // return straight after it.
        for (size_t i = 0; i < live_.size(); ++i)
            if (live_[i].mayClose && rng_.chance(8)) {
                emit(OpKind::destroy, live_[i].id);  // skipped when it is already gone
                live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        // This one draw decides all the branches below, so each threshold includes the ones before
        // it.
        const int r = rng_.below(1000);
        // With no classes there is nothing to place, and picking from an empty list would fail, so
        // such a run consists of host steps alone.
        if (catalogue_.classes.empty() || r < 30) {
            hostStep();
            return;
        }
        if (options_.gdiFailures && r < 42) {
            gdiFailure();
            return;
        }
        // With gdiFailures off, placing gets r from 30 up to 149, or up to 69 once three controls
        // are live.
        const int wanted = static_cast<int>(live_.size()) < 3 ? 150 : 70;  // keep a few controls placed
        // An empty list always leads to a placement, which guarantees the branches below a control
        // to choose.
        if (live_.empty() || (static_cast<int>(live_.size()) < options_.liveLimit && r < wanted)) {
            place();
            return;
        }
        // At liveLimit the draws meant for placing fall through to here, so a full list is thinned
        // out more often.
        if (r < wanted + 12) {
            const int i = rng_.below(static_cast<int>(live_.size()));
            emit(OpKind::destroy, live_[static_cast<size_t>(i)].id);
            live_.erase(live_.begin() + i);
            return;
        }
        controlStep(rng_.below(static_cast<int>(live_.size())));
    }

    void place() {
        // The bevel button has the most to go wrong: it gets placed more often.
        std::vector<const ClassEntry*> weighted;
        // Weighting by repetition: in a catalogue of BevelButton and two other classes, 4 of 6
        // entries are BevelButton.
        for (const ClassEntry& c : catalogue_.classes)
            for (int i = 0; i < (c.name == "BevelButton" ? 4 : 1); ++i) weighted.push_back(&c);
        const ClassEntry& cls = *rng_.pick(weighted);
        const Box b = bounds(cls, false);
        Operation& op = emit(OpKind::place);
        op.name = cls.name;
        op.a = b.left, op.b = b.top, op.c = b.right, op.d = b.bottom;
        // The id is the index of the place operation just emitted, so this has to come before any
        // further emit.
        live_.push_back({static_cast<int>(ops_.size() - 1), &cls, b.left, b.top, b.right, b.bottom, 0, b.huge});
    }

    // The k-th creation of one kind fails, or every one from the k-th on, until the kind is
    // let succeed again.
    void gdiFailure() {
        static const char* const kinds[] = {"pen", "brush", "font", "region"};
        Operation& op = emit(OpKind::failGdi);
        op.name = rng_.pick(kinds);
        // Early creations are favoured: 1 to 4 in about 39 of 100 cases, 5 to 40 in 26, and 0 in
        // the other 35.
        op.a = rng_.chance(35) ? 0 : rng_.chance(60) ? rng_.between(1, 4) : rng_.between(5, 40);
        op.b = rng_.chance(40);
    }

    // Another control of the generator's picture, -1 when there is none.
    int otherThan(const Shadow& s) {
        // Collects ids, not indexes into live_, because the result goes into an operation. Callers
        // that get -1 drop the action that needed another control.
        std::vector<int> others;
        for (const Shadow& o : live_)
            if (o.id != s.id) others.push_back(o.id);
        return others.empty() ? -1 : rng_.pick(others);
    }

    void hostStep() {
        const int r = rng_.below(100);
        if (r < 45) {
            emit(OpKind::advanceClock).word = rng_.chance(80) ? static_cast<uint32_t>(rng_.between(0, 600))
                                                              : static_cast<uint32_t>(rng_.between(0, 100000));
        } else if (r < 55) {
            // Unlike advanceClock this can also move the clock backwards. Half the values lie less
            // than 3000 below the wrap.
            emit(OpKind::setClock).word =
                rng_.chance(50) ? 0xFFFFFFFFu - static_cast<uint32_t>(rng_.below(3000)) : rng_.word();
        } else if (r < 65 && !catalogue_.classes.empty()) {
            Operation& op = emit(OpKind::setDataOffset);
            op.name = rng_.pick(catalogue_.classes).name;
            // Multiples of 4: at other offsets the plug-in's records are misaligned, which is a
            // question of its own (see the regression case DataOffsetNotAMultipleOfFour).
            op.a = rng_.chance(30) ? 0 : 4 * rng_.between(0, 64);
        } else {
            static const char* const which[] = {"font", "caption", "fontSize", "charset", "background", "constant"};
            Operation& op = emit(OpKind::hostDefault);
            op.name = rng_.pick(which);
            op.a = rng_.chance(15);  // the host has no value: null string, no colour
            if (op.name == "font" || op.name == "caption") op.text = text();
            if (op.name == "constant") {
                op.text.kind = TextArgument::word;
                op.text.salt = rng_.word() % 1000;
            }
            // A background is kept to 24 bits, and a font size goes through the limit, as it does
            // for the TextSize property.
            op.word = op.name == "background" ? rng_.word() & 0xFFFFFF
                      : op.name == "fontSize" ? static_cast<uint32_t>(fontSize())
                                              : static_cast<uint32_t>(integer());
        }
    }

    enum Action {
        redraw,
        press,
        strayMouse,
        setProp,
        getProp,
        callMethod,
        handler,
        enable,
        visible,
        move,
        idle,
        slot,
        clip
    };

    // Actions weighted per control; those the class cannot take are left out.
    Action chooseAction(const ClassEntry& cls) {
        const struct {
            Action action;
            int weight;
            bool possible;
        } table[] = {
            {redraw, 14, true},
            {press, 18, cls.slots[3]},
            {strayMouse, 3, cls.slots[4] || cls.slots[5]},
            {setProp, 15, !cls.properties.empty()},
            {getProp, 4, !cls.properties.empty()},
            {callMethod, 20, !cls.methods.empty()},
            {handler, 5, !cls.events.empty()},
            {enable, 4, true},
            {visible, 2, true},
            {move, 3, true},
            {idle, 10, cls.slots[11]},
            {slot, 2, true},
            {clip, 1, true},
        };
        // Impossible rows count for nothing, so the others share the whole range. The six
        // unconditional rows add up to 26, so the total is never 0.
        int total = 0;
        for (const auto& row : table) total += row.possible ? row.weight : 0;
        int r = rng_.below(total);
        // Walks the possible rows, taking off each weight passed. If just the six unconditional
        // rows are possible, r = 15 passes redraw (14), leaving 1, which is below 4 and selects
        // enable.
        for (const auto& row : table) {
            if (!row.possible) continue;
            if (r < row.weight) return row.action;
            r -= row.weight;
        }
        return redraw;
    }

    // Nothing called from here adds to or erases from live_, so the reference s holds throughout.
    void controlStep(int index) {
        Shadow& s = live_[static_cast<size_t>(index)];
        const ClassEntry& cls = *s.cls;
        switch (chooseAction(cls)) {
            case redraw: {
                Operation& op = emit(OpKind::redraw, s.id);
                op.a = rng_.chance(80);
                op.b = rng_.chance(30);
                break;
            }
            case press: {
                Operation& op = emit(OpKind::mouseDown, s.id);
                point(s, op);
                // Values 4 and 5 are drawn only with closingInsideEvents: 4 may close this
                // control, 5 the one named in op.d.
                op.c = rng_.chance(60) ? 0 : rng_.between(1, options_.closingInsideEvents ? 5 : 3);
                if (op.c == 4) s.mayClose = true;
                if (op.c == 5) {
                    // With no other control to name, the action is taken back to 0, and the -1
                    // left in op.d matches no id in the loop below.
                    op.d = otherThan(s);
                    if (op.d < 0) op.c = 0;
                    for (Shadow& o : live_) o.mayClose = o.mayClose || o.id == op.d;
                }
                // The menu's answer: dismissed, a row, a row beyond the list, an identifier below the first.
                const int m = rng_.below(10);
                // Rows answer as 1000 plus their index. The draw includes one past the guessed
                // last row: with 3 rows it gives 1000 to 1003.
                op.word = m < 3   ? 0u
                          : m < 8 ? 1000u + static_cast<uint32_t>(rng_.below(s.rows + 1))
                          : m < 9 ? 1000u + 40u
                                  : 999u;
                if (cls.name == "BevelButton") attachInside(ops_.size() - 1, s);
                // From here each step goes to continueGesture, apart from putting back large
                // controls, until it resets gesture_.
                gesture_ = index;
                break;
            }
            case strayMouse: {
                // A drag or release with no press before it, since step gets here only outside a
                // gesture. The action table ensured that at least one of the two slots exists, and
                // a class with just one gets that one.
                Operation& op = emit(
                    cls.slots[4] && (rng_.chance(50) || !cls.slots[5]) ? OpKind::mouseDrag : OpKind::mouseUp, s.id);
                point(s, op);
                if (op.kind == OpKind::mouseUp && cls.name == "BevelButton") attachInside(ops_.size() - 1, s);
                break;
            }
            case setProp: setProperty(s); break;
            case getProp: emit(OpKind::getProperty, s.id).name = rng_.pick(cls.properties).name; break;
            case callMethod: method(s); break;
            case handler: {
                const EventEntry& e = rng_.pick(cls.events);
                if (rng_.chance(75)) {
                    Operation& op = emit(OpKind::setHandler, s.id);
                    op.name = e.name;
                    static const uint32_t answers[] = {0, 1, 0x100, 0x101, 0xFFFFFF00u, 0xFFFFFFFFu, 2};
                    op.word = rng_.pick(answers);
                    const int r = rng_.below(100);
                    // 1 takes 15 in 100. With closingInsideEvents, 2 (this control may close)
                    // takes 10 and 3 (another may) takes 5. Everything else is 0.
                    op.c = r < 15 ? 1 : !options_.closingInsideEvents ? 0 : r < 25 ? 2 : r < 30 ? 3 : 0;
                    if (op.c == 2) s.mayClose = true;
                    if (op.c == 3) {
                        op.d = otherThan(s);
                        if (op.d < 0) op.c = 0;
                        for (Shadow& o : live_) o.mayClose = o.mayClose || o.id == op.d;
                    }
                    attachInside(ops_.size() - 1, s);
                } else {
                    // The event need not have a handler, so removing one that was never set is
                    // tried as well.
                    emit(OpKind::removeHandler, s.id).name = e.name;
                }
                break;
            }
            case enable: {
                Operation& op = emit(OpKind::setEnabled, s.id);
                op.a = rng_.chance(70);
                // Only the 24 bits above the low byte vary, so the on or off stays with op.a.
                op.word = rng_.chance(70) ? 0u : rng_.word() & ~0xFFu;
                break;
            }
            case visible: {
                static const uint32_t visibles[] = {0, 1, 2, 0x100, 0x80000000u, 0xFFFFFFFFu};
                emit(OpKind::setVisible, s.id).word = rng_.pick(visibles);
                break;
            }
            case move: {
                // The one place where huge bounds are allowed. s.huge then makes step shrink the
                // control again.
                const Box b = bounds(cls, true);
                Operation& op = emit(OpKind::setBounds, s.id);
                op.a = b.left, op.b = b.top, op.c = b.right, op.d = b.bottom;
                s.left = op.a, s.top = op.b, s.right = op.c, s.bottom = op.d, s.huge = b.huge;
                break;
            }
            case idle: emit(OpKind::idle, s.id); break;
            case slot: {
                // Slot 10 is always on the list, so there is something to pick even when the class
                // has neither 14 nor 15.
                std::vector<int> slots = {10};
                for (int n : {14, 15})
                    if (cls.slots[static_cast<size_t>(n)]) slots.push_back(n);
                emit(OpKind::callSlot, s.id).a = rng_.pick(slots);
                break;
            }
            case clip:
                if (rng_.chance(70)) {
                    Operation& op = emit(OpKind::setCanvasClip, s.id);
                    op.a = s.left + rng_.between(-3, 10);
                    op.b = s.top + rng_.between(-3, 10);
                    // Width and height may come out as 0 or negative, which gives empty and
                    // inverted clips too.
                    op.c = op.a + rng_.between(-2, 40);
                    op.d = op.b + rng_.between(-2, 30);
                } else {
                    emit(OpKind::clearCanvasClip, s.id);
                }
                break;
        }
    }

    // Each call ends the gesture with a chance of 28 in 100, so it lasts three to four calls on
    // average. A class without slot 4 has its drag share go to the other happenings.
    void continueGesture() {
        Shadow& s = live_[static_cast<size_t>(gesture_)];
        const ClassEntry& cls = *s.cls;
        const int r = rng_.below(100);
        if (r < 55 && cls.slots[4]) {
            Operation& op = emit(OpKind::mouseDrag, s.id);
            point(s, op);
            if (rng_.chance(30)) emit(OpKind::advanceClock).word = static_cast<uint32_t>(rng_.between(0, 120));
        } else if (r < 72) {
            // Something else happens while the button is held: the host redraws, BASIC code or
            // the user changes the control, time passes.
            const int what = rng_.below(5);
            if (what == 0)
                emit(OpKind::setEnabled, s.id).a = rng_.chance(50);
            else if (what == 1)
                emit(OpKind::advanceClock).word = static_cast<uint32_t>(rng_.between(300, 900));
            else if (what == 2 && !cls.properties.empty())
                setProperty(s);
            else
                emit(OpKind::redraw, s.id).a = rng_.chance(70);
        } else {
            // A class without slot 5 gets no mouseUp. The gesture then ends without adding an
            // operation, and run just calls step again.
            if (cls.slots[5]) {
                point(s, emit(OpKind::mouseUp, s.id));
                if (cls.name == "BevelButton") attachInside(ops_.size() - 1, s);
            }
            gesture_ = -1;
        }
    }

    // BASIC code inside an event of s (a handler, the menu loop, a receiver's PerformAction): now
    // and then one to three operations on s or another placed control, kept with the operation
    // at `at` and run by the driver where the event happens.
    void attachInside(size_t at, Shadow& s) {
        if (!options_.insideEvents || !rng_.chance(35)) return;
        // The inner operations are made by the same functions as the outer ones, which append to
        // ops_. They are copied out and cut off again from this mark, so the indexes that later
        // controls get as ids are not disturbed.
        const size_t mark = ops_.size();
        inside_ = true;
        const int count = rng_.between(1, 3);
        for (int i = 0; i < count; ++i) insideStep(rng_.chance(50) ? s : *pick(live_));
        inside_ = false;
        std::vector<Operation> inner(ops_.begin() + static_cast<std::ptrdiff_t>(mark), ops_.end());
        ops_.resize(mark);
        // Looked up by index only now, since the emits in between may have moved the vector's
        // storage.
        ops_[at].inside = std::move(inner);
    }

    Shadow* pick(std::vector<Shadow>& live) {
        return &live[static_cast<size_t>(rng_.below(static_cast<int>(live.size())))];
    }

    // Leaves out placing, destroying, pressing and setting handlers. So inner operations never
    // carry inner ones of their own, no id is made from a temporary index, and live_ keeps its
    // entries while attachInside uses them.
    void insideStep(Shadow& s) {
        const ClassEntry& cls = *s.cls;
        const int r = rng_.below(100);
        if (r < 40 && !cls.properties.empty()) {
            setProperty(s);
        } else if (r < 65 && !cls.methods.empty()) {
            method(s);
        } else if (r < 73) {
            Operation& op = emit(OpKind::setEnabled, s.id);
            op.a = rng_.chance(60);
        } else if (r < 78) {
            static const uint32_t visibles[] = {0, 1, 0x100};
            emit(OpKind::setVisible, s.id).word = rng_.pick(visibles);
        } else if (r < 85) {
            const Box b = bounds(cls, false);
            Operation& op = emit(OpKind::setBounds, s.id);
            op.a = b.left, op.b = b.top, op.c = b.right, op.d = b.bottom;
            s.left = op.a, s.top = op.b, s.right = op.c, s.bottom = op.d, s.huge = false;
        } else if (r < 93) {
            emit(OpKind::moveRecord, s.id);
        } else if (r < 98) {
            // Addresses the class by name, so the target stays -1.
            emit(OpKind::renumberEvents).name = cls.name;
        } else {
            emit(OpKind::redraw, s.id).a = 1;
        }
    }

    // The class must have at least one property; each caller checks that first.
    void setProperty(Shadow& s) {
        const PropertyEntry& p = rng_.pick(s.cls->properties);
        Operation& op = emit(OpKind::setProperty, s.id);
        op.name = p.name;
        if (p.isString()) {
            // The one caller that allows the current kind.
            op.text = text(true);
        } else if (p.isPicture()) {
            op.a = rng_.chance(25) ? 2 : 1;  // 2: a picture BASIC code lets go of right after setting it
            // -1, which is no picture index, is drawn only with 1: letting go of a picture after
            // setting it needs a real one.
            op.object = op.a == 1 && rng_.chance(20) ? -1 : rng_.below(pictureCount);
        } else if (p.isBoolean()) {
            op.word = rng_.pick(booleanWords);
        } else {
            op.word = static_cast<uint32_t>(p.name == "TextSize" ? fontSize() : integer());
        }
    }

    // Picks around the guessed count. With 3 rows the first four cases give 0 to 2, 2, 3 and 4;
    // with none they give 0, -1, 0 and 1.
    int32_t rowIndex(const Shadow& s) {
        const int r = rng_.below(100);
        if (r < 45) return rng_.below(s.rows > 0 ? s.rows : 1);
        if (r < 55) return s.rows - 1;
        if (r < 65) return s.rows;
        if (r < 70) return s.rows + 1;
        if (r < 78) return -1;
        if (r < 82) return -5;
        if (r < 86) return INT_MIN;
        if (r < 90) return INT_MAX;
        if (r < 94) return 100;
        return 0;
    }

    void method(Shadow& s) {
        const ClassEntry& cls = *s.cls;
        const MethodEntry& m = rng_.pick(cls.methods);
        // The cap is soft: one time in five a list of 14 or more rows is still allowed to grow.
        const bool rowMethod = m.name == "AddRow" || m.name == "AddSeparator" || m.name == "InsertRow";
        if (rowMethod && s.rows >= 14 && rng_.chance(80)) {  // keep the lists short: the checks walk them
            emit(OpKind::callMethod, s.id).name = cls.hasMethod("DeleteAllRows") ? "DeleteAllRows" : m.name;
            s.rows = 0;
            return;
        }
        Operation& op = emit(OpKind::callMethod, s.id);
        op.name = m.name;
        if (m.name == "DeleteAllRows") {
            s.rows = 0;
        } else if (m.name == "AddRow") {
            op.text = text();
            ++s.rows;
        } else if (m.name == "AddSeparator") {
            ++s.rows;
        } else if (m.name == "RemoveRow") {
            op.a = rowIndex(s);
            // Only an index within the guess counts as a removal: with 3 rows, 2 lowers the count
            // and 3 leaves it.
            if (op.a >= 0 && op.a < s.rows) --s.rows;
        } else if (m.name == "InsertRow") {
            op.a = rowIndex(s);
            op.text = text();
            // Counted whatever the index, so the guess can run high. That costs accuracy but not
            // correctness, since rows only steers later draws.
            ++s.rows;
        } else if (m.name == "List") {
            op.a = rowIndex(s);
            if (rng_.chance(40)) {
                // Turns the read into an assignment to the same row, keeping the name and index
                // already set.
                op.kind = OpKind::assignList;
                op.text = text();
            }
        } else if (m.name == "addActionNotificationReceiver" || m.name == "removeActionNotificationReceiver") {
            // These draws depend on the order of the receiver constants: those that do nothing
            // more come before receiverRemovingItself, and the two that close a control come from
            // receiverClosingNotifier on. A new kind has to be added in the matching range.
            if (inside_)  // code inside an event registers only receivers that do nothing more
                op.object = rng_.below(receiverRemovingItself);
            else if (options_.reentrantReceivers)
                op.object = rng_.below(options_.closingInsideEvents ? receiverCount : receiverClosingNotifier);
            else  // of the receivers that change the list, only the one that removes another allocates nothing
                op.object = rng_.chance(20) ? receiverRemovingOther : rng_.below(receiverRemovingItself);
            if (op.object == receiverClosingNotifier) s.mayClose = true;
            // No victim is named in the operation, so every other control has to be flagged.
            if (op.object == receiverClosingOther)
                for (Shadow& o : live_) o.mayClose = o.mayClose || o.id != s.id;
        } else {
            // Methods not known by name get two integers, however many arguments they take.
            op.a = integer();
            op.b = integer();
        }
    }
};

}  // namespace

// All choices come from the seed, so the same catalogue, seed, count and options give the same
// sequence again. Changing an option can change every later draw.
std::vector<Operation> generateOperations(const Catalogue& catalogue, uint64_t seed, size_t count,
                                          const GeneratorOptions& options) {
    return Generator(catalogue, Rng(seed), options).run(count);
}

// Exhaustion is checked between steps only, so the clock operation and the step in which the bytes
// run out are still completed.
std::vector<Operation> decodeOperations(const Catalogue& catalogue, const uint8_t* bytes, size_t size,
                                        size_t largestCount, const GeneratorOptions& options) {
    return Generator(catalogue, Rng(bytes, size), options).run(largestCount);
}

}  // namespace bkstress
