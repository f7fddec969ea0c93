// A placed control: its record, the state the host reports for it, and the calls into the
// plug-in that a real host makes for it.
#include <string.h>

#include "host/host_state.h"
#include "host/platform_hooks.h"

namespace bkhost {

using detail::CallbackScope;
using detail::ControlState;
using detail::HostDrawing;
using detail::HostObject;
using detail::HostState;
using detail::ObjectKind;

// ---- Control -----------------------------------------------------------------------------------

Control::Control() : s_(new ControlState) {}
Control::~Control() = default;

Host& Control::host() const { return *s_->host->owner; }
const std::string& Control::className() const { return s_->className; }
const std::string& Control::label() const { return s_->label; }
Word Control::instance() const { return s_->instance(); }
ClassInfo Control::classInfo() const { return readClassInfo(s_->definition); }
bool Control::destroyed() const { return s_->destroyed; }

// The read and write helpers below reach the record through here, so the checks for a destroyed
// control and for the offset cover them too. Misuse is reported as a problem of the host, not
// returned, so callers get a pointer either way.
unsigned char* Control::dataAt(int32_t offset) {
    if (s_->destroyed || !s_->buffer.data()) {
        // The record is quarantined or released: the test gets bytes of its own instead.
        static unsigned char scratch[1 << 16];
        s_->host->problem(ProblemKind::testMisuse,
                          s_->label + ": a test reads the record after destroying the control");
        // Refilled on each call, so a value written to the scratch bytes after destruction is not
        // read back later. The offset plays no part here: a read at 0 and one at 40 both start at
        // the first pattern byte.
        memset(scratch, detail::destroyedBytePattern, sizeof scratch);
        return scratch;
    }
    if (offset < 0 || offset > s_->dataSize)
        s_->host->problem(ProblemKind::testMisuse, s_->label + ": a test reads the record outside its bytes");
    return s_->record() + offset;
}
int32_t Control::dataOffset() const { return s_->dataOffset; }
int32_t Control::dataSize() const { return s_->dataSize; }

int32_t Control::readInt32(int32_t offset) {
    int32_t v;
    // Copied byte by byte because a field may start at any offset, also one that is not aligned
    // for its type.
    memcpy(&v, dataAt(offset), sizeof v);
    return v;
}
int16_t Control::readInt16(int32_t offset) {
    int16_t v;
    memcpy(&v, dataAt(offset), sizeof v);
    return v;
}
uint8_t Control::readByte(int32_t offset) { return *dataAt(offset); }
Word Control::readWord(int32_t offset) { return static_cast<Word>(readInt32(offset)); }
void Control::writeWord(int32_t offset, Word value) { memcpy(dataAt(offset), &value, sizeof value); }
void Control::writeByte(int32_t offset, uint8_t value) { *dataAt(offset) = value; }

Rect16 Control::bounds() const { return s_->bounds; }

void Control::setBounds(int left, int top, int right, int bottom) {
    // Rect16 takes top before left and bottom before right, so the parameters change places here.
    // Passing them in their own order would turn the rectangle on its side.
    const Rect16 next{detail::cut16(top), detail::cut16(left), detail::cut16(bottom), detail::cut16(right)};
    // A move alone also drops the canvas, not just a new size: the canvas has its window origin at
    // the bounds' top-left, so the old one would map logical coordinates to the wrong pixels.
    // Equal bounds keep the canvas and what is drawn on it.
    if (next.top != s_->bounds.top || next.left != s_->bounds.left || next.bottom != s_->bounds.bottom ||
        next.right != s_->bounds.right)
        s_->canvas.reset();
    s_->bounds = next;
    // Made now rather than inside a callback, so the stand-in does not count it as the plug-in's.
    s_->ensureCanvas();
}

void Control::setEnabled(bool enabled, uint32_t highBytes) {
    s_->enabled = enabled;
    s_->enabledHighBytes = highBytes;
}
// Replaces the answers still waiting from an earlier call; it does not add to them.
void Control::answerEnabledNext(std::vector<bool> answers) {
    s_->nextEnabledAnswers.assign(answers.begin(), answers.end());
}
void Control::setVisible(int32_t visible) { s_->visible = visible; }
HWND Control::window() const { return s_->window; }
int Control::invalidations() const { return s_->invalidations; }
std::optional<std::string> Control::accelerator() const { return s_->accelerator; }

// Repeated calls return the same window. When creation fails, both the window and the ownership
// flag stay empty, so a later call tries again.
HWND Control::createWindow() {
    if (s_->window) return s_->window;
    s_->window = detail::createControlWindow(s_->label, s_->bounds);
    s_->ownsWindow = s_->window != nullptr;
    return s_->window;
}

// Only a window made by createWindow is destroyed here; one handed in earlier is just let go,
// since it still belongs to whoever made it. After a null window, createWindow makes a new one.
void Control::useWindow(HWND window) {
    if (s_->ownsWindow && s_->window) detail::destroyControlWindow(s_->window);
    s_->window = window;
    s_->ownsWindow = false;
}

// Replaces the function but keeps the entry's call count, so handlerCalls goes on counting over a
// change of handler.
void Control::setHandler(const std::string& event, EventHandler handler) {
    s_->handlers[event].handler = std::move(handler);
}
// The count goes with the entry: handlerCalls answers 0 afterwards, even if the event had been
// fired before.
void Control::removeHandler(const std::string& event) { s_->handlers.erase(event); }
int Control::handlerCalls(const std::string& event) const {
    auto it = s_->handlers.find(event);
    return it == s_->handlers.end() ? 0 : it->second.calls;
}

bool Control::hasSlot(int slot) const { return detail::slotRoutine<void*>(*s_, slot) != nullptr; }

namespace {

// Finds the slot's routine or records why it cannot be called.
template <typename Fn>
Fn usableSlot(ControlState& c, int slot) {
    // Asked before the routine is looked up, so a destroyed control is reported as such and not as
    // one lacking the slot. In both cases the result is null, which callers must test before
    // opening a callback scope.
    if (c.destroyed) {
        c.host->problem(ProblemKind::testMisuse, std::string("a test called ") + detail::slotName(slot) + " of " +
                                                     c.label + " after destroying it");
        return nullptr;
    }
    Fn fn = detail::slotRoutine<Fn>(c, slot);
    if (!fn)
        c.host->problem(ProblemKind::testMisuse,
                        std::string("a test called ") + detail::slotName(slot) + " of " + c.label + ", which has none");
    return fn;
}

// The result points at the control's own label rather than copying it, so the control's state must
// outlive the callback scope that uses it.
detail::CallbackName what(const ControlState& c, int slot) { return {detail::slotName(slot), "", &c.label}; }

// Serves both redraw slots, which share a signature. Without graphics the plug-in gets handle 0;
// with graphics it gets an object over the control's own canvas that lives for this one call.
void callRedraw(ControlState& c, int slot, bool withGraphics) {
    auto fn = usableSlot<detail::RedrawSlot>(c, slot);
    if (!fn) return;
    HostState& h = *c.host;
    HostObject* graphics = nullptr;
    if (withGraphics) {
        c.ensureCanvas();
        graphics = &h.objects.makeGraphics(c.canvas, &c, false);
    }
    {
        // The inner block closes the callback scope before the graphics object is released. Making
        // and releasing that object are the host's own work and stay outside the plug-in's
        // callback.
        CallbackScope scope(h, what(c, slot));
        fn(c.instance(), graphics ? graphics->handle() : 0);
    }
    if (graphics) h.objects.release(*graphics);
}

}  // namespace

bool Control::mouseDown(int32_t x, int32_t y) {
    auto fn = usableSlot<detail::MouseDownSlot>(*s_, slotMouseDown);
    if (!fn) return false;
    CallbackScope scope(*s_->host, what(*s_, slotMouseDown));
    // Only the low byte of the result carries the answer; the higher bytes may hold leftovers. A
    // result of 0x00000100 therefore counts as false and 0x00000101 as true.
    return (fn(instance(), x, y) & 0xFFu) != 0;
}

void Control::mouseDrag(int32_t x, int32_t y) {
    auto fn = usableSlot<detail::MouseSlot>(*s_, slotMouseDrag);
    if (!fn) return;
    CallbackScope scope(*s_->host, what(*s_, slotMouseDrag));
    fn(instance(), x, y);
}

void Control::mouseUp(int32_t x, int32_t y) {
    auto fn = usableSlot<detail::MouseSlot>(*s_, slotMouseUp);
    if (!fn) return;
    CallbackScope scope(*s_->host, what(*s_, slotMouseUp));
    fn(instance(), x, y);
}

void Control::idle() { callSlot(slotIdle); }
void Control::redraw(bool withGraphics) { callRedraw(*s_, slotRedraw, withGraphics); }
void Control::redrawSecondary(bool withGraphics) { callRedraw(*s_, slotRedrawSecondary, withGraphics); }

// Calls a slot whose routine takes the instance and nothing else. The redraw and mouse slots take
// more arguments, so calling them through this signature would leave those undefined; they have
// their own methods. The mouse test relies on their numbers lying together from slotMouseDown to
// slotMouseUp.
void Control::callSlot(int slot) {
    if (slot < 0 || slot >= 25 || slot == slotRedraw || slot == slotRedrawSecondary ||
        (slot >= slotMouseDown && slot <= slotMouseUp)) {
        s_->host->problem(ProblemKind::testMisuse,
                          "callSlot(" + std::to_string(slot) + ") is not a slot called with the instance only");
        return;
    }
    auto fn = usableSlot<detail::InstanceSlot>(*s_, slot);
    if (!fn) return;
    CallbackScope scope(*s_->host, what(*s_, slot));
    fn(instance());
}

// ---- properties and methods ---------------------------------------------------------------------

namespace {

// The problems of the calls below, out of their way: a call that goes through builds no text.
__attribute__((noinline, cold)) void refuseProperty(const ControlState& c, const char* verb, const PropertyEntry* p,
                                                    std::string_view name) {
    // With an entry present, the one remaining cause for refusal is a destroyed control, so the
    // entry alone decides the wording.
    c.host->problem(ProblemKind::testMisuse, "a test " + std::string(verb) + " " + std::string(name) + " of " + c.label +
                                                 (p ? " after destroying it" : ", which has no such property"));
}

__attribute__((noinline, cold)) void refuseField(const ControlState& c, const PropertyEntry& p, std::string_view name) {
    c.host->problem(ProblemKind::testMisuse, c.label + "'s property " + std::string(name) + " of type " + p.type + " at param " +
                                                 std::to_string(p.param) + " does not fit its record");
}

__attribute__((noinline, cold)) Word refuseCall(const ControlState& c, const MethodEntry* m, std::string_view name,
                                                size_t count) {
    // A known method is refused for a wrong argument count or a destroyed control; the text gives
    // the count and the declaration for both. The 0 returned becomes the result of the test's
    // call.
    c.host->problem(ProblemKind::testMisuse,
                    "a test called " + std::string(name) + " of " + c.label + " with " + std::to_string(count) + " argument(s)" +
                        (m ? ", declared as " + m->declaration : ", which has no such method"));
    return 0;
}

__attribute__((noinline, cold)) void refuseAssignment(const ControlState& c, const MethodEntry* m, std::string_view name) {
    c.host->problem(ProblemKind::testMisuse,
                    "a test assigned to " + std::string(name) + " of " + c.label +
                        (m ? (m->assignRoutine ? " with the wrong arguments" : ", which has no assignment routine")
                           : ", which has no such method"));
}

// A reference used on a control of another class than it was resolved for, or an empty one.
template <typename Ref>
__attribute__((noinline, cold)) void refuseReference(const ControlState& c, const char* verb, const Ref& ref) {
    c.host->problem(ProblemKind::testMisuse, "a test " + std::string(verb) + " " + ref.name + " of " + c.label +
                                                 (ref ? " through a reference resolved for " + ref.className
                                                      : " through a reference that did not resolve"));
}

// The whole field must lie inside the data, not just its first byte. With 20 data bytes, a field
// of width 4 fits at param 16 (16 + 4 = 20) but not at 17. Width 0 marks a type that cannot be
// accessed directly.
bool fieldFits(const ControlState& c, const PropertyEntry& p) {
    return p.fieldWidth != 0 && p.param >= 0 && p.param + p.fieldWidth <= c.dataSize;
}

// The calls once the entry is found, by name or through a reference (null: no entry of that
// name). Inlined into each entry point, so a resolved call is one function deep.
#define BKH_INLINE inline __attribute__((always_inline))

// `what` is the entry's own NUL-ended name, for the callback scope; `name` the name asked for.
BKH_INLINE void setThrough(Control& self, ControlState& c, const PropertyEntry* p, const char* what, std::string_view name,
                           Word value) {
    if (!p || c.destroyed) return refuseProperty(c, "set", p, name);
    // A setter takes precedence over the field. It gets param unchanged, so no field check
    // applies: for such a property param need not be an offset into the record.
    if (p->hasSetter()) {
        CallbackScope scope(*c.host, {what, " setter", &c.label});
        reinterpret_cast<detail::Setter>(detail::pointerOf(p->setter))(c.instance(), p->param, value);
        return;
    }
    if (!fieldFits(c, *p)) return refuseField(c, *p, name);
    // A one-byte field keeps only the low byte of the value, so 0x00000101 is stored as 0x01.
    // Writing a whole Word would overwrite the fields after it.
    if (p->fieldWidth == 1) {
        self.writeByte(p->param, static_cast<uint8_t>(value));
        return;
    }
    const Word old = self.readWord(p->param);
    // The new value is retained before the old one is released. If both are the same object with a
    // single reference, releasing first would free it while the record still points to it. Zero
    // stands for no object and is neither retained nor released.
    if (p->counted && value) self.host().retain(value);
    self.writeWord(p->param, value);
    if (p->counted && old) self.host().release(old);
}

BKH_INLINE Word getThrough(Control& self, ControlState& c, const PropertyEntry* p, const char* what, std::string_view name) {
    if (!p || c.destroyed) {
        refuseProperty(c, "read", p, name);
        return 0;
    }
    if (p->hasGetter()) {
        CallbackScope scope(*c.host, {what, " getter", &c.label});
        // The result passes through handedBack while the callback scope is still open. A plain
        // field read below has no such step, as no plug-in code runs for it.
        return c.host->handedBack(
            reinterpret_cast<detail::Getter>(detail::pointerOf(p->getter))(c.instance(), p->param));
    }
    if (!fieldFits(c, *p)) {
        refuseField(c, *p, name);
        return 0;
    }
    if (p->fieldWidth == 1) return self.readByte(p->param);
    const Word value = self.readWord(p->param);
    // The record keeps its own reference to the string, so the caller gets an additional one and
    // must release it. Without it, the caller's release would take away the record's.
    if (p->isString && value) self.host().retain(value);
    return value;
}

BKH_INLINE Word callThrough(ControlState& c, const MethodEntry* m, const char* what, std::string_view name, const Word* args,
                            size_t count) {
    // The count must match the declaration exactly and be at most three, the number of argument
    // places in the routine's signature. The null test comes first because the last comparison
    // reads the entry.
    if (!m || c.destroyed || count > 3 || static_cast<int>(count) != m->parameterCount) return refuseCall(c, m, name, count);
    // Unused places are filled with 0. The argument pointer is read only below count, so it may be
    // null for a call without arguments.
    const Word a[3] = {count > 0 ? args[0] : 0, count > 1 ? args[1] : 0, count > 2 ? args[2] : 0};
    CallbackScope scope(*c.host, {what, "", &c.label});
    return c.host->handedBack(
        reinterpret_cast<detail::MethodRoutine>(detail::pointerOf(m->routine))(c.instance(), a[0], a[1], a[2]));
}

BKH_INLINE void assignThrough(ControlState& c, const MethodEntry* m, const char* what, std::string_view name, const Word* args,
                              size_t count, Word value) {
    if (!m || !m->assignRoutine || c.destroyed || count > 3 || static_cast<int>(count) != m->parameterCount)
        return refuseAssignment(c, m, name);
    Word a[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < count; ++i) a[i] = args[i];
    // The assigned value follows directly after the arguments, not in a fixed place. With one
    // argument the routine gets (arg, value, 0, 0); with three, the value takes the fourth place.
    a[count] = value;
    CallbackScope scope(*c.host, {what, " assignment", &c.label});
    reinterpret_cast<detail::AssignRoutine>(detail::pointerOf(m->assignRoutine))(c.instance(), a[0], a[1], a[2], a[3]);
}

#undef BKH_INLINE

}  // namespace

// The lookup supplies a NUL-ended name for the callback scope, since a string_view need not end in
// NUL. An unknown name gives a null entry, which setThrough reports.
void Control::setProperty(std::string_view name, Word value) {
    const char* what = nullptr;
    const PropertyEntry* p = s_->lookup->property(name, &what);
    setThrough(*this, *s_, p, what, name, value);
}
Word Control::getProperty(std::string_view name) {
    const char* what = nullptr;
    const PropertyEntry* p = s_->lookup->property(name, &what);
    return getThrough(*this, *s_, p, what, name);
}

Word Control::callMethod(std::string_view name, std::initializer_list<Word> args) {
    const char* what = nullptr;
    const MethodEntry* m = s_->lookup->method(name, &what);
    return callThrough(*s_, m, what, name, args.begin(), args.size());
}
Word Control::callMethod(std::string_view name, const std::vector<Word>& args) {
    const char* what = nullptr;
    const MethodEntry* m = s_->lookup->method(name, &what);
    return callThrough(*s_, m, what, name, args.data(), args.size());
}
void Control::assignMethod(std::string_view name, std::initializer_list<Word> args, Word value) {
    const char* what = nullptr;
    const MethodEntry* m = s_->lookup->method(name, &what);
    assignThrough(*s_, m, what, name, args.begin(), args.size(), value);
}
void Control::assignMethod(std::string_view name, const std::vector<Word>& args, Word value) {
    const char* what = nullptr;
    const MethodEntry* m = s_->lookup->method(name, &what);
    assignThrough(*s_, m, what, name, args.data(), args.size(), value);
}

// The reference carries a copy or view of its entry, so no lookup by name is needed. The
// definitions must match first: another class may keep something else at the same param.
void Control::setProperty(const PropertyRef& property, Word value) {
    if (property.definition != s_->definition) return refuseReference(*s_, "set", property);
    setThrough(*this, *s_, &property.entry, property.name.c_str(), property.name, value);
}
Word Control::getProperty(const PropertyRef& property) {
    if (property.definition != s_->definition) {
        refuseReference(*s_, "read", property);
        return 0;
    }
    return getThrough(*this, *s_, &property.entry, property.name.c_str(), property.name);
}
Word Control::callMethod(const MethodRef& method, std::initializer_list<Word> args) {
    if (method.definition != s_->definition) {
        refuseReference(*s_, "called", method);
        return 0;
    }
    return callThrough(*s_, &method.entry, method.name.c_str(), method.name, args.begin(), args.size());
}
void Control::assignMethod(const MethodRef& method, std::initializer_list<Word> args, Word value) {
    if (method.definition != s_->definition) return refuseReference(*s_, "assigned to", method);
    assignThrough(*s_, &method.entry, method.name.c_str(), method.name, args.begin(), args.size(), value);
}

// HostDrawing is opened before ensureCanvas, so it also covers a canvas that has to be made for
// this read.
COLORREF Control::pixel(int x, int y) {
    HostDrawing drawing(*s_->host);
    return s_->ensureCanvas().pixel(x, y);
}

CanvasPixels Control::pixels() {
    HostDrawing drawing(*s_->host);
    return s_->ensureCanvas().pixels();
}

void Control::clear() {
    HostDrawing drawing(*s_->host);
    s_->ensureCanvas().fill(sentinel);
}

// The context belongs to the canvas. Fetch it again after setBounds, which may replace the canvas.
HDC Control::canvasDC() { return s_->ensureCanvas().dc(); }

// The rectangle is in bounds coordinates and is remembered even when there is no canvas yet.
void Control::setCanvasClip(int left, int top, int right, int bottom) {
    s_->canvasClip = RECT{left, top, right, bottom};
    if (s_->canvas) {
        HostDrawing drawing(*s_->host);
        const Rect16& b = s_->bounds;
        // setClip expects device coordinates, so the bounds' top-left is subtracted. With bounds
        // starting at (10, 20), a clip from (15, 30) becomes (5, 10).
        s_->canvas->setClip(RECT{left - b.left, top - b.top, right - b.left, bottom - b.top});
        // The clip is part of DcState, so the baseline is taken again. Otherwise the host's own
        // clip would look like a change the plug-in failed to undo.
        s_->canvasBaseline = s_->canvas->state();
    }
}

void Control::clearCanvasClip() {
    s_->canvasClip.reset();
    if (s_->canvas) {
        HostDrawing drawing(*s_->host);
        s_->canvas->setClip(std::nullopt);
        s_->canvasBaseline = s_->canvas->state();
    }
}

}  // namespace bkhost
