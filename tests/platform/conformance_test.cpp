// The stand-in against Windows GDI as Wine draws it: every conformance case of the Wine dump
// (BK_WINE_CONFORMANCE_DUMP, or the committed copy) must come out the same on the stand-in.
#include <stdlib.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/conformance_cases.h"

namespace {

const char* referencePath() {
    const char* fromRun = getenv("BK_WINE_CONFORMANCE_DUMP");
    return fromRun && *fromRun ? fromRun : BK_COMMITTED_WINE_DUMP;
}

TEST(Conformance, StandInDrawsEveryCaseAsWine) {
    std::vector<bkconf::CaseResult> reference;
    ASSERT_TRUE(bkconf::readDump(referencePath(), &reference)) << "no Wine dump at " << referencePath();
    ASSERT_FALSE(reference.empty());

    bkp_strictnessMark();
    const std::vector<bkconf::CaseResult> ours = bkconf::runConformanceCases();
    std::map<std::string, std::string> byName;
    for (const bkconf::CaseResult& r : ours) byName[r.name] = r.text;

    int differing = 0, printed = 0;
    for (const bkconf::CaseResult& expected : reference) {
        const auto found = byName.find(expected.name);
        const std::string actual = found == byName.end() ? "(case missing)" : found->second;
        if (actual == expected.text) continue;
        ++differing;
        if (printed++ < 15)
            ADD_FAILURE() << expected.name << "\n--- Wine:\n"
                          << bkconf::describePicture(expected.text) << "\n--- stand-in:\n"
                          << bkconf::describePicture(actual);
    }
    EXPECT_EQ(differing, 0) << differing << " of " << reference.size() << " cases differ from " << referencePath();
    EXPECT_EQ(ours.size(), reference.size()) << "the stand-in ran a different set of cases than the dump holds";

    // The cases delete what they make (some delete a stock or selected object on purpose).
    const bkp_StrictnessReport report = bkp_strictnessReport();
    EXPECT_EQ(report.leakedObjects, 0) << report.description;
}

}  // namespace
