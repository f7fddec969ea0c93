/*
 * Runs randomized operation sequences, each in a child process except on Windows, and turns a
 * failure into a report with a shortened, replayable log. runStress splits the planned operations
 * into numbered runs, keeps a limited number of children busy and remembers the failing run with
 * the lowest number. A child generates its operations from the run's seed and leaves its progress
 * and failure in shared memory, so that even a crash can be tied to an operation. reportFor then
 * shrinks the log through replayRun, which needs the same seed, length and plan to give the same
 * operations each time.
 */
#include "tests/stress/runner.h"

#include <stdio.h>
#include <string.h>

#include <chrono>
#include <map>

#include "tests/stress/random.h"

#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace bkstress {
namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Turns kept indices into one flag per operation: {0, 2} with length 4 gives true, false, true,
// false. Each index must be below length, since nothing here checks it.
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
    // Only the name of the check has to match; the message and the operation index may change as
    // the log gets shorter.
    auto stillFails = [&](const std::vector<size_t>& candidate) {
        ++replays;
        const std::optional<Failure> f = replayRun(runSeed, length, candidate, plan, true);
        return f && f->check == original.check;
    };
    size_t chunks = 2;
    while (kept.size() >= 2 && replays < plan.shrinkReplays && secondsSince(start) < plan.shrinkSeconds) {
        // Rounded up, so that the chunks cover the whole list: 10 kept operations in 4 chunks give
        // size 3, hence chunks of 3, 3, 3 and 1.
        const size_t size = (kept.size() + chunks - 1) / chunks;
        bool reduced = false;
        for (size_t from = 0; from < kept.size() && !reduced && replays < plan.shrinkReplays; from += size) {
            const size_t to = from + size < kept.size() ? from + size : kept.size();
            std::vector<size_t> chunk(kept.begin() + static_cast<std::ptrdiff_t>(from),
                                      kept.begin() + static_cast<std::ptrdiff_t>(to));
            std::vector<size_t> complement(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(from));
            complement.insert(complement.end(), kept.begin() + static_cast<std::ptrdiff_t>(to), kept.end());
            // With two chunks each half is the complement of the other, so trying the chunks
            // themselves as well would replay the same logs twice.
            if (chunks > 2 && stillFails(chunk)) {
                kept = chunk;
                chunks = 2;
                reduced = true;
            } else if (!complement.empty() && stillFails(complement)) {
                kept = complement;
                // One chunk is gone, so one fewer keeps the chunk size about the same: 12
                // operations in 4 chunks become 9 in 3, still 3 in each.
                chunks = chunks > 3 ? chunks - 1 : 2;
                reduced = true;
            }
        }
        if (!reduced) {
            // Chunks are down to single operations and a whole pass removed none of them, so finer
            // splitting is impossible.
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

// Stored by isolated on Windows, where the attempt runs in this process; elsewhere progress goes
// through SharedResult instead.
volatile size_t runningOperation = 0;
volatile uint64_t runningSeed = 0;

uint64_t seedFromClock() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000000ull;
}

// Each option starts with a space, so the result can be appended directly to the headline and to
// the replay command.
std::string describeOptions(const StressOptions& options) {
    std::string out;
    for (const std::string& name : options.withheld) out += " --withhold " + name;
    if (options.injectAllocationFailures) out += " --allocation-failures";
    return out;
}

#if !defined(_WIN32)
namespace {

// What a child process reports back through memory shared with its parent.
struct SharedResult {
    // Holds plain values and fixed arrays only: a std::string would point into the child's own
    // heap, which the parent cannot read. Longer texts are cut to fit.
    size_t progress;
    // The child sets done last, so a zero found after its end means that it died before it could
    // deliver a result.
    int done, failed;
    size_t operation;
    char check[32];
    char message[16384];
};

struct Child {
    pid_t pid = -1;
    SharedResult* shared = nullptr;
    std::string folder;  // the child's TMPDIR, where its Host copies the plug-in
};

// A child that crashes leaves its copy of the plug-in behind: each child gets a folder of its
// own for TMPDIR, which the parent removes with whatever is left in it.
std::string makeChildFolder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/bk_stress.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, terminated buffer. If it fails
    // the name is empty, and the child keeps the TMPDIR it inherited.
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

void removeChildFolder(const std::string& folder) {
    if (folder.empty()) return;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(d))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                unlink((folder + "/" + entry->d_name).c_str());
        closedir(d);
    }
    rmdir(folder.c_str());
}

Child startChild(const std::function<std::optional<Failure>(const ProgressHook&)>& attempt, bool quiet) {
    Child c;
    // MAP_SHARED is what lets the parent see the child's writes after the fork; ordinary memory
    // would be separate copies.
    void* memory = mmap(nullptr, sizeof(SharedResult), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return c;
    c.shared = static_cast<SharedResult*>(memory);
    memset(c.shared, 0, sizeof *c.shared);
    c.folder = makeChildFolder();
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    fflush(stdout);
    fflush(stderr);
    c.pid = fork();
    if (c.pid == 0) {
        if (!c.folder.empty()) setenv("TMPDIR", c.folder.c_str(), 1);
        // Silences stderr alone, sanitizer reports included, for the many replays made while
        // shrinking.
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
        }
        SharedResult* shared = c.shared;
        const std::optional<Failure> f = attempt([shared](size_t i) { shared->progress = i; });
        if (f) {
            shared->failed = 1;
            shared->operation = f->operation;
            snprintf(shared->check, sizeof shared->check, "%s", f->check.c_str());
            snprintf(shared->message, sizeof shared->message, "%s", f->message.c_str());
        }
        shared->done = 1;
        // Leaves without the exit handlers and static destructors inherited from the parent, which
        // belong to the parent's own run.
        _exit(0);
    }
    if (c.pid < 0) removeChildFolder(c.folder);
    return c;
}

// Call it once, after the child has been waited for: it copies the result out, then unmaps the
// shared memory and removes the child's folder.
std::optional<Failure> childResult(Child& c, int status) {
    std::optional<Failure> result;
    const SharedResult& shared = *c.shared;
    if (shared.done) {
        if (shared.failed) result = Failure{shared.operation, shared.check, shared.message};
    } else {
        const std::string how = WIFSIGNALED(status)
                                    ? std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                                          strsignal(WTERMSIG(status)) + ")"
                                    : "exited with status " + std::to_string(WEXITSTATUS(status)) +
                                          " (a sanitizer report, if any, is above)";
        // Every death without a result gets the check name "crash", whatever the signal or exit
        // status, so shrinking treats them all as the same failure. A hang ended by alarm is
        // reported this way too.
        result = Failure{shared.progress, "crash", "the run " + how + " while running this operation"};
    }
    munmap(c.shared, sizeof(SharedResult));
    c.shared = nullptr;
    removeChildFolder(c.folder);
    return result;
}

}  // namespace
#endif

std::optional<Failure> isolated(const std::function<std::optional<Failure>(const ProgressHook&)>& attempt, bool quiet) {
#if defined(_WIN32)
    (void)quiet;
    return attempt([](size_t i) { runningOperation = i; });
#else
    Child c = startChild(attempt, quiet);
    int status = 0;
    // Without a child to wait for, the attempt runs in this process with no progress hook, and a
    // crash then ends the whole program.
    if (c.pid < 0 || !c.shared || waitpid(c.pid, &status, 0) != c.pid) {
        if (c.shared) munmap(c.shared, sizeof(SharedResult));
        removeChildFolder(c.folder);
        return attempt({});
    }
    return childResult(c, status);
#endif
}

// With allocation failures injected no receiver changes the list during a walk: its
// registration would allocate inside the press, where the model cannot tell which block failed.
GeneratorOptions generatorFor(const StressPlan& plan) {
    GeneratorOptions options = plan.generator;
    if (plan.options.injectAllocationFailures) options.reentrantReceivers = false;
    return options;
}

std::vector<Operation> planOperations(uint64_t runSeed, size_t length, const StressPlan& plan) {
    return generateOperations(pluginCatalogue(), runSeed, length, generatorFor(plan));
}

std::optional<Failure> replayRun(uint64_t runSeed, size_t length, const std::vector<size_t>& kept,
                                 const StressPlan& plan, bool quiet) {
    const std::vector<Operation> ops = planOperations(runSeed, length, plan);
    runningSeed = runSeed;
    // An empty kept list means that all operations run, not none.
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
    // Operations after the failing one cannot matter: a failure at #41 leaves 42 candidates. The
    // second bound covers a failure index at or past the end of the log.
    for (size_t i = 0; i <= failure.operation && i < outcome.length; ++i) kept.push_back(i);
    int replays = 0;
    if (plan.shrink) kept = shrinkRun(outcome.seed, outcome.length, kept, failure, plan, replays);
    // shrinkRun returns only indices, so the shortened log runs once more to learn its own
    // message, which is printed when it differs from the first.
    const std::optional<Failure> shortest =
        replays ? replayRun(outcome.seed, outcome.length, kept, plan, true) : failure;

    char head[512];
    snprintf(head, sizeof head,
             "seed %llu, run %zu (run seed %llu, %zu operations): check \"%s\" failed at operation #%zu%s\n",
             static_cast<unsigned long long>(plan.seed), outcome.run, static_cast<unsigned long long>(outcome.seed),
             outcome.length, failure.check.c_str(), failure.operation, describeOptions(plan.options).c_str());
    std::string report = head;
    report += "  " + failure.message + "\n";
    report += "shortest operation log that fails the same check (" + std::to_string(kept.size()) + " of " +
              std::to_string(failure.operation + 1) + " operations, " + std::to_string(replays) + " replays):\n";
    for (size_t i : kept) report += "  " + describe(ops[i], i) + "\n";
    if (shortest && shortest->message != failure.message) report += "  which fails with: " + shortest->message + "\n";
    // The indices refer to the full sequence, so the command must repeat the original length and
    // options for them to name the same operations.
    report += "replay: bk_stress --run-seed " + std::to_string(outcome.seed) + " --length " +
              std::to_string(outcome.length) + " --replay " + joined(kept) + describeOptions(plan.options) + "\n";
    return report;
}

}  // namespace

StressResult runStress(const StressPlan& plan) {
    StressResult result;
    const auto start = std::chrono::steady_clock::now();
    // Called before the first fork, so that anything it keeps is inherited by the children.
    pluginCatalogue();
    // The last run takes the remainder and 0 marks the end: 1050 operations with a run length of
    // 200 give five runs of 200, one of 50, then 0.
    auto lengthOf = [&](size_t run) {
        const size_t from = run * plan.runLength;
        return from >= plan.operations
                   ? 0
                   : (plan.operations - from < plan.runLength ? plan.operations - from : plan.runLength);
    };
    auto attemptFor = [&plan](uint64_t seed, size_t length) {
        // Seed and length are captured by value because the attempt outlives this call; the plan
        // is a reference and must outlive the attempt.
        return [&plan, seed, length](const ProgressHook& progress) {
            runningSeed = seed;
            const std::vector<Operation> ops = planOperations(seed, length, plan);
            return runOperations(ops, plan.options, {}, progress);
        };
    };
    std::optional<RunOutcome> first;  // the failing run with the lowest number
    size_t next = 0;
#if defined(_WIN32)
    for (; lengthOf(next) && !first; ++next) {
        if (plan.timeBudgetSeconds > 0 && secondsSince(start) > plan.timeBudgetSeconds) break;
        const uint64_t seed = runSeed(plan.seed, next);
        if (std::optional<Failure> f = isolated(attemptFor(seed, lengthOf(next)), false))
            first = RunOutcome{next, seed, lengthOf(next), *f};
        result.operations += lengthOf(next);
        ++result.runs;
    }
#else
    std::map<pid_t, std::pair<size_t, Child> > running;
    const int workers = plan.workers > 0 ? plan.workers : 1;
    for (;;) {
        const bool budgetLeft = plan.timeBudgetSeconds <= 0 || secondsSince(start) <= plan.timeBudgetSeconds;
        // No new run starts once a failure is known, but those already running are still
        // collected. Runs start in order, so every lower-numbered one has been started by then.
        while (!first && budgetLeft && lengthOf(next) && static_cast<int>(running.size()) < workers) {
            Child c = startChild(attemptFor(runSeed(plan.seed, next), lengthOf(next)), false);
            if (c.pid < 0) break;
            running[c.pid] = {next++, c};
        }
        if (running.empty()) break;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        auto it = running.find(done);
        if (it == running.end()) continue;
        const size_t run = it->second.first;
        const std::optional<Failure> f = childResult(it->second.second, status);
        running.erase(it);
        result.operations += lengthOf(run);
        ++result.runs;
        // Children finish in any order: if run 7 fails first and run 5 fails later, run 5 replaces
        // it.
        if (f && (!first || run < first->run)) first = RunOutcome{run, runSeed(plan.seed, run), lengthOf(run), *f};
    }
#endif
    // Shrinking begins only when no run is left, and its time counts towards the reported seconds.
    if (first) result.report = reportFor(plan, *first);
    result.seconds = secondsSince(start);
    return result;
}

}  // namespace bkstress
