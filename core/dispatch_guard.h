// A control may be destroyed inside any host call that runs BASIC code: an event handler, a
// receiver's PerformAction, the modal loop of a popup menu. The host may free the record at
// once, so the plug-in keeps that knowledge itself. Each such call stands inside a
// DispatchGuard on the stack; the guards form a chain from the innermost outwards, and the
// destruct of every class marks each guard of its instance. On return the caller asks its
// guard, and when its control is gone it returns at once, touching neither the record nor
// anything destruct released.
//
// The host calls the plug-in on one thread, one call at a time, so guards nest strictly and
// the chain needs no lock. Its only library state is the pointer to the innermost guard.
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
    bool controlDestroyed() const { return destroyed_; }

private:
    friend void noteInstanceDestroyed(ControlInstance instance);

    ControlInstance instance_;
    DispatchGuard* outer_;
    bool destroyed_ = false;
};

// First thing in every destruct: marks every guard of the instance, however deep.
void noteInstanceDestroyed(ControlInstance instance);

}  // namespace bk
