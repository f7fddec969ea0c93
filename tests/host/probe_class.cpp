/*
 * Builds a control class out of plain word arrays and hands it to a host, so host behaviour can be
 * tested with routines the test supplies. The arrays hold the addresses of static routines, and
 * each routine forwards to its entry in the shared hooks or falls back to a fixed default.
 * Registration empties the hooks and rebuilds the arrays, so a test must set its hooks afterwards.
 * Raising an event goes back through the current host to find the handler.
 */
#include "tests/host/probe_class.h"

#include <string.h>

namespace probe {

Hooks hooks;

namespace {

using bkhost::Word;

// The cast keeps the whole address only where a pointer is no wider than Word.
Word w(const void* p) { return static_cast<Word>(reinterpret_cast<uintptr_t>(p)); }
template <typename Fn>
Word r(Fn fn) {
    return static_cast<Word>(reinterpret_cast<uintptr_t>(fn));
}

void BKH_CDECL construct(Word instance) {
    if (hooks.construct) hooks.construct(instance);
}
void BKH_CDECL destruct(Word instance) {
    if (hooks.destruct) hooks.destruct(instance);
}
void BKH_CDECL redraw(Word instance, Word graphics) {
    if (hooks.redraw) hooks.redraw(instance, graphics);
}
// Without a hook the press is answered with 1, unlike the other routines returning a value, which
// give 0 or, for add, the sum.
uint32_t BKH_CDECL mouseDown(Word instance, int32_t x, int32_t y) { return hooks.mouseDown ? hooks.mouseDown(instance, x, y) : 1; }
Word BKH_CDECL titleGetter(Word instance, int32_t param) { return hooks.titleGetter ? hooks.titleGetter(instance, param) : 0; }
void BKH_CDECL titleSetter(Word instance, int32_t param, Word value) {
    if (hooks.titleSetter) hooks.titleSetter(instance, param, value);
}
void BKH_CDECL countSetter(Word instance, int32_t param, Word value) {
    if (hooks.countSetter) hooks.countSetter(instance, param, value);
}
// Reset, Add and Item share one hook, which can tell them apart by the number of arguments: none,
// two or one.
Word BKH_CDECL reset(Word instance) { return hooks.method ? hooks.method(instance, {}) : 0; }
Word BKH_CDECL add(Word instance, Word a, Word b) { return hooks.method ? hooks.method(instance, {a, b}) : a + b; }
Word BKH_CDECL item(Word instance, Word row) { return hooks.method ? hooks.method(instance, {row}) : 0; }
void BKH_CDECL itemAssign(Word instance, Word row, Word value) {
    if (hooks.itemAssign) hooks.itemAssign(instance, row, value);
}

const char* const levelEntries[] = {"=#1", "=#2"};

// These arrays have static storage because the definition refers to them by address and is still
// read after registration.
Word behaviour[25];
Word properties[4 * 10];
Word methods[3 * 3];
Word events[2 * 2];
Word bindings[3];
Word definition[21];

void build() {
    memset(behaviour, 0, sizeof behaviour);
    behaviour[0] = r(&construct);
    behaviour[1] = r(&destruct);
    behaviour[2] = r(&redraw);
    behaviour[3] = r(&mouseDown);
    behaviour[12] = r(&redraw);

    const Word none = bkhost::noRoutineWord;
    // The params 0, 4, 8 and 12 stay below the definition's data size of 16. Only Level has enum
    // entries, so its count of 2 must match levelEntries.
    const Word propertyWords[4][10] = {
        {w("Appearance"), w("Title"), w("String"), 1, r(&titleGetter), r(&titleSetter), 0, 0, 0, 0},
        {w("Appearance"), w("Level"), w("Integer"), 1, none, none, 4, 0, 2, w(levelEntries)},
        {w("Initial State"), w("On"), w("Boolean"), 0, none, none, 8, 0, 0, 0},
        {w("Behavior"), w("Count"), w("integer"), 1, none, r(&countSetter), 12, 0, 0, 0},
    };
    memcpy(properties, propertyWords, sizeof properties);

    const Word methodWords[3][3] = {
        {r(&reset), 0, w("Reset")},
        {r(&add), 0, w("Add(a As Integer, b As Integer) As Integer")},
        {r(&item), r(&itemAssign), w("Item(row As Integer) As String")},
    };
    memcpy(methods, methodWords, sizeof methods);

    events[0] = w("Action");
    events[1] = 0;
    events[2] = w("MouseDown(X As Integer, Y As Integer) As Boolean");
    events[3] = 0;

    bindings[0] = w("ProbeSource");
    bindings[1] = w("%1 probed");
    bindings[2] = w("");

    // The counts 4, 3, 2 and 1 follow the addresses of their tables and must change with them.
    const Word definitionWords[21] = {
        5,          w("Probe"),   16,        24,         300,        301,       40, 20, w(properties), 4, w(methods),
        3,          w(events),    2,         w(behaviour), 0,        0,         0,  w("ProbeSource"), w(bindings), 1,
    };
    memcpy(definition, definitionWords, sizeof definition);
}

}  // namespace

void registerWith(bkhost::Host& host) {
    hooks = Hooks();
    build();
    auto registerControl = reinterpret_cast<void(BKH_CDECL*)(const void*)>(host.routineAddress("PluginRegisterControl"));
    registerControl(definition);
}

Word definitionAddress() { return w(definition); }
// Each event takes two words, name then id, so event 1 has its id at index 3.
Word eventWordAddress(int event) { return w(&events[2 * event + 1]); }

// The event must be 0 or 1, since it indexes the table unchecked.
uint32_t raise(Word instance, int event, int32_t x, int32_t y) {
    auto getEventInstance = hostRoutine<void*(BKH_CDECL*)(Word, int32_t)>("GetEventInstance");
    void* handler = getEventInstance(instance, static_cast<int32_t>(events[2 * event + 1]));
    if (!handler) return 0;
    // Action's handler takes the instance alone; the cast must match its parameters, so x and y
    // are dropped here.
    if (event == 0) return reinterpret_cast<uint32_t(BKH_CDECL*)(Word)>(handler)(instance);
    return reinterpret_cast<uint32_t(BKH_CDECL*)(Word, int32_t, int32_t)>(handler)(instance, x, y);
}

}  // namespace probe
