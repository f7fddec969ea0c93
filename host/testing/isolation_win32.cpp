// On win32 there are no children: every attempt runs in-process, and a crash ends the process.
#include <stdio.h>

#include "host/testing/isolation.h"
#include "platform/win32.h"

namespace bkhost {
namespace testing {

struct AttemptPool::Child {};

bool AttemptPool::startChild(size_t, const Attempt&, const Isolation&) { return false; }

std::optional<AttemptPool::Finished> AttemptPool::waitChild() { return std::nullopt; }

AttemptPool::~AttemptPool() = default;

namespace {

CrashReport crashReport = nullptr;

LONG CALLBACK onException(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (!crashReport) return EXCEPTION_CONTINUE_SEARCH;
    if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_ILLEGAL_INSTRUCTION && code != EXCEPTION_STACK_OVERFLOW)
        return EXCEPTION_CONTINUE_SEARCH;
    char description[32];
    snprintf(description, sizeof description, "exception 0x%08lX", static_cast<unsigned long>(code));
    crashReport(description, detail::inProcessStep);
    fflush(stderr);
    ExitProcess(3);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void reportCrashes(CrashReport report) {
    if (!crashReport) AddVectoredExceptionHandler(1, &onException);
    crashReport = report;
}

}  // namespace testing
}  // namespace bkhost
