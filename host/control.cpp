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

unsigned char* Control::dataAt(int32_t offset) {
    if (s_->destroyed || !s_->buffer.data()) {
        // The record is quarantined or released: the test gets bytes of its own instead.
        static unsigned char scratch[1 << 16];
        s_->host->problem(s_->label + ": a test reads the record after destroying the control");
        memset(scratch, detail::destroyedBytePattern, sizeof scratch);
        return scratch;
    }
    if (offset < 0 || offset > s_->dataSize) s_->host->problem(s_->label + ": a test reads the record outside its bytes");
    return s_->record() + offset;
}
int32_t Control::dataOffset() const { return s_->dataOffset; }
int32_t Control::dataSize() const { return s_->dataSize; }

int32_t Control::readInt32(int32_t offset) {
    int32_t v;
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
    const Rect16 next{detail::cut16(top), detail::cut16(left), detail::cut16(bottom), detail::cut16(right)};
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
void Control::setVisible(int32_t visible) { s_->visible = visible; }
HWND Control::window() const { return s_->window; }
int Control::invalidations() const { return s_->invalidations; }
std::optional<std::string> Control::accelerator() const { return s_->accelerator; }

HWND Control::createWindow() {
    if (s_->window) return s_->window;
    s_->window = detail::createControlWindow(s_->label, s_->bounds);
    s_->ownsWindow = s_->window != nullptr;
    return s_->window;
}

void Control::useWindow(HWND window) {
    if (s_->ownsWindow && s_->window) detail::destroyControlWindow(s_->window);
    s_->window = window;
    s_->ownsWindow = false;
}

void Control::setHandler(const std::string& event, EventHandler handler) {
    s_->handlers[event].handler = std::move(handler);
}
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
    if (c.destroyed) {
        c.host->problem(std::string("a test called ") + detail::slotName(slot) + " of " + c.label + " after destroying it");
        return nullptr;
    }
    Fn fn = detail::slotRoutine<Fn>(c, slot);
    if (!fn) c.host->problem(std::string("a test called ") + detail::slotName(slot) + " of " + c.label + ", which has none");
    return fn;
}

detail::CallbackName what(const ControlState& c, int slot) { return {detail::slotName(slot), "", &c.label}; }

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

void Control::callSlot(int slot) {
    if (slot < 0 || slot >= 25 || slot == slotRedraw || slot == slotRedrawSecondary ||
        (slot >= slotMouseDown && slot <= slotMouseUp)) {
        s_->host->problem("callSlot(" + std::to_string(slot) + ") is not a slot called with the instance only");
        return;
    }
    auto fn = usableSlot<detail::InstanceSlot>(*s_, slot);
    if (!fn) return;
    CallbackScope scope(*s_->host, what(*s_, slot));
    fn(instance());
}

void Control::setProperty(const std::string& name, Word value) {
    HostState& h = *s_->host;
    const PropertyEntry* p = s_->lookup->property(name);
    if (!p || s_->destroyed) {
        h.problem("a test set " + name + " of " + s_->label + (p ? " after destroying it" : ", which has no such property"));
        return;
    }
    if (p->hasSetter()) {
        CallbackScope scope(h, {name.c_str(), " setter", &s_->label});
        reinterpret_cast<detail::Setter>(detail::pointerOf(p->setter))(instance(), p->param, value);
        return;
    }
    const int width = p->fieldWidth;
    if (width == 0 || p->param < 0 || p->param + width > s_->dataSize) {
        h.problem(s_->label + "'s property " + name + " of type " + p->type + " at param " + std::to_string(p->param) +
                  " does not fit its record");
        return;
    }
    if (width == 1) {
        writeByte(p->param, static_cast<uint8_t>(value));
        return;
    }
    const Word old = readWord(p->param);
    if (p->counted && value) host().retain(value);
    writeWord(p->param, value);
    if (p->counted && old) host().release(old);
}

Word Control::getProperty(const std::string& name) {
    HostState& h = *s_->host;
    const PropertyEntry* p = s_->lookup->property(name);
    if (!p || s_->destroyed) {
        h.problem("a test read " + name + " of " + s_->label + (p ? " after destroying it" : ", which has no such property"));
        return 0;
    }
    if (p->hasGetter()) {
        CallbackScope scope(h, {name.c_str(), " getter", &s_->label});
        return reinterpret_cast<detail::Getter>(detail::pointerOf(p->getter))(instance(), p->param);
    }
    const int width = p->fieldWidth;
    if (width == 0 || p->param < 0 || p->param + width > s_->dataSize) {
        h.problem(s_->label + "'s property " + name + " of type " + p->type + " at param " + std::to_string(p->param) +
                  " does not fit its record");
        return 0;
    }
    if (width == 1) return readByte(p->param);
    const Word value = readWord(p->param);
    if (p->isString && value) host().retain(value);
    return value;
}

Word Control::callMethod(const std::string& name, std::initializer_list<Word> args) {
    return callMethod(name, args.begin(), args.size());
}
Word Control::callMethod(const std::string& name, const std::vector<Word>& args) {
    return callMethod(name, args.data(), args.size());
}
void Control::assignMethod(const std::string& name, std::initializer_list<Word> args, Word value) {
    assignMethod(name, args.begin(), args.size(), value);
}
void Control::assignMethod(const std::string& name, const std::vector<Word>& args, Word value) {
    assignMethod(name, args.data(), args.size(), value);
}

Word Control::callMethod(const std::string& name, const Word* args, size_t count) {
    HostState& h = *s_->host;
    const MethodEntry* m = s_->lookup->method(name);
    if (!m || s_->destroyed || count > 3 || static_cast<int>(count) != m->parameterCount) {
        h.problem("a test called " + name + " of " + s_->label + " with " + std::to_string(count) + " argument(s)" +
                  (m ? ", declared as " + m->declaration : ", which has no such method"));
        return 0;
    }
    Word a[3] = {0, 0, 0};
    for (size_t i = 0; i < count; ++i) a[i] = args[i];
    CallbackScope scope(h, {name.c_str(), "", &s_->label});
    return reinterpret_cast<detail::MethodRoutine>(detail::pointerOf(m->routine))(instance(), a[0], a[1], a[2]);
}

void Control::assignMethod(const std::string& name, const Word* args, size_t count, Word value) {
    HostState& h = *s_->host;
    const MethodEntry* m = s_->lookup->method(name);
    if (!m || !m->assignRoutine || s_->destroyed || count > 3 || static_cast<int>(count) != m->parameterCount) {
        h.problem("a test assigned to " + name + " of " + s_->label +
                  (m ? (m->assignRoutine ? " with the wrong arguments" : ", which has no assignment routine")
                     : ", which has no such method"));
        return;
    }
    Word a[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < count; ++i) a[i] = args[i];
    a[count] = value;
    CallbackScope scope(h, {name.c_str(), " assignment", &s_->label});
    reinterpret_cast<detail::AssignRoutine>(detail::pointerOf(m->assignRoutine))(instance(), a[0], a[1], a[2], a[3]);
}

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

HDC Control::canvasDC() { return s_->ensureCanvas().dc(); }

void Control::setCanvasClip(int left, int top, int right, int bottom) {
    s_->canvasClip = RECT{left, top, right, bottom};
    if (s_->canvas) {
        HostDrawing drawing(*s_->host);
        const Rect16& b = s_->bounds;
        s_->canvas->setClip(RECT{left - b.left, top - b.top, right - b.left, bottom - b.top});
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
