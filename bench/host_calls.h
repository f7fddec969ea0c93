// What a method or property call costs through the emulated host (found by name, or through a
// reference resolved once; checked, wrapped as a callback) against calling the plug-in's routine
// directly with the same arguments.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/host.h"

namespace bkbench {

// One call as the benchmarks make it: through the host, and straight to the plug-in's routine
// with the same instance and arguments.
struct HostCall {
    std::string call;
    std::function<void()> throughHost, direct;
};

// The calls measured, on a bevel button placed for them: each by name and through a reference
// resolved once. The set holds what they use and gives it back when it goes; empty when the
// button cannot be placed.
class HostCallSet {
public:
    explicit HostCallSet(bkhost::Host& host);
    ~HostCallSet();
    HostCallSet(const HostCallSet&) = delete;
    HostCallSet& operator=(const HostCallSet&) = delete;
    const std::vector<HostCall>& calls() const { return calls_; }

private:
    bkhost::Host& host_;
    bkhost::Control* button_ = nullptr;
    bkhost::Word text_ = 0;
    bkhost::PropertyRef valueRef_, menuValueRef_, captionRef_;
    bkhost::MethodRef removeRowRef_, listRef_;
    std::vector<HostCall> calls_;
};

struct HostCallCost {
    std::string call;
    PairedTiming timing;  // a: through the host, b: the routine called directly
};

std::vector<HostCallCost> measureHostCalls(bkhost::Host& host, const TimingOptions& options);

}  // namespace bkbench
