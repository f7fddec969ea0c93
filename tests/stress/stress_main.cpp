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

namespace {

using namespace bkstress;

// Natively a crash is a failure of its run; on win32 it ends the process, after this says where.
void reportCrash(const char* description, size_t operation) {
    fprintf(stderr, "bk_stress: %s near operation #%zu; replay natively with --run-seed %llu\n", description, operation,
            static_cast<unsigned long long>(runningSeed));
}

int usage() {
    fprintf(stderr,
            "usage: bk_stress --operations N [--seed S] [--run-length L] [--time-budget SECONDS] [--workers W]\n"
            "                 [--withhold NAME]... [--withhold-all] [--allocation-failures] [--no-shrink]\n"
            "       bk_stress --run-seed S --length L [--replay I,J,K] [options]\n");
    return 2;
}

std::vector<size_t> indicesOf(const char* text) {
    std::vector<size_t> out;
    for (const char* p = text; *p;) {
        out.push_back(static_cast<size_t>(strtoull(p, const_cast<char**>(&p), 10)));
        if (*p == ',')
            ++p;
        else if (*p)
            break;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    StressPlan plan;
    plan.seed = seedFromClock();
    bool replay = false;
    uint64_t replaySeed = 0;
    size_t replayLength = 0;
    std::vector<size_t> kept;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--operations" && value)
            plan.operations = strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seed" && value)
            plan.seed = strtoull(argv[++i], nullptr, 10);
        else if (arg == "--run-length" && value)
            plan.runLength = strtoull(argv[++i], nullptr, 10);
        else if (arg == "--time-budget" && value)
            plan.timeBudgetSeconds = atof(argv[++i]);
        else if (arg == "--workers" && value)
            plan.workers = atoi(argv[++i]);
        else if (arg == "--withhold" && value)
            plan.options.withheld.insert(argv[++i]);
        else if (arg == "--withhold-all")
            for (const std::string& name : bkhost::Host::routineNames()) plan.options.withheld.insert(name);
        else if (arg == "--allocation-failures")
            plan.options.injectAllocationFailures = true;
        else if (arg == "--no-shrink")
            plan.shrink = false;
        else if (arg == "--run-seed" && value)
            replay = true, replaySeed = strtoull(argv[++i], nullptr, 10);
        else if (arg == "--length" && value)
            replayLength = strtoull(argv[++i], nullptr, 10);
        else if (arg == "--replay" && value)
            kept = indicesOf(argv[++i]);
        else
            return usage();
    }
    if (plan.runLength == 0) return usage();
    bkhost::testing::reportCrashes(&reportCrash);

    if (replay) {
        if (replayLength == 0) return usage();
        printf("bk_stress: replaying %zu operation(s) of run seed %llu, length %zu%s\n",
               kept.size() ? kept.size() : replayLength, static_cast<unsigned long long>(replaySeed), replayLength,
               describeOptions(plan.options).c_str());
        const std::vector<Operation> ops = planOperations(replaySeed, replayLength, plan);
        for (size_t i = 0; i < ops.size(); ++i) {
            bool shown = kept.empty();
            for (size_t k : kept) shown = shown || k == i;
            if (shown) printf("  %s\n", describe(ops[i], i).c_str());
        }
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
    fflush(stdout);
    const StressResult result = runStress(plan);
    if (result.report) {
        printf("bk_stress: FAILED after %zu operations (%zu runs, %.1f s, %.0f operations per second)\n%s",
               result.operations, result.runs, result.seconds,
               result.seconds > 0 ? result.operations / result.seconds : 0.0, result.report->c_str());
        return 1;
    }
    printf("bk_stress: passed %zu operations in %zu runs, %.1f s (%.0f operations per second)\n", result.operations,
           result.runs, result.seconds, result.seconds > 0 ? result.operations / result.seconds : 0.0);
    return 0;
}
