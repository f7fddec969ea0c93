#include "host/host.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host/host_state.h"
#include "host/import_redirect.h"
#include "host/platform_hooks.h"

namespace bkhost {

using detail::CallbackScope;
using detail::ControlState;
using detail::HostDrawing;
using detail::HostObject;
using detail::HostState;
using detail::ObjectKind;

std::string CallRecord::text() const { return name + "(" + args + ")"; }

HostOptions HostOptions::withoutPlugin() {
    HostOptions o;
    o.loadPlugin = false;
    return o;
}

HostOptions HostOptions::lean() {
    HostOptions o;
    o.recordCalls = false;
    o.checkAfterCallbacks = false;
    o.quarantineReleased = false;
    o.distinctSysColours = false;
    return o;
}

EventHandler EventHandler::answering(bool answer, uint32_t highBytes, std::function<void()> during) {
    EventHandler h;
    // The low byte carries only the answer and the caller's bits 0 to 7 are dropped:
    // answering(true, 0x12345678) gives 0x12345601, and answering(false, 0x12345678) gives
    // 0x12345600.
    h.result = (highBytes & ~0xFFu) | (answer ? 1u : 0u);
    h.during = std::move(during);
    return h;
}

// ---- Host --------------------------------------------------------------------------------------

Host::Host(HostOptions options) : s_(new HostState(std::move(options))) {
    if (HostState::current()) {
        fprintf(stderr, "bkhost: a second Host was made while one is live\n");
        abort();
    }
    // The state is published before anything is loaded, because the resolver handed to the entry
    // routine is a plain function that reaches its Host through the current one.
    s_->owner = this;
    HostState::setCurrent(s_.get());
    detail::platformHostStarted(*s_);
    if (!s_->options.loadPlugin) return;

    const std::string path =
        s_->options.pluginPath.empty() ? detail::PluginLibrary::defaultPath() : s_->options.pluginPath;
    // A failed load does not fail the constructor. The Host stays usable without a plug-in, and
    // the reason is kept both in loadError() and in the problem list.
    if (!s_->library.load(path, s_->options.freshCopy, s_->loadError)) {
        s_->problem(ProblemKind::hostSetup, "the plug-in could not be loaded: " + s_->loadError);
        return;
    }
    // The hooks go in before the entry routine is called, so whatever the plug-in does while
    // starting up already meets them.
    detail::installPluginImportHooks(*s_);
    auto entry = reinterpret_cast<detail::PluginMain>(s_->library.symbol("KOVAPluginMain"));
    if (!entry) {
        s_->loadError = "the plug-in has no export KOVAPluginMain";
        s_->problem(ProblemKind::hostSetup, s_->loadError);
        s_->library.unload();
        return;
    }
    // The scope lasts until the constructor returns and so spans the whole entry call. The plug-in
    // is given just the resolver and has to ask it by name for the host routines it wants.
    CallbackScope scope(*s_, {"KOVAPluginMain"});
    entry(&detail::resolverEntry);
}

Host::~Host() {
    // The order matters: destruct routines are code inside the library, so the controls go first,
    // while it is still loaded. The current pointer is cleared last, so a host routine called
    // during the steps before still finds its Host. unload also runs when nothing was loaded or
    // the constructor has already unloaded, so it must accept both.
    destroyAll();
    s_->library.unload();
    detail::platformHostStopped(*s_);
    HostState::setCurrent(nullptr);
}

Host* Host::current() { return HostState::current() ? HostState::current()->owner : nullptr; }

bool Host::pluginLoaded() const { return s_->library.module() != nullptr; }
const std::string& Host::loadError() const { return s_->loadError; }
const std::string& Host::pluginFile() const { return s_->library.file(); }
void* Host::pluginModule() const { return s_->library.module(); }

void* Host::resolve(const char* name) { return detail::resolverEntry(name); }
void* Host::routineAddress(const char* name) const { return detail::hostRoutine(name); }
const std::vector<std::string>& Host::resolverLog() const { return s_->resolverLog; }
void Host::clearResolverLog() { s_->resolverLog.clear(); }
void Host::withhold(const std::string& name) { s_->withheld.insert(name); }
void Host::provide(const std::string& name) { s_->withheld.erase(name); }

const std::vector<VersionDeclaration>& Host::versionDeclarations() const { return s_->versions; }
const std::vector<Word>& Host::registeredDefinitions() const { return s_->definitions; }

std::vector<std::string> Host::registeredClassNames() const {
    std::vector<std::string> names;
    for (Word d : s_->definitions) names.push_back(readClassInfo(d).name);
    return names;
}

ClassInfo Host::classInfo(const std::string& className) const {
    auto it = s_->definitionByName.find(className);
    if (it == s_->definitionByName.end()) {
        s_->problem(ProblemKind::testMisuse, "no class " + className + " was registered");
        return ClassInfo{};
    }
    return readClassInfo(it->second);
}

PropertyRef Host::property(const std::string& className, const std::string& propertyName) const {
    auto it = s_->definitionByName.find(className);
    // An unknown class and an unknown property both end as a null entry and share the report
    // below. The lookups are indexed only once the class is known, so a misspelt class name adds
    // no empty lookup.
    const PropertyEntry* p = it == s_->definitionByName.end() ? nullptr : s_->lookups[it->second].property(propertyName);
    if (!p) {
        s_->problem(ProblemKind::testMisuse, "a test resolved the property " + propertyName + " of " + className +
                                                 ", which has none of that name");
        return PropertyRef{0, className, propertyName, {}};
    }
    return PropertyRef{it->second, className, propertyName, *p};
}

MethodRef Host::method(const std::string& className, const std::string& methodName) const {
    auto it = s_->definitionByName.find(className);
    const MethodEntry* m = it == s_->definitionByName.end() ? nullptr : s_->lookups[it->second].method(methodName);
    if (!m) {
        s_->problem(ProblemKind::testMisuse,
                    "a test resolved the method " + methodName + " of " + className + ", which has none of that name");
        return MethodRef{0, className, methodName, {}};
    }
    return MethodRef{it->second, className, methodName, *m};
}

void Host::setDataOffset(const std::string& className, int32_t offset) {
    auto it = s_->definitionByName.find(className);
    // The upper limit matches the space place() allocates. With a dataSize of 40, the largest
    // offset of 256 puts the record at bytes 256 to 295, and the guard bytes still fit behind it.
    if (it == s_->definitionByName.end() || offset < 0 || offset > maxDataOffset) {
        s_->problem(ProblemKind::testMisuse,
                    "setDataOffset(" + className + ", " + std::to_string(offset) + ") is not possible");
        return;
    }
    // The class record changes first, so controls placed from now on get the new offset too; the
    // loop then moves those already placed.
    detail::writeWordAt(it->second, 60, static_cast<Word>(offset));
    for (const auto& control : s_->controls) {
        ControlState& c = *control->s_;
        if (c.destroyed || c.definition != it->second) continue;
        // The bytes are copied out before dataOffset changes, because record() follows that
        // offset. The detour through a vector also keeps overlapping places apart: moving 40 bytes
        // from offset 16 to 24 reads bytes 16 to 55 and writes bytes 24 to 63.
        std::vector<unsigned char> record(c.record(), c.record() + c.dataSize);
        c.dataOffset = offset;
        memcpy(c.record(), record.data(), record.size());
        // Part of the old place may now lie outside the record, so the fill around it is laid
        // again for the new position.
        c.fillAroundRecord();
    }
}

void Host::renumberEvents(const std::string& className) {
    auto it = s_->definitionByName.find(className);
    if (it == s_->definitionByName.end()) {
        s_->problem(ProblemKind::testMisuse, "renumberEvents(" + className + "): no such class was registered");
        return;
    }
    const ClassInfo info = readClassInfo(it->second);
    // The host's list and the plug-in's event record must agree on the id, so both are updated in
    // the same step. The info read above still holds the old ids, which does no harm as just its
    // names and addresses are used.
    for (detail::RegisteredEvent& event : s_->events) {
        if (event.definition != it->second) continue;
        for (const EventInfo& e : info.events) {
            if (e.name() != event.name) continue;
            event.id = s_->nextEventId++;
            detail::writeWordAt(e.address, 4, static_cast<Word>(event.id));
        }
    }
}

Control* Host::place(const std::string& className) {
    auto it = s_->definitionByName.find(className);
    if (it == s_->definitionByName.end()) return place(className, 0, 0, 0, 0);  // reports the missing class
    const ClassInfo info = readClassInfo(it->second);
    return place(className, 0, 0, info.defaultWidth, info.defaultHeight);
}

// Rect16 stores top before left, while place() takes left first, so the fields are passed one by
// one by name.
Control* Host::place(const std::string& className, Rect16 b) { return place(className, b.left, b.top, b.right, b.bottom); }

Control* Host::place(const std::string& className, int left, int top, int right, int bottom) {
    auto it = s_->definitionByName.find(className);
    if (it == s_->definitionByName.end()) {
        s_->problem(ProblemKind::testMisuse, "a test placed a " + className + ", but no such class was registered");
        return nullptr;
    }
    const ClassInfo info = readClassInfo(it->second);
    if (info.dataSize < 0 || info.dataSize > (1 << 20) || info.dataOffset < 0 || info.dataOffset > maxDataOffset) {
        s_->problem(ProblemKind::registration, className + " has dataSize " + std::to_string(info.dataSize) +
                                                   " and dataOffset " + std::to_string(info.dataOffset) +
                                                   ", which the host cannot place");
        return nullptr;
    }
    std::unique_ptr<Control> control(new Control());
    ControlState& c = *control->s_;
    c.facade = control.get();
    c.host = s_.get();
    c.className = className;
    c.label = className + "#" + std::to_string(++s_->placedPerClass[className]);
    c.definition = it->second;
    c.lookup = &s_->lookups[it->second];
    c.dataOffset = info.dataOffset;
    c.dataSize = info.dataSize;
    c.buffer.allocate(s_->options.quarantineReleased ? &s_->arena : nullptr,
                      static_cast<size_t>(maxDataOffset + info.dataSize + detail::guardBytes));
    if (!c.buffer.data()) {
        s_->problem(ProblemKind::hostSetup, "the host has no memory left for a " + className);
        return nullptr;
    }
    c.instanceWord = static_cast<Word>(reinterpret_cast<uintptr_t>(c.buffer.data()));
    c.fillAroundRecord();
    c.bounds = Rect16{detail::cut16(top), detail::cut16(left), detail::cut16(bottom), detail::cut16(right)};
    c.ensureCanvas();
    c.window = detail::platformControlWindow(c);
    c.ownsWindow = c.window != nullptr;
    s_->controlByInstance[c.instance()] = &c;
    Control* placed = control.get();
    s_->controls.push_back(std::move(control));
    if (auto construct = detail::slotRoutine<detail::InstanceSlot>(c, slotConstruct)) {
        CallbackScope scope(*s_, {"construct", "", &c.label});
        construct(c.instance());
    }
    return placed;
}

void Host::destroy(Control* control) {
    if (!control) return;
    ControlState& c = *control->s_;
    if (c.destroyed) {
        s_->problem(ProblemKind::testMisuse, "a test destroyed " + c.label + " twice");
        return;
    }
    // destruct runs while the control still counts as live, with its record, canvas and window in
    // place. The mark and the teardown follow only after it returns.
    if (auto destruct = detail::slotRoutine<detail::InstanceSlot>(c, slotDestruct)) {
        CallbackScope scope(*s_, {"destruct", "", &c.label});
        destruct(c.instance());
    }
    c.destroyed = true;
    s_->retireRecord(c);
    c.canvas.reset();
    if (c.ownsWindow) detail::destroyControlWindow(c.window);
    c.window = nullptr;
}

// Controls destroyed earlier are passed over and so cause no report of a second destroy. The size
// is read again each round, so a control placed by a destruct routine is reached as well.
void Host::destroyAll() {
    for (size_t i = 0; i < s_->controls.size(); ++i)  // by index: a destruct may lead to a new placing
        if (!s_->controls[i]->s_->destroyed) destroy(s_->controls[i].get());
}

void Host::finish() {
    destroyAll();
    if (!s_->options.checkAfterCallbacks) return;  // results handed back are not followed then
    for (const HostObject* o : s_->objects.all())
        if (o->kind == ObjectKind::string && !o->released && o->heldByPlugin > 0)
            s_->problem(ProblemKind::stringsStillLocked,
                        "when the host ended, the plug-in still held " + std::to_string(o->heldByPlugin) +
                            " reference(s) to the string " + o->label + ", locked and never unlocked");
}

Control* Host::controlFor(Word instance) const {
    auto it = s_->controlByInstance.find(instance);
    return it == s_->controlByInstance.end() ? nullptr : it->second->facade;
}

Word Host::makeString(const std::string& text) { return s_->objects.makeString(text.data(), text.size()).handle(); }
Word Host::makeString(const std::string& text, const std::string& tail) {
    return s_->objects.makeString(text.data(), text.size(), tail).handle();
}

std::string Host::text(Word string) const {
    const HostObject* o = s_->objects.find(string);
    if (!o || o->kind != ObjectKind::string) {
        s_->problem(ProblemKind::testMisuse, "a test read the text of " + s_->label(string) + ", which is no string");
        return std::string();
    }
    // The text starts one byte into the storage, and its length comes from the count word, not
    // from a NUL. A string made from "abc" with the tail "xyz" therefore reads back as "abc", and
    // NUL bytes within the count are kept.
    const char* storage = static_cast<const char*>(detail::pointerOf(o->words[1]));
    return std::string(storage + 1, o->words[3]);
}

Word Host::makePicture(int32_t width, int32_t height, COLORREF fill, Word word24) {
    // A zero or negative side gives no pixels. The sides are converted before multiplying, since
    // 50000 by 50000 is 2500000000, beyond what a signed 32-bit product can hold.
    const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    return makePicture(width, height, std::vector<COLORREF>(count, fill), word24);
}

Word Host::makePicture(int32_t width, int32_t height, std::vector<COLORREF> pixels, Word word24) {
    return s_->objects.makePicture(width, height, std::move(pixels), word24).handle();
}

int32_t Host::descriptionLocks(Word picture) const {
    const HostObject* o = s_->objects.find(picture);
    return o && o->kind == ObjectKind::picture ? static_cast<int32_t>(o->words[4]) : -1;
}

const std::vector<PictureDraw>& Host::pictureDraws() const { return s_->pictureDraws; }

void Host::paintPicture(HDC dc, Word picture, int left, int top) const {
    const HostObject* p = s_->objects.find(picture);
    if (!p || p->kind != ObjectKind::picture || !dc) return;
    // This object must live across the paint call, so that the drawing is taken as the host's own
    // and not the plug-in's.
    HostDrawing drawing(*s_);
    detail::paintPicture(dc, *p, left, top);
}

Word Host::makeReceiver(const std::string& name, bool withPerformAction, std::function<void()> during) {
    return s_->objects.makeReceiver(name, withPerformAction, std::move(during)).handle();
}

int32_t Host::refs(Word object) const {
    const HostObject* o = s_->objects.find(object);
    return o ? o->refs() : -1;
}

// False also covers a handle the host never made, so it does not prove that the object is live;
// refs() tells the two apart with -1.
bool Host::released(Word object) const {
    const HostObject* o = s_->objects.find(object);
    return o && o->released;
}

void Host::retain(Word object) {
    HostObject* o = s_->objects.find(object);
    if (!o || !s_->objects.retain(*o))
        s_->problem(ProblemKind::retainOfDeadObject,
                    "a test retained " + s_->label(object) + ", which is no live object");
}

void Host::release(Word object) {
    HostObject* o = s_->objects.find(object);
    // An unknown handle and an object with no reference left are reported alike. The second case
    // can be detected because objects stay known after their count reaches 0.
    if (!o || !s_->objects.release(*o))
        s_->problem(ProblemKind::releaseWithoutReference,
                    "a test released " + s_->label(object) + ", which holds no reference any more");
}

int32_t Host::outstandingGraphics() const { return s_->outstandingPluginGraphics(); }

std::vector<Word> Host::liveStrings() const {
    std::vector<Word> out;
    for (const HostObject* o : s_->objects.all())
        if (o->kind == ObjectKind::string && !o->released) out.push_back(o->handle());
    return out;
}

void Host::setDefaultFont(std::optional<std::string> font) { s_->defaultFont = std::move(font); }
void Host::setDefaultCaption(std::optional<std::string> caption) { s_->defaultCaption = std::move(caption); }
void Host::setDefaultFontSize(int32_t size) { s_->defaultFontSize = size; }
void Host::setCharset(int32_t charset) { s_->charset = charset; }
void Host::setSpecialBackground(std::optional<COLORREF> colour) { s_->specialBackground = colour; }
void Host::setConstantValue(const std::string& from, const std::string& to) { s_->constantValues[from] = to; }

const char* gdiKindName(GdiKind kind) {
    // Without a default case, a compiler that warns about unhandled enum values points here when a
    // kind is added. The question mark is reached only by a value outside the enum.
    switch (kind) {
        case GdiKind::pen: return "pen";
        case GdiKind::brush: return "brush";
        case GdiKind::font: return "font";
        case GdiKind::region: return "region";
    }
    return "?";
}

void* Host::redirectImport(const char* dll, const char* function, void* replacement) {
    return detail::redirectImport(s_->library.module(), dll, function, replacement);
}

const std::vector<CallRecord>& Host::log() const { return s_->log; }
void Host::clearLog() { s_->log.clear(); }
// Touches of quarantined records are looked for when the list is asked for, so this call may
// itself add problems. problemKinds() does the same, which lets a test call either one first.
const std::vector<std::string>& Host::problems() const {
    s_->reportQuarantineTouches(nullptr);
    return s_->problems;
}
const std::vector<ProblemKind>& Host::problemKinds() const {
    s_->reportQuarantineTouches(nullptr);
    return s_->problemKinds;
}
// Both lists are emptied together because their entries belong together by index. No quarantine
// check happens here, so a touch not yet noticed can still appear in the next problems() call.
void Host::clearProblems() {
    s_->problems.clear();
    s_->problemKinds.clear();
}
void Host::addProblem(const std::string& problem, ProblemKind kind) { s_->problem(kind, problem); }
detail::HostState& Host::state() { return *s_; }

}  // namespace bkhost
