/*
 * Splits the requested operations into numbered runs, executes them through a pool and turns the
 * lowest-numbered failing run into a report. A run is carried around as its seed and length, and
 * its operations are generated again wherever they are needed, so runs, replays and the report
 * agree only while they use the same plan. After a failure no new run starts and the pool is
 * drained. Then shrinkRun replays subsets of the operation indices, and the survivors are printed
 * with a command that repeats them.
 */
#include "tests/stress/runner.h"

#include <stdio.h>

#include <chrono>

#include "host/testing/isolation.h"
#include "tests/stress/random.h"

namespace bkstress {
namespace {

using bkhost::testing::AttemptPool;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Gives one flag per operation of the run: {0, 2} with length 4 becomes true, false, true, false.
// Each index must be below length.
std::vector<bool> maskOf(const std::vector<size_t>& kept, size_t length) {
    std::vector<bool> keep(length, false);
    for (size_t i : kept) keep[i] = true;
    return keep;
}

// Delta debugging (ddmin): drop chunks, then complements of chunks, of the kept operations while
// the replay still fails the same check.
std::vector<size_t> shrinkRun(uint64_t runSeed, size_t length, std::vector<size_t> kept, const Failure& original,
                              const StressPlan& plan, int& replays) {
    const auto start = std::chrono::steady_clock::now();
    auto stillFails = [&](const std::vector<size_t>& candidate) {
        ++replays;
        const std::optional<Failure> f = replayRun(runSeed, length, candidate, plan, true);
        // A candidate that fails a different check is rejected, so the shrink cannot drift from
        // the reported failure to another one.
        return f && f->check == original.check;
    };
    size_t chunks = 2;
    while (kept.size() >= 2 && replays < plan.shrinkReplays && secondsSince(start) < plan.shrinkSeconds) {
        // Rounded up, so at most `chunks` pieces cover the list: 10 operations in 4 chunks give
        // size 3 and pieces of 3, 3, 3 and 1.
        const size_t size = (kept.size() + chunks - 1) / chunks;
        bool reduced = false;
        for (size_t from = 0; from < kept.size() && !reduced && replays < plan.shrinkReplays; from += size) {
            const size_t to = from + size < kept.size() ? from + size : kept.size();
            std::vector<size_t> chunk(kept.begin() + static_cast<std::ptrdiff_t>(from),
                                      kept.begin() + static_cast<std::ptrdiff_t>(to));
            std::vector<size_t> complement(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(from));
            complement.insert(complement.end(), kept.begin() + static_cast<std::ptrdiff_t>(to), kept.end());
            // With two chunks each is the complement of the other, so testing chunks too would
            // replay the same candidates twice.
            if (chunks > 2 && stillFails(chunk)) {
                kept = chunk;
                chunks = 2;
                reduced = true;
            } else if (!complement.empty() && stillFails(complement)) {
                kept = complement;
                // One chunk is gone, so one fewer keeps the chunk size: 12 operations in 4 chunks
                // of 3 become 9 in 3 chunks of 3.
                chunks = chunks > 3 ? chunks - 1 : 2;
                reduced = true;
            }
        }
        if (!reduced) {
            // At this point a chunk holds one operation, and no finer split exists. Otherwise the
            // count doubles up to the list length: 5 operations go through 2, 4 and 5 chunks.
            if (chunks >= kept.size()) break;
            chunks = chunks * 2 < kept.size() ? chunks * 2 : kept.size();
        }
    }
    return kept;
}

std::string joined(const std::vector<size_t>& indices) {
    std::string out;
    for (size_t i : indices) out += (out.empty() ? "" : ",") + std::to_string(i);
    return out;
}

}  // namespace

volatile uint64_t runningSeed = 0;

uint64_t seedFromClock() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000000ull;
}

// Each option starts with a space, so the result can be appended to other text and is empty when
// nothing is set. The spelling is the one main parses, so a replay command can carry it.
std::string describeOptions(const StressOptions& options) {
    std::string out;
    for (const std::string& name : options.withheld) out += " --withhold " + name;
    if (options.injectAllocationFailures) out += " --allocation-failures";
    return out;
}

std::optional<Failure> isolated(const bkhost::testing::Attempt& attempt, bool quiet, unsigned timeLimit) {
    return bkhost::testing::runIsolated(attempt, {.quiet = quiet, .timeLimit = timeLimit});
}

// With allocation failures injected no receiver changes the list during a walk and no code runs
// inside an event: a registration or a row would allocate inside the press, where the model
// cannot tell which block failed.
GeneratorOptions generatorFor(const StressPlan& plan) {
    GeneratorOptions options = plan.generator;
    if (plan.options.injectAllocationFailures) {
        options.reentrantReceivers = false;
        options.insideEvents = false;
    }
    return options;
}

// The run, its replays and the listings all generate through here, with the same overrides from
// generatorFor. Otherwise an index could name a different operation in each of them.
std::vector<Operation> planOperations(uint64_t runSeed, size_t length, const StressPlan& plan) {
    return generateOperations(pluginCatalogue(), runSeed, length, generatorFor(plan));
}

std::optional<Failure> replayRun(uint64_t runSeed, size_t length, const std::vector<size_t>& kept,
                                 const StressPlan& plan, bool quiet) {
    const std::vector<Operation> ops = planOperations(runSeed, length, plan);
    runningSeed = runSeed;
    // The mask stays empty when all operations are wanted, since a full-length mask built from no
    // indices would keep none.
    const std::vector<bool> keep = kept.empty() ? std::vector<bool>() : maskOf(kept, length);
    return isolated([&](const ProgressHook& progress) { return runOperations(ops, plan.options, keep, progress); },
                    quiet);
}

namespace {

struct RunOutcome {
    size_t run;
    uint64_t seed;
    size_t length;
    Failure failure;
};

std::string reportFor(const StressPlan& plan, const RunOutcome& outcome) {
    const Failure& failure = outcome.failure;
    const std::vector<Operation> ops = planOperations(outcome.seed, outcome.length, plan);
    std::vector<size_t> kept;
    // Operations after the failing step had not run yet, so the shrink starts from 0 up to and
    // including that step.
    for (size_t i = 0; i <= failure.step && i < outcome.length; ++i) kept.push_back(i);
    int replays = 0;
    if (plan.shrink) kept = shrinkRun(outcome.seed, outcome.length, kept, failure, plan, replays);
    // Without a replay the list is still the original prefix, and the first failure describes it.
    // Otherwise the final list runs once more, uncounted, because its message may differ from the
    // original.
    const std::optional<Failure> shortest =
        replays ? replayRun(outcome.seed, outcome.length, kept, plan, true) : failure;

    char head[512];
    snprintf(head, sizeof head,
             "seed %llu, run %zu (run seed %llu, %zu operations): check \"%s\" failed at operation #%zu%s\n",
             static_cast<unsigned long long>(plan.seed), outcome.run, static_cast<unsigned long long>(outcome.seed),
             outcome.length, failure.check.c_str(), failure.step, describeOptions(plan.options).c_str());
    std::string report = head;
    report += "  " + failure.message + "\n";
    report += "shortest operation log that fails the same check (" + std::to_string(kept.size()) + " of " +
              std::to_string(failure.step + 1) + " operations, " + std::to_string(replays) + " replays):\n";
    for (size_t i : kept) report += "  " + describe(ops[i], i) + "\n";
    if (shortest && shortest->message != failure.message) report += "  which fails with: " + shortest->message + "\n";
    report += "replay: bk_stress --run-seed " + std::to_string(outcome.seed) + " --length " +
              std::to_string(outcome.length) + " --replay " + joined(kept) + describeOptions(plan.options) + "\n";
    return report;
}

}  // namespace

StressResult runStress(const StressPlan& plan) {
    StressResult result;
    const auto start = std::chrono::steady_clock::now();
    pluginCatalogue();
    // The last run takes the remainder: 1000 operations at run length 400 give 400, 400, 200 and
    // then 0, which ends the starting of runs.
    auto lengthOf = [&](size_t run) {
        const size_t from = run * plan.runLength;
        return from >= plan.operations
                   ? 0
                   : (plan.operations - from < plan.runLength ? plan.operations - from : plan.runLength);
    };
    auto attemptFor = [&plan](uint64_t seed, size_t length) {
        // The seed and length are copied because the attempt outlives this call; the plan outlives
        // the pool.
        return [&plan, seed, length](const ProgressHook& progress) {
            runningSeed = seed;
            const std::vector<Operation> ops = planOperations(seed, length, plan);
            return runOperations(ops, plan.options, {}, progress);
        };
    };
    std::optional<RunOutcome> first;  // the failing run with the lowest number
    size_t next = 0;
    AttemptPool pool(plan.workers);
    for (;;) {
        const bool budgetLeft = plan.timeBudgetSeconds <= 0 || secondsSince(start) <= plan.timeBudgetSeconds;
        // Runs start in numeric order, so when one fails, all lower-numbered runs have already
        // been started. The outer loop collects those still in the pool before it ends. A spent
        // time budget likewise only stops new starts.
        for (; !first && budgetLeft && lengthOf(next) && !pool.full(); ++next)
            pool.start(next, attemptFor(runSeed(plan.seed, next), lengthOf(next)));
        const std::optional<AttemptPool::Finished> done = pool.next();
        if (!done) break;
        const size_t run = done->id;
        result.operations += lengthOf(run);
        ++result.runs;
        // Runs may finish out of order: if run 5 fails before run 3 does, run 3 still replaces it.
        if (done->outcome && (!first || run < first->run))
            first = RunOutcome{run, runSeed(plan.seed, run), lengthOf(run), *done->outcome};
    }
    if (first) result.report = reportFor(plan, *first);
    // Taken after the report, so the time includes any shrinking.
    result.seconds = secondsSince(start);
    return result;
}

}  // namespace bkstress
