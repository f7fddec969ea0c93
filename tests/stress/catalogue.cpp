/*
 * Copies the host's registration records into plain tables and looks names up in them.
 * Catalogue::read takes the names, counts and flags it needs by value, so the result does not lean
 * on the host afterwards. The lookups compare names exactly and hand out pointers into the
 * catalogue's own vectors, which hold only while those vectors stay unchanged.
 */
#include "tests/stress/catalogue.h"

namespace bkstress {

bool ClassEntry::hasMethod(const std::string& method) const {
    for (const MethodEntry& m : methods)
        if (m.name == method) return true;
    return false;
}

const PropertyEntry* ClassEntry::property(const std::string& name) const {
    for (const PropertyEntry& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

const ClassEntry* Catalogue::find(const std::string& name) const {
    for (const ClassEntry& c : classes)
        if (c.name == name) return &c;
    return nullptr;
}

Catalogue Catalogue::read(bkhost::Host& host) {
    Catalogue catalogue;
    for (const std::string& name : host.registeredClassNames()) {
        const bkhost::ClassInfo info = host.classInfo(name);
        ClassEntry entry;
        entry.name = name;
        entry.defaultWidth = info.defaultWidth;
        entry.defaultHeight = info.defaultHeight;
        // Only whether a slot is filled survives: a nonzero entry becomes true and its value is
        // dropped.
        for (int slot = 0; slot < 25; ++slot)
            entry.slots[static_cast<size_t>(slot)] = info.slots[static_cast<size_t>(slot)] != 0;
        for (const bkhost::PropertyInfo& p : info.properties)
            entry.properties.push_back({p.name, p.type, p.hasGetter(), p.hasSetter(), p.param});
        for (const bkhost::MethodInfo& m : info.methods)
            entry.methods.push_back({m.name(), m.parameterCount(), m.assignRoutine != 0});
        for (const bkhost::EventInfo& e : info.events)
            entry.events.push_back({e.name(), static_cast<int>(e.parameterNames().size())});
        catalogue.classes.push_back(entry);
    }
    return catalogue;
}

}  // namespace bkstress
