// The state of one stress run, shared by the driver loop (driver.cpp) and the class models
// (model_*.cpp): the Host, the host objects every run starts with, a model of each placed
// control and the failure in hand.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/testing/menu_script.h"
#include "tests/stress/catalogue.h"
#include "tests/stress/driver.h"
#include "tests/stress/generator.h"
#include "tests/stress/operation.h"

namespace bkstress {

class ClassModel;

using bkhost::Control;
using bkhost::Host;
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

struct Row {
    bool separator;
    Word text;  // the handle the row holds, 0 for none
};

// What the plug-in holds and does for one placed control. The fields past the common ones
// belong to the classes named above them.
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

    const ClassModel* model = nullptr;  // how the control of this class behaves
};

// What an operation changes in the model, apart from the call that made the change.
using Deferred = std::function<void()>;

inline bool cutInside(const Rect16& r, int32_t x, int32_t y) {
    // pointInRect16: the point cut to 16 bits, compared as signed 16-bit values.
    const int16_t h = static_cast<int16_t>(x), v = static_cast<int16_t>(y);
    return r.left <= h && h < r.right && r.top <= v && v < r.bottom;
}

inline bool inside(const Rect16& r, int32_t x, int32_t y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

class Run {
public:
    explicit Run(const StressOptions& options);
    ~Run();
    void execute(const Operation& op, size_t index);
    void finish(size_t index);
    const std::optional<Failure>& failure() const { return failure_; }

    // The class models read and change the run's state directly.
    StressOptions options_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<bkhost::testing::MenuScript> menus_;  // the bevel buttons' popup menus, scripted
    std::set<bkhost::ProblemKind> tolerated_;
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
    // Operations BASIC code ran inside an event: their calls are made there, and what they change
    // in the model is applied where the model raises that event (raise, the walk over the
    // receivers, the end of the menu loop), so it follows what the plug-in did before and after.
    struct Pending {
        int control;
        std::string event;  // the event's name, "PerformAction" or "menu"
        Deferred apply;
    };
    std::vector<Pending> pending_;
    int insideDepth_ = 0;
    bool insideRan_ = false;                                // the operation ran code inside an event
    const std::vector<Operation>* receiverCode_ = nullptr;  // what receiverRunningCode runs
    const std::vector<Operation>* menuLoopCode_ = nullptr;  // what runs inside the menu loop
    std::vector<Word> freshPictures_;                       // pictures the host let go of right after setting them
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
    Deferred actSetProperty(ControlModel& m, const Operation& op);
    // BASIC code inside an event of control `id`: each operation whose control is still placed is
    // made now; what it changes in the model waits for applyInside(id, event).
    void runInside(const std::vector<Operation>& ops, int id, const std::string& event);
    void applyInside(int id, const std::string& event);
    void applyAllInside();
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
    void idle(ControlModel& m);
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

}  // namespace bkstress
