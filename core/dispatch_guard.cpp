#include "core/dispatch_guard.h"

#include <stdint.h>

namespace bk {
namespace {

struct GuardEntry {
    uintptr_t frame;  // compared, never followed
    ControlInstance instance;
    bool destroyed;
};

// Calls into BASIC code nest a few levels deep at most; a guard beyond the table answers from
// the count of destructs alone.
constexpr int32_t guardCapacity = 32;
GuardEntry openGuards[guardCapacity];
int32_t openGuardCount = 0;  // entries in use, outermost first: their frames go down the stack
uint32_t destructCount = 0;

}  // namespace

DispatchGuard::DispatchGuard(ControlInstance instance) : entry_(-1), destroysAtEntry_(destructCount) {
    const uintptr_t frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // Entries at or below this frame were left by calls that never returned.
    while (openGuardCount > 0 && openGuards[openGuardCount - 1].frame <= frame) --openGuardCount;
    if (openGuardCount == guardCapacity) return;
    entry_ = openGuardCount++;
    openGuards[entry_] = {frame, instance, false};
}

// Entries above its own belong to calls that never returned.
DispatchGuard::~DispatchGuard() {
    if (entry_ >= 0 && entry_ < openGuardCount) openGuardCount = entry_;
}

// Without an entry, any destruct while the guard was open counts: the caller then stops early
// rather than touch a control that may be gone.
bool DispatchGuard::controlDestroyed() const {
    if (entry_ < 0) return destructCount != destroysAtEntry_;
    return openGuards[entry_].destroyed;
}

void noteInstanceDestroyed(ControlInstance instance) {
    ++destructCount;
    for (int32_t i = 0; i < openGuardCount; ++i)
        if (openGuards[i].instance == instance) openGuards[i].destroyed = true;
}

}  // namespace bk
