// The resolver, the 26 host routines and the trampolines that stand for BASIC event handlers
// and for receivers' PerformAction. All are cdecl and dispatch to the current Host.
#include <stdarg.h>
#include <string.h>

#include <array>
#include <utility>

#include "host/host_state.h"

namespace bkhost {
namespace detail {
namespace {

// Null comes out without quotation marks, so it differs from the text "null".
std::string quote(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

// Fields come in the order top, left, bottom, right, not x before y.
std::string rect16Text(const Rect16* r) {
    if (!r) return "null";
    return "{" + std::to_string(r->top) + "," + std::to_string(r->left) + "," + std::to_string(r->bottom) + "," +
           std::to_string(r->right) + "}";
}

// Keeps the low 32 bits, so a pointer survives the trip through a Word only if it lies below 4
// GiB.
Word wordOf(const void* p) { return static_cast<Word>(reinterpret_cast<uintptr_t>(p)); }

// ---- handler and receiver trampolines -------------------------------------------------------

uint32_t runEvent(size_t index, Word instance, va_list args) {
    // The common body of the event trampolines: index is the event's position in h->events.
    // Without a Host, or with no event at that position, it answers 0 and leaves the arguments
    // unread.
    HostState* h = HostState::current();
    if (!h || index >= h->events.size()) return 0;
    const RegisteredEvent& event = h->events[index];
    // The arguments are read whether or not the call is recorded.
    std::string text = h->recording() ? h->label(instance) : std::string();
    // The declaration alone says how many arguments there are, and each is taken as an int32_t
    // whatever type it declares. The plug-in must therefore pass at least that many 32-bit values,
    // in the declared order.
    for (const std::string& parameter : event.parameters) {
        const int32_t value = va_arg(args, int32_t);
        if (h->recording()) text += ", " + parameter + "=" + std::to_string(value);
    }
    // Goes to the log before the instance is looked up, so a call that is refused below is on
    // record too.
    h->record(CallKind::event, event.name.c_str(), [&] { return std::move(text); });
    ControlState* c = h->controlFor(instance, event.name.c_str());
    if (!c) return 0;
    auto it = c->handlers.find(event.name);
    // The name alone is not enough: two classes may both declare an event of one name, and a
    // trampoline belonging to one class must not serve a control of the other, even where that
    // control has a handler so named.
    if (c->definition != event.definition || it == c->handlers.end()) {
        h->problem(ProblemKind::missingCallback,
                   "the " + event.name + " handler was called for " + c->label + ", which has no such handler");
        return 0;
    }
    ++it->second.calls;
    const EventHandler handler = it->second.handler;  // the callback may replace the handler
    // codeStack is one entry deeper while the callback runs and back at its former depth
    // afterwards.
    if (handler.during) {
        h->codeStack.push_back(0);
        handler.during();
        h->codeStack.pop_back();
    }
    // The answer comes from the copy: a handler put in place by the callback takes effect with the
    // next call, not this one.
    return handler.result;
}

// The plug-in calls a bare address, which can carry no context, so the event's index is built into
// the function itself: one instantiation per index. Under cdecl the caller clears the stack, which
// lets this one signature stand for handlers with differing numbers of parameters.
template <size_t Index>
uint32_t BKH_CDECL eventHandler(Word instance, ...) {
    va_list args;
    va_start(args, instance);
    uint32_t result = runEvent(Index, instance, args);
    va_end(args);
    return result;
}

// Expands the sequence 0, 1, 2, ... into the addresses of eventHandler<0>, eventHandler<1>,
// eventHandler<2> and so on, so that array position and template index agree.
template <size_t... I>
constexpr std::array<void*, sizeof...(I)> makeTrampolines(std::index_sequence<I...>) {
    return {{reinterpret_cast<void*>(&eventHandler<I>)...}};
}

// Entry 3 is eventHandler<3>, which serves h->events[3]. An event must keep its index for as long
// as the plug-in may hold the address, or the call would run another event.
const std::array<void*, maxRegisteredEvents> trampolines = makeTrampolines(std::make_index_sequence<maxRegisteredEvents>{});

// The one function behind the PerformAction of all receivers; the receiver argument tells which is
// meant.
void BKH_CDECL performAction(Word receiver) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::receiver, "PerformAction", [&] { return h->label(receiver); });
    HostObject* r = h->objectFor(receiver, ObjectKind::receiver, "PerformAction");
    if (!r) return;
    // Reported, but the call goes on: a callback set for this receiver still runs.
    if (!r->hasPerformAction)
        h->problem(ProblemKind::missingCallback, "PerformAction called on receiver " + r->label + ", which has none");
    // A copy, so that the callback may replace or clear the receiver's own function while it runs;
    // r is not touched afterwards.
    const std::function<void()> during = r->during;
    if (during) {
        h->codeStack.push_back(0);
        during();
        h->codeStack.pop_back();
    }
}

// ---- host routines ---------------------------------------------------------------------------

void BKH_CDECL PluginRegisterControl(const void* definition) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "PluginRegisterControl", [&] {
        // Byte 4 is the record's name word, the same one readClassInfo takes as word 1.
        return definition ? stringAt(wordAt(wordOf(definition), 4)).value_or("(null)") : "null";
    });
    // Checked after the logging, so the log shows the null call as well as the problem.
    if (!definition) {
        h->problem(ProblemKind::badArgument, "PluginRegisterControl given a null definition");
        return;
    }
    h->onRegisterControl(wordOf(definition));
}

void BKH_CDECL RegisterPluginVersion(int32_t version) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "RegisterPluginVersion", [&] { return std::to_string(version); });
    // The number of definitions known at this moment is kept beside the version, which shows where
    // the call fell among the registrations.
    h->versions.push_back({version, h->definitions.size()});
}

// A new string for the plug-in, whose one reference it holds.
Word pluginString(HostObject& string) {
    // Balances the new string's reference in the plug-in's own tally; lockOrUnlock lowers the
    // tally again when the plug-in gives the reference up.
    ++string.heldByPlugin;
    return string.handle();
}

// Looks the text up among the Host's constants. Whether the answer is a new string or the one
// passed in, it comes with a reference for the plug-in, which can thus release it the same way in
// both cases. The plug-in's reference on the argument is not used up.
Word BKH_CDECL PluginInterpretConstantValue(Word text) {
    HostState* h = HostState::current();
    if (!h) return text;
    h->record(CallKind::hostRoutine, "PluginInterpretConstantValue", [&] { return h->label(text); });
    if (!text) return 0;
    HostObject* s = h->objectFor(text, ObjectKind::string, "PluginInterpretConstantValue");
    if (!s) return 0;
    auto it = h->constantValues.find(s->originalText);
    // Data and size are passed together, so a value with a NUL inside is kept whole.
    if (it != h->constantValues.end()) return pluginString(h->objects.makeString(it->second.data(), it->second.size()));
    // No such constant: the same handle goes back with one more reference. A string the plug-in
    // held once is now held twice, once as argument and once as answer.
    h->objects.retain(*s);
    ++s->heldByPlugin;
    return text;
}

// No text gives handle 0, while an empty text gives a real string of length 0.
Word newOptionalString(HostState* h, const std::optional<std::string>& text) {
    return text ? pluginString(h->objects.makeString(text->data(), text->size())) : 0;
}

Word BKH_CDECL PluginDefaultControlFont() {
    HostState* h = HostState::current();
    if (!h) return 0;
    h->record(CallKind::hostRoutine, "PluginDefaultControlFont", "");
    // A new string at each call, so the plug-in owes one release per call.
    return newOptionalString(h, h->defaultFont);
}

Word BKH_CDECL PluginDefaultControlCaption() {
    HostState* h = HostState::current();
    if (!h) return 0;
    h->record(CallKind::hostRoutine, "PluginDefaultControlCaption", "");
    // As with the font, the plug-in receives a reference of its own, or 0 when no caption is set.
    return newOptionalString(h, h->defaultCaption);
}

int32_t BKH_CDECL PluginDefaultControlFontSize() {
    HostState* h = HostState::current();
    if (!h) return 0;
    h->record(CallKind::hostRoutine, "PluginDefaultControlFontSize", "");
    return h->defaultFontSize;
}

Word BKH_CDECL KOVABuildString(const char* bytes, int32_t length) {
    HostState* h = HostState::current();
    if (!h) return 0;
    h->record(CallKind::hostRoutine, "KOVABuildString", [&] {
        // The log text is made before the arguments are checked, so this line must itself cope
        // with null bytes and a negative length. quote stops at the first NUL: the five bytes a,
        // b, NUL, c, d are logged as "ab", 5, though the string built below has all five.
        const std::string shown = bytes && length > 0 ? std::string(bytes, static_cast<size_t>(length)) : std::string();
        return quote(shown.c_str()) + ", " + std::to_string(length);
    });
    // Null bytes with length 0 pass and give an empty string; null bytes with length 4, or any
    // bytes with length -1, are refused.
    if (length < 0 || (!bytes && length > 0)) {
        h->problem(ProblemKind::badArgument, "KOVABuildString given " + std::string(bytes ? "" : "no bytes and ") +
                                                 "length " + std::to_string(length));
        return 0;
    }
    return pluginString(h->objects.makeString(bytes ? bytes : "", static_cast<size_t>(length)));
}

// The common body of the four lock and unlock routines. lock chooses between retain and release;
// stringRoutine says whether the routine called is one of the string pair. A null handle is logged
// and otherwise ignored.
void lockOrUnlock(const char* routine, Word handle, bool lock, bool stringRoutine) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, routine, [&] { return h->label(handle); });
    if (!handle) return;
    // Looked up without a demand for a kind, since the object routines take several kinds; the
    // string test follows separately.
    HostObject* o = h->objects.find(handle);
    if (!o) {
        h->problem(ProblemKind::badArgument,
                   std::string(routine) + " given " + h->label(handle) + ", which is no host object");
        return;
    }
    // A handle of the wrong sort is reported, yet its reference is still counted below, so the
    // object's count follows what the plug-in did.
    if (stringRoutine != (o->kind == ObjectKind::string)) {
        h->problem(ProblemKind::badArgument, std::string(routine) + " given " + o->label +
                                                 (stringRoutine ? ", which is not a string" : ", a string"));
    }
    // A released object can still be found by its handle, which lets a late call be told from one
    // with a meaningless handle. Its count is left alone.
    if (o->released) {
        h->problem(ProblemKind::useAfterRelease,
                   std::string(routine) + " given " + o->label + " after its last reference was released");
        return;
    }
    // Applies to unlocking alone: releasing here would take away a reference that is the host's
    // and not the plug-in's.
    if (!lock && o->kind == ObjectKind::graphics && !o->fromPlugin) {
        h->problem(ProblemKind::badArgument,
                   "KOVAUnlockObject of " + o->label + ", which the host passed to a redraw and still owns");
        return;
    }
    // The plug-in's share is tallied for strings only. A string from KOVABuildString starts at 1,
    // a lock makes it 2, two unlocks bring it to 0. For a string that starts at 0 an unlock leaves
    // the tally there but still releases a reference.
    if (o->kind == ObjectKind::string) {
        if (lock)
            ++o->heldByPlugin;
        else if (o->heldByPlugin > 0)  // else a reference the host handed over
            --o->heldByPlugin;
    }
    if (lock)
        h->objects.retain(*o);
    else
        h->objects.release(*o);
}

// The last argument is false for this pair, so a string handle given to either is reported.
void BKH_CDECL KOVALockObject(Word object) { lockOrUnlock("KOVALockObject", object, true, false); }
void BKH_CDECL KOVAUnlockObject(Word object) { lockOrUnlock("KOVAUnlockObject", object, false, false); }
// The string pair passes true: anything but a string is reported.
void BKH_CDECL KOVALockString(Word string) { lockOrUnlock("KOVALockString", string, true, true); }
void BKH_CDECL KOVAUnlockString(Word string) { lockOrUnlock("KOVAUnlockString", string, false, true); }

void* BKH_CDECL GetInterfaceRoutine(Word object, const char* interfaceName, const char* routineName) {
    HostState* h = HostState::current();
    if (!h) return nullptr;
    h->record(CallKind::hostRoutine, "GetInterfaceRoutine", [&] {
        return h->label(object) + ", " + (interfaceName ? interfaceName : "null") + ", " + (routineName ? routineName : "null");
    });
    HostObject* r = h->objectFor(object, ObjectKind::receiver, "GetInterfaceRoutine");
    // A null name yields null without a problem of its own.
    if (!r || !interfaceName || !routineName) return nullptr;
    // Both names must match exactly, in case as well. Another interface or routine is answered
    // with null and not reported, so the plug-in must test the result before calling it.
    if (strcmp(interfaceName, "actionNotificationReceiver") != 0 || strcmp(routineName, "PerformAction") != 0) return nullptr;
    return r->hasPerformAction ? reinterpret_cast<void*>(&performAction) : nullptr;
}

// Fills four words, so the caller's record needs room for 16 bytes. Each successful call adds one
// to the picture's word 4, the count of description locks, and needs one unlockPictureDescription
// to match.
void BKH_CDECL lockPictureDescription(Word picture, Word* description) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "lockPictureDescription", [&] { return h->label(picture); });
    HostObject* p = h->objectFor(picture, ObjectKind::picture, "lockPictureDescription");
    if (!p) return;
    // Returns before the count is raised: a failed call leaves no lock to undo.
    if (!description) {
        h->problem(ProblemKind::badArgument, "lockPictureDescription given no description record for " + p->label);
        return;
    }
    description[0] = pictureMagic;  // words 0 and 1 are the host's
    description[1] = static_cast<Word>(p->serial);
    // Words 2 and 3 are the width and height that drawPicturePrimitive later compares with the
    // destination.
    description[2] = p->words[2];
    description[3] = p->words[3];
    ++p->words[4];
}

void BKH_CDECL unlockPictureDescription(Word picture) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "unlockPictureDescription", [&] { return h->label(picture); });
    HostObject* p = h->objectFor(picture, ObjectKind::picture, "unlockPictureDescription");
    if (!p) return;
    // Keeps the count from going below zero, which would upset the balance of later locks.
    if (p->words[4] == 0) {
        h->problem(ProblemKind::unlockWithoutLock,
                   "unlockPictureDescription of " + p->label + " without a description lock");
        return;
    }
    --p->words[4];
}

void BKH_CDECL drawPicturePrimitive(HDC dc, Word picture, const Rect16* destination, int32_t option) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "drawPicturePrimitive", [&] {
        return h->label(picture) + ", " + rect16Text(destination) + ", " + std::to_string(option);
    });
    HostObject* p = h->objectFor(picture, ObjectKind::picture, "drawPicturePrimitive");
    if (!p || !destination) return;
    // Noted before the size check, so a draw with a wrong rectangle is in the list too.
    if (h->recording()) h->pictureDraws.push_back({picture, *destination, option});
    const int32_t width = static_cast<int32_t>(p->words[2]), height = static_cast<int32_t>(p->words[3]);
    // The plug-in keeps each field in 16 bits, so near the int16 limits a correct destination
    // wraps, and a picture wider than 32767 can only be described modulo 65536: sizes are
    // compared in 16-bit arithmetic.
    const int16_t drawnWidth = static_cast<int16_t>(destination->right - destination->left);
    // For example, top 32760 and height 20 give bottom 32780, which 16 bits hold as -32756. The
    // difference is -65516, and cut back to 16 bits it is 20 again, equal to the height.
    const int16_t drawnHeight = static_cast<int16_t>(destination->bottom - destination->top);
    // A mismatch is reported but does not stop the drawing.
    if (drawnWidth != static_cast<int16_t>(width) || drawnHeight != static_cast<int16_t>(height))
        h->problem(ProblemKind::pictureSizeMismatch, "drawPicturePrimitive of " + p->label + " (" +
                                                         std::to_string(width) + " x " + std::to_string(height) +
                                                         ") at " + rect16Text(destination) +
                                                         ", which is not the picture's size");
    // Tested after the size check, so a call without a device context still has its rectangle
    // compared.
    if (!dc) return;
    if (!h->isCanvasDC(dc)) {
        h->problem(ProblemKind::badArgument, "drawPicturePrimitive given a device context that is no control's canvas");
        return;
    }
    HostDrawing drawing(*h);
    // Just the top left corner is passed on; right and bottom serve the comparison above.
    paintPicture(dc, *p, destination->left, destination->top);
}

// Answers with the trampoline for an event of this control, or null when the control has no
// handler for it.
void* BKH_CDECL GetEventInstance(Word instance, int32_t eventId) {
    HostState* h = HostState::current();
    if (!h) return nullptr;
    // The size stands for "not found". The loop has no early exit, so with equal ids the last one
    // would count.
    size_t index = h->events.size();
    for (size_t i = 0; i < h->events.size(); ++i)
        if (h->events[i].id == eventId) index = i;
    // The log needs a name even for an unknown id: 7 then appears as "id 7".
    const std::string eventName = index < h->events.size() ? h->events[index].name : "id " + std::to_string(eventId);
    h->record(CallKind::hostRoutine, "GetEventInstance", [&] { return h->label(instance) + ", " + eventName; });
    ControlState* c = h->controlFor(instance, "GetEventInstance");
    if (!c) return nullptr;
    // An id that belongs to another class's event is refused just like an unknown one.
    if (index == h->events.size() || h->events[index].definition != c->definition) {
        h->problem(ProblemKind::badArgument, "GetEventInstance for " + c->label + " with event id " +
                                                 std::to_string(eventId) + ", which is no event of its class");
        return nullptr;
    }
    // A missing handler is an ordinary answer, not a problem. runEvent looks for the handler once
    // more, since it may be gone by the time the plug-in calls the address.
    return c->handlers.count(eventName) ? eventTrampoline(index) : nullptr;
}

void BKH_CDECL GetControlBounds(Word instance, Rect16* bounds) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "GetControlBounds", [&] { return h->label(instance); });
    ControlState* c = h->controlFor(instance, "GetControlBounds");
    // When the call fails here or below, the caller's rectangle keeps its old contents.
    if (!c) return;
    if (!bounds) {
        h->problem(ProblemKind::badArgument, "GetControlBounds given no Rect16 for " + c->label);
        return;
    }
    *bounds = c->bounds;
}

int32_t BKH_CDECL GetControlVisible(Word instance) {
    HostState* h = HostState::current();
    if (!h) return 0;
    h->record(CallKind::hostRoutine, "GetControlVisible", [&] { return h->label(instance); });
    ControlState* c = h->controlFor(instance, "GetControlVisible");
    // 0 stands both for a hidden control and for an instance that is not known.
    return c ? c->visible : 0;
}

uint32_t BKH_CDECL controlEnabledGetter(Word instance, int32_t param) {
    HostState* h = HostState::current();
    if (!h) return 0;
    h->record(CallKind::hostRoutine, "controlEnabledGetter", [&] { return h->label(instance) + ", " + std::to_string(param); });
    ControlState* c = h->controlFor(instance, "controlEnabledGetter");
    if (!c) return 0;
    // A wrong param is reported, and the state is answered all the same.
    if (param != 0)
        h->problem(ProblemKind::badArgument,
                   "controlEnabledGetter for " + c->label + " with " + std::to_string(param) + " instead of 0");
    bool enabled = c->enabled;
    // Queued answers are used up one per call, in order, before the control's own state counts
    // again.
    if (!c->nextEnabledAnswers.empty()) {
        enabled = c->nextEnabledAnswers.front();
        c->nextEnabledAnswers.pop_front();
    }
    // Only the low byte carries the answer. With high bytes 0x12345600 an enabled control gives
    // 0x12345601 and a disabled one 0x12345600, which is not zero: a caller must test the byte,
    // not the whole word.
    return (c->enabledHighBytes & ~0xFFu) | (enabled ? 1u : 0u);
}

Word BKH_CDECL KOVAGetControlGraphics(Word instance) {
    HostState* h = HostState::current();
    if (!h) return 0;
    h->record(CallKind::hostRoutine, "KOVAGetControlGraphics", [&] { return h->label(instance); });
    ControlState* c = h->controlFor(instance, "KOVAGetControlGraphics");
    if (!c) return 0;
    HostDrawing drawing(*h);
    // Must come before makeGraphics, which is handed the canvas made ready here.
    c->ensureCanvas();
    return h->objects.makeGraphics(c->canvas, c, true).handle();
}

int32_t BKH_CDECL KOVAGetWin32Charset() {
    HostState* h = HostState::current();
    if (!h) return 0;
    h->record(CallKind::hostRoutine, "KOVAGetWin32Charset", "");
    return h->charset;
}

HDC BKH_CDECL KOVAGraphicsDC(Word graphics) {
    HostState* h = HostState::current();
    if (!h) return nullptr;
    h->record(CallKind::hostRoutine, "KOVAGraphicsDC", [&] { return h->label(graphics); });
    // Null is answered with null before objectFor can look at it.
    if (!graphics) return nullptr;
    HostObject* g = h->objectFor(graphics, ObjectKind::graphics, "KOVAGraphicsDC");
    // Null also for a graphics object that has no canvas.
    return g && g->canvas ? g->canvas->dc() : nullptr;
}

HWND BKH_CDECL GetControlHWND(Word instance) {
    HostState* h = HostState::current();
    if (!h) return nullptr;
    h->record(CallKind::hostRoutine, "GetControlHWND", [&] { return h->label(instance); });
    ControlState* c = h->controlFor(instance, "GetControlHWND");
    return c ? c->window : nullptr;
}

void BKH_CDECL KOVAInvalidateControl(Word instance) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "KOVAInvalidateControl", [&] { return h->label(instance); });
    // The request is counted and nothing is redrawn from here, so the plug-in is not re-entered
    // during its own call.
    if (ControlState* c = h->controlFor(instance, "KOVAInvalidateControl")) ++c->invalidations;
}

void BKH_CDECL KOVASetSpecialBackground(Word instance, COLORREF* colour) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "KOVASetSpecialBackground", [&] { return h->label(instance); });
    ControlState* c = h->controlFor(instance, "KOVASetSpecialBackground");
    if (!c) return;
    if (!colour) {
        h->problem(ProblemKind::badArgument, "KOVASetSpecialBackground given no colour variable for " + c->label);
        return;
    }
    // Without a special background the variable is left as it was, so the caller must set its
    // default colour beforehand.
    if (h->specialBackground) *colour = *h->specialBackground;
}

void BKH_CDECL KOVASetAccelerator(Word instance, Word caption) {
    HostState* h = HostState::current();
    if (!h) return;
    h->record(CallKind::hostRoutine, "KOVASetAccelerator", [&] { return h->label(instance) + ", " + h->label(caption); });
    ControlState* c = h->controlFor(instance, "KOVASetAccelerator");
    if (!c) return;
    // Null stores an empty text. A handle that objectFor does not accept as a string leaves the
    // earlier accelerator in place.
    if (!caption) {
        c->accelerator = std::string();
        return;
    }
    if (HostObject* s = h->objectFor(caption, ObjectKind::string, "KOVASetAccelerator")) c->accelerator = s->originalText;
}

struct NamedRoutine {
    const char* name;
    void* address;
};

// The name string and the address come from one token and cannot drift apart. It also means that
// renaming a function changes the name the plug-in must ask for.
#define BKH_ROUTINE(name) {#name, reinterpret_cast<void*>(&name)}
// The one list behind both hostRoutine and Host::routineNames: a routine left out of it cannot be
// resolved.
const NamedRoutine routineTable[] = {
    BKH_ROUTINE(PluginRegisterControl),    BKH_ROUTINE(PluginInterpretConstantValue),
    BKH_ROUTINE(PluginDefaultControlFont), BKH_ROUTINE(PluginDefaultControlCaption),
    BKH_ROUTINE(PluginDefaultControlFontSize), BKH_ROUTINE(KOVABuildString),
    BKH_ROUTINE(KOVALockObject),           BKH_ROUTINE(KOVAUnlockObject),
    BKH_ROUTINE(KOVALockString),           BKH_ROUTINE(KOVAUnlockString),
    BKH_ROUTINE(GetInterfaceRoutine),      BKH_ROUTINE(lockPictureDescription),
    BKH_ROUTINE(unlockPictureDescription), BKH_ROUTINE(drawPicturePrimitive),
    BKH_ROUTINE(GetEventInstance),         BKH_ROUTINE(GetControlBounds),
    BKH_ROUTINE(GetControlVisible),        BKH_ROUTINE(controlEnabledGetter),
    BKH_ROUTINE(KOVAGetControlGraphics),   BKH_ROUTINE(KOVAGetWin32Charset),
    BKH_ROUTINE(KOVAGraphicsDC),           BKH_ROUTINE(GetControlHWND),
    BKH_ROUTINE(KOVAInvalidateControl),    BKH_ROUTINE(KOVASetSpecialBackground),
    BKH_ROUTINE(KOVASetAccelerator),       BKH_ROUTINE(RegisterPluginVersion),
};
#undef BKH_ROUTINE

}  // namespace

// An exact, case-sensitive search. It takes no account of withheld routines; resolverEntry does
// that.
void* hostRoutine(const char* name) {
    if (!name) return nullptr;
    for (const NamedRoutine& r : routineTable)
        if (strcmp(r.name, name) == 0) return r.address;
    return nullptr;
}

// Null for an index beyond the table, so no more than maxRegisteredEvents events can have a
// trampoline.
void* eventTrampoline(size_t index) { return index < trampolines.size() ? trampolines[index] : nullptr; }

void* BKH_CDECL resolverEntry(const char* name) {
    HostState* h = HostState::current();
    if (!h) return nullptr;
    // Requests are logged before the lookup, so unknown and withheld names appear too, and a null
    // name as "(null)".
    h->resolverLog.push_back(name ? name : "(null)");
    void* address = hostRoutine(name);
    if (!address) {
        h->problem(ProblemKind::unknownRoutine,
                   std::string("the resolver was asked for ") + quote(name) + ", which is no host routine");
        return nullptr;
    }
    // A withheld routine is answered with null but not reported as unknown: to the plug-in it
    // looks like a host that lacks it. name cannot be null here, since hostRoutine gave an address
    // for it.
    return h->withheld.count(name) ? nullptr : address;
}

}  // namespace detail

const std::vector<std::string>& Host::routineNames() {
    // Filled on the first call, in table order, and kept until the process ends, so callers may
    // hold on to the reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const detail::NamedRoutine& r : detail::routineTable) out.push_back(r.name);
        return out;
    }();
    return names;
}

}  // namespace bkhost
