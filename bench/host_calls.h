// What a method or property call costs through the emulated host (found by name, checked,
// wrapped as a callback) against calling the plug-in's routine directly with the same arguments.
#pragma once

#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/host.h"

namespace bkbench {

struct HostCallCost {
    std::string call;
    PairedTiming timing;  // a: through the host, b: the routine called directly
};

std::vector<HostCallCost> measureHostCalls(bkhost::Host& host, const TimingOptions& options);

}  // namespace bkbench
