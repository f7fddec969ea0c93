// The driver loop: a Host, the host objects every run starts with, the operations acted on the
// host, and the checks after each operation. What each class does is its model's (model_*.cpp).
//
//   1. The run ............. making the Host and its objects; the failure in hand
//   2. Operations .......... one routine per kind: act on the host, then update the model
//   3. Mouse and idle ...... the callbacks, with the answers the class models predict
//   4. Checks .............. problems, GDI, references, rows, heap, events
#include "tests/stress/driver.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "tests/stress/class_model.h"
#include "tests/stress/run.h"

#include "host/testing/gdi_ledger.h"

namespace bkstress {
namespace {

using bkhost::ProblemKind;

// Problems the host records that follow from the routines it withholds, not from the plug-in:
// without a lock routine the plug-in's unlocks release what it never locked, and so on.
std::set<ProblemKind> toleratedProblems(const std::set<std::string>& withheld) {
    // Withholding any one of the four lock routines tolerates all three reference problems,
    // because one missing half of a lock and unlock pair is enough to put the host's counts out of
    // step.
    std::set<ProblemKind> tolerated;
    for (const char* lock : {"KOVALockString", "KOVAUnlockString", "KOVALockObject", "KOVAUnlockObject"})
        if (withheld.count(lock))
            tolerated.insert(
                {ProblemKind::useAfterRelease, ProblemKind::releaseWithoutReference, ProblemKind::retainOfDeadObject});
    // Without this routine the plug-in cannot give a graphics context back, so an unreleased one
    // says nothing about it; finish leaves out its own graphics check on the same condition.
    if (withheld.count("KOVAUnlockObject")) tolerated.insert(ProblemKind::graphicsNotReleased);
    if (withheld.count("lockPictureDescription"))
        tolerated.insert({ProblemKind::pictureSizeMismatch, ProblemKind::unlockWithoutLock});
    return tolerated;
}

// Picture `size` of the run's pool: ordinary, none, wider than any face, one pixel, negative, tall
// and narrow, larger than any canvas; then sizes the pixels do not have: far beyond int16 with a
// 16 x 16 block, the largest int32 with 4 pixels, 16 more than 65536 (16 when cut to 16 bits)
// with two rows.
Word makeSizedPicture(Host& host, int size, COLORREF fill, Word word24) {
    static const struct {
        int32_t width, height, pixelCount;  // pixelCount -1: width x height
    } sizes[pictureCount] = {{16, 16, -1},
                             {0, 0, -1},
                             {300, 5, -1},
                             {1, 1, -1},
                             {-4, 7, -1},
                             {3, 200, -1},
                             {640, 480, -1},
                             {30000, 20000, 256},
                             {INT32_MAX, INT32_MAX, 4},
                             {65552, 65552, 2 * 65552}};
    const auto& s = sizes[size];
    return s.pixelCount < 0 ? host.makePicture(s.width, s.height, fill, word24)
                            : host.makePicture(s.width, s.height,
                                               std::vector<COLORREF>(static_cast<size_t>(s.pixelCount), fill), word24);
}

}  // namespace

// =============================================================================================
// 1. The run
// =============================================================================================

Run::Run(const StressOptions& options) : options_(options) {
    bkhost::HostOptions hostOptions;
    hostOptions.freshCopy = options.freshCopy;  // a cache of host routines and repeat times of its own
    hostOptions.withheld = options.withheld;
    host_.reset(new Host(hostOptions));
    tolerated_ = toleratedProblems(options.withheld);
    exactReferences_ = provided("KOVALockString") && provided("KOVAUnlockString") && provided("KOVALockObject") &&
                       provided("KOVAUnlockObject");
    if (host_->pluginLoaded() && !bkhost::testing::watchGdiObjects(*host_))
        fail("gdi", "the plug-in's GDI imports could not be redirected");
    if (host_->pluginLoaded()) menus_.reset(new bkhost::testing::MenuScript(*host_));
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
            if (role == receiverRunningCode && receiverCode_)
                runInside(*receiverCode_, notifying_->id, "PerformAction");
            if (role == receiverRemovingItself)
                notifying_->control->callMethod("removeActionNotificationReceiver",
                                                {receivers_[receiverRemovingItself]});
            if (role == receiverAddingPlain)
                notifying_->control->callMethod("addActionNotificationReceiver", {receivers_[receiverPlain]});
            if (role == receiverRemovingOther)
                notifying_->control->callMethod("removeActionNotificationReceiver", {receivers_[receiverPlainToo]});
        }));
    }
    for (int i = 0; i < pictureCount; ++i)
        pictures_.push_back(
            makeSizedPicture(*host_, i, bkhost::colorRef(10 * i, 200, 30), 0x1000u * static_cast<Word>(i) + 7));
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
    insideRan_ = false;
    if (!options_.injectAllocationFailures || op.kind == OpKind::place) {
        perform(op);
        applyAllInside();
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
// 2. Operations
// =============================================================================================

Word Run::makeString(const TextArgument& argument) {
    // Null stands for an argument that makes no string. A made one starts with the driver's own
    // reference, which releaseTemporary gives back, and goes into strings_ so that full checks
    // still compare it after the call.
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
    // A string the host read itself carries a reference whatever routines are withheld, so it is
    // released even when the counts are not exact.
    if (exactReferences_ || !throughRoutine) host_->release(string);
}

// A string the plug-in got from a host routine and stored, found in its record.
Word Run::adoptString(Word handle, const std::optional<std::string>& expected, const char* what) {
    // The failures that return 0 leave the model's counts alone. A live string with the wrong text
    // is still booked below, because the plug-in does hold it and the count must say so.
    if (!expected) {
        if (handle) fail("behaviour", std::string(what) + " should be null, the host gave none");
        return 0;
    }
    // The count is asked before the text, so a dead string is reported without being read.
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

// Books one reference the plug-in took; the host's own count is not touched. Marking the handle
// dirty makes the next checkReferences compare the two even between full checks.
void Run::hold(Word handle) {
    if (!handle) return;
    ++pluginRefs_[handle];
    dirty_.insert(handle);
}

// An entry that falls to zero stays in the map. For a string the host must then show no reference
// at all, for a pooled receiver or picture exactly poolReferences.
void Run::drop(Word handle) {
    if (!handle) return;
    --pluginRefs_[handle];
    dirty_.insert(handle);
}

// What hostStringText shows of a string: its bytes up to the first NUL.
std::string Run::visibleText(Word string) const {
    if (!string) return std::string();
    const std::string text = host_->text(string);
    // Without a NUL, find gives npos and substr keeps the whole text. A string of "ab", a NUL and
    // "cd" shows as "ab".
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
    // A handle with a negative count is named by its address alone, without asking for its text.
    if (host_->refs(handle) < 0) return address;
    std::string text = host_->text(handle);
    // Long text is cut to 24 bytes, and bytes outside printable ASCII become question marks, which
    // keeps line breaks and control characters out of the report.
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
            m->model->slotCalled(*this, *m, op.a);
            break;
        case OpKind::setProperty: setProperty(*m, op); break;
        case OpKind::getProperty: getProperty(*m, op); break;
        case OpKind::callMethod: callMethod(*m, op); break;
        case OpKind::assignList: assignList(*m, op); break;
        case OpKind::moveRecord: moveRecord(*m->control); break;
        case OpKind::renumberEvents:
            if (registered_.count(op.name)) host_->renumberEvents(op.name);
            break;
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
            if (!op.inside.empty()) {
                const int id = m->id;
                const std::string event = op.name;
                handler.during = [this, before = handler.during, inside = op.inside, id, event] {
                    if (before) before();
                    runInside(inside, id, event);
                };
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
    // Points into the static catalogue, which outlives the run. That catalogue was read from a
    // Host with default options, so registered_ has to be asked first for what this run's host
    // knows.
    model.cls = pluginCatalogue().find(op.name);
    if (!model.cls) return;
    model.control = host_->place(op.name, op.a, op.b, op.c, op.d);
    if (!model.control) return fail("problem", "the host could not place a " + op.name);
    model.model = &classModel(op.name);
    // The model is stored before placed is called, and placed gets the stored copy: changes made
    // to the local one would be lost on return.
    ControlModel& m = controls_[model.id] = model;
    m.model->placed(*this, m);
}

// The model books what the control lets go of while its entry and rows are still there. The erase
// ends the life of m, so a caller must not use it after this call.
void Run::destroy(ControlModel& m) {
    dropHeld(m);
    host_->destroy(m.control);
    controls_.erase(m.id);
}

void Run::closeInside(ControlModel& m, ControlModel::Closer by) {
    if (m.gone) return;
    // Set before the host destroys the control, so a second close arriving during that call
    // returns at once. The entry itself stays, because the operation further up still holds a
    // reference to it.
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
            // The closed control's references come off the model only now, after the interrupted
            // operation has finished its own updates. erase hands back the next entry, since the
            // old iterator is no longer valid.
            dropHeld(it->second);
            it = controls_.erase(it);
        } else {
            ++it;
        }
}

// The references and description locks the plug-in lets go of when it destructs the control.
void Run::dropHeld(ControlModel& m) { m.model->dropHeld(*this, m); }

void Run::setProperty(ControlModel& m, const Operation& op) {
    if (const Deferred model = actSetProperty(m, op)) model();
}

Deferred Run::actSetProperty(ControlModel& m, const Operation& op) {
    const PropertyEntry* p = nullptr;
    for (const PropertyEntry& candidate : m.cls->properties)
        if (candidate.name == op.name) p = &candidate;
    if (!p) return {};
    Word value = op.word;
    bool letGo = false;  // the host lets go of the new picture once the setter has run
    bool returnedThroughRoutine = false;
    if (p->isString()) {
        if (op.text.kind == TextArgument::current) {
            value = m.control->getProperty(op.name);  // the host reads it and writes it back
            returnedThroughRoutine = p->getter;
        } else {
            value = makeString(op.text);
        }
    } else if (p->isPicture() && op.a == 2 && op.object >= 0 && op.object < pictureCount) {
        // A picture made for this assignment alone, the size of a pooled one: without exact
        // references the host keeps its own, as for the pooled pictures.
        value = makeSizedPicture(*host_, op.object, bkhost::colorRef(20 * op.object, 30, 200),
                                 0x100u * static_cast<Word>(op.object) + 3);
        freshPictures_.push_back(value);
        letGo = exactReferences_;
    } else if (p->isPicture()) {
        value = op.object >= 0 ? pictures_[static_cast<size_t>(op.object)] : 0;
    }
    m.control->setProperty(op.name, value);
    if (letGo) host_->release(value);

    const std::string name = op.name;
    const Word adopted = m.model->adoptAfterSet(*this, m, name, value);
    const bool setter = p->setter, isString = p->isString(), current = op.text.kind == TextArgument::current;
    return [this, &m, name, value, adopted, setter, isString, current, returnedThroughRoutine] {
        if (!m.model->propertySet(*this, m, name, value, adopted) && setter) m.invalidationsKnown = false;
        if (isString) {
            if (current)
                releaseReturned(value, returnedThroughRoutine);
            else
                releaseTemporary(value);
        }
    };
}

void Run::runInside(const std::vector<Operation>& ops, int id, const std::string& event) {
    // With allocation failures injected an operation must change nothing when one fails, which
    // code run inside it would; and nothing inside runs code inside again.
    if (options_.injectAllocationFailures || insideDepth_ > 0) return;
    ++insideDepth_;
    for (const Operation& op : ops) {
        ControlModel* t = target(op);
        if (op.target >= 0 && (!t || t->gone || t->control->destroyed())) continue;
        const bool receiverMethod =
            op.kind == OpKind::callMethod && op.name.find("ActionNotificationReceiver") != std::string::npos;
        // The walk over the receivers follows its own list: receivers come and go there only
        // through the receivers made for it.
        if (receiverMethod && notifying_ && t == notifying_ && event == "PerformAction") continue;
        insideRan_ = true;
        Deferred model;
        switch (op.kind) {
            case OpKind::setProperty: model = actSetProperty(*t, op); break;
            case OpKind::callMethod: model = t->model->callMethod(*this, *t, op); break;
            case OpKind::assignList: model = t->model->assignList(*this, *t, op); break;
            case OpKind::setEnabled: {
                t->control->setEnabled(op.a != 0, op.word);
                const bool enabled = op.a != 0;
                model = [t, enabled] { t->enabled = enabled; };
                break;
            }
            case OpKind::setVisible: {
                t->control->setVisible(static_cast<int32_t>(op.word));
                const uint32_t visible = op.word;
                model = [t, visible] { t->visible = visible; };
                break;
            }
            case OpKind::setBounds: t->control->setBounds(op.a, op.b, op.c, op.d); break;
            case OpKind::moveRecord: moveRecord(*t->control); break;
            case OpKind::renumberEvents:
                if (registered_.count(op.name)) host_->renumberEvents(op.name);
                break;
            case OpKind::redraw:
                if (t->control->hasSlot(bkhost::slotRedraw)) t->control->redraw(op.a != 0);
                break;
            default: break;
        }
        if (model) pending_.push_back({id, event, std::move(model)});
    }
    --insideDepth_;
}

void Run::applyInside(int id, const std::string& event) {
    // Applying one may not add more, but it may look at pending_: take the matching ones out first.
    std::vector<Deferred> due;
    for (auto it = pending_.begin(); it != pending_.end();)
        if (it->control == id && it->event == event) {
            due.push_back(std::move(it->apply));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    for (const Deferred& apply : due) apply();
}

// What code inside an event changed, where the model did not raise the event itself (it then
// disagrees about the handler's calls, and says so).
void Run::applyAllInside() {
    std::vector<Pending> due;
    due.swap(pending_);
    for (const Pending& p : due) p.apply();
}

void Run::getProperty(ControlModel& m, const Operation& op) {
    const PropertyEntry* p = nullptr;
    for (const PropertyEntry& candidate : m.cls->properties)
        if (candidate.name == op.name) p = &candidate;
    if (!p) return;
    const Word value = m.control->getProperty(op.name);
    // An empty answer means the model makes no prediction. For strings the comparison is of
    // handles, not of text, and the value is released only after it.
    const std::optional<Word> expected = m.model->propertyRead(m, op.name);
    if (expected && value != *expected)
        fail("behaviour", op.name + " of " + m.control->label() + " reads " + std::to_string(value) + ", expected " +
                              std::to_string(*expected));
    if (p->isString()) releaseReturned(value, p->getter);
}

void Run::callMethod(ControlModel& m, const Operation& op) {
    if (const Deferred model = m.model->callMethod(*this, m, op)) model();
}

void Run::assignList(ControlModel& m, const Operation& op) {
    if (const Deferred model = m.model->assignList(*this, m, op)) model();
}

void Run::hostDefault(const Operation& op) {
    std::optional<std::string> text;
    // A nonzero op.a means the host has no such default: the font or caption is then set to an
    // empty optional, not to an empty string. The background follows the same flag.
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
// 3. Mouse and idle
// =============================================================================================

// The handler's result when the plug-in's GetEventInstance finds one, counted as the host counts it.
std::optional<uint32_t> Run::raise(ControlModel& m, const std::string& event) {
    if (!provided("GetEventInstance")) return std::nullopt;  // no handler ever runs
    auto it = m.handlers.find(event);
    if (it == m.handlers.end()) return std::nullopt;
    ++m.calls[event];
    applyInside(m.id, event);
    return it->second;
}

void Run::mouseDown(ControlModel& m, const Operation& op) {
    const int32_t x = op.a, y = op.b;
    if (m.model->runsPress(*this, m, op)) return;
    const Rect16 b = boundsSeen(m);  // as the plug-in reads them, before a handler can move the control
    const bool answer = m.control->mouseDown(x, y);
    const std::optional<bool> expected = m.model->mouseDown(*this, m, x, y, b);
    if (expected && answer != *expected)
        fail("behaviour", "mouseDown of " + m.control->label() + " answered " + (answer ? "true" : "false"));
}

void Run::mouseDrag(ControlModel& m, const Operation& op) {
    const int32_t x = op.a, y = op.b;
    const Rect16 b = boundsSeen(m);
    m.control->mouseDrag(x, y);
    m.model->mouseDrag(*this, m, x, y, b);
}

void Run::mouseUp(ControlModel& m, const Operation& op) {
    m.model->beforeMouseUp(*this, m);
    receiverCode_ = &op.inside;
    m.control->mouseUp(op.a, op.b);
    receiverCode_ = nullptr;
    notifying_ = nullptr;
    m.model->mouseUp(*this, m);
}

void Run::idle(ControlModel& m) {
    // Calls logged earlier must go first, or the model would take them for calls made by this
    // idle.
    host_->clearLog();
    m.control->idle();
    m.model->idle(*this, m);
}

// =============================================================================================
// 4. Checks
// =============================================================================================

void Run::checkAfter(ControlModel* m, bool rowsTouched) {
    checkProblems();
    checkGdi();
    if (m && !m->control->destroyed()) {
        checkBehaviour(*m);
        if (rowsTouched && m->model->hasRows()) checkRows(*m, touchedRow_);
    }
    checkHeap();
    // Code inside an event may have changed the rows of any button.
    const bool full = ++sinceFullCheck_ >= fullCheckSpacing || insideRan_;
    if (full)
        for (auto& entry : controls_)
            if (entry.second.model->hasRows()) checkRows(entry.second);
    checkReferences(full);
    host_->clearLog();
    host_->clearResolverLog();
}

void Run::checkProblems() {
    std::string found;
    const std::vector<std::string>& problems = host_->problems();
    const std::vector<ProblemKind>& kinds = host_->problemKinds();
    // The two lists run in parallel, so index i gives a problem's text and its kind. The length is
    // tested before adding, so the report stops growing once it reaches 2000 characters, though
    // the last entry may carry it past that.
    for (size_t i = 0; i < problems.size(); ++i)
        if (!tolerated_.count(kinds[i]) && found.size() < 2000) found += (found.empty() ? "" : "\n    ") + problems[i];
    host_->clearProblems();
    if (!found.empty()) fail("problem", found);
}

void Run::checkGdi() {
    const std::string findings = bkhost::testing::gdiLeftBehind();
    if (!findings.empty()) fail("gdi", findings);
}

void Run::checkReferences(bool full) {
    std::set<Word> handles;
    if (full) {
        sinceFullCheck_ = 0;
        handles.insert(strings_.begin(), strings_.end());
        handles.insert(receivers_.begin(), receivers_.end());
        handles.insert(pictures_.begin(), pictures_.end());
        handles.insert(freshPictures_.begin(), freshPictures_.end());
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
        std::vector<Word> allPictures = pictures_;
        allPictures.insert(allPictures.end(), freshPictures_.begin(), freshPictures_.end());
        if (provided("lockPictureDescription") && provided("unlockPictureDescription"))
            for (Word p : allPictures)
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
        // With 5 rows and around = 2 this reads -1, 0, 4, 5 and 1, 2, 3. With no rows, -1 and 0
        // remain, and both must give null.
        for (int32_t i : {-1, 0, count - 1, count}) indices.insert(i);
        // At either end of the int32 range, one of the neighbours would overflow; the rows at both
        // ends are still read.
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
        // Gives back the reference that came with the result. Otherwise reading the rows would
        // itself raise the counts that checkReferences compares.
        releaseReturned(text, true);
    }
    if (!wrong.empty()) fail("rows", m.control->label() + " with " + std::to_string(count) + " row(s): " + wrong);
}

void Run::checkBehaviour(ControlModel& m) {
    std::string wrong;
    for (const EventEntry& e : m.cls->events) {
        const int actual = m.control->handlerCalls(e.name);
        // An event that was never raised gets a zero entry here, so a handler that ran
        // unexpectedly is reported as well.
        const int expected = m.calls[e.name];
        if (actual != expected)
            wrong += e.name + " handler ran " + std::to_string(actual) + " time(s), the model says " +
                     std::to_string(expected) + "; ";
    }
    if (m.invalidationsKnown && m.control->invalidations() != m.invalidations)
        wrong += std::to_string(m.control->invalidations()) + " invalidation(s), the model says " +
                 std::to_string(m.invalidations) + "; ";
    // Compared only when the model has set an accelerator; an empty one means no prediction, not
    // that the control must have none.
    if (m.accelerator && m.control->accelerator() != m.accelerator)
        wrong += "accelerator \"" + m.control->accelerator().value_or("(none)") + "\", expected \"" + *m.accelerator +
                 "\"; ";
    const PropertyEntry* value = m.cls->property("Value");
    // Only a Value without a getter is read from the record, at the offset kept in param; one with
    // a getter is covered by getProperty.
    if (m.model->storesValue() && value && !value->getter) {
        const uint8_t stored = m.control->readByte(value->param);  // as the host reads it itself
        if (stored != m.value)
            wrong += "Value reads " + std::to_string(stored) + ", the model says " + std::to_string(m.value) + "; ";
    }
    for (int role = 0; role < receiverCount; ++role) {
        // These counts belong to the whole run, not to this control. Only receiverPlain has a
        // range: with 3 expected and 2 extra, 3 to 5 calls pass, while the other roles must match
        // exactly.
        const int low = expectedPerforms_[role], high = low + (role == receiverPlain ? extraPlainPerforms_ : 0);
        if (performs_[role] < low || performs_[role] > high)
            wrong += "receiver" + std::to_string(role) + "'s PerformAction ran " + std::to_string(performs_[role]) +
                     " time(s), the model says " + std::to_string(low) +
                     (high > low ? " to " + std::to_string(high) : "") + "; ";
    }
    if (!wrong.empty()) fail("behaviour", m.control->label() + ": " + wrong);
}

void Run::checkHeap() {
    // The model expects one heap block for each row and each registered receiver: 3 rows and 2
    // receivers make 5. Equality is required, so a leaked block and one freed too early both show.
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
    // No control is left at this point, so checkHeap expects no block at all, and the full
    // reference check expects the pooled objects to be back at poolReferences.
    checkProblems();
    checkGdi();
    checkHeap();
    checkReferences(true);
    if (failure_) return;
    // Asks the host directly, whatever the model booked: a string still counted as held would pass
    // the comparison above, but no control is left to hold it.
    if (exactReferences_ && !host_->liveStrings().empty())
        fail("refs", std::to_string(host_->liveStrings().size()) +
                         " host string(s) still alive after every control was destroyed");
    if (provided("KOVAUnlockObject") && host_->outstandingGraphics() != 0)
        fail("problem", std::to_string(host_->outstandingGraphics()) + " graphics context(s) never released");
}

std::optional<Failure> runOperations(const std::vector<Operation>& ops, const StressOptions& options,
                                     const std::vector<bool>& keep, const ProgressHook& progress) {
    pluginCatalogue();  // read before the run's Host exists: one Host at a time
    Run run(options);
    for (size_t i = 0; i < ops.size() && !run.failure(); ++i) {
        // An empty keep runs everything; otherwise it needs an entry for each operation. Skipped
        // operations keep their index, so the targets of the remaining ones still name the right
        // controls.
        if (!keep.empty() && !keep[i]) continue;
        // Called before the operation runs, so the last index reported is the one in progress;
        // ops.size() stands for the final teardown.
        if (progress) progress(i);
        run.execute(ops[i], i);
    }
    if (progress) progress(ops.size());
    run.finish(ops.size());
    return run.failure();
}

const Catalogue& pluginCatalogue() {
    // Read once, on the first call. The Host lives only inside the lambda and is gone before the
    // catalogue is returned, which leaves room for the run's own.
    static const Catalogue catalogue = [] {
        Host host;
        return Catalogue::read(host);
    }();
    return catalogue;
}

}  // namespace bkstress
