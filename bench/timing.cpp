/*
 * Measures callables against a steady clock and reduces the samples to medians, quantiles and
 * intervals. timeInterleaved is the core: it warms the routines up, fixes one batch size for them
 * all, then fills one row of per-call times per routine. The paired, single and calibration
 * entries call it with their own routine lists and summarise those rows. The random orders come
 * from one generator shared by the whole program, so seedOrders has to run before the timing it is
 * meant to influence.
 */
#include "bench/timing.h"

#include <stdint.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

namespace bkbench {
namespace {

using Clock = std::chrono::steady_clock;

// Starts from a fixed seed, so a run that never calls seedOrders draws the same sequence of orders
// each time.
std::mt19937& generator() {
    static std::mt19937 g(1);
    return g;
}

double batchNanoseconds(const std::function<void()>& routine, int calls) {
    const Clock::time_point start = Clock::now();
    // The loop and the std::function call are inside the measured span, so their cost is part of
    // every result.
    for (int i = 0; i < calls; ++i) routine();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Doubling from 1 lands exactly on this power of two, which ends the search for very quick
// routines and keeps the int from overflowing.
constexpr int maxCalls = 1 << 24;
constexpr double slowestBatchFactor = 20;

int chooseBatch(const std::vector<std::function<void()>>& routines, double targetNanoseconds) {
    int calls = 1;
    while (calls < maxCalls) {
        double fastest = 0, slowest = 0;
        for (size_t i = 0; i < routines.size(); ++i) {
            const double t = batchNanoseconds(routines[i], calls);
            // The first time replaces the initial 0, which would otherwise win every min.
            fastest = i == 0 ? t : std::min(fastest, t);
            slowest = std::max(slowest, t);
        }
        // The second test looks one doubling ahead: with a 2 ms target it stops once the slowest
        // batch exceeds 20 ms, even if the fastest is still short of 2 ms.
        if (fastest >= targetNanoseconds || slowest * 2 > slowestBatchFactor * targetNanoseconds) break;
        calls *= 2;
    }
    return calls;
}

}  // namespace

void seedOrders(unsigned seed) { generator().seed(seed); }

std::vector<size_t> randomOrder(size_t n) {
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::shuffle(order.begin(), order.end(), generator());
    return order;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double position = q * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(position);
    // Clamped for q = 1, where below is already the last index. For four values and q = 0.5 the
    // position is 1.5, halfway between values[1] and values[2].
    const size_t above = std::min(below + 1, values.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * fraction;
}

double median(std::vector<double> values) { return quantile(std::move(values), 0.5); }

Interval medianInterval(std::vector<double> values, double confidence) {
    Interval out;
    if (values.empty()) return out;
    std::sort(values.begin(), values.end());
    out.median = quantile(values, 0.5);
    const size_t n = values.size();
    // The count of values below the median is binomial (n, 1/2): the interval between the k-th
    // and the (n + 1 - k)-th smallest misses the median with probability 2 P(count < k).
    const double tail = (1 - confidence) / 2;
    double pmf = 1;
    for (size_t i = 0; i < n; ++i) pmf *= 0.5;
    double below = 0;  // P(count <= i)
    size_t k = 0;      // the largest k, counted from 1, with P(count <= k - 1) <= tail
    for (size_t i = 0; i < n; ++i) {
        // With 31 values and 0.95 the tail is 0.025: P(count <= 9) is about 0.015 and P(count <=
        // 10) about 0.035, so k ends at 10 and the interval runs from the 10th to the 22nd
        // smallest.
        below += pmf;
        if (below > tail) break;
        k = i + 1;
        // Steps from C(n, i) to C(n, i + 1) without computing factorials.
        pmf = pmf * static_cast<double>(n - i) / static_cast<double>(i + 1);
    }
    if (k == 0) k = 1;  // too few values for the confidence asked: their whole range
    out.low = values[k - 1];
    out.high = values[n - k];
    return out;
}

Interval InterleavedTiming::time(size_t routine) const { return medianInterval(nanoseconds[routine]); }

Interval InterleavedTiming::ratio(size_t a, size_t b) const {
    std::vector<double> ratios;
    for (size_t r = 0; r < nanoseconds[a].size(); ++r) ratios.push_back(nanoseconds[a][r] / nanoseconds[b][r]);
    return medianInterval(ratios);
}

InterleavedTiming timeInterleaved(const std::vector<std::function<void()>>& routines, const TimingOptions& options) {
    InterleavedTiming t;
    const size_t n = routines.size();
    t.nanoseconds.assign(n, {});
    // With no routines the batch search would see only zero times and double up to its cap.
    if (n == 0) return t;
    for (int i = 0; i < options.warmUpPasses; ++i)
        for (const auto& routine : routines) routine();
    t.batch = chooseBatch(routines, options.batchMilliseconds * 1e6);
    for (int r = 0; r < options.repetitions; ++r) {
        std::vector<double> times(n);
        // Stored by routine index, not by place in the draw, so the same repetition lines up
        // across rows, as ratio() needs.
        for (size_t i : randomOrder(n)) times[i] = batchNanoseconds(routines[i], t.batch) / t.batch;
        for (size_t i = 0; i < n; ++i) t.nanoseconds[i].push_back(times[i]);
    }
    return t;
}

PairedTiming timePaired(const std::function<void()>& a, const std::function<void()>& b, const TimingOptions& options) {
    const InterleavedTiming t = timeInterleaved({a, b}, options);
    const Interval ratio = t.ratio(0, 1);
    PairedTiming p;
    p.aNanoseconds = t.time(0).median;
    p.bNanoseconds = t.time(1).median;
    // The median of the ratios, which can differ from the quotient of the two medians above.
    p.ratio = ratio.median;
    p.ratioLow = ratio.low;
    p.ratioHigh = ratio.high;
    p.batch = t.batch;
    return p;
}

Interval timeAlone(const std::function<void()>& routine, const TimingOptions& options) {
    return timeInterleaved({routine}, options).time(0);
}

Calibration calibrate(const TimingOptions& options) {
    // Volatile makes each call really load and store the state, so the arithmetic cannot be
    // optimised away.
    volatile uint32_t state = 1;
    const std::function<void()> work = [&state] {
        uint32_t x = state;
        for (int i = 0; i < 1000; ++i) x = x * 1664525u + 1013904223u;
        state = x;
    };
    const InterleavedTiming t = timeInterleaved({work}, options);
    Calibration c;
    const std::vector<double>& times = t.nanoseconds[0];
    c.medianNanoseconds = median(times);
    // A zero median, as when no repetitions ran, leaves the spread at 0 instead of dividing by it.
    if (c.medianNanoseconds > 0) c.spread = (quantile(times, 0.9) - quantile(times, 0.1)) / c.medianNanoseconds;
    return c;
}

double timeMedian(const std::function<void()>& routine, const TimingOptions& options) {
    return timeAlone(routine, options).median;
}

}  // namespace bkbench
