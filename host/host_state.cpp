// The host's inner state: the records around each control, the checks after every callback.
#include <stdio.h>

#include "host/host_state.h"
#include "host/platform_hooks.h"

namespace bkhost {
namespace detail {
namespace {

// Does the bookkeeping for a plug-in run inside the host: it resolves the handles the plug-in
// passes, backs its heap blocks, and files each breach it finds as a problem, so that the run can
// go on. A CallbackScope around a call into the plug-in drives the checks: noteBefore stores
// canvas states and the graphics count, and checkAfter compares them, then has checkAfterCallback
// inspect the guard bytes around live records. Destroyed records and freed blocks are retired in
// the arena and indexed by start address in retiredRuns, which later lets a touched address be
// traced back to its owner.
HostState* currentState = nullptr;

// Indexed by slot number, the same number slotRoutine multiplies by 4 to find the routine, so the
// order here must follow the behaviour table.
const char* const slotNames[25] = {"construct", "destruct", "redraw", "mouseDown", "mouseDrag", "mouseUp", "slot 6",
                                   "slot 7",    "slot 8",   "slot 9", "slot 10",   "idle",      "redrawSecondary",
                                   "slot 13",   "slot 14",  "slot 15", "slot 16",  "slot 17",   "slot 18",
                                   "slot 19",   "slot 20",  "slot 21", "slot 22",  "slot 23",   "slot 24"};

}  // namespace

std::string hexWord(Word value) {
    char text[16];
    snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

const char* slotName(int slot) { return slot >= 0 && slot < 25 ? slotNames[slot] : "no slot"; }

HostState* HostState::current() { return currentState; }
void HostState::setCurrent(HostState* state) { currentState = state; }

// Once the log holds maxLogEntries entries, the next call files one problem and adds a marker
// entry. That takes the size past the limit, from 200000 to 200001, so neither branch runs for
// later calls and the problem is not repeated.
void HostState::record(CallKind kind, const char* name, std::string args) {
    if (!recording()) return;
    if (log.size() < maxLogEntries) {
        log.push_back({kind, name, std::move(args)});
    } else if (log.size() == maxLogEntries) {
        problem(ProblemKind::hostSetup,
                "the call log reached " + std::to_string(maxLogEntries) + " entries; later calls are not recorded");
        log.push_back({kind, "(log full)", ""});
    }
}

// ---- ControlState ------------------------------------------------------------------------------

void ControlState::fillAroundRecord() {
    // Leaves the record itself alone. With dataOffset 64 and dataSize 20, bytes 0 to 63 get the
    // host pattern and bytes from 84 to the end get the guard pattern. The buffer must hold at
    // least dataOffset + dataSize bytes, because the unsigned length of the second fill would wrap
    // otherwise.
    memset(buffer.data(), hostBytePattern, static_cast<size_t>(dataOffset));
    const size_t end = static_cast<size_t>(dataOffset + dataSize);
    memset(buffer.data() + end, guardBytePattern, buffer.size() - end);
}

// Scans the front bytes before the guard, so the lowest damaged offset is returned. The ranges
// must match those of fillAroundRecord exactly, or intact bytes would count as damage.
int32_t ControlState::damagedByte() const {
    for (int32_t i = 0; i < dataOffset; ++i)
        if (buffer.data()[i] != hostBytePattern) return i;
    for (size_t i = static_cast<size_t>(dataOffset + dataSize); i < buffer.size(); ++i)
        if (buffer.data()[i] != guardBytePattern) return static_cast<int32_t>(i);
    return -1;
}

// The reference holds only while the control keeps this canvas: making one for another control can
// drop it through madeCanvas.
Canvas& ControlState::ensureCanvas() {
    if (!canvas) {
        HostDrawing drawing(*host);
        canvas = std::make_shared<Canvas>(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
        if (!canvas->valid()) host->problem(ProblemKind::hostSetup, "the host could not make a canvas for " + label);
        // The clip is kept in bounds coordinates and the canvas takes its own, so the bounds' left
        // and top are subtracted. With bounds starting at (10, 20), a clip of (15, 25, 40, 50)
        // becomes (5, 5, 30, 30).
        if (canvasClip)
            canvas->setClip(RECT{canvasClip->left - bounds.left, canvasClip->top - bounds.top,
                                 canvasClip->right - bounds.left, canvasClip->bottom - bounds.top});
        // Taken after the clip is set, so that the host's own clip does not count as a change when
        // checkAfter compares against this state.
        canvasBaseline = canvas->state();
        host->madeCanvas(*this);
    }
    return *canvas;
}

// ---- HostState -------------------------------------------------------------------------------

std::string HostState::label(Word handle) const {
    // Files no problem for an unknown handle but falls back to its hex form, so the lookups below
    // can use it while wording their own problems.
    if (!handle) return "null";
    auto c = controlByInstance.find(handle);
    if (c != controlByInstance.end()) return c->second->label + (c->second->destroyed ? " (destroyed)" : "");
    if (const HostObject* o = objects.find(handle)) return o->label + (o->released ? " (released)" : "");
    return hexWord(handle);
}

ControlState* HostState::controlFor(Word instance, const char* routine) {
    // The shortcut tests the instance and the destroyed flag again, so a control destroyed since
    // the last call falls through to the map and gets its problem there.
    if (lastControl && lastControl->instance() == instance && !lastControl->destroyed) return lastControl;
    auto it = controlByInstance.find(instance);
    if (it == controlByInstance.end()) {
        problem(ProblemKind::badArgument,
                std::string(routine) + " given " + label(instance) + ", which is no control instance");
        return nullptr;
    }
    if (it->second->destroyed) {
        problem(ProblemKind::badArgument,
                std::string(routine) + " for " + it->second->label + " after it was destroyed");
        return nullptr;
    }
    lastControl = it->second;
    return it->second;
}

HostObject* HostState::objectFor(Word handle, ObjectKind kind, const char* routine) {
    // Indexed by the numeric value of ObjectKind, so the order must match that enum.
    static const char* const kindNames[] = {"string", "picture", "receiver", "graphics context"};
    const char* wanted = kindNames[static_cast<int>(kind)];
    HostObject* o = objects.find(handle);
    if (!o) {
        problem(ProblemKind::badArgument, std::string(routine) + " given " + label(handle) + " instead of a " + wanted);
        return nullptr;
    }
    // The kind is tested before the release, so a released string passed where a picture is wanted
    // is filed as a bad argument, not as a use after release.
    if (o->kind != kind) {
        problem(ProblemKind::badArgument, std::string(routine) + " given " + o->label + ", a " +
                                              kindNames[static_cast<int>(o->kind)] + ", instead of a " + wanted);
        return nullptr;
    }
    if (o->released) {
        problem(ProblemKind::useAfterRelease,
                std::string(routine) + " given " + o->label + " after its last reference was released");
        return nullptr;
    }
    return o;
}

void HostState::madeCanvas(ControlState& c) {
    // The serial tells this canvas from earlier ones of the same control, whose entries may still
    // be waiting in canvasOrder.
    c.canvasSerial = nextCanvasSerial++;
    canvasOrder.emplace_back(&c, c.canvasSerial);
    // Drops the oldest canvases until the live count is within maxCanvases or one entry is left.
    // Outdated entries are removed on the way without freeing anything.
    while (Canvas::live() > maxCanvases && canvasOrder.size() > 1) {
        const auto oldest = canvasOrder.front();
        canvasOrder.pop_front();
        // If a control made canvas 1 and later canvas 5, its entry with serial 1 no longer matches
        // and must not drop canvas 5. The canvas just made is spared because ensureCanvas is about
        // to return it. A CallbackScope that noted a dropped canvas still shares it, so the object
        // lives on until that scope lets go.
        if (oldest.first != &c && oldest.first->canvas && oldest.first->canvasSerial == oldest.second)
            oldest.first->canvas.reset();
    }
}

bool HostState::isCanvasDC(HDC dc) const {
    if (lastControl && lastControl->canvas && lastControl->canvas->dc() == dc) return true;
    for (const auto& c : controls)
        if (c->s_->canvas && c->s_->canvas->dc() == dc) return true;
    return false;
}

int32_t HostState::outstandingPluginGraphics() const { return objects.outstandingPluginGraphics(); }

void HostState::onRegisterControl(Word definition) {
    // A repeated registration is reported but still carried out: its events get fresh ids and its
    // lookup is parsed again.
    for (Word known : definitions)
        if (known == definition)
            problem(ProblemKind::registration, "the class at " + hexWord(definition) + " registered twice");
    definitions.push_back(definition);
    const ClassInfo info = readClassInfo(definition);
    auto chosen = options.dataOffsets.find(info.name);
    const int32_t offset = chosen != options.dataOffsets.end() ? chosen->second : options.defaultDataOffset;
    // Tells the plug-in where its record starts within an instance, by writing the chosen offset
    // into the definition itself.
    writeWordAt(definition, 60, static_cast<Word>(offset));
    for (const EventInfo& e : info.events) {
        // An event's index in this vector is its trampoline number, so the vector may not outgrow
        // the trampolines. The class stays registered, but its remaining events get no id.
        if (events.size() >= maxRegisteredEvents) {
            problem(ProblemKind::registration, "more events registered than the host has handler trampolines for");
            break;
        }
        const int32_t id = nextEventId++;
        writeWordAt(e.address, 4, static_cast<Word>(id));
        events.push_back({definition, info.name, e.name(), e.parameterNames(), id});
    }
    definitionByName[info.name] = definition;
    // Map entries stay in place as others are added, so a pointer held in ControlState::lookup
    // survives later registrations.
    lookups[definition] = readClassLookup(definition);
}

void HostState::checkAfterCallback(const CallbackName& what) {
    for (const auto& control : controls) {
        ControlState& c = *control->s_;
        // The memory of a destroyed control has been retired or released and must not be read.
        if (c.destroyed) continue;
        const int32_t damaged = c.damagedByte();
        if (damaged >= 0) {
            problem(ProblemKind::recordOverrun, "after " + what.text() + ": the bytes around the record of " + c.label +
                                                    " were overwritten at instance+" + std::to_string(damaged) +
                                                    " (record at +" + std::to_string(c.dataOffset) + ", " +
                                                    std::to_string(c.dataSize) + " bytes)");
            // Restores the patterns so that the same damage is not reported again after the next
            // callback.
            c.fillAroundRecord();
        }
    }
    // The scope has already lowered the depth, so zero means the outermost callback has ended.
    // This pairs with platformBeforeCallback in noteBefore.
    if (callbackDepth == 0) platformAfterCallback(*this, what);
}

void HostState::retireRecord(ControlState& c) {
    if (!options.quarantineReleased) {
        c.buffer.release();
        return;
    }
    c.buffer.retire();
    // The entry points at the ControlState, which remains in the controls list after destruction,
    // so a later touch can still be reported under its label.
    retiredRuns[reinterpret_cast<uintptr_t>(c.buffer.data())] = RetiredRun{&c, std::string()};
    noteUnguardedRuns();
}

void HostState::noteUnguardedRuns() {
    if (quarantineLossReported || arena.unguardedRuns() == 0) return;
    quarantineLossReported = true;
    problem(ProblemKind::hostSetup,
            "the host's quarantine of destroyed records and freed blocks is no longer whole: the system has no "
            "room for more closed pages, so the oldest retired ones are open again and a touch of them goes unseen");
}

void* HostState::allocateBlock(size_t bytes, bool zeroed) {
    unsigned char* block = arena.take(bytes, ArenaPart::blocks);
    if (!block) {
        problem(ProblemKind::hostSetup, "the host has no address space left for the plug-in's heap");
        return nullptr;
    }
    // Nothing is cleared when zeroes are asked for: the arena's run is passed on as it came.
    if (!zeroed) memset(block, freshBlockBytePattern, bytes);
    return block;
}

BlockFree HostState::freeBlock(void* block) {
    // When the arena refuses, the address is looked up to tell a block freed twice from one the
    // host never handed out.
    if (!arena.retire(block)) {
        uintptr_t begin;
        size_t bytes;
        return arena.runAt(reinterpret_cast<uintptr_t>(block), &begin, &bytes) ? BlockFree::freedBefore
                                                                               : BlockFree::notTheHosts;
    }
    // Copies the callback's text, since the CallbackName belongs to a scope that will be gone when
    // the block is asked about. The words "no callback" are matched again in freedDuring.
    retiredRuns[reinterpret_cast<uintptr_t>(block)] =
        RetiredRun{nullptr, innermostCallback ? innermostCallback->text() : "no callback"};
    noteUnguardedRuns();
    return BlockFree::freed;
}

std::string HostState::freedDuring(const void* block) const {
    uintptr_t begin = 0;
    size_t bytes = 0;
    if (!arena.runAt(reinterpret_cast<uintptr_t>(block), &begin, &bytes)) return "not a block of the host's";
    const auto run = retiredRuns.find(begin);
    // A run with a record belongs to a destroyed control, and a run with no entry has not been
    // retired, so neither has a freeing callback to name.
    if (run == retiredRuns.end() || run->second.record) return "not a block of the host's";
    return run->second.freedDuring == "no callback" ? "freed outside any callback"
                                                    : "freed during " + run->second.freedDuring;
}

void HostState::reportQuarantineTouches(const CallbackName* during) {
    uintptr_t addresses[16];
    // The count can exceed the 16 addresses that fit. With 20 touches, 16 are reported singly and
    // the last problem mentions 4 more.
    const size_t count = takeQuarantineTouches(addresses, 16);
    const std::string prefix = duringPrefix(during);
    for (size_t i = 0; i < count && i < 16; ++i) {
        uintptr_t begin = 0;
        size_t bytes = 0;
        // The touched address may lie anywhere in a run, while retiredRuns is keyed by the start,
        // so runAt supplies the key. A touch at begin + 8 is reported as +8.
        auto run = arena.runAt(addresses[i], &begin, &bytes) ? retiredRuns.find(begin) : retiredRuns.end();
        const std::string offset = std::to_string(static_cast<long>(addresses[i] - begin));
        if (run != retiredRuns.end() && !run->second.record)
            problem(ProblemKind::freedBlockTouched, prefix + "the plug-in touched a block it freed during " +
                                                        run->second.freedDuring + ", at +" + offset);
        else
            problem(ProblemKind::destroyedRecordTouched,
                    prefix + "the plug-in touched the record of " +
                        (run != retiredRuns.end() ? run->second.record->label + " at instance+" + offset
                                                  : std::string("a destroyed control")) +
                        " after it was destroyed");
    }
    if (count > 16)
        problem(ProblemKind::destroyedRecordTouched,
                std::to_string(count - 16) + " more touches of destroyed records or freed blocks");
}

// ---- CallbackScope -----------------------------------------------------------------------------

std::string CallbackName::text() const { return std::string(what) + kind + (label ? " of " + *label : std::string()); }

void CallbackScope::noteBefore() {
    // Runs before the constructor raises the depth, so zero here means the outermost callback is
    // about to start.
    if (h_.callbackDepth == 0) platformBeforeCallback(h_);
    before_.reset(new Before{h_.outstandingPluginGraphics(), {}});
    HostDrawing drawing(h_);
    for (const auto& control : h_.controls) {
        ControlState& c = *control->s_;
        // Holding the shared pointer keeps a canvas alive even if its control drops it during the
        // callback, so a new canvas cannot take the same address and be compared with the wrong
        // state.
        if (!c.destroyed && c.canvas) before_->canvases.emplace_back(c.canvas, c.canvas->state());
    }
}

// Runs once the callback has returned and the scope's depth is undone.
void CallbackScope::checkAfter() {
    const std::unique_ptr<Before> before = std::move(before_);
    HostDrawing drawing(h_);
    for (const auto& control : h_.controls) {
        ControlState& c = *control->s_;
        if (c.destroyed || !c.canvas) continue;
        // A canvas made during the callback has no noted state and is compared with the baseline
        // ensureCanvas stored.
        const DcState* expected = &c.canvasBaseline;
        for (const auto& noted : before->canvases)
            if (noted.first == c.canvas) expected = &noted.second;
        const std::string changes = describeChanges(*expected, c.canvas->state());
        if (!changes.empty())
            h_.problem(ProblemKind::canvasChanged,
                       "after " + what_.text() + ": the canvas of " + c.label + " was handed back changed: " + changes);
    }
    const int32_t graphicsAfter = h_.outstandingPluginGraphics();
    // Only the increase counts: with 1 context outstanding before and 3 after, 2 are reported, and
    // the earlier one is not blamed on this callback.
    if (graphicsAfter > before->graphics)
        h_.problem(ProblemKind::graphicsNotReleased,
                   "after " + what_.text() + ": " + std::to_string(graphicsAfter - before->graphics) +
                       " graphics context(s) from KOVAGetControlGraphics not released");
    h_.checkAfterCallback(what_);
}
}  // namespace detail
}  // namespace bkhost
