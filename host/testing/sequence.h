// Comparing the host's call log with an expected sequence, in the manner of Wine's ok_sequence:
// an entry names a call, optionally a substring its arguments must contain, and may be marked
// optional. On a mismatch the result shows expected and actual side by side.
#pragma once

#include <stddef.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"

namespace bkhost {
namespace testing {

constexpr bool optionalCall = true;

struct ExpectedCall {
    const char* name;
    const char* args = "";  // a substring of the recorded arguments; empty matches any
    bool optional = false;
};

// Which log entries take part in a comparison.
class CallFilter {
public:
    static CallFilter all();
    static CallFilter hostRoutines();  // host routines only
    static CallFilter hostSide();      // host routines, event handlers and PerformAction: no GDI
    static CallFilter gdi();
    static CallFilter names(std::set<std::string> names);  // only these names, of any kind

    CallFilter& except(std::set<std::string> names);  // drops these names as well
    bool keeps(const CallRecord& call) const;
    std::string describe() const;

private:
    std::set<CallKind> kinds_;
    std::set<std::string> names_;   // empty: every name of the kinds
    std::set<std::string> except_;
};

std::vector<CallRecord> filtered(const std::vector<CallRecord>& log, const CallFilter& filter);

::testing::AssertionResult matchSequence(const std::vector<CallRecord>& log, const std::vector<ExpectedCall>& expected,
                                         const CallFilter& filter = CallFilter::all());

template <size_t N>
::testing::AssertionResult matchSequence(const std::vector<CallRecord>& log, const ExpectedCall (&expected)[N],
                                         const CallFilter& filter = CallFilter::all()) {
    return matchSequence(log, std::vector<ExpectedCall>(expected, expected + N), filter);
}

}  // namespace testing
}  // namespace bkhost
