#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/timing.h"

namespace bkbench {
namespace {

using Clock = std::chrono::steady_clock;

double batchNanoseconds(const std::function<void()>& routine, int calls) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) routine();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

}  // namespace

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double position = q * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(position);
    const size_t above = std::min(below + 1, values.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * fraction;
}

double median(std::vector<double> values) { return quantile(std::move(values), 0.5); }

double timeMedian(const std::function<void()>& routine, const TimingOptions& options) {
    for (int i = 0; i < options.warmUpPasses; ++i) routine();
    int calls = 1;
    while (calls < (1 << 24) && batchNanoseconds(routine, calls) < options.batchMilliseconds * 1e6) calls *= 2;
    std::vector<double> times;
    for (int r = 0; r < options.repetitions; ++r) times.push_back(batchNanoseconds(routine, calls) / calls);
    return median(times);
}

PairedTiming timePaired(const std::function<void()>& a, const std::function<void()>& b, const TimingOptions& options) {
    for (int i = 0; i < options.warmUpPasses; ++i) {
        a();
        b();
    }
    const double batchTarget = options.batchMilliseconds * 1e6;
    int calls = 1;
    while (calls < (1 << 24) && std::min(batchNanoseconds(a, calls), batchNanoseconds(b, calls)) < batchTarget)
        calls *= 2;

    std::vector<double> aTimes, bTimes, ratios;
    for (int r = 0; r < options.repetitions; ++r) {
        double ta, tb;
        if (r % 2 == 0) {
            ta = batchNanoseconds(a, calls);
            tb = batchNanoseconds(b, calls);
        } else {
            tb = batchNanoseconds(b, calls);
            ta = batchNanoseconds(a, calls);
        }
        aTimes.push_back(ta / calls);
        bTimes.push_back(tb / calls);
        ratios.push_back(ta / tb);
    }
    PairedTiming t;
    t.aNanoseconds = median(aTimes);
    t.bNanoseconds = median(bTimes);
    t.ratio = median(ratios);
    t.ratioLow = quantile(ratios, 0.25);
    t.ratioHigh = quantile(ratios, 0.75);
    t.batch = calls;
    return t;
}

}  // namespace bkbench
