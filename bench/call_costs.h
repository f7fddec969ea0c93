// The cost of single GDI and USER calls on a canvas like a control's, with a 12-pixel Tahoma
// selected: the profile that says what a bevel button pass spends beyond its floor (the calls
// only the plug-in makes) and beyond the system's push button (the objects only it creates).
#pragma once

#include <string>
#include <vector>

#include "bench/timing.h"

namespace bkbench {

struct CallCost {
    std::string call;
    double nanoseconds;
};

std::vector<CallCost> measureCallCosts(const TimingOptions& options);

}  // namespace bkbench
