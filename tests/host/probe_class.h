// A hand-made control class for testing the host without the plug-in: its records are plain
// word arrays laid out as the plug-in's are, and its routines run whatever the test puts in
// the hooks below. Registered through the host's own PluginRegisterControl.
//
//   Probe: dataSize 16, flags 24, palette 300/301, default 40 x 20
//   properties  Title   "String"  getter/setter routines, param 0
//               Level   "Integer" none/none, param 4, enum "=#1" "=#2"
//               On      "Boolean" none/none, param 8
//               Count   "integer" none/setter routine, param 12
//   methods     Reset, Add(a As Integer, b As Integer) As Integer, Item(row As Integer) As String
//               (Item with an assignment routine)
//   events      Action, MouseDown(X As Integer, Y As Integer) As Boolean
//   slots       0 construct, 1 destruct, 2 redraw, 3 mouseDown, 12 redrawSecondary
//   interface   "ProbeSource", one binding {"ProbeSource", "%1 probed", ""}
#pragma once

#include <functional>
#include <vector>

#include "host/host.h"

namespace probe {

using bkhost::Word;

struct Hooks {
    std::function<void(Word instance)> construct, destruct;
    std::function<void(Word instance, Word graphics)> redraw;
    std::function<uint32_t(Word instance, int32_t x, int32_t y)> mouseDown;
    std::function<Word(Word instance, int32_t param)> titleGetter;
    std::function<void(Word instance, int32_t param, Word value)> titleSetter, countSetter;
    std::function<Word(Word instance, std::vector<Word> args)> method;  // Reset, Add and Item
    std::function<void(Word instance, Word row, Word value)> itemAssign;
};
extern Hooks hooks;

// Resets the hooks and the records (dataOffset and eventIds back to 0), then registers.
void registerWith(bkhost::Host& host);

// The records as the host sees them.
Word definitionAddress();
Word eventWordAddress(int event);  // the eventId word of event 0 (Action) or 1 (MouseDown)

// Calls a host routine by name as the plug-in would, with the current Host's address for it.
template <typename Fn>
Fn hostRoutine(const char* name) {
    return reinterpret_cast<Fn>(bkhost::Host::current()->routineAddress(name));
}

// Raises an event of an instance the way the plug-in does: GetEventInstance with the eventId
// word read now, then the handler with the instance and the arguments. 0 without a handler.
uint32_t raise(Word instance, int event, int32_t x = 0, int32_t y = 0);

}  // namespace probe
