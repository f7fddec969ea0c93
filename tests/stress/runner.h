// Many runs of generated operations under one printed seed, the shrinking of a failing run to
// the shortest operation log that still fails the same check, and the report of it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/stress/driver.h"
#include "tests/stress/generator.h"

namespace bkstress {

struct StressPlan {
    uint64_t seed = 1;
    size_t operations = 10000;  // in total, over runs of runLength operations on a fresh Host each
    size_t runLength = 400;
    double timeBudgetSeconds = 0;  // > 0: stop starting runs once it is spent
    int workers = 4;               // natively, runs at the same time, each in a child process
    StressOptions options;
    GeneratorOptions generator;
    bool shrink = true;
    // A shrink stops after this many replays or seconds and reports the shortest log it has.
    int shrinkReplays = 600;
    double shrinkSeconds = 90;
};

struct StressResult {
    size_t operations = 0, runs = 0;
    double seconds = 0;
    std::optional<std::string> report;  // the failure: seed, check, message, the shortest log, a replay command
};

StressResult runStress(const StressPlan& plan);

// The operations of the run with this seed and length, as the plan generates them.
std::vector<Operation> planOperations(uint64_t runSeed, size_t length, const StressPlan& plan);

// Replays the operations `kept` (all when empty) of the run with this seed and length.
std::optional<Failure> replayRun(uint64_t runSeed, size_t length, const std::vector<size_t>& kept,
                                 const StressPlan& plan, bool quiet = false);

// Runs the attempt isolated (host/testing/isolation.h): natively in a child process, so that a
// crash, a sanitizer abort or a hang past `timeLimit` seconds becomes a failure of check "crash"
// at the operation it was running; on win32 in-process.
std::optional<Failure> isolated(const bkhost::testing::Attempt& attempt, bool quiet, unsigned timeLimit = 0);

// The run seed an attempt is at, for a crash report on win32, where nothing isolates the
// attempt from the process.
extern volatile uint64_t runningSeed;

uint64_t seedFromClock();
std::string describeOptions(const StressOptions& options);

}  // namespace bkstress
