// The inside of Host and Control, shared by the host's own files.
#pragma once

#include <string.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/canvas.h"
#include "host/host.h"
#include "host/objects.h"
#include "host/plugin_library.h"
#include "host/record_memory.h"

namespace bkhost {
namespace detail {

struct HostState;

// Bytes around each instance record: the host's own bytes before it and a guard behind it.
constexpr unsigned char hostBytePattern = 0xAB;
constexpr unsigned char guardBytePattern = 0xFD;
constexpr unsigned char destroyedBytePattern = 0xDD;
// What a new heap block of the plug-in holds when it did not ask for zeroes.
constexpr unsigned char freshBlockBytePattern = 0xCD;
constexpr int32_t guardBytes = 32;
// A plug-in caught in a long loop must not exhaust memory through the log.
constexpr size_t maxLogEntries = 200000;

struct HandlerState {
    EventHandler handler;
    int calls = 0;
};

struct ControlState {
    Control* facade = nullptr;
    HostState* host = nullptr;
    std::string className, label;
    Word definition = 0;
    const ClassLookup* lookup = nullptr;  // the class's entry in HostState::lookups
    // The ControlInstance: maxDataOffset bytes the host may use, the record at dataOffset, guards.
    // Retired once the control is destroyed (see RecordMemory).
    RecordMemory buffer;
    Word instanceWord = 0;  // the buffer's address, kept after the buffer is released
    int32_t dataOffset = 0, dataSize = 0;
    Rect16 bounds{};
    bool enabled = true;
    uint32_t enabledHighBytes = 0;
    std::deque<bool> nextEnabledAnswers;  // answered first, one per call, before `enabled`
    int32_t visible = 1;
    HWND window = nullptr;
    bool ownsWindow = false;
    bool destroyed = false;
    int invalidations = 0;
    std::optional<std::string> accelerator;
    std::map<std::string, HandlerState> handlers;
    std::shared_ptr<Canvas> canvas;  // made at first use, dropped when the bounds move
    uint64_t canvasSerial = 0;       // of the last canvas made for it
    std::optional<RECT> canvasClip;  // bounds coordinates
    DcState canvasBaseline;          // how the host left the canvas

    Word instance() const { return instanceWord; }
    unsigned char* record() { return buffer.data() + dataOffset; }
    void fillAroundRecord();
    // The first damaged byte around the record as an offset from the instance, or -1.
    int32_t damagedByte() const;
    Canvas& ensureCanvas();
};

// A registered event: its definition, its host-assigned id and the handler trampoline serving it.
struct RegisteredEvent {
    Word definition = 0;  // the class's ControlDefinition
    std::string className;
    std::string name;
    std::vector<std::string> parameters;
    int32_t id = 0;
};

struct HeapHooks {
    int32_t allowedAllocations = -1;  // -1: never fail
    int32_t calls = 0;  // HeapAlloc calls, failed ones included
    std::map<void*, size_t> live;
    void* originalAlloc = nullptr;
    void* originalFree = nullptr;
    void* originalTickCount = nullptr;
    uint32_t tickCount = 0;
};

// Win32: the plug-in's creations of one GDI kind and the failures planned for them.
struct GdiCreationPlan {
    int32_t calls = 0;   // failed ones included
    int32_t failAt = 0;  // 0: none fails
    bool fromThereOn = false;

    bool nextFails() {
        ++calls;
        return failAt > 0 && (calls == failAt || (fromThereOn && calls > failAt));
    }
};

// What a callback was, for the problems found after it: "<what><kind> of <label>", such as
// "redraw of Placard#2" or "Caption setter of BevelButton#1". The text is put together only
// when a problem needs it; the pointed-to strings outlive the callback.
struct CallbackName {
    const char* what;
    const char* kind = "";
    const std::string* label = nullptr;
    std::string text() const;
};

// A retired run of the page arena: a destroyed control's record, or a block the plug-in freed.
struct RetiredRun {
    const ControlState* record = nullptr;  // null for a block
    std::string freedDuring;                // a block's: the callback that freed it
};

// What HostState::freeBlock made of a block the plug-in freed.
enum class BlockFree { notTheHosts, freed, freedBefore };

struct HostState {
    explicit HostState(HostOptions o) : options(std::move(o)), withheld(options.withheld) {
        objects.setRecycling(!options.quarantineReleased);
    }

    // First, so that it goes last: every record and block lies in it.
    PageArena arena;
    HostOptions options;
    PluginLibrary library;
    std::string loadError;

    std::vector<std::string> resolverLog;
    std::set<std::string> withheld;

    std::vector<VersionDeclaration> versions;
    std::vector<Word> definitions;
    std::map<std::string, Word> definitionByName;
    std::map<Word, ClassLookup> lookups;  // by ControlDefinition, parsed at registration
    std::vector<RegisteredEvent> events;  // index = trampoline number
    int32_t nextEventId = 1001;

    std::vector<std::unique_ptr<Control>> controls;  // destroyed ones stay, marked
    std::map<Word, ControlState*> controlByInstance;
    ControlState* lastControl = nullptr;  // the last one controlFor found: most calls ask for it again
    std::map<std::string, int> placedPerClass;
    std::map<uintptr_t, RetiredRun> retiredRuns;  // by the run's first address

    // Canvases in the order they were made, for maxCanvases; an entry whose control has made
    // another since (or dropped it) is skipped.
    std::deque<std::pair<ControlState*, uint64_t>> canvasOrder;
    uint64_t nextCanvasSerial = 1;
    void madeCanvas(ControlState& c);

    ObjectStore objects;
    std::vector<PictureDraw> pictureDraws;

    std::optional<std::string> defaultFont = std::string("Arial");
    std::optional<std::string> defaultCaption = std::string("Untitled");
    int32_t defaultFontSize = 12;
    int32_t charset = 1;  // DEFAULT_CHARSET
    std::optional<COLORREF> specialBackground = colorRef(0x12, 0x34, 0x56);
    std::map<std::string, std::string> constantValues;

    HeapHooks heap;
    GdiCreationPlan gdiPlans[4];  // by GdiKind

    std::vector<CallRecord> log;
    std::vector<std::string> problems;
    std::vector<ProblemKind> problemKinds;  // problemKinds[i] is the kind of problems[i]
    int callbackDepth = 0;
    const CallbackName* innermostCallback = nullptr;
    int hostDrawing = 0;  // while > 0 the host's own GDI calls are not logged
    // Whose code runs: true for the plug-in (a callback), false for a test's code run inside a
    // handler or receiver. GDI calls are logged only while the innermost is the plug-in's.
    std::vector<unsigned char> codeStack;
    bool pluginCodeRuns() const { return hostDrawing == 0 && !codeStack.empty() && codeStack.back(); }

    Host* owner = nullptr;  // the facade, for Control::host()

    static HostState* current();
    static void setCurrent(HostState* state);

    // "during Reset of Probe#1, " before a problem's text, or nothing outside any callback.
    static std::string duringPrefix(const CallbackName* during) {
        return during ? "during " + during->text() + ", " : std::string();
    }
    void problem(ProblemKind kind, const std::string& text) {
        problems.push_back(text);
        problemKinds.push_back(kind);
    }
    bool recording() const { return options.recordCalls; }
    void record(CallKind kind, const char* name, std::string args);
    // The same, with the argument text made by makeArgs() only when calls are recorded.
    template <typename MakeArgs, typename = decltype(std::declval<MakeArgs&>()())>
    void record(CallKind kind, const char* name, MakeArgs makeArgs) {
        if (recording()) record(kind, name, std::string(makeArgs()));
    }

    // A readable name for any handle: a control label, an object label, "null" or the address.
    std::string label(Word handle) const;
    ControlState* controlFor(Word instance, const char* routine);  // problem for unknown or destroyed
    HostObject* objectFor(Word handle, ObjectKind kind, const char* routine);  // problem when wrong

    bool isCanvasDC(HDC dc) const;
    int32_t outstandingPluginGraphics() const;
    void checkAfterCallback(const CallbackName& what);
    // Destroyed records and freed blocks the plug-in touched since the last report, as problems.
    void reportQuarantineTouches(const CallbackName* during);
    // On destroy: the record retired (or, without quarantine, released).
    void retireRecord(ControlState& c);
    // The plug-in's heap blocks while the host quarantines: each on pages of its own from the
    // arena, filled with freshBlockBytePattern unless asked zeroed; a freed one is retired.
    void* allocateBlock(size_t bytes, bool zeroed);
    BlockFree freeBlock(void* block);
    // When a freed block was freed: "freed during Reset of Probe#1" (or "freed outside any callback").
    std::string freedDuring(const void* block) const;
    // A getter's or method's result: a string comes with one reference for the caller, which the
    // plug-in no longer holds.
    Word handedBack(Word result) {
        if (!result || !options.checkAfterCallbacks) return result;
        HostObject* o = objects.find(result);
        if (o && o->kind == ObjectKind::string && o->heldByPlugin > 0) --o->heldByPlugin;
        return result;
    }
    // Once per host, the first time the arena left a retired run open: a host problem.
    void noteUnguardedRuns();
    bool quarantineLossReported = false;
    void onRegisterControl(Word definition);
};

// Pauses the call log while the host itself draws or inspects a device context.
class HostDrawing {
public:
    explicit HostDrawing(HostState& h) : h_(h) { ++h_.hostDrawing; }
    ~HostDrawing() { --h_.hostDrawing; }

private:
    HostState& h_;
};

// Wraps one call into the plug-in: everything that must hold afterwards is checked when it ends
// (unless the Host was made without checkAfterCallbacks). Without the checks a scope costs a few
// stores: it wraps every property and method call, which must stay near the routine's own cost.
// Inlined into every call into the plug-in: without checks (the lean host) it costs two
// counters, the code stack's entry, the innermost callback's name (which a freed block is
// told by) and one test of pending quarantine touches.
class CallbackScope {
public:
    __attribute__((always_inline)) CallbackScope(HostState& h, CallbackName what)
        : h_(h), what_(what), outer_(h.innermostCallback) {
        if (h.options.checkAfterCallbacks) noteBefore();
        ++h_.callbackDepth;
        h_.codeStack.push_back(1);
        h_.innermostCallback = &what_;
    }
    __attribute__((always_inline)) ~CallbackScope() {
        h_.innermostCallback = outer_;
        h_.codeStack.pop_back();
        --h_.callbackDepth;
        if (pendingQuarantineTouches) h_.reportQuarantineTouches(&what_);
        if (before_) checkAfter();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    // What the checks compare with, noted before the call; made only when checking.
    struct Before {
        // No default member initializers: with one, clang 14 (the fuzzing build) cannot make the
        // record in emplace() while the enclosing class is incomplete.
        int32_t graphics;
        std::vector<std::pair<std::shared_ptr<Canvas>, DcState>> canvases;
    };
    void noteBefore();
    void checkAfter();

    HostState& h_;
    CallbackName what_;
    const CallbackName* outer_;
    std::unique_ptr<Before> before_;  // a pointer, so the scope without checks destroys nothing
};

// ---- small helpers of the host's files -----------------------------------------------------------

inline void* pointerOf(Word address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

inline void writeWordAt(Word address, int32_t offset, Word value) {
    memcpy(static_cast<unsigned char*>(pointerOf(address)) + offset, &value, sizeof value);
}

inline int16_t cut16(int value) { return static_cast<int16_t>(value); }

std::string hexWord(Word value);  // "0x0000ABCD"
const char* slotName(int slot);  // "mouseDown", "slot 14"

inline Word readWordAt(Word address, int32_t offset) {
    Word value;
    memcpy(&value, static_cast<const unsigned char*>(pointerOf(address)) + offset, sizeof value);
    return value;
}

// The routine in a slot of the class's behaviour table, read now; null for an empty slot.
template <typename Fn>
Fn slotRoutine(const ControlState& c, int slot) {
    const Word behaviour = readWordAt(c.definition, 56);
    if (!behaviour || slot < 0 || slot >= 25) return nullptr;
    return reinterpret_cast<Fn>(pointerOf(readWordAt(behaviour, 4 * slot)));
}

// The calling shapes of the plug-in's routines.
using InstanceSlot = void(BKH_CDECL*)(Word);
using RedrawSlot = void(BKH_CDECL*)(Word, Word);
using MouseDownSlot = uint32_t(BKH_CDECL*)(Word, int32_t, int32_t);
using MouseSlot = void(BKH_CDECL*)(Word, int32_t, int32_t);
using Getter = Word(BKH_CDECL*)(Word, int32_t);
using Setter = void(BKH_CDECL*)(Word, int32_t, Word);
using MethodRoutine = Word(BKH_CDECL*)(Word, Word, Word, Word);
using AssignRoutine = void(BKH_CDECL*)(Word, Word, Word, Word, Word);
using PluginMain = void(BKH_CDECL*)(void* (BKH_CDECL*)(const char*));

// Host routine and trampoline addresses (routines.cpp).
void* hostRoutine(const char* name);
void* eventTrampoline(size_t index);
constexpr size_t maxRegisteredEvents = 64;
void* BKH_CDECL resolverEntry(const char* name);


}  // namespace detail
}  // namespace bkhost
