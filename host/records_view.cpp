/*
 * Copies a plug-in's registration records out of raw 32-bit addresses into ordinary C++ values.
 * readClassInfo takes the 21 words of the record first, then follows the table pointers among them
 * and turns the strings they lead to into std::string. readClassLookup runs that same reading once
 * and condenses the properties and methods into maps keyed by name. Addresses are tested for null
 * at most, so a non-null one must point at readable memory. The results own their text and do not
 * change when the plug-in's memory does.
 */
#include "host/records_view.h"

#include <string.h>

namespace bkhost {
namespace {

// Counts are the plug-in's; a damaged record must not make the host read megabytes.
constexpr int32_t maxTableEntries = 256;

// Holds a table's count to 0..256: -3 gives 0, 40 stays 40, 300 gives 256.
int32_t usableCount(int32_t count) { return count < 0 ? 0 : (count > maxTableEntries ? maxTableEntries : count); }

const void* pointer(Word address) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(address)); }

// A null pointer and a string that reads "(null)" give the same text here; stringAt keeps them
// apart.
std::string requiredString(Word pointer) { return stringAt(pointer).value_or("(null)"); }

// The leading identifier of a BASIC declaration.
std::string declaredName(const std::string& declaration) {
    // "MouseDown(X As Integer)" has its first '(' at index 9, so the name is the nine letters
    // before it. With neither character found, end is npos and substr keeps the whole declaration.
    size_t end = declaration.find_first_of("( ");
    return declaration.substr(0, end);
}

// Cuts the text between the first '(' and the next ')' at its commas and keeps the first word of a
// part: "Move(dx As Integer, dy As Integer)" gives dx and dy.
std::vector<std::string> declaredParameters(const std::string& declaration) {
    std::vector<std::string> names;
    size_t open = declaration.find('(');
    if (open == std::string::npos) return names;
    size_t close = declaration.find(')', open);
    // When ')' is missing, the rest of the text counts as the list.
    std::string inside = declaration.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    size_t start = 0;
    // start may equal the size: for "()" the one pass sees an empty part and adds nothing, and
    // after a trailing comma substr at the very end is still valid.
    while (start <= inside.size()) {
        size_t comma = inside.find(',', start);
        std::string part = inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t first = part.find_first_not_of(' ');
        if (first != std::string::npos) {
            size_t last = part.find(' ', first);
            names.push_back(part.substr(first, last == std::string::npos ? std::string::npos : last - first));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

}  // namespace

// memcpy, since a word at an arbitrary byte offset need not be aligned for a direct load.
Word wordAt(Word address, int32_t offset) {
    Word value;
    memcpy(&value, static_cast<const unsigned char*>(pointer(address)) + offset, sizeof value);
    return value;
}

std::optional<std::string> stringAt(Word p) {
    if (p == 0) return std::nullopt;
    return std::string(static_cast<const char*>(pointer(p)));
}

// The comparison is exact, so "INTEGER" or "picture" gives 0.
int PropertyInfo::fieldWidth() const {
    if (type == "Boolean" || type == "boolean") return 1;
    if (type == "Integer" || type == "integer" || type == "String" || type == "string" || type == "Picture") return 4;
    return 0;
}

std::string MethodInfo::name() const { return declaredName(declaration); }
int MethodInfo::parameterCount() const { return static_cast<int>(declaredParameters(declaration).size()); }
std::string EventInfo::name() const { return declaredName(declaration); }
std::vector<std::string> EventInfo::parameterNames() const { return declaredParameters(declaration); }

// The first of several equal names is found. The pointer leads into the vector, so it lasts no
// longer than this ClassInfo with its list unchanged.
const PropertyInfo* ClassInfo::property(const std::string& propertyName) const {
    for (const PropertyInfo& p : properties)
        if (p.name == propertyName) return &p;
    return nullptr;
}

const MethodInfo* ClassInfo::method(const std::string& methodName) const {
    for (const MethodInfo& m : methods)
        if (m.name() == methodName) return &m;
    return nullptr;
}

const EventInfo* ClassInfo::event(const std::string& eventName) const {
    for (const EventInfo& e : events)
        if (e.name() == eventName) return &e;
    return nullptr;
}

// Compares the ids as they stood when readClassInfo ran; ids assigned later need a fresh reading.
const EventInfo* ClassInfo::eventWithId(int32_t id) const {
    for (const EventInfo& e : events)
        if (e.eventId == id) return &e;
    return nullptr;
}

ClassInfo readClassInfo(Word d) {
    ClassInfo c;
    c.address = d;
    // Word i lies at byte 4 * i, so 84 bytes from d must be readable.
    for (int i = 0; i < 21; ++i) c.words[i] = wordAt(d, 4 * i);
    auto s32 = [&](int word) { return static_cast<int32_t>(c.words[word]); };

    c.version = s32(0);
    c.name = requiredString(c.words[1]);
    c.dataSize = s32(2);
    c.flags = c.words[3];
    c.paletteIcon1 = s32(4);
    c.paletteIcon2 = s32(5);
    c.defaultWidth = s32(6);
    c.defaultHeight = s32(7);
    c.propertiesAddress = c.words[8];
    c.propertyCount = s32(9);
    c.methodsAddress = c.words[10];
    c.methodCount = s32(11);
    c.eventsAddress = c.words[12];
    c.eventCount = s32(13);
    c.behaviourAddress = c.words[14];
    c.dataOffset = s32(15);
    c.reserved16 = c.words[16];
    c.reserved17 = c.words[17];
    c.interfaces = stringAt(c.words[18]);
    c.bindingsAddress = c.words[19];
    c.bindingCount = s32(20);

    // A null table leaves the list empty while propertyCount keeps the record's own number. The
    // two also differ when the count is clamped, so loops over the list must go by its size.
    if (c.propertiesAddress) {
        for (int32_t i = 0; i < usableCount(c.propertyCount); ++i) {
            PropertyInfo p;
            // An entry is ten words: entry 2 starts 80 bytes into the table.
            p.address = c.propertiesAddress + 40 * i;
            p.group = requiredString(wordAt(p.address, 0));
            p.name = requiredString(wordAt(p.address, 4));
            p.type = requiredString(wordAt(p.address, 8));
            p.flags = static_cast<int32_t>(wordAt(p.address, 12));
            p.getter = wordAt(p.address, 16);
            p.setter = wordAt(p.address, 20);
            p.param = static_cast<int32_t>(wordAt(p.address, 24));
            p.editor = static_cast<int32_t>(wordAt(p.address, 28));
            p.enumCount = static_cast<int32_t>(wordAt(p.address, 32));
            p.enumEntriesAddress = wordAt(p.address, 36);
            if (p.enumEntriesAddress)
                for (int32_t k = 0; k < usableCount(p.enumCount); ++k)
                    p.enumEntries.push_back(requiredString(wordAt(p.enumEntriesAddress, 4 * k)));
            c.properties.push_back(p);
        }
    }
    if (c.methodsAddress) {
        for (int32_t i = 0; i < usableCount(c.methodCount); ++i) {
            MethodInfo m;
            m.address = c.methodsAddress + 12 * i;
            m.routine = wordAt(m.address, 0);
            m.assignRoutine = wordAt(m.address, 4);
            m.declaration = requiredString(wordAt(m.address, 8));
            c.methods.push_back(m);
        }
    }
    if (c.eventsAddress) {
        for (int32_t i = 0; i < usableCount(c.eventCount); ++i) {
            EventInfo e;
            e.address = c.eventsAddress + 8 * i;
            e.declaration = requiredString(wordAt(e.address, 0));
            e.eventId = static_cast<int32_t>(wordAt(e.address, 4));
            c.events.push_back(e);
        }
    }
    // The behaviour table carries no count: once its pointer is set, 100 bytes there must be
    // readable.
    if (c.behaviourAddress)
        for (int i = 0; i < 25; ++i) c.slots[i] = wordAt(c.behaviourAddress, 4 * i);
    if (c.bindingsAddress) {
        for (int32_t i = 0; i < usableCount(c.bindingCount); ++i) {
            BindingInfo b;
            b.address = c.bindingsAddress + 12 * i;
            // These stay optional, so a null pointer is not turned into "(null)" as in the tables
            // above.
            b.interfaceName = stringAt(wordAt(b.address, 0));
            b.text = stringAt(wordAt(b.address, 4));
            b.extra = stringAt(wordAt(b.address, 8));
            c.bindings.push_back(b);
        }
    }
    return c;
}

// On a miss storedName is left untouched. On a hit it points into the map's key, which stays put
// while the entry exists, and serves callers whose string_view has no NUL at its end.
const PropertyEntry* ClassLookup::property(std::string_view name, const char** storedName) const {
    auto it = properties.find(name);
    if (it == properties.end()) return nullptr;
    if (storedName) *storedName = it->first.c_str();
    return &it->second;
}

const MethodEntry* ClassLookup::method(std::string_view name, const char** storedName) const {
    auto it = methods.find(name);
    if (it == methods.end()) return nullptr;
    if (storedName) *storedName = it->first.c_str();
    return &it->second;
}

ClassLookup readClassLookup(Word definitionAddress) {
    const ClassInfo info = readClassInfo(definitionAddress);
    ClassLookup lookup;
    for (const PropertyInfo& p : info.properties) {
        PropertyEntry e;
        e.type = p.type;
        e.getter = p.getter;
        e.setter = p.setter;
        e.param = p.param;
        e.fieldWidth = p.fieldWidth();
        e.isString = p.type == "String" || p.type == "string";
        // "String" sets both flags, "Picture" sets counted alone, "Integer" neither.
        e.counted = e.isString || p.type == "Picture";
        // emplace leaves an existing entry as it is, which agrees with ClassInfo::property on
        // duplicates.
        lookup.properties.emplace(p.name, e);
    }
    for (const MethodInfo& m : info.methods)
        lookup.methods.emplace(m.name(), MethodEntry{m.routine, m.assignRoutine, m.parameterCount(), m.declaration});
    return lookup;
}

}  // namespace bkhost
