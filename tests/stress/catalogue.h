// What the generator knows of the plug-in: the registered classes with their slots, properties,
// methods and events, read once through the host from the registration records. The driver
// covers whatever is registered.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/host.h"

namespace bkstress {

struct PropertyEntry {
    std::string name, type;
    bool getter = false, setter = false;
    int32_t param = 0;  // where the host reads and writes the field itself
    bool isString() const { return type == "String" || type == "string"; }
    bool isPicture() const { return type == "Picture"; }
    bool isBoolean() const { return type == "Boolean" || type == "boolean"; }
};

struct MethodEntry {
    std::string name;
    int parameters = 0;
    bool assignable = false;
};

struct EventEntry {
    std::string name;
    int parameters = 0;
};

struct ClassEntry {
    std::string name;
    int defaultWidth = 0, defaultHeight = 0;
    std::array<bool, 25> slots{};
    std::vector<PropertyEntry> properties;
    std::vector<MethodEntry> methods;
    std::vector<EventEntry> events;

    bool hasMethod(const std::string& method) const;
    const PropertyEntry* property(const std::string& name) const;
};

struct Catalogue {
    std::vector<ClassEntry> classes;

    const ClassEntry* find(const std::string& name) const;
    // Reads every class the plug-in registers with this host.
    static Catalogue read(bkhost::Host& host);
};

}  // namespace bkstress
