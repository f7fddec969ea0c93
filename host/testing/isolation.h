// Running a test attempt so that its crash is reported rather than the end of the test program,
// behind one interface for both targets.
//
// Natively each attempt runs in a forked child process with a TMPDIR of its own (removed
// afterwards with whatever a crash left in it); its outcome and the last step it reported come
// back through memory shared with the parent. A signal or an abnormal exit of the child (a
// sanitizer report, a time limit run out) becomes an outcome of check "crash" at the last step
// the attempt reported. Should fork or the shared memory fail, the attempt runs in-process, as
// on win32.
//
// On win32 there is no fork: every attempt runs in-process, one after another, where the quiet
// option and the time limit have no effect. A crash ends the process; reportCrashes says where
// before it does.
#pragma once

#include <stddef.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bkhost {
namespace testing {

// What an attempt found wrong: the step it was at, the name of the check that failed, and why.
struct Outcome {
    size_t step = 0;
    std::string check;
    std::string message;
};

// The attempt calls it with the index of each step before running it.
using StepHook = std::function<void(size_t)>;
// An attempt: nullopt when it passed.
using Attempt = std::function<std::optional<Outcome>(const StepHook&)>;

struct Isolation {
    // Both for a child only.
    bool quiet = false;      // its stderr goes to /dev/null
    unsigned timeLimit = 0;  // seconds, 0 for none: it gets alarm(timeLimit), so a hang ends as a crash
};

// Runs one attempt isolated, and waits for it.
std::optional<Outcome> runIsolated(const Attempt& attempt, const Isolation& how = {});

// Up to `capacity` isolated attempts at once, each under an id of the caller's. On win32, and
// natively should a child not start, start runs the attempt at once, in-process; the pool is
// then full until next has handed its outcome out, so that such attempts run one at a time.
class AttemptPool {
public:
    explicit AttemptPool(int capacity);
    ~AttemptPool();  // ends and removes the children still running
    AttemptPool(const AttemptPool&) = delete;
    AttemptPool& operator=(const AttemptPool&) = delete;

    bool full() const;
    void start(size_t id, const Attempt& attempt, const Isolation& how = {});

    struct Finished {
        size_t id;
        std::optional<Outcome> outcome;
    };
    // Waits for the next attempt to end; nullopt when none is in the pool.
    std::optional<Finished> next();

private:
    struct Child;
    static std::optional<Outcome> runInProcess(const Attempt& attempt);
    bool startChild(size_t id, const Attempt& attempt, const Isolation& how);
    std::optional<Finished> waitChild();

    int capacity_;
    std::map<int, Child*> running_;   // by process id
    std::vector<Finished> finished_;  // run in-process, not handed out yet
};

// What to say about a crash that is about to end the process: a description of it (e.g.
// "exception 0xC0000005") and the last step the running attempt reported.
using CrashReport = void (*)(const char* description, size_t step);

// On win32, installs a handler of access violations, illegal instructions and stack overflows
// that calls `report` and ends the process with exit status 3. Natively a crash ends only the
// child of its attempt and is reported as its outcome: there is nothing to do.
void reportCrashes(CrashReport report);

namespace detail {
// The last step the attempt running in-process reported.
extern volatile size_t inProcessStep;
}  // namespace detail

}  // namespace testing
}  // namespace bkhost
