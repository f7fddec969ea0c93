// bk_stress: randomized host sequences for as long as asked (./dev soak N).
//
//   bk_stress --operations N [--seed S] [--run-length L] [--time-budget SECONDS] [--workers W]
//             [--withhold NAME]... [--withhold-all] [--allocation-failures] [--no-shrink]
//   bk_stress --run-seed S --length L [--replay I,J,K] [same options]    replays one run
//
// Exit status 0 when every run passed; 1 with the report of the first failure otherwise.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "host/host.h"
#include "host/testing/isolation.h"
#include "tests/stress/runner.h"
#include "tools/command_line.h"

namespace {

using namespace bkstress;

// Natively a crash is a failure of its run; on win32 it ends the process, after this says where.
void reportCrash(const char* description, size_t operation) {
    fprintf(stderr, "bk_stress: %s near operation #%zu; replay natively with --run-seed %llu\n", description, operation,
            static_cast<unsigned long long>(runningSeed));
}

// Starts after the program name, which usage() prints itself and CommandLine receives separately.
constexpr const char* usageText =
    "--operations N [--seed S] [--run-length L] [--time-budget SECONDS] [--workers W]\n"
    "                 [--withhold NAME]... [--withhold-all] [--allocation-failures] [--no-shrink]\n"
    "       bk_stress --run-seed S --length L [--replay I,J,K] [options]";

// Status 2 keeps a bad command line apart from a failed run, which exits with 1.
int usage() {
    fprintf(stderr, "usage: bk_stress %s\n", usageText);
    return 2;
}

// "I,J,K": the indices of the operations a replay keeps.
std::string readIndices(const char* text, std::vector<size_t>* out) {
    // A repeated --replay replaces the earlier list instead of adding to it.
    out->clear();
    std::string item;
    // The terminating zero counts as a separator too, so the last index takes the same path as the
    // others: "3,7" stores 3 at the comma and 7 at the end, and then the loop returns.
    for (const char* p = text;; ++p) {
        if (*p != ',' && *p) {
            item += *p;
            continue;
        }
        size_t index = 0;
        // readInteger answers with an error text, which is empty on success; this function reports
        // to the option parser in the same way.
        if (!bkcli::CommandLine::readInteger(item.c_str(), &index).empty())
            return "needs operation indices separated by commas";
        out->push_back(index);
        item.clear();
        if (!*p) return "";
    }
}

}  // namespace

int main(int argc, char** argv) {
    StressPlan plan;
    // Set before parsing, so --seed overrides it. The seed is printed before the runs start, which
    // makes a clock-seeded session repeatable.
    plan.seed = seedFromClock();
    // `replay` is a flag of its own, set by --run-seed, because no seed value is reserved to mean
    // "not given".
    bool withholdAll = false, allocationFailures = false, noShrink = false, replay = false;
    uint64_t replaySeed = 0;
    // The length and the kept indices are read only in replay mode; without --run-seed they have
    // no effect.
    size_t replayLength = 0;
    std::vector<size_t> kept;
    bkcli::CommandLine line("bk_stress", usageText);
    line.option("--operations", &plan.operations)
        .option("--seed", &plan.seed)
        .option("--run-length", &plan.runLength)
        .option("--time-budget", &plan.timeBudgetSeconds)
        .option("--workers", &plan.workers)
        .option("--withhold", [&](const char* name) { return plan.options.withheld.insert(name), std::string(); })
        .flag("--withhold-all", &withholdAll)
        .flag("--allocation-failures", &allocationFailures)
        .flag("--no-shrink", &noShrink)
        .option("--run-seed",
                [&](const char* text) { return replay = true, bkcli::CommandLine::readInteger(text, &replaySeed); })
        .option("--length", &replayLength)
        .option("--replay", [&](const char* text) { return readIndices(text, &kept); });
    if (!line.parse(argc, argv)) return 2;
    // Done after parsing, so the position of --withhold-all among the options does not matter.
    // Names from --withhold go into the same collection.
    if (withholdAll)
        for (const std::string& name : bkhost::Host::routineNames()) plan.options.withheld.insert(name);
    plan.options.injectAllocationFailures = allocationFailures;
    plan.shrink = !noShrink;
    // Runs of length 0 would start nothing, and the program would report a pass without executing
    // an operation.
    if (plan.runLength == 0) return usage();
    // Installed ahead of both modes, so that replays and random runs are covered alike.
    bkhost::testing::reportCrashes(&reportCrash);

    if (replay) {
        // The length goes into the generator along with the seed, so a replay needs the value from
        // the report, such as 200 for a shorter last run. Zero also stands for a missing option.
        if (replayLength == 0) return usage();
        printf("bk_stress: replaying %zu operation(s) of run seed %llu, length %zu%s\n",
               kept.size() ? kept.size() : replayLength, static_cast<unsigned long long>(replaySeed), replayLength,
               describeOptions(plan.options).c_str());
        // This list is only for printing; replayRun generates its own from the same seed, length
        // and plan, so the indices match.
        const std::vector<Operation> ops = planOperations(replaySeed, replayLength, plan);
        for (size_t i = 0; i < ops.size(); ++i) {
            // No indices means the whole run, as in replayRun.
            bool shown = kept.empty();
            for (size_t k : kept) shown = shown || k == i;
            if (shown) printf("  %s\n", describe(ops[i], i).c_str());
        }
        // One attempt, not quiet and without shrinking.
        const std::optional<Failure> f = replayRun(replaySeed, replayLength, kept, plan);
        if (!f) {
            printf("bk_stress: passed\n");
            return 0;
        }
        printf("bk_stress: check \"%s\" failed at operation #%zu\n  %s\n", f->check.c_str(), f->step,
               f->message.c_str());
        return 1;
    }

    printf("bk_stress: seed %llu, %zu operations in runs of %zu%s\n", static_cast<unsigned long long>(plan.seed),
           plan.operations, plan.runLength, describeOptions(plan.options).c_str());
    // Pushes the seed line out before any run, because a crash that ends the process would lose
    // buffered text and the seed with it.
    fflush(stdout);
    const StressResult result = runStress(plan);
    // The presence of a report is what marks failure; its text already ends with a newline.
    if (result.report) {
        printf("bk_stress: FAILED after %zu operations (%zu runs, %.1f s, %.0f operations per second)\n%s",
               result.operations, result.runs, result.seconds,
               result.seconds > 0 ? result.operations / result.seconds : 0.0, result.report->c_str());
        return 1;
    }
    // With a time budget the count can be lower than requested and still be a pass, so the number
    // actually run is printed.
    printf("bk_stress: passed %zu operations in %zu runs, %.1f s (%.0f operations per second)\n", result.operations,
           result.runs, result.seconds, result.seconds > 0 ? result.operations / result.seconds : 0.0);
    return 0;
}
