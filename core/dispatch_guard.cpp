#include "core/dispatch_guard.h"

namespace bk {
namespace {

DispatchGuard* innermostGuard = nullptr;

}  // namespace

DispatchGuard::DispatchGuard(ControlInstance instance) : instance_(instance), outer_(innermostGuard) {
    innermostGuard = this;
}

DispatchGuard::~DispatchGuard() { innermostGuard = outer_; }

void noteInstanceDestroyed(ControlInstance instance) {
    for (DispatchGuard* guard = innermostGuard; guard; guard = guard->outer_)
        if (guard->instance_ == instance) guard->destroyed_ = true;
}

}  // namespace bk
