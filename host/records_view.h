// What the host reads from the plug-in's registration records. The host knows the records only
// as words at byte offsets, so everything here is read through raw addresses, never through the
// plug-in's own structs.
#pragma once

#include <stdint.h>

#include <array>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bkhost {

using Word = uint32_t;  // every value crossing the boundary; handles and routines are addresses

constexpr Word noRoutineWord = 0xFFFFFFFFu;  // a getter or setter word of -1

// Reads one little-endian word at address + offset.
Word wordAt(Word address, int32_t offset);
// A NUL-terminated string at a string pointer; nullopt for a null pointer.
std::optional<std::string> stringAt(Word pointer);

struct PropertyInfo {
    Word address = 0;
    std::string group, name, type;  // "(null)" where the record holds a null pointer
    int32_t flags = 0;
    Word getter = 0, setter = 0;  // noRoutineWord: the host accesses the field at param itself
    int32_t param = 0;
    int32_t editor = 0;
    int32_t enumCount = 0;
    Word enumEntriesAddress = 0;
    std::vector<std::string> enumEntries;

    bool hasGetter() const { return getter != noRoutineWord; }
    bool hasSetter() const { return setter != noRoutineWord; }
    // Bytes of a field the host reads or writes itself: 4, 1 for Boolean types; 0 for an unknown type.
    int fieldWidth() const;
};

struct MethodInfo {
    Word address = 0;
    Word routine = 0, assignRoutine = 0;
    std::string declaration;
    std::string name() const;  // the declaration up to '(' or ' '
    int parameterCount() const;
};

struct EventInfo {
    Word address = 0;
    std::string declaration;
    int32_t eventId = 0;
    std::string name() const;
    // "MouseDown(X As Integer, Y As Integer) As Boolean" has the parameters X and Y.
    std::vector<std::string> parameterNames() const;
};

struct BindingInfo {
    Word address = 0;
    std::optional<std::string> interfaceName, text, extra;
};

// Slot numbers of the 25-word behaviour table.
enum Slot {
    slotConstruct = 0,
    slotDestruct = 1,
    slotRedraw = 2,
    slotMouseDown = 3,
    slotMouseDrag = 4,
    slotMouseUp = 5,
    slotIdle = 11,
    slotRedrawSecondary = 12,
};

struct ClassInfo {
    Word address = 0;
    std::array<Word, 21> words{};  // the record as it stands, word by word
    int32_t version = 0;
    std::string name;
    int32_t dataSize = 0;
    uint32_t flags = 0;
    int32_t paletteIcon1 = 0, paletteIcon2 = 0;
    int32_t defaultWidth = 0, defaultHeight = 0;
    Word propertiesAddress = 0;
    int32_t propertyCount = 0;
    std::vector<PropertyInfo> properties;
    Word methodsAddress = 0;
    int32_t methodCount = 0;
    std::vector<MethodInfo> methods;
    Word eventsAddress = 0;
    int32_t eventCount = 0;
    std::vector<EventInfo> events;
    Word behaviourAddress = 0;
    std::array<Word, 25> slots{};  // all zero when the behaviour pointer is null
    int32_t dataOffset = 0;
    Word reserved16 = 0, reserved17 = 0;
    std::optional<std::string> interfaces;
    Word bindingsAddress = 0;
    int32_t bindingCount = 0;
    std::vector<BindingInfo> bindings;

    const PropertyInfo* property(const std::string& propertyName) const;
    const MethodInfo* method(const std::string& methodName) const;
    const EventInfo* event(const std::string& eventName) const;
    const EventInfo* eventWithId(int32_t id) const;
};

// Reads a ControlDefinition and everything it points to, as it stands now.
ClassInfo readClassInfo(Word definitionAddress);

// What a property or method call needs of a class's record, parsed once when the class
// registers: the tables are the plug-in's constant data, so a call looks its entry up by name
// instead of reading the whole record again. Event ids are not kept here: the host assigns them
// and reads them from the record whenever it needs one.
struct PropertyEntry {
    std::string type;
    Word getter = noRoutineWord, setter = noRoutineWord;
    int32_t param = 0;
    int fieldWidth = 0;       // PropertyInfo::fieldWidth
    bool counted = false;     // String or Picture: the host keeps a reference on a stored value
    bool isString = false;    // a value read directly comes with a reference for the caller
    bool hasGetter() const { return getter != noRoutineWord; }
    bool hasSetter() const { return setter != noRoutineWord; }
};

struct MethodEntry {
    Word routine = 0, assignRoutine = 0;
    int parameterCount = 0;
    std::string declaration;
};

// Names are looked up as they come (a literal, a std::string), with no std::string made for it.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct ClassLookup {
    std::unordered_map<std::string, PropertyEntry, NameHash, std::equal_to<>> properties;  // the first entry of a name wins
    std::unordered_map<std::string, MethodEntry, NameHash, std::equal_to<>> methods;

    // The entry, or null; `storedName`, when given, receives the entry's own NUL-ended name.
    const PropertyEntry* property(std::string_view name, const char** storedName = nullptr) const;
    const MethodEntry* method(std::string_view name, const char** storedName = nullptr) const;
};

ClassLookup readClassLookup(Word definitionAddress);

}  // namespace bkhost
