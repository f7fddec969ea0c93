// The project's own timing harness, for targets without Google Benchmark (win32 under Wine):
// routines timed interleaved in one set, with warm-up, repetitions, medians and intervals.
//
// Each repetition times one batch of every routine, back to back, in an order drawn at random
// for each repetition, so that a slow phase of a shared machine falls on all of them and no
// routine keeps a place next to the same neighbour: the interval then covers what another
// order, and so a re-run, would show. The batch size is chosen once, so that the fastest routine's batch lasts at
// least the batch time (and the slowest one's not much more than twenty times that). A ratio of
// two routines is the median of the repetitions' own ratios: each compares batches run moments
// apart, so a phase in which the whole machine is slower cancels out of it. Its 95% interval
// comes from order statistics of those ratios, which assume nothing about their distribution.
#pragma once

#include <functional>
#include <vector>

namespace bkbench {

struct TimingOptions {
    int warmUpPasses = 50;
    int repetitions = 31;
    double batchMilliseconds = 2.0;
};

// Seeds the generator of the orders (bk_bench records the seed with its results).
void seedOrders(unsigned seed);
// A random order of 0 .. n - 1 from the same generator (the looks' order between sets).
std::vector<size_t> randomOrder(size_t n);

// A median with its distribution-free 95% interval.
struct Interval {
    double median = 0, low = 0, high = 0;
};

// The median of `values` and the interval between the order statistics k and n + 1 - k, with
// the largest k for which the median lies between them with at least the given confidence.
// Fewer than six values give their whole range, which covers the median less often than asked.
Interval medianInterval(std::vector<double> values, double confidence = 0.95);

struct InterleavedTiming {
    std::vector<std::vector<double>> nanoseconds;  // [routine][repetition], per call
    int batch = 0;                                  // calls per batch

    Interval time(size_t routine) const;        // the median time of one call
    Interval ratio(size_t a, size_t b) const;   // of the per-repetition ratios a / b
};

InterleavedTiming timeInterleaved(const std::vector<std::function<void()>>& routines, const TimingOptions& options);

struct PairedTiming {
    double aNanoseconds = 0;  // median time of one call of a
    double bNanoseconds = 0;
    double ratio = 0;         // median of the per-repetition ratios a / b
    double ratioLow = 0;      // its 95% interval
    double ratioHigh = 0;
    int batch = 0;            // calls per batch
};

PairedTiming timePaired(const std::function<void()>& a, const std::function<void()>& b, const TimingOptions& options);
// The median time of one call of a routine alone, with its interval.
Interval timeAlone(const std::function<void()>& routine, const TimingOptions& options);
double timeMedian(const std::function<void()>& routine, const TimingOptions& options);

// A fixed piece of arithmetic timed alone, repetition after repetition: how steady the machine
// was. The spread is the distance between the 10% and the 90% quantile of the repetitions'
// times over their median; on an idle machine it is a few per cent at most.
struct Calibration {
    double medianNanoseconds = 0, spread = 0;
};
Calibration calibrate(const TimingOptions& options);

double median(std::vector<double> values);
double quantile(std::vector<double> values, double q);

}  // namespace bkbench
