// The registration records the host reads word by word. Every field is one 32-bit word at a
// fixed offset, so the layouts below are part of the interface and are pinned with
// static_asserts. The host keeps the addresses of the records and writes two kinds of word into
// them, a definition's dataOffset and an event's eventId, and nothing else; it never moves a
// registration record. The records live in writable data for those two words, which the plug-in
// reads afresh at each use.
#pragma once

#include <stddef.h>

#include "core/abi.h"

namespace bk {

// construct, destruct, idle and slots 10, 14 and 15: the instance and nothing else.
using InstanceRoutine = void(BK_CDECL*)(ControlInstance);
using RedrawRoutine = void(BK_CDECL*)(ControlInstance, HostGraphics);
using MouseDownRoutine = bool(BK_CDECL*)(ControlInstance, int32_t x, int32_t y);
using MouseRoutine = void(BK_CDECL*)(ControlInstance, int32_t x, int32_t y);

using PropertyGetter = uint32_t(BK_CDECL*)(ControlInstance, int32_t param);
using PropertySetter = void(BK_CDECL*)(ControlInstance, int32_t param, uint32_t value);

// The number of rows of a record table, for the count word beside the table's address.
template <typename T, size_t N>
constexpr int32_t countOf(const T (&)[N]) {
    return static_cast<int32_t>(N);
}

// -1 in a getter or setter word: the host reads or writes the field at `param` itself.
struct NoRoutine {};
constexpr NoRoutine noRoutine{};

struct GetterWord {
    union {
        PropertyGetter routine;
        uint32_t word;
    };
    constexpr GetterWord(PropertyGetter r) : routine(r) {}
    constexpr GetterWord(NoRoutine) : word(0xFFFFFFFFu) {}
};
struct SetterWord {
    union {
        PropertySetter routine;
        uint32_t word;
    };
    constexpr SetterWord(PropertySetter r) : routine(r) {}
    constexpr SetterWord(NoRoutine) : word(0xFFFFFFFFu) {}
};
static_assert(sizeof(GetterWord) == 4 && sizeof(SetterWord) == 4, "one word each");

// A field left out of a table row takes the value given here.
struct PropertyDefinition {
    const char* group;
    const char* name;
    const char* type;
    int32_t flags;
    GetterWord getter;
    SetterWord setter;
    int32_t param = 0;
    int32_t editor = 0;
    int32_t enumCount = 0;
    const char** enumEntries = nullptr;
};
static_assert(sizeof(PropertyDefinition) == 40, "PropertyDefinition is 10 words");
static_assert(offsetof(PropertyDefinition, group) == 0, "");
static_assert(offsetof(PropertyDefinition, name) == 4, "");
static_assert(offsetof(PropertyDefinition, type) == 8, "");
static_assert(offsetof(PropertyDefinition, flags) == 12, "");
static_assert(offsetof(PropertyDefinition, getter) == 16, "");
static_assert(offsetof(PropertyDefinition, setter) == 20, "");
static_assert(offsetof(PropertyDefinition, param) == 24, "");
static_assert(offsetof(PropertyDefinition, editor) == 28, "");
static_assert(offsetof(PropertyDefinition, enumCount) == 32, "");
static_assert(offsetof(PropertyDefinition, enumEntries) == 36, "");

// A method routine takes the instance and then the declared parameters; the word holds
// whichever shape the declaration needs.
using MethodNoArgs = void(BK_CDECL*)(ControlInstance);
using MethodWord = void(BK_CDECL*)(ControlInstance, uint32_t);
using MethodIndex = void(BK_CDECL*)(ControlInstance, int32_t);
using MethodIndexWord = void(BK_CDECL*)(ControlInstance, int32_t, uint32_t);
using MethodIndexResult = uint32_t(BK_CDECL*)(ControlInstance, int32_t);

struct MethodWordOrNull {
    union {
        MethodNoArgs noArgs;
        MethodWord word;
        MethodIndex index;
        MethodIndexWord indexWord;
        MethodIndexResult indexResult;
        uint32_t raw;
    };
    constexpr MethodWordOrNull() : raw(0) {}
    constexpr MethodWordOrNull(MethodNoArgs r) : noArgs(r) {}
    constexpr MethodWordOrNull(MethodWord r) : word(r) {}
    constexpr MethodWordOrNull(MethodIndex r) : index(r) {}
    constexpr MethodWordOrNull(MethodIndexWord r) : indexWord(r) {}
    constexpr MethodWordOrNull(MethodIndexResult r) : indexResult(r) {}
};
static_assert(sizeof(MethodWordOrNull) == 4, "one word");

struct MethodDefinition {
    MethodWordOrNull routine;
    MethodWordOrNull assignRoutine = {};  // only for a method BASIC code may also assign to
    const char* declaration;
};
static_assert(sizeof(MethodDefinition) == 12, "MethodDefinition is 3 words");
static_assert(offsetof(MethodDefinition, routine) == 0, "");
static_assert(offsetof(MethodDefinition, assignRoutine) == 4, "");
static_assert(offsetof(MethodDefinition, declaration) == 8, "");

struct EventDefinition {
    const char* declaration;
    int32_t eventId = 0;  // written by the host; read afresh at every raise
};
static_assert(sizeof(EventDefinition) == 8, "EventDefinition is 2 words");
static_assert(offsetof(EventDefinition, declaration) == 0, "");
static_assert(offsetof(EventDefinition, eventId) == 4, "");

// One routine address per slot; the host calls only the named ones, and a class names only
// the slots it fills.
struct ControlBehaviour {
    InstanceRoutine construct = nullptr;        // 0
    InstanceRoutine destruct = nullptr;         // 1
    RedrawRoutine redraw = nullptr;             // 2
    MouseDownRoutine mouseDown = nullptr;       // 3
    MouseRoutine mouseDrag = nullptr;           // 4
    MouseRoutine mouseUp = nullptr;             // 5
    const void* unused6to9[4] = {};             // 6..9
    InstanceRoutine slot10 = nullptr;           // 10
    InstanceRoutine idle = nullptr;             // 11
    RedrawRoutine redrawSecondary = nullptr;    // 12
    const void* unused13 = nullptr;             // 13
    InstanceRoutine slot14 = nullptr;           // 14
    InstanceRoutine slot15 = nullptr;           // 15
    const void* unused16to24[9] = {};           // 16..24
};
static_assert(sizeof(ControlBehaviour) == 100, "ControlBehaviour is 25 words");
static_assert(offsetof(ControlBehaviour, construct) == 0, "");
static_assert(offsetof(ControlBehaviour, destruct) == 4, "");
static_assert(offsetof(ControlBehaviour, redraw) == 8, "");
static_assert(offsetof(ControlBehaviour, mouseDown) == 12, "");
static_assert(offsetof(ControlBehaviour, mouseDrag) == 16, "");
static_assert(offsetof(ControlBehaviour, mouseUp) == 20, "");
static_assert(offsetof(ControlBehaviour, slot10) == 40, "");
static_assert(offsetof(ControlBehaviour, idle) == 44, "");
static_assert(offsetof(ControlBehaviour, redrawSecondary) == 48, "");
static_assert(offsetof(ControlBehaviour, slot14) == 56, "");
static_assert(offsetof(ControlBehaviour, slot15) == 60, "");

struct BindingDefinition {
    const char* interfaceName;
    const char* text;
    const char* extra;
};
static_assert(sizeof(BindingDefinition) == 12, "BindingDefinition is 3 words");

constexpr int32_t recordVersion = 5;

// A class without properties, methods, events, interfaces or bindings leaves those fields out.
struct ControlDefinition {
    int32_t version;
    const char* name;
    int32_t dataSize;
    uint32_t flags;  // read by the host only
    int32_t paletteIcon1;
    int32_t paletteIcon2;
    int32_t defaultWidth;
    int32_t defaultHeight;
    PropertyDefinition* properties = nullptr;
    int32_t propertyCount = 0;
    MethodDefinition* methods = nullptr;
    int32_t methodCount = 0;
    EventDefinition* events = nullptr;
    int32_t eventCount = 0;
    ControlBehaviour* behaviour;
    int32_t dataOffset = 0;  // written by the host before it calls any routine of the class
    int32_t reserved16 = 0;
    int32_t reserved17 = 0;
    const char* interfaces = nullptr;
    BindingDefinition* bindings = nullptr;
    int32_t bindingCount = 0;
};
static_assert(sizeof(ControlDefinition) == 84, "ControlDefinition is 21 words");
static_assert(offsetof(ControlDefinition, version) == 0, "");
static_assert(offsetof(ControlDefinition, name) == 4, "");
static_assert(offsetof(ControlDefinition, dataSize) == 8, "");
static_assert(offsetof(ControlDefinition, flags) == 12, "");
static_assert(offsetof(ControlDefinition, paletteIcon1) == 16, "");
static_assert(offsetof(ControlDefinition, paletteIcon2) == 20, "");
static_assert(offsetof(ControlDefinition, defaultWidth) == 24, "");
static_assert(offsetof(ControlDefinition, defaultHeight) == 28, "");
static_assert(offsetof(ControlDefinition, properties) == 32, "");
static_assert(offsetof(ControlDefinition, propertyCount) == 36, "");
static_assert(offsetof(ControlDefinition, methods) == 40, "");
static_assert(offsetof(ControlDefinition, methodCount) == 44, "");
static_assert(offsetof(ControlDefinition, events) == 48, "");
static_assert(offsetof(ControlDefinition, eventCount) == 52, "");
static_assert(offsetof(ControlDefinition, behaviour) == 56, "");
static_assert(offsetof(ControlDefinition, dataOffset) == 60, "");
static_assert(offsetof(ControlDefinition, reserved16) == 64, "");
static_assert(offsetof(ControlDefinition, reserved17) == 68, "");
static_assert(offsetof(ControlDefinition, interfaces) == 72, "");
static_assert(offsetof(ControlDefinition, bindings) == 76, "");
static_assert(offsetof(ControlDefinition, bindingCount) == 80, "");

// The per-instance record of a control: the instance's address plus its class's dataOffset
// word, read at each call because the host may rewrite the word and move the per-instance
// records of the class's controls. Each class asks on its own definition, through one short
// accessor of its own (placardData(instance), bevelButtonData(instance)).
template <typename Data>
Data* instanceData(ControlInstance instance, ControlDefinition* definition) {
    // The host places each record on a word boundary, as the records are laid out in words.
    return reinterpret_cast<Data*>(instance + *static_cast<const volatile int32_t*>(&definition->dataOffset));
}

// Slot 10 of every class.
void BK_CDECL ignoreInstance(ControlInstance instance);

}  // namespace bk
