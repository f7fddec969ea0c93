// A control may be destroyed inside any host call that runs BASIC code: an event handler, a
// receiver's PerformAction, the modal loop of a popup menu. The host may free the record at
// once, so the plug-in keeps that knowledge itself. Each such call stands inside a
// DispatchGuard, which holds the liveness record of its instance: one small record per control
// with a call open, kept by the library and counted by the guards that hold it, and a number the
// guard notes. The destruct of every class that asks a guard changes that number and frees the
// record, so a control placed later at the same address, which may get the same record, is
// never taken for the one destroyed. On return the caller asks its guard, and when its control
// is gone it returns at once, touching neither the record nor anything destruct released.
//
// Nothing here depends on where a guard's frame lies or how deeply calls nest: a host may run
// BASIC code on stacks of its own, and calls may nest as deeply as its stack allows. A handler
// may also leave without returning (a runtime's unwind, a longjmp), past the guard's
// destructor: its hold then stays until its control's destruct, and the guard is never asked.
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
    uint32_t blockSerial_;      // where its record lies
    int32_t index_;             // -1 when neither the library nor the heap had room for one
    uint32_t generation_;       // the record's number when the guard was made
    uint32_t destroysAtEntry_;  // the library's count of destructs when the guard was made
};

// First thing in the destruct of every class whose calls stand inside guards.
void noteInstanceDestroyed(ControlInstance instance);

}  // namespace bk
