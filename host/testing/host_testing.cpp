#include "host/testing/host_testing.h"

#include <sstream>

namespace bkhost {
namespace testing {

::testing::AssertionResult noProblems(Host& host) {
    if (host.problems().empty()) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "the host recorded " << host.problems().size() << " problem(s):\n";
    for (const std::string& p : host.problems()) out << "  - " << p << "\n";
    host.clearProblems();
    return ::testing::AssertionFailure() << out.str();
}

void HostTest::SetUp() {
    host.reset(new Host(hostOptions()));
    ASSERT_TRUE(noProblems(*host));
}

void HostTest::TearDown() {
    if (!host) return;
    host->finish();
    EXPECT_TRUE(noProblems(*host));
    host.reset();
}

}  // namespace testing
}  // namespace bkhost
