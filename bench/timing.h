// The project's own timing harness, for targets without Google Benchmark (win32 under Wine):
// two routines timed side by side in the same run, with warm-up, repetitions and medians.
//
// Each repetition times one batch of each routine, back to back, alternating which goes first,
// so that a slow phase of a shared machine falls on both. The batch size is chosen once so that
// the faster routine's batch lasts at least the batch time. The ratio is the median of the
// repetitions' own ratios: each compares two batches run moments apart, so a phase in which the
// whole machine is slower cancels out of it, as it does not out of two separate medians.
#pragma once

#include <functional>
#include <vector>

namespace bkbench {

struct TimingOptions {
    int warmUpPasses = 50;
    int repetitions = 31;
    double batchMilliseconds = 2.0;
};

struct PairedTiming {
    double aNanoseconds = 0;  // median time of one call of a
    double bNanoseconds = 0;
    double ratio = 0;         // median of the per-repetition ratios a / b
    double ratioLow = 0;      // their first and third quartile
    double ratioHigh = 0;
    int batch = 0;            // calls per batch
};

PairedTiming timePaired(const std::function<void()>& a, const std::function<void()>& b, const TimingOptions& options);
// The median time of one call of a routine alone.
double timeMedian(const std::function<void()>& routine, const TimingOptions& options);

double median(std::vector<double> values);
double quantile(std::vector<double> values, double q);

}  // namespace bkbench
