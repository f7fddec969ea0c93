// A control may be destroyed inside any host call that runs BASIC code: an event handler, a
// receiver's PerformAction, the modal loop of a popup menu. The host may free the record at
// once, so the plug-in keeps that knowledge itself. Each such call stands inside a
// DispatchGuard, which enters its instance in a small table of the library's own; the destruct
// of every class that asks a guard marks each open entry of its instance. On return the caller
// asks its guard, and when its control is gone it returns at once, touching neither the record
// nor anything destruct released.
//
// A handler may also leave without returning (a runtime's unwind, a longjmp), past the guard's
// destructor: its entry then stays behind. An entry notes the stack address of its guard's frame
// only to compare it, never to follow it. The host calls the plug-in on one thread, one call at
// a time, so open guards nest strictly: a guard made later lies deeper in the stack than every
// guard still open, and an entry at or below a new guard's frame belongs to a call that is gone.
#pragma once

#include "core/records.h"

namespace bk {

class DispatchGuard {
public:
    explicit DispatchGuard(ControlInstance instance);
    ~DispatchGuard();
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;

    // True once the host has destructed the guarded instance.
    bool controlDestroyed() const;

private:
    int32_t entry_;              // its entry in the table; -1 when the table had no room
    uint32_t destroysAtEntry_;   // the library's count of destructs when the guard was made
};

// First thing in the destruct of every class whose calls stand inside guards: marks every open
// entry of the instance, however deep.
void noteInstanceDestroyed(ControlInstance instance);

}  // namespace bk
