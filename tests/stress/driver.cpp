// The driver: a Host, the host objects every run starts with, a model of each placed control,
// and the checks after each operation.
//
//   1. The model ........... what the plug-in holds and does, per control
//   2. The run ............. making the Host and its objects; the failure in hand
//   3. Operations .......... one routine per kind: act on the host, then update the model
//   4. Class behaviour ..... the mouse callbacks of each class as the model predicts them
//   5. Checks .............. problems, GDI, references, rows, heap, events
#include "tests/stress/driver.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <memory>

#include "host/host.h"
#include "tests/stress/generator.h"

#if defined(_WIN32)
#include "host/testing/gdi_counting.h"
#else
#include "platform/testing.h"
#endif

namespace bkstress {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::ProblemKind;
using bkhost::Rect16;
using bkhost::Word;

// A full reference check (every string of the run, every live host string) after this many
// operations; the objects an operation touched are checked after each one.
constexpr size_t fullCheckSpacing = 25;
constexpr int32_t firstMenuItemId = 1000;
// The references a run keeps on each of its pictures and receivers.
constexpr int32_t poolReferences = 1;
// Where a BevelButton record keeps its caption and its font name. The strings construct, slot 15
// and the TextFont setter get from the host are found there (TextFont's param says 40 as well).
constexpr int32_t captionField = 4;
constexpr int32_t textFontField = 40;

// =============================================================================================
// 1. The model
// =============================================================================================

struct Row {
    bool separator;
    Word text;  // the handle the row holds, 0 for none
};

struct ControlModel {
    int id = -1;
    Control* control = nullptr;
    const ClassEntry* cls = nullptr;
    bool enabled = true;
    uint32_t visible = 1;                      // GetControlVisible's answer; any non-zero value is visible
    std::map<std::string, uint32_t> handlers;  // event -> the handler's result
    std::map<std::string, int> calls;          // event -> handler calls the host should have counted
    int invalidations = 0;
    bool invalidationsKnown = true;  // false once a routine the model does not know ran
    std::optional<std::string> accelerator;
    // BevelButton
    Word caption = 0, font = 0, icon = 0;
    std::vector<Row> rows;
    std::vector<int> receivers;  // receiver roles, newest first
    int16_t menuValue = 0;
    int32_t hasMenu = 0, buttonType = 0;
    // BevelButton and DisclosureTriangle
    uint8_t value = 0;
    bool pressed = false;
    // LittleArrows
    int pressedPart = 0;
    uint32_t pressTime = 0;
    // ImageWell
    Word image = 0;
    // Closed by BASIC code inside an event, a receiver or a menu loop of this operation: the
    // model stops following what the plug-in would have done next, and lets go of the control
    // once the operation is over.
    bool gone = false;
    enum Closer { notClosed, byHandler, byReceiver, byMenuLoop } closedBy = notClosed;

    bool is(const char* name) const { return cls->name == name; }
};

bool cutInside(const Rect16& r, int32_t x, int32_t y) {
    // pointInRect16: the point cut to 16 bits, compared as signed 16-bit values.
    const int16_t h = static_cast<int16_t>(x), v = static_cast<int16_t>(y);
    return r.left <= h && h < r.right && r.top <= v && v < r.bottom;
}

bool inside(const Rect16& r, int32_t x, int32_t y) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; }

// The font names the TextFont setter replaces by a Windows face.
const char* mappedFace(const std::string& name) {
    static const struct {
        const char* name;
        const char* face;
    } mappings[] = {{"system", "MS Sans Serif"}, {"application", "MS Sans Serif"}, {"geneva", "MS Sans Serif"},
                    {"courier", "Courier New"},  {"times", "Times New Roman"},     {"helvetica", "Arial"},
                    {"osaka", "MS UI Gothic"}};
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const auto& m : mappings)
        if (folded == m.name) return m.face;
    return nullptr;
}

// Problems the host records that follow from the routines it withholds, not from the plug-in:
// without a lock routine the plug-in's unlocks release what it never locked, and so on.
std::set<ProblemKind> toleratedProblems(const std::set<std::string>& withheld) {
    std::set<ProblemKind> tolerated;
    for (const char* lock : {"KOVALockString", "KOVAUnlockString", "KOVALockObject", "KOVAUnlockObject"})
        if (withheld.count(lock))
            tolerated.insert(
                {ProblemKind::useAfterRelease, ProblemKind::releaseWithoutReference, ProblemKind::retainOfDeadObject});
    if (withheld.count("KOVAUnlockObject")) tolerated.insert(ProblemKind::graphicsNotReleased);
    if (withheld.count("lockPictureDescription"))
        tolerated.insert({ProblemKind::pictureSizeMismatch, ProblemKind::unlockWithoutLock});
    return tolerated;
}

// =============================================================================================
// 2. The run
// =============================================================================================

class Run {
public:
    explicit Run(const StressOptions& options);
    ~Run();
    void execute(const Operation& op, size_t index);
    void finish(size_t index);
    const std::optional<Failure>& failure() const { return failure_; }

private:
    StressOptions options_;
    std::unique_ptr<Host> host_;
    std::set<ProblemKind> tolerated_;
    bool exactReferences_;
    std::set<std::string> registered_;
    std::map<int, ControlModel> controls_;  // by place operation
    std::vector<Word> receivers_, pictures_;
    int performs_[receiverCount] = {};
    int expectedPerforms_[receiverCount] = {};
    int extraPlainPerforms_ = 0;          // receiverPlain nodes added during walks, which may or may not be notified
    std::map<Word, int32_t> pluginRefs_;  // references the plug-in should hold, by handle
    std::map<Word, int32_t> descriptionLocks_;
    std::set<Word> dirty_;
    std::vector<Word> strings_;  // every string of the run, made by the driver or adopted
    std::optional<std::string> defaultFont_ = std::string("Arial"), defaultCaption_ = std::string("Untitled");
    uint32_t clock_ = 0;
    uint32_t lastUpRepeat_ = 0, lastDownRepeat_ = 0;
    size_t index_ = 0;
    size_t sinceFullCheck_ = 0;
    std::optional<Failure> failure_;
    ControlModel* notifying_ = nullptr;  // the button whose receivers are being notified
    ControlModel* menuOwner_ = nullptr;  // the button whose menu is open
    int menuLoopAction_ = 0;             // what happens inside its loop (Operation::c of the press)
    int menuLoopOther_ = -1;             // the control it closes (Operation::d)
    int32_t touchedRow_ = 0;             // the row index the operation names
    int32_t allowedAllocations_ = -1;
    int32_t allocationsBefore_ = 0;

    bool provided(const char* routine) const { return !options_.withheld.count(routine); }
    void fail(const char* check, const std::string& message) {
        if (!failure_) failure_ = Failure{index_, check, message};
    }
    ControlModel* target(const Operation& op);
    bool allocationFailed() const {
        return allowedAllocations_ >= 0 && host_->allocationCount() - allocationsBefore_ > allowedAllocations_;
    }

    // Host objects.
    Word makeString(const TextArgument& argument);
    void releaseTemporary(Word string);
    void releaseReturned(Word string, bool throughRoutine);
    Word adoptString(Word handle, const std::optional<std::string>& expected, const char* what);
    void hold(Word handle);
    void drop(Word handle);
    std::string visibleText(Word string) const;
    std::string label(Word handle) const;

    // Operations.
    void perform(const Operation& op);
    void place(const Operation& op);
    void destroy(ControlModel& m);
    // BASIC code inside a callback closes the control: the host destructs it at once.
    void closeInside(ControlModel& m, ControlModel::Closer by);
    void closeInside(int id, ControlModel::Closer by);
    void dropHeld(ControlModel& m);
    void sweepClosed();
    void setProperty(ControlModel& m, const Operation& op);
    void getProperty(ControlModel& m, const Operation& op);
    void callMethod(ControlModel& m, const Operation& op);
    void assignList(ControlModel& m, const Operation& op);
    void hostDefault(const Operation& op);
    void invalidated(ControlModel& m) {
        if (provided("KOVAInvalidateControl")) ++m.invalidations;
    }

    // Class behaviour.
    bool enabledSeen(const ControlModel& m) const { return !provided("controlEnabledGetter") || m.enabled; }
    Rect16 boundsSeen(const ControlModel& m) const {
        // Every control presets an empty rectangle for a host that cannot report bounds.
        return provided("GetControlBounds") ? m.control->bounds() : Rect16{0, 0, 0, 0};
    }
    std::optional<uint32_t> raise(ControlModel& m, const std::string& event);
    void mouseDown(ControlModel& m, const Operation& op);
    void mouseDrag(ControlModel& m, const Operation& op);
    void mouseUp(ControlModel& m, const Operation& op);
    void bevelMenu(ControlModel& m, const Operation& op);
    void notifyReceivers(ControlModel& m);
    void idle(ControlModel& m);
#if !defined(_WIN32)
    static void menuLoop(void* context);
#endif
    // The host moves the control's record (and those of its class) by 8 bytes, while the plug-in is
    // inside a call: what the plug-in wrote through a pointer from before lands in the host's bytes.
    void moveRecord(Control& control) {
        host_->setDataOffset(control.className(), (control.dataOffset() + 8) % (bkhost::maxDataOffset + 4));
    }

    // Checks.
    // rowsTouched: the operation may have changed the rows of m, which are then read back.
    void checkAfter(ControlModel* m, bool rowsTouched);
    void checkProblems();
    void checkGdi();
    void checkReferences(bool full);
    void checkRows(ControlModel& m, std::optional<int32_t> around = std::nullopt);
    void checkBehaviour(ControlModel& m);
    void checkHeap();
};

Run::Run(const StressOptions& options) : options_(options) {
    bkhost::HostOptions hostOptions;
    hostOptions.freshCopy = options.freshCopy;  // a cache of host routines and repeat times of its own
    hostOptions.withheld = options.withheld;
    host_.reset(new Host(hostOptions));
    tolerated_ = toleratedProblems(options.withheld);
    exactReferences_ = provided("KOVALockString") && provided("KOVAUnlockString") && provided("KOVALockObject") &&
                       provided("KOVAUnlockObject");
#if defined(_WIN32)
    if (host_->pluginLoaded() && !bkhost::gdi::install(*host_))
        fail("gdi", "the plug-in's GDI imports could not be redirected");
#else
    bkp_setCallLogger(nullptr, nullptr);  // the run reads no GDI log, and formatting it costs half the time
#endif
    for (const std::string& name : host_->registeredClassNames()) registered_.insert(name);
    const auto& versions = host_->versionDeclarations();
    if (provided("RegisterPluginVersion") != (versions.size() == 1) ||
        (versions.size() == 1 && (versions[0].version != 5 || versions[0].registrationsBefore != 0)))
        fail("behaviour", "the plug-in declared its version " + std::to_string(versions.size()) + " time(s)");
    if (provided("PluginRegisterControl") != !registered_.empty())
        fail("behaviour", std::to_string(registered_.size()) + " classes registered");
    host_->setTickCount(0);
    for (int role = 0; role < receiverCount; ++role) {
        const bool withAction = role != receiverWithoutAction;
        receivers_.push_back(host_->makeReceiver("receiver" + std::to_string(role), withAction, [this, role] {
            ++performs_[role];
            if (!notifying_ || notifying_->gone) return;
            if (role == receiverClosingNotifier) closeInside(*notifying_, ControlModel::byReceiver);
            if (role == receiverClosingOther)
                for (auto& entry : controls_)
                    if (&entry.second != notifying_ && !entry.second.gone) {
                        closeInside(entry.second, ControlModel::byReceiver);
                        break;
                    }
            if (notifying_->gone) return;
            if (role == receiverRemovingItself)
                notifying_->control->callMethod("removeActionNotificationReceiver",
                                                {receivers_[receiverRemovingItself]});
            if (role == receiverAddingPlain)
                notifying_->control->callMethod("addActionNotificationReceiver", {receivers_[receiverPlain]});
            if (role == receiverRemovingOther)
                notifying_->control->callMethod("removeActionNotificationReceiver", {receivers_[receiverPlainToo]});
        }));
    }
    // Sizes: ordinary, none, wider than any face, one pixel, negative, tall and narrow, larger
    // than any canvas; then sizes the pixels do not have: far beyond int16 with a 16 x 16 block,
    // the largest int32 with 4 pixels, 16 more than 65536 (16 when cut to 16 bits) with two rows.
    const struct {
        int32_t width, height, pixelCount;  // pixelCount -1: width x height
    } sizes[pictureCount] = {{16, 16, -1}, {0, 0, -1},  {300, 5, -1},          {1, 1, -1},
                             {-4, 7, -1},  {3, 200, -1}, {640, 480, -1},        {30000, 20000, 256},
                             {INT32_MAX, INT32_MAX, 4},  {65552, 65552, 2 * 65552}};
    for (int i = 0; i < pictureCount; ++i) {
        const auto& size = sizes[i];
        const COLORREF fill = bkhost::colorRef(10 * i, 200, 30);
        const Word word24 = 0x1000u * static_cast<Word>(i) + 7;
        pictures_.push_back(size.pixelCount < 0 ? host_->makePicture(size.width, size.height, fill, word24)
                                                : host_->makePicture(size.width, size.height,
                                                                     std::vector<COLORREF>(
                                                                         static_cast<size_t>(size.pixelCount), fill),
                                                                     word24));
    }
    if (!exactReferences_) {
        // The plug-in's unlocks take references its locks never gave: a reserve keeps the pictures
        // and receivers alive through the run, so the run goes on testing with them.
        constexpr int reserve = 1000;
        for (Word object : receivers_)
            for (int i = 0; i < reserve; ++i) host_->retain(object);
        for (Word object : pictures_)
            for (int i = 0; i < reserve; ++i) host_->retain(object);
    }
    checkProblems();
}

Run::~Run() = default;

ControlModel* Run::target(const Operation& op) {
    auto it = controls_.find(op.target);
    return it == controls_.end() ? nullptr : &it->second;
}

void Run::execute(const Operation& op, size_t index) {
    index_ = index;
    if (failure_) return;
    ControlModel* m = op.kind == OpKind::place ? nullptr : target(op);
    if (op.target >= 0 && op.kind != OpKind::place && !m) return;  // its control is not placed in this replay
    // The control to look at afterwards: the one just placed, or the target if it still stands.
    auto afterwards = [&]() -> ControlModel* {
        auto it = controls_.find(op.kind == OpKind::place ? static_cast<int>(index) : op.target);
        return it == controls_.end() ? nullptr : &it->second;
    };
    const bool rowsTouched =
        op.kind == OpKind::callMethod || op.kind == OpKind::assignList || op.kind == OpKind::mouseDown;
    touchedRow_ = op.kind == OpKind::mouseDown ? 0 : op.a;
    if (!options_.injectAllocationFailures || op.kind == OpKind::place) {
        perform(op);
        sweepClosed();
        checkAfter(afterwards(), rowsTouched);
        return;
    }
    // The first, second, ... allocation fails in turn; each failed attempt must leave everything
    // as it was (the model is not changed for it), and the last attempt runs without a failure.
    for (int32_t allowed = 0; !failure_; ++allowed) {
        allowedAllocations_ = allowed;
        allocationsBefore_ = host_->allocationCount();
        host_->failAllocationsAfter(allowed);
        perform(op);
        host_->failAllocationsAfter(-1);
        const bool failed = allocationFailed();
        allowedAllocations_ = -1;
        const size_t placed = controls_.size();
        sweepClosed();
        checkAfter(afterwards(), rowsTouched || failed);
        if (failed) checkReferences(true);
        // A control closed inside the operation cannot be asked again.
        if (!failed || op.kind == OpKind::destroy || controls_.size() != placed) break;
    }
}

// =============================================================================================
// 3. Operations
// =============================================================================================

Word Run::makeString(const TextArgument& argument) {
    if (!argument.makesString()) return 0;
    const Word s = host_->makeString(buildText(argument));
    strings_.push_back(s);
    return s;
}

// A string the driver made for one call: BASIC code lets go of it after the call. When the host
// withholds a lock routine, the plug-in's unlocks may already have taken the driver's reference.
void Run::releaseTemporary(Word string) {
    if (string && exactReferences_) host_->release(string);
}

// A string the host got from the plug-in (a getter's or method's result) or read itself.
void Run::releaseReturned(Word string, bool throughRoutine) {
    if (!string) return;
    if (throughRoutine && !provided("KOVALockString")) return;  // the plug-in could take no lock for us
    if (exactReferences_ || !throughRoutine) host_->release(string);
}

// A string the plug-in got from a host routine and stored, found in its record.
Word Run::adoptString(Word handle, const std::optional<std::string>& expected, const char* what) {
    if (!expected) {
        if (handle) fail("behaviour", std::string(what) + " should be null, the host gave none");
        return 0;
    }
    if (!handle || host_->refs(handle) <= 0) {
        fail("behaviour", std::string(what) + " should be a live string \"" + *expected + "\"");
        return 0;
    }
    if (host_->text(handle) != *expected)
        fail("behaviour", std::string(what) + " is \"" + host_->text(handle) + "\", expected \"" + *expected + "\"");
    strings_.push_back(handle);
    pluginRefs_[handle] += 1;  // the reference the host routine handed out
    dirty_.insert(handle);
    return handle;
}

void Run::hold(Word handle) {
    if (!handle) return;
    ++pluginRefs_[handle];
    dirty_.insert(handle);
}

void Run::drop(Word handle) {
    if (!handle) return;
    --pluginRefs_[handle];
    dirty_.insert(handle);
}

// What hostStringText shows of a string: its bytes up to the first NUL.
std::string Run::visibleText(Word string) const {
    if (!string) return std::string();
    const std::string text = host_->text(string);
    return text.substr(0, text.find('\0'));
}

// A handle as a report names it: the pooled object's role, or a string's text.
std::string Run::label(Word handle) const {
    if (!handle) return "null";
    for (size_t i = 0; i < receivers_.size(); ++i)
        if (receivers_[i] == handle) return "receiver" + std::to_string(i);
    for (size_t i = 0; i < pictures_.size(); ++i)
        if (pictures_[i] == handle) return "picture" + std::to_string(i);
    char address[16];
    snprintf(address, sizeof address, "0x%08X", handle);
    if (host_->refs(handle) < 0) return address;
    std::string text = host_->text(handle);
    if (text.size() > 24) text = text.substr(0, 24) + "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return "\"" + text + "\"@" + address;
}

void Run::perform(const Operation& op) {
    ControlModel* m = target(op);
    switch (op.kind) {
        case OpKind::place: place(op); break;
        case OpKind::destroy: destroy(*m); break;
        case OpKind::setBounds: m->control->setBounds(op.a, op.b, op.c, op.d); break;
        case OpKind::setEnabled:
            m->control->setEnabled(op.a != 0, op.word);
            m->enabled = op.a != 0;
            break;
        case OpKind::setVisible:
            m->control->setVisible(static_cast<int32_t>(op.word));
            m->visible = op.word;
            break;
        case OpKind::redraw: {
            const int slot = op.b ? bkhost::slotRedrawSecondary : bkhost::slotRedraw;
            if (!m->control->hasSlot(slot)) break;
            if (op.b)
                m->control->redrawSecondary(op.a != 0);
            else
                m->control->redraw(op.a != 0);
            break;
        }
        case OpKind::mouseDown:
            if (m->control->hasSlot(bkhost::slotMouseDown)) mouseDown(*m, op);
            break;
        case OpKind::mouseDrag:
            if (m->control->hasSlot(bkhost::slotMouseDrag)) mouseDrag(*m, op);
            break;
        case OpKind::mouseUp:
            if (m->control->hasSlot(bkhost::slotMouseUp)) mouseUp(*m, op);
            break;
        case OpKind::idle:
            if (m->control->hasSlot(bkhost::slotIdle)) idle(*m);
            break;
        case OpKind::callSlot:
            if (!m->control->hasSlot(op.a)) break;
            m->control->callSlot(op.a);
            if (m->is("BevelButton") && op.a == 14) invalidated(*m);
            if (m->is("BevelButton") && op.a == 15) {
                drop(m->font);
                m->font = adoptString(m->control->readWord(textFontField),
                                      provided("PluginDefaultControlFont") ? defaultFont_ : std::nullopt,
                                      "TextFont after slot 15");
            }
            break;
        case OpKind::setProperty: setProperty(*m, op); break;
        case OpKind::getProperty: getProperty(*m, op); break;
        case OpKind::callMethod: callMethod(*m, op); break;
        case OpKind::assignList: assignList(*m, op); break;
        case OpKind::setHandler: {
            bkhost::EventHandler handler;
            handler.result = op.word;
            if (op.c == 1) {
                Control* control = m->control;
                handler.during = [this, control] { moveRecord(*control); };
            }
            if (op.c == 2 || op.c == 3) {
                const int closing = op.c == 2 ? m->id : op.d;
                handler.during = [this, closing] { closeInside(closing, ControlModel::byHandler); };
            }
            m->control->setHandler(op.name, handler);
            m->handlers[op.name] = op.word;
            break;
        }
        case OpKind::removeHandler:
            m->control->removeHandler(op.name);
            m->handlers.erase(op.name);
            m->calls[op.name] = 0;  // the host forgets the handler with its count
            break;
        case OpKind::setClock:
            clock_ = op.word;
            host_->setTickCount(clock_);
            break;
        case OpKind::advanceClock:
            clock_ += op.word;
            host_->setTickCount(clock_);
            break;
        case OpKind::setDataOffset:
            if (registered_.count(op.name)) host_->setDataOffset(op.name, op.a);
            break;
        case OpKind::setCanvasClip: m->control->setCanvasClip(op.a, op.b, op.c, op.d); break;
        case OpKind::clearCanvasClip: m->control->clearCanvasClip(); break;
        case OpKind::hostDefault: hostDefault(op); break;
        case OpKind::failGdi: {
            static const struct {
                const char* name;
                bkhost::GdiKind kind;
            } kinds[] = {{"pen", bkhost::GdiKind::pen},
                         {"brush", bkhost::GdiKind::brush},
                         {"font", bkhost::GdiKind::font},
                         {"region", bkhost::GdiKind::region}};
            for (const auto& k : kinds)
                if (op.name == k.name) host_->failGdiCreations(k.kind, op.a, op.b != 0);
            break;
        }
    }
}

void Run::place(const Operation& op) {
    if (!registered_.count(op.name)) return;  // a host that withholds PluginRegisterControl knows no class
    ControlModel model;
    model.id = static_cast<int>(index_);
    model.cls = pluginCatalogue().find(op.name);
    if (!model.cls) return;
    model.control = host_->place(op.name, op.a, op.b, op.c, op.d);
    if (!model.control) return fail("problem", "the host could not place a " + op.name);
    ControlModel& m = controls_[model.id] = model;
    if (m.is("BevelButton")) {
        // construct stores the host's defaults as they come, with the reference they carry.
        m.caption = adoptString(m.control->readWord(captionField),
                                provided("PluginDefaultControlCaption") ? defaultCaption_ : std::nullopt,
                                "the new button's caption");
        m.font = adoptString(m.control->readWord(textFontField),
                             provided("PluginDefaultControlFont") ? defaultFont_ : std::nullopt,
                             "the new button's TextFont");
    }
}

void Run::destroy(ControlModel& m) {
    dropHeld(m);
    host_->destroy(m.control);
    controls_.erase(m.id);
}

void Run::closeInside(ControlModel& m, ControlModel::Closer by) {
    if (m.gone) return;
    m.gone = true;
    m.closedBy = by;
    host_->destroy(m.control);
}

void Run::closeInside(int id, ControlModel::Closer by) {
    auto it = controls_.find(id);
    if (it != controls_.end()) closeInside(it->second, by);
}

void Run::sweepClosed() {
    for (auto it = controls_.begin(); it != controls_.end();)
        if (it->second.gone) {
            dropHeld(it->second);
            it = controls_.erase(it);
        } else {
            ++it;
        }
}

// The references and description locks the plug-in lets go of when it destructs the control.
void Run::dropHeld(ControlModel& m) {
    if (m.is("BevelButton")) {
        drop(m.caption);
        drop(m.font);
        for (const Row& row : m.rows) drop(row.text);
        if (m.icon) {
            --descriptionLocks_[m.icon];
            drop(m.icon);
        }
        for (int role : m.receivers) drop(receivers_[static_cast<size_t>(role)]);
    }
    if (m.is("ImageWell") && m.image) {
        --descriptionLocks_[m.image];
        drop(m.image);
    }
}

void Run::setProperty(ControlModel& m, const Operation& op) {
    const PropertyEntry* p = nullptr;
    for (const PropertyEntry& candidate : m.cls->properties)
        if (candidate.name == op.name) p = &candidate;
    if (!p) return;
    Word value = op.word;
    bool returnedThroughRoutine = false;
    if (p->isString()) {
        if (op.text.kind == TextArgument::current) {
            value = m.control->getProperty(op.name);  // the host reads it and writes it back
            returnedThroughRoutine = p->getter;
        } else {
            value = makeString(op.text);
        }
    } else if (p->isPicture()) {
        value = op.object >= 0 ? pictures_[static_cast<size_t>(op.object)] : 0;
    }
    m.control->setProperty(op.name, value);

    const std::string& name = op.name;
    if (m.is("BevelButton")) {
        if (name == "Caption") {
            hold(value);
            drop(m.caption);
            m.caption = value;
            invalidated(m);
            // Without every lock routine a caption may already be released, and the host takes no
            // accelerator from a released string.
            if (provided("KOVASetAccelerator") && exactReferences_)
                m.accelerator = value ? host_->text(value) : std::string();
        } else if (name == "Icon") {
            hold(value);
            if (m.icon) {
                --descriptionLocks_[m.icon];
                drop(m.icon);
            }
            m.icon = value;
            if (value) ++descriptionLocks_[value];
            invalidated(m);
        } else if (name == "TextFont") {
            Word stored = value;
            if (const char* face = mappedFace(visibleText(value))) {
                stored = adoptString(m.control->readWord(textFontField),
                                     provided("KOVABuildString") ? std::optional<std::string>(face) : std::nullopt,
                                     "the mapped TextFont");
            } else {
                hold(value);
            }
            drop(m.font);
            m.font = stored;
            invalidated(m);
        } else if (name == "Value") {
            m.value = static_cast<uint8_t>(value);
            invalidated(m);
        } else if (name == "MenuValue") {
            m.menuValue = static_cast<int16_t>(value & 0xFFFFu);
        } else if (name == "HasMenu") {
            m.hasMenu = static_cast<int32_t>(value);
        } else if (name == "ButtonType") {
            m.buttonType = static_cast<int32_t>(value);
        } else if (name == "CaptionAlign" || name == "CaptionPlacement" || name == "CaptionDelta" ||
                   name == "IconAlign" || name == "IconDX" || name == "IconDY") {
            invalidated(m);
        } else if (p->setter) {
            m.invalidationsKnown = false;
        }
    } else if (m.is("DisclosureTriangle") && name == "Value") {
        m.value = static_cast<uint8_t>(value);
        invalidated(m);
    } else if (m.is("ImageWell") && name == "Image") {
        hold(value);
        if (m.image) {
            --descriptionLocks_[m.image];
            drop(m.image);
        }
        m.image = value;
        if (value) ++descriptionLocks_[value];
        invalidated(m);
    } else if (p->setter) {
        m.invalidationsKnown = false;
    }
    if (p->isString()) {
        if (op.text.kind == TextArgument::current)
            releaseReturned(value, returnedThroughRoutine);
        else
            releaseTemporary(value);
    }
}

void Run::getProperty(ControlModel& m, const Operation& op) {
    const PropertyEntry* p = nullptr;
    for (const PropertyEntry& candidate : m.cls->properties)
        if (candidate.name == op.name) p = &candidate;
    if (!p) return;
    const Word value = m.control->getProperty(op.name);
    std::optional<Word> expected;
    if (m.is("BevelButton")) {
        if (op.name == "Caption") expected = m.caption;
        if (op.name == "TextFont") expected = m.font;
        if (op.name == "Icon") expected = m.icon;
        if (op.name == "Value") expected = m.value;
        if (op.name == "MenuValue") expected = static_cast<Word>(static_cast<int32_t>(m.menuValue));
    }
    if (m.is("DisclosureTriangle") && op.name == "Value") expected = m.value;
    if (m.is("ImageWell") && op.name == "Image") expected = m.image;
    if (expected && value != *expected)
        fail("behaviour", op.name + " of " + m.control->label() + " reads " + std::to_string(value) + ", expected " +
                              std::to_string(*expected));
    if (p->isString()) releaseReturned(value, p->getter);
}

void Run::callMethod(ControlModel& m, const Operation& op) {
    if (!m.is("BevelButton")) return;  // the methods below are the bevel button's
    const std::string& name = op.name;
    if (name == "DeleteAllRows") {
        m.control->callMethod(name);
        for (const Row& row : m.rows) drop(row.text);
        m.rows.clear();
    } else if (name == "AddRow" || name == "InsertRow") {
        const Word text = makeString(op.text);
        if (name == "AddRow")
            m.control->callMethod(name, {text});
        else
            m.control->callMethod(name, {static_cast<Word>(op.a), text});
        if (!allocationFailed()) {
            hold(text);
            const size_t at = name == "AddRow" || op.a > static_cast<int32_t>(m.rows.size())
                                  ? m.rows.size()
                                  : static_cast<size_t>(op.a < 0 ? 0 : op.a);
            m.rows.insert(m.rows.begin() + static_cast<std::ptrdiff_t>(at), Row{false, text});
        }
        releaseTemporary(text);
    } else if (name == "AddSeparator") {
        m.control->callMethod(name);
        if (!allocationFailed()) m.rows.push_back(Row{true, 0});
    } else if (name == "RemoveRow") {
        m.control->callMethod(name, {static_cast<Word>(op.a)});
        if (op.a >= 0 && op.a < static_cast<int32_t>(m.rows.size())) {
            drop(m.rows[static_cast<size_t>(op.a)].text);
            m.rows.erase(m.rows.begin() + op.a);
        }
    } else if (name == "List") {
        const Word text = m.control->callMethod(name, {static_cast<Word>(op.a)});
        const bool inRange = op.a >= 0 && op.a < static_cast<int32_t>(m.rows.size());
        const Word expected = inRange ? m.rows[static_cast<size_t>(op.a)].text : 0;
        if (text != expected)
            fail("rows", "List(" + std::to_string(op.a) + ") of " + m.control->label() + " returned " +
                             std::to_string(text) + ", expected " + std::to_string(expected));
        releaseReturned(text, true);
    } else if (name == "addActionNotificationReceiver" && op.object >= 0 && op.object < receiverCount) {
        m.control->callMethod(name, {receivers_[static_cast<size_t>(op.object)]});
        if (!allocationFailed()) {
            hold(receivers_[static_cast<size_t>(op.object)]);
            m.receivers.insert(m.receivers.begin(), op.object);
        }
    } else if (name == "removeActionNotificationReceiver" && op.object >= 0 && op.object < receiverCount) {
        m.control->callMethod(name, {receivers_[static_cast<size_t>(op.object)]});
        for (auto it = m.receivers.begin(); it != m.receivers.end(); ++it)
            if (*it == op.object) {
                drop(receivers_[static_cast<size_t>(op.object)]);
                m.receivers.erase(it);
                break;
            }
    }
}

void Run::assignList(ControlModel& m, const Operation& op) {
    if (!m.is("BevelButton")) return;
    const Word text = makeString(op.text);
    m.control->assignMethod("List", {static_cast<Word>(op.a)}, text);
    if (op.a >= 0 && op.a < static_cast<int32_t>(m.rows.size())) {
        Row& row = m.rows[static_cast<size_t>(op.a)];
        hold(text);
        drop(row.text);
        row.text = text;  // a separator row stays a separator
    }
    releaseTemporary(text);
}

void Run::hostDefault(const Operation& op) {
    std::optional<std::string> text;
    if (!op.a && op.text.makesString()) text = buildText(op.text);
    if (op.name == "font") {
        host_->setDefaultFont(text);
        defaultFont_ = text;
    } else if (op.name == "caption") {
        host_->setDefaultCaption(text);
        defaultCaption_ = text;
    } else if (op.name == "fontSize") {
        host_->setDefaultFontSize(static_cast<int32_t>(op.word));
    } else if (op.name == "charset") {
        host_->setCharset(static_cast<int32_t>(op.word));
    } else if (op.name == "background") {
        host_->setSpecialBackground(op.a ? std::nullopt : std::optional<COLORREF>(op.word));
    } else if (op.name == "constant" && text) {
        // Drawing a caption with this text gets a new string from the host, which the pass must give back.
        host_->setConstantValue(*text, "interpreted " + *text);
    }
}

// =============================================================================================
// 4. Class behaviour
// =============================================================================================

// The handler's result when the plug-in's GetEventInstance finds one, counted as the host counts it.
std::optional<uint32_t> Run::raise(ControlModel& m, const std::string& event) {
    if (!provided("GetEventInstance")) return std::nullopt;  // no handler ever runs
    auto it = m.handlers.find(event);
    if (it == m.handlers.end()) return std::nullopt;
    ++m.calls[event];
    return it->second;
}

void Run::mouseDown(ControlModel& m, const Operation& op) {
    const int32_t x = op.a, y = op.b;
    if (m.is("BevelButton") && enabledSeen(m) && m.hasMenu != 0) return bevelMenu(m, op);
    const bool answer = m.control->mouseDown(x, y);
    std::optional<bool> expected;
    const Rect16 b = boundsSeen(m);
    if (m.is("BevelButton")) {
        if (enabledSeen(m)) m.pressed = true;
        expected = true;
    } else if (m.is("DisclosureTriangle")) {
        if (!enabledSeen(m)) {
            expected = true;
        } else if (!cutInside(b, x, y)) {
            expected = false;
        } else {
            m.pressed = true;
            expected = true;
        }
    } else if (m.is("LittleArrows")) {
        if (!enabledSeen(m) || x >= b.left + 13 || y >= b.top + 23) {
            expected = false;
        } else {
            m.pressTime = clock_ >> 4;
            const bool upper = y < b.top + 12;
            raise(m, upper ? "Up" : "Down");
            m.pressedPart = upper ? 1 : 2;
            expected = true;
            if (m.gone) expected = std::nullopt;  // the handler closed it: either answer is sound
        }
    } else if (m.is("Placard") || m.is("PopupArrow") || m.is("ImageWell")) {
        const std::optional<uint32_t> result = raise(m, "MouseDown");
        expected = result && (*result & 0xFFu) != 0;
        if (m.gone) expected = std::nullopt;  // the handler's answer, or none: either is sound
    }
    if (expected && answer != *expected)
        fail("behaviour", "mouseDown of " + m.control->label() + " answered " + (answer ? "true" : "false"));
}

void Run::bevelMenu(ControlModel& m, const Operation& op) {
    int32_t chosen = 0;
#if !defined(_WIN32)
    const int tracksBefore = bkp_lastTrackedMenu()->trackCount;
    // The rows as the menu is built from them, before anything inside its loop changes them.
    const std::vector<Row> rows = m.rows;
    std::vector<std::string> texts;
    for (const Row& row : rows) texts.push_back(row.separator ? std::string() : visibleText(row.text).substr(0, 63));
    const int16_t menuValue = m.menuValue;
    menuOwner_ = &m;
    menuLoopAction_ = provided("GetControlHWND") ? op.c : 0;  // no window: the menu never opens
    menuLoopOther_ = op.d;
    bkp_scriptNextPopupMenu(op.word, &Run::menuLoop, this);
    // Without a window the menu cannot open: TrackPopupMenu fails, as a dismissal.
    if (provided("GetControlHWND")) chosen = static_cast<int32_t>(op.word);
#endif
    const bool answer = m.control->mouseDown(op.a, op.b);
    if (answer) fail("behaviour", "mouseDown of " + m.control->label() + " answered true after its menu");
#if !defined(_WIN32)
    menuOwner_ = nullptr;
    bkp_scriptNextPopupMenu(0, nullptr, nullptr);  // a script the plug-in did not use must not linger
    const bkp_TrackedMenuRecord* menu = bkp_lastTrackedMenu();
    if (provided("GetControlHWND")) {
        if (menu->trackCount != tracksBefore + 1) {
            fail("menu", m.control->label() + " did not run its popup menu once");
        } else {
            const Rect16 b = boundsSeen(m);
            POINT anchor = m.hasMenu == 1 ? POINT{b.left, b.bottom} : POINT{b.right, b.top};
            ClientToScreen(m.control->window(), &anchor);
            std::string wrong;
            // Closed inside the loop, the control has neither bounds nor a window to compare with.
            if (!m.gone && (menu->x != anchor.x || menu->y != anchor.y))
                wrong += "the menu opened at " + std::to_string(menu->x) + "," + std::to_string(menu->y) + "; ";
            if (!m.gone && menu->owner != m.control->window())
                wrong += "the menu's owner is not the control's window; ";
            if (menu->itemCount != static_cast<int>(rows.size()))
                wrong += std::to_string(menu->itemCount) + " items for " + std::to_string(rows.size()) + " rows; ";
            for (int i = 0; wrong.empty() && i < menu->itemCount; ++i) {
                const bkp_MenuItemRecord& item = menu->items[i];
                const Row& row = rows[static_cast<size_t>(i)];
                const std::string& text = texts[static_cast<size_t>(i)];
                const bool checked = !row.separator && i == menuValue;
                if (item.id != static_cast<UINT_PTR>(firstMenuItemId + i) ||
                    ((item.flags & MF_SEPARATOR) != 0) != row.separator ||
                    ((item.flags & MF_CHECKED) != 0) != checked || (!row.separator && text != item.text))
                    wrong += "item " + std::to_string(i) + " is \"" + item.text + "\" id " + std::to_string(item.id) +
                             " flags " + std::to_string(item.flags) + "; ";
            }
            if (!wrong.empty()) fail("menu", m.control->label() + ": " + wrong);
        }
    }
#endif
    if (m.gone) return;  // closed inside the menu loop: no choice, no Action
    m.pressed = false;
    if (chosen >= firstMenuItemId) {
        m.menuValue = static_cast<int16_t>((chosen - firstMenuItemId) & 0xFFFF);
        raise(m, "Action");
    }
}

#if !defined(_WIN32)
// While the menu is open the host may repaint, move the record, or run BASIC code.
void Run::menuLoop(void* context) {
    Run* run = static_cast<Run*>(context);
    ControlModel* m = run->menuOwner_;
    if (!m) return;
    if (run->menuLoopAction_ == 1) m->control->redraw(true);
    if (run->menuLoopAction_ == 2) run->moveRecord(*m->control);
    if (run->menuLoopAction_ == 3) {
        m->control->callMethod("DeleteAllRows");
        for (const Row& row : m->rows) run->drop(row.text);
        m->rows.clear();
    }
    if (run->menuLoopAction_ == 4) run->closeInside(*m, ControlModel::byMenuLoop);
    if (run->menuLoopAction_ == 5 && run->menuLoopOther_ != m->id)
        run->closeInside(run->menuLoopOther_, ControlModel::byMenuLoop);
}
#endif

void Run::mouseDrag(ControlModel& m, const Operation& op) {
    const int32_t x = op.a, y = op.b;
    m.control->mouseDrag(x, y);
    const Rect16 b = boundsSeen(m);
    if (m.is("BevelButton")) {
        if (m.hasMenu == 0 && enabledSeen(m)) m.pressed = inside(b, x, y);
    } else if (m.is("DisclosureTriangle")) {
        if (enabledSeen(m)) m.pressed = inside(b, x, y);
    } else if (m.is("LittleArrows")) {
        const int32_t left = b.left, top = b.top;
        const bool inBox = left <= x && x < left + 13 && top <= y && y < top + 23;
        const int part = y < top + 12 ? 1 : 2;
        if (inBox && part == m.pressedPart &&
            static_cast<int32_t>(clock_ >> 4) > static_cast<int32_t>(m.pressTime + 25)) {
            uint32_t& last = part == 1 ? lastUpRepeat_ : lastDownRepeat_;
            if (clock_ > last + 15u) {
                last = clock_;
                raise(m, part == 1 ? "Up" : "Down");
            }
        }
    } else if (m.is("Placard") || m.is("PopupArrow") || m.is("ImageWell")) {
        raise(m, "MouseDrag");
    }
}

void Run::mouseUp(ControlModel& m, const Operation& op) {
    if (m.is("BevelButton")) notifying_ = &m;
    m.control->mouseUp(op.a, op.b);
    notifying_ = nullptr;
    if (m.is("BevelButton")) {
        if (!enabledSeen(m)) return;
        if (m.hasMenu != 0) m.pressed = false;
        if (!m.pressed) return;
        m.pressed = false;
        if (m.buttonType == 1) m.value = m.value ? 0 : 1;
        if (m.buttonType == 2) m.value = 1;
        raise(m, "Action");
        // A handler that closes the button ends the press; a receiver that does ends the walk.
        if (m.closedBy != ControlModel::byHandler) notifyReceivers(m);
    } else if (m.is("DisclosureTriangle")) {
        if (!enabledSeen(m) || !m.pressed) return;
        m.value = m.value == 0 ? 1 : 0;
        m.pressed = false;
        invalidated(m);
        raise(m, "Action");
    } else if (m.is("LittleArrows")) {
        m.pressedPart = 0;
    } else if (m.is("Placard") || m.is("PopupArrow") || m.is("ImageWell")) {
        raise(m, "MouseUp");
    }
}

// A visible ChasingArrows steps and draws itself at once, with graphics of its own; a hidden one
// (GetControlVisible 0, or withheld) stands still.
void Run::idle(ControlModel& m) {
    host_->clearLog();
    m.control->idle();
    if (!m.is("ChasingArrows")) return;
    int obtained = 0;
    for (const bkhost::CallRecord& call : host_->log()) obtained += call.name == "KOVAGetControlGraphics";
    const int expected = provided("GetControlVisible") && m.visible != 0 ? 1 : 0;
    if (provided("KOVAGetControlGraphics") && obtained != expected)
        fail("behaviour", "idle of " + m.control->label() + " with visible " + std::to_string(m.visible) +
                              " obtained graphics " + std::to_string(obtained) + " time(s), expected " +
                              std::to_string(expected));
}

// The walk over the receivers registered when it began, newest first. A receiver is notified
// when it is still registered at its turn. Removing one unregisters the first registered node of
// that object from the head: for receiverRemovingItself that is always its own node (the nodes
// before it were walked and removed their own); for receiverRemovingOther it may be a node
// already walked or one still to come, which is then skipped. Nodes that receiverAddingPlain
// puts at the head lie behind the walk; whether it notifies them is the plug-in's choice, so
// receiverPlain's count gets a range.
void Run::notifyReceivers(ControlModel& m) {
    if (!provided("GetInterfaceRoutine")) return;
    struct Node {
        int role;
        bool registered;
    };
    std::vector<Node> nodes;
    for (int role : m.receivers) nodes.push_back({role, true});
    auto unregisterFirst = [&](int role) {
        for (Node& node : nodes)
            if (node.registered && node.role == role) {
                node.registered = false;
                drop(receivers_[static_cast<size_t>(role)]);
                return;
            }
    };
    int added = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].registered) continue;
        const int role = nodes[i].role;
        if (role != receiverWithoutAction) ++expectedPerforms_[role];
        if (role == receiverRemovingItself) unregisterFirst(receiverRemovingItself);
        if (role == receiverRemovingOther) unregisterFirst(receiverPlainToo);
        if (role == receiverAddingPlain) {
            ++added;
            hold(receivers_[receiverPlain]);
        }
        if (role == receiverClosingNotifier) break;  // the button is gone: the walk ends there
    }
    std::vector<int> after(static_cast<size_t>(added), receiverPlain);
    for (const Node& node : nodes)
        if (node.registered) after.push_back(node.role);
    extraPlainPerforms_ += added;
    m.receivers = after;
}

// =============================================================================================
// 5. Checks
// =============================================================================================

void Run::checkAfter(ControlModel* m, bool rowsTouched) {
    checkProblems();
    checkGdi();
    if (m && !m->control->destroyed()) {
        checkBehaviour(*m);
        if (rowsTouched && m->is("BevelButton")) checkRows(*m, touchedRow_);
    }
    checkHeap();
    const bool full = ++sinceFullCheck_ >= fullCheckSpacing;
    if (full)
        for (auto& entry : controls_)
            if (entry.second.is("BevelButton")) checkRows(entry.second);
    checkReferences(full);
    host_->clearLog();
    host_->clearResolverLog();
}

void Run::checkProblems() {
    std::string found;
    const std::vector<std::string>& problems = host_->problems();
    const std::vector<ProblemKind>& kinds = host_->problemKinds();
    for (size_t i = 0; i < problems.size(); ++i)
        if (!tolerated_.count(kinds[i]) && found.size() < 2000) found += (found.empty() ? "" : "\n    ") + problems[i];
    host_->clearProblems();
    if (!found.empty()) fail("problem", found);
}

void Run::checkGdi() {
#if defined(_WIN32)
    const std::string report = bkhost::gdi::report();
    if (!report.empty()) fail("gdi", report);
    bkhost::gdi::clearFindings();
#endif
}

void Run::checkReferences(bool full) {
    std::set<Word> handles;
    if (full) {
        sinceFullCheck_ = 0;
        handles.insert(strings_.begin(), strings_.end());
        handles.insert(receivers_.begin(), receivers_.end());
        handles.insert(pictures_.begin(), pictures_.end());
    }
    handles.insert(dirty_.begin(), dirty_.end());
    dirty_.clear();
    if (!exactReferences_) return;
    auto base = [&](Word h) {
        for (Word pooled : receivers_)
            if (pooled == h) return poolReferences;
        for (Word pooled : pictures_)
            if (pooled == h) return poolReferences;
        return 0;
    };
    std::string wrong;
    for (Word h : handles) {
        auto it = pluginRefs_.find(h);
        const int32_t expected = base(h) + (it == pluginRefs_.end() ? 0 : it->second);
        const int32_t actual = host_->refs(h);
        if (actual != expected && wrong.size() < 1500)
            wrong += label(h) + " has " + std::to_string(actual) + " reference(s), the model says " +
                     std::to_string(expected) + "; ";
    }
    if (full) {
        for (Word s : host_->liveStrings()) {
            auto it = pluginRefs_.find(s);
            if ((it == pluginRefs_.end() || it->second <= 0) && wrong.size() < 1500)
                wrong += "the live string " + label(s) + " is held by nobody the model knows; ";
        }
        if (provided("lockPictureDescription") && provided("unlockPictureDescription"))
            for (Word p : pictures_)
                if (host_->descriptionLocks(p) != descriptionLocks_[p])
                    wrong += label(p) + " has " + std::to_string(host_->descriptionLocks(p)) +
                             " description lock(s), the model says " + std::to_string(descriptionLocks_[p]) + "; ";
    }
    if (!wrong.empty()) fail("refs", wrong);
}

// The rows read back through List, each handle against the model's, and the indices just
// outside them; with `around`, only the rows around that index and at both ends.
void Run::checkRows(ControlModel& m, std::optional<int32_t> around) {
    if (!m.cls->hasMethod("List")) return;
    const int32_t count = static_cast<int32_t>(m.rows.size());
    std::set<int32_t> indices;
    if (around) {
        for (int32_t i : {-1, 0, count - 1, count}) indices.insert(i);
        if (*around > INT32_MIN && *around < INT32_MAX)
            for (int32_t i : {*around - 1, *around, *around + 1}) indices.insert(i);
    } else {
        for (int32_t i = -1; i <= count; ++i) indices.insert(i);
    }
    std::string wrong;
    for (int32_t i : indices) {
        const Word text = m.control->callMethod("List", {static_cast<Word>(i)});
        const Word expected = i >= 0 && i < count ? m.rows[static_cast<size_t>(i)].text : 0;
        if (text != expected && wrong.size() < 1000)
            wrong += "List(" + std::to_string(i) + ") is " + label(text) + ", the model has " + label(expected) + "; ";
        releaseReturned(text, true);
    }
    if (!wrong.empty()) fail("rows", m.control->label() + " with " + std::to_string(count) + " row(s): " + wrong);
}

void Run::checkBehaviour(ControlModel& m) {
    std::string wrong;
    for (const EventEntry& e : m.cls->events) {
        const int actual = m.control->handlerCalls(e.name);
        const int expected = m.calls[e.name];
        if (actual != expected)
            wrong += e.name + " handler ran " + std::to_string(actual) + " time(s), the model says " +
                     std::to_string(expected) + "; ";
    }
    if (m.invalidationsKnown && m.control->invalidations() != m.invalidations)
        wrong += std::to_string(m.control->invalidations()) + " invalidation(s), the model says " +
                 std::to_string(m.invalidations) + "; ";
    if (m.accelerator && m.control->accelerator() != m.accelerator)
        wrong += "accelerator \"" + m.control->accelerator().value_or("(none)") + "\", expected \"" + *m.accelerator +
                 "\"; ";
    const PropertyEntry* value = m.cls->property("Value");
    if ((m.is("BevelButton") || m.is("DisclosureTriangle")) && value && !value->getter) {
        const uint8_t stored = m.control->readByte(value->param);  // as the host reads it itself
        if (stored != m.value)
            wrong += "Value reads " + std::to_string(stored) + ", the model says " + std::to_string(m.value) + "; ";
    }
    for (int role = 0; role < receiverCount; ++role) {
        const int low = expectedPerforms_[role], high = low + (role == receiverPlain ? extraPlainPerforms_ : 0);
        if (performs_[role] < low || performs_[role] > high)
            wrong += "receiver" + std::to_string(role) + "'s PerformAction ran " + std::to_string(performs_[role]) +
                     " time(s), the model says " + std::to_string(low) +
                     (high > low ? " to " + std::to_string(high) : "") + "; ";
    }
    if (!wrong.empty()) fail("behaviour", m.control->label() + ": " + wrong);
}

void Run::checkHeap() {
    int32_t nodes = 0;
    for (const auto& entry : controls_)
        nodes += static_cast<int32_t>(entry.second.rows.size() + entry.second.receivers.size());
    if (host_->liveAllocations() != nodes)
        fail("heap", "the plug-in holds " + std::to_string(host_->liveAllocations()) +
                         " heap block(s); its rows and receivers are " + std::to_string(nodes));
}

void Run::finish(size_t index) {
    index_ = index;
    if (failure_) return;
    while (!controls_.empty()) destroy(controls_.begin()->second);
    checkProblems();
    checkGdi();
    checkHeap();
    checkReferences(true);
    if (failure_) return;
    if (exactReferences_ && !host_->liveStrings().empty())
        fail("refs", std::to_string(host_->liveStrings().size()) +
                         " host string(s) still alive after every control was destroyed");
    if (provided("KOVAUnlockObject") && host_->outstandingGraphics() != 0)
        fail("problem", std::to_string(host_->outstandingGraphics()) + " graphics context(s) never released");
}

}  // namespace

std::optional<Failure> runOperations(const std::vector<Operation>& ops, const StressOptions& options,
                                     const std::vector<bool>& keep, const ProgressHook& progress) {
    pluginCatalogue();  // read before the run's Host exists: one Host at a time
    Run run(options);
    for (size_t i = 0; i < ops.size() && !run.failure(); ++i) {
        if (!keep.empty() && !keep[i]) continue;
        if (progress) progress(i);
        run.execute(ops[i], i);
    }
    if (progress) progress(ops.size());
    run.finish(ops.size());
    return run.failure();
}

const Catalogue& pluginCatalogue() {
    static const Catalogue catalogue = [] {
        Host host;
        return Catalogue::read(host);
    }();
    return catalogue;
}

}  // namespace bkstress
