// The stand-in's GDI creation failures: the k-th creation of one kind, or every one from the
// k-th on, returns NULL, while the other kinds and the calls a filter leaves out go on working.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/canvas.h"

namespace {

// Arms failures in the platform layer's GDI creation calls and checks which calls then return
// NULL. Each kind pairs an OBJ_ type code, used to arm a plan and read its count, with a function
// that creates one such object. Creations are run in batches and their results become a string of
// plus and minus signs to compare with the expected pattern. Plans, counts and the filter outlive
// a single test, so the fixture clears them afterwards. The last test arms nothing: it passes NULL
// objects straight to drawing calls and reads the strictness report.
struct CreatingKind {
    const char* name;
    DWORD type;
    std::function<HGDIOBJ()> create;
};

const std::vector<CreatingKind>& creatingKinds() {
    // Built on the first call and shared by reference afterwards. The pen must stay first, because
    // the filter test takes it by index 0.
    static const std::vector<CreatingKind> kinds = {
        {"pen", OBJ_PEN, [] { return static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); }},
        {"brush", OBJ_BRUSH, [] { return static_cast<HGDIOBJ>(CreateSolidBrush(RGB(4, 5, 6))); }},
        {"font", OBJ_FONT,
         [] {
             return static_cast<HGDIOBJ>(CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
         }},
        {"region", OBJ_REGION, [] { return static_cast<HGDIOBJ>(CreateRectRgn(0, 0, 3, 3)); }},
    };
    return kinds;
}

class CreationFailure : public ::testing::Test {
protected:
    // Runs even when an assertion ended the test early, so an armed plan cannot make creations
    // fail in the next test.
    void TearDown() override {
        for (const CreatingKind& kind : creatingKinds()) bkp_failGdiCreations(kind.type, 0, FALSE);
        bkp_setGdiCreationFilter(nullptr, nullptr);
    }

    // Which of `calls` creations of `kind` succeed ('+') or fail ('-'); the objects are deleted.
    static std::string outcomes(const CreatingKind& kind, int calls) {
        std::string out;
        for (int i = 0; i < calls; ++i) {
            HGDIOBJ object = kind.create();
            out += object ? '+' : '-';
            // Deleting does not disturb the count: five creations with their deletions still read
            // back as 5.
            if (object) DeleteObject(object);
        }
        return out;
    }
};

TEST_F(CreationFailure, KthOnlyOrFromKthOnForEachKindAlone) {
    struct Plan {
        int k;
        BOOL fromThereOn;
        const char* expected;
    };
    // k counts from 1: with k 3 the third call alone fails ("++-++"), or the third and all later
    // ones ("++---"). k 6 lies beyond the five calls, and k 0 arms nothing even with fromThereOn
    // set.
    const Plan plans[] = {
        {1, FALSE, "-++++"}, {3, FALSE, "++-++"}, {5, FALSE, "++++-"}, {6, FALSE, "+++++"},
        {1, TRUE, "-----"},  {3, TRUE, "++---"},  {5, TRUE, "++++-"},  {0, TRUE, "+++++"},
    };
    for (const CreatingKind& kind : creatingKinds())
        for (const Plan& plan : plans) {
            SCOPED_TRACE(std::string(kind.name) + " k " + std::to_string(plan.k) + (plan.fromThereOn ? " on" : ""));
            bkp_failGdiCreations(kind.type, plan.k, plan.fromThereOn);
            // The other kinds are untouched by the plan.
            for (const CreatingKind& other : creatingKinds()) {
                // These 18 creations come before the armed kind is tried, so a counter shared
                // between kinds would use up the plan and spoil the count of 5 below.
                if (other.type != kind.type) {
                    EXPECT_EQ(outcomes(other, 6), "++++++") << other.name;
                }
            }
            EXPECT_EQ(outcomes(kind, 5), plan.expected);
            EXPECT_EQ(bkp_gdiCreationCount(kind.type), 5) << "failed calls count as well";
            // k 0 disarms the plan and also sets the count back to 0.
            bkp_failGdiCreations(kind.type, 0, FALSE);
            EXPECT_EQ(bkp_gdiCreationCount(kind.type), 0);
            EXPECT_EQ(outcomes(kind, 2), "++");
        }
}

TEST_F(CreationFailure, CallsTheFilterLeavesOutNeitherCountNorFail) {
    // Static storage keeps the address given to the filter valid until TearDown removes the
    // filter, which happens after the test body has returned.
    static bool counting = false;
    bkp_setGdiCreationFilter([](void* context) -> BOOL { return *static_cast<bool*>(context); }, &counting);
    const CreatingKind& pen = creatingKinds()[0];
    bkp_failGdiCreations(pen.type, 1, TRUE);
    EXPECT_EQ(outcomes(pen, 3), "+++");
    EXPECT_EQ(bkp_gdiCreationCount(pen.type), 0);
    // The filter reads the flag again at each creation, so the plan armed above starts to bite
    // without being set anew.
    counting = true;
    EXPECT_EQ(outcomes(pen, 2), "--");
    EXPECT_EQ(bkp_gdiCreationCount(pen.type), 2);
}

// A failed creation passed on to a live device context; with a null DC it stays silent.
TEST_F(CreationFailure, NullObjectsGivenToADeviceContextAreFindings) {
    bktest::Canvas canvas(4, 4);
    const RECT r = {0, 0, 2, 2};
    struct Use {
        const char* name;
        std::function<void(HDC)> use;
        // A pointer to member lets one loop read a different counter for each row.
        int bkp_StrictnessReport::*count;
        const char* text;
    };
    const Use uses[] = {
        {"select", [](HDC dc) { SelectObject(dc, nullptr); }, &bkp_StrictnessReport::nullSelections,
         "null selected: SelectObject: NULL into dc#"},
        {"fill", [&](HDC dc) { FillRect(dc, &r, nullptr); }, &bkp_StrictnessReport::nullBrushes,
         "null brush: FillRect: NULL brush on dc#"},
        {"frame", [&](HDC dc) { FrameRect(dc, &r, nullptr); }, &bkp_StrictnessReport::nullBrushes,
         "null brush: FrameRect: NULL brush on dc#"},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.name);
        bkp_strictnessMark();
        u.use(nullptr);
        EXPECT_TRUE(bkp_strictnessClean()) << bkp_strictnessReport().description;
        u.use(canvas.dc());
        const bkp_StrictnessReport report = bkp_strictnessReport();
        EXPECT_EQ(report.*u.count, 1) << report.description;
        EXPECT_FALSE(bkp_strictnessClean());
        EXPECT_NE(std::string(report.description).find(u.text), std::string::npos) << report.description;
        EXPECT_EQ(canvas.raw(0, 0), bktest::kSentinel);
    }
    // Clears the findings made on purpose, so they do not stay in the report after this test.
    bkp_strictnessMark();
}

}  // namespace
