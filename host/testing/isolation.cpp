// What the two targets share: the pool's bookkeeping and the attempts that run in-process. The
// children are isolation_native.cpp's; isolation_win32.cpp has none.
#include "host/testing/isolation.h"

namespace bkhost {
namespace testing {

namespace detail {
volatile size_t inProcessStep = 0;
}  // namespace detail

std::optional<Outcome> runIsolated(const Attempt& attempt, const Isolation& how) {
    AttemptPool pool(1);
    pool.start(0, attempt, how);
    return pool.next()->outcome;
}

std::optional<Outcome> AttemptPool::runInProcess(const Attempt& attempt) {
    detail::inProcessStep = 0;
    return attempt([](size_t step) { detail::inProcessStep = step; });
}

AttemptPool::AttemptPool(int capacity) : capacity_(capacity > 0 ? capacity : 1) {}

bool AttemptPool::full() const { return !finished_.empty() || static_cast<int>(running_.size()) >= capacity_; }

void AttemptPool::start(size_t id, const Attempt& attempt, const Isolation& how) {
    if (!startChild(id, attempt, how)) finished_.push_back({id, runInProcess(attempt)});
}

std::optional<AttemptPool::Finished> AttemptPool::next() {
    if (finished_.empty()) return waitChild();
    const Finished f = finished_.front();
    finished_.erase(finished_.begin());
    return f;
}

}  // namespace testing
}  // namespace bkhost
