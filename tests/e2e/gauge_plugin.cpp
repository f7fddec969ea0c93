// A plug-in of one class that the playground has never heard of, Gauge, registered through the
// host's resolver like bevelkit's: the playground must list its properties from its records
// alone. Every property is a field the host reads and writes itself, so the class needs no
// routine but a redraw that draws nothing.
#include <stdint.h>

namespace {

using Word = uint32_t;
using Resolver = void*(__attribute__((cdecl)) *)(const char* name);

struct PropertyDefinition {
    const char* group;
    const char* name;
    const char* type;
    int32_t flags;
    Word getter, setter;  // -1: the host accesses the field at param itself
    int32_t param;
    int32_t editor;
    int32_t enumCount;
    const char* const* enumEntries;
};
static_assert(sizeof(PropertyDefinition) == 40, "the host reads ten words");

struct EventDefinition {
    const char* declaration;
    int32_t eventId;  // written by the host
};
static_assert(sizeof(EventDefinition) == 8, "the host reads two words");

struct ControlDefinition {
    int32_t version;
    const char* name;
    int32_t dataSize;
    uint32_t flags;
    int32_t paletteIcon1, paletteIcon2;
    int32_t defaultWidth, defaultHeight;
    const PropertyDefinition* properties;
    int32_t propertyCount;
    const void* methods;
    int32_t methodCount;
    EventDefinition* events;
    int32_t eventCount;
    const void* behaviour;
    int32_t dataOffset;  // written by the host
    int32_t reserved16, reserved17;
    const char* interfaces;
    const void* bindings;
    int32_t bindingCount;
};
static_assert(sizeof(ControlDefinition) == 84, "the host reads 21 words");

constexpr Word none = 0xFFFFFFFFu;
const char* const levels[] = {"=#900", "=#901", "=#902"};

const PropertyDefinition properties[] = {
    {"Appearance", "Label", "String", 1, none, none, 0, 0, 0, nullptr},
    {"Appearance", "Level", "Integer", 1, none, none, 4, 0, 3, levels},
    {"Behavior", "Lit", "Boolean", 1, none, none, 8, 0, 0, nullptr},
    {"Behavior", "Count", "integer", 1, none, none, 12, 0, 0, nullptr},
};

EventDefinition events[] = {{"Changed", 0}};

void __attribute__((cdecl)) drawNothing(Word, Word) {}
void __attribute__((cdecl)) doNothing(Word) {}

void* behaviour[25] = {};

ControlDefinition gauge = {5,       "Gauge", 16, 0, 400, 401, 40, 20, properties, 4, nullptr, 0, events, 1,
                           behaviour, 0,       0,  0, nullptr, nullptr, 0};

}  // namespace

extern "C" __declspec(dllexport) void __attribute__((cdecl)) KOVAPluginMain(Resolver resolver) {
    behaviour[2] = reinterpret_cast<void*>(drawNothing);
    behaviour[10] = reinterpret_cast<void*>(doNothing);
    behaviour[12] = reinterpret_cast<void*>(drawNothing);
    auto declare = reinterpret_cast<void(__attribute__((cdecl)) *)(int32_t)>(resolver("RegisterPluginVersion"));
    auto registerControl = reinterpret_cast<void(__attribute__((cdecl)) *)(ControlDefinition*)>(
        resolver("PluginRegisterControl"));
    if (declare) declare(5);
    if (registerControl) registerControl(&gauge);
}
