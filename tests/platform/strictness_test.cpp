// The strictness checks must catch what Windows would punish or leak: a GDI object or menu
// left alive, an object deleted while selected, a stock object deleted, a dead or foreign handle.
#include <string>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/canvas.h"

namespace {

// Provokes handle misuse on purpose and checks what the strictness report says about it. The
// fixture sets a mark before each of its tests, and leaks are then counted against that mark. A
// test that builds a canvas and later expects no leaks marks again, so that the canvas's own
// objects stay out of the count. Findings are checked through the report's counters and often also
// through its text. The last test works without the fixture: it registers a callback and compares
// the recorded GDI calls with an expected sequence.
class Strictness : public ::testing::Test {
protected:
    void SetUp() override { bkp_strictnessMark(); }
    // Takes a new report on every call, so the text shows the state at that moment and not that of
    // a report saved earlier.
    static std::string description() { return bkp_strictnessReport().description; }
};

TEST_F(Strictness, BalancedDrawingIsClean) {
    bktest::Canvas canvas(8, 8);
    bkp_strictnessMark();  // the canvas itself is the baseline
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    const POINT triangle[3] = {{1, 1}, {6, 1}, {1, 6}};
    Polygon(canvas.dc(), triangle, 3);
    // Both old objects go back before the deletions; deleting the pen or brush while still
    // selected would itself be a finding.
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(bkp_strictnessClean()) << description();
    EXPECT_STREQ(description().c_str(), "clean");
}

TEST_F(Strictness, LeakedPenIsReported) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 8, 7));
    const bkp_StrictnessReport report = bkp_strictnessReport();
    EXPECT_EQ(report.leakedObjects, 1);
    EXPECT_FALSE(bkp_strictnessClean());
    EXPECT_NE(description().find("leak: pen#"), std::string::npos) << description();
    DeleteObject(pen);
    // A leak is a state, not a lasting record: once the pen is deleted the report is clean again.
    EXPECT_TRUE(bkp_strictnessClean()) << description();
}

TEST_F(Strictness, ObjectsAliveAtTheMarkAreNoLeaks) {
    HBRUSH before = CreateSolidBrush(RGB(1, 1, 1));
    bkp_strictnessMark();
    HRGN after = CreateRectRgn(0, 0, 4, 4);
    // Two objects are alive here, but the brush predates the mark, so the count is 1 and not 2.
    EXPECT_EQ(bkp_strictnessReport().leakedObjects, 1);
    EXPECT_NE(description().find("rgn#"), std::string::npos) << description();
    DeleteObject(after);
    // Deleting an object older than the mark must not upset the balance either.
    DeleteObject(before);
    EXPECT_TRUE(bkp_strictnessClean()) << description();
}

TEST_F(Strictness, BrushDeletedWhileSelectedIsRecordedAndGoesWhenDeselected) {
    bktest::Canvas canvas(4, 4);
    bkp_strictnessMark();
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    // As under Wine: the call succeeds, the brush stays usable until the DC lets go of it.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(bkp_strictnessReport().deletedWhileSelected, 1);
    EXPECT_NE(description().find("deleted while selected: DeleteObject: brush#"), std::string::npos)
        << description();
    // Deselecting completes the waiting deletion: the type drops to 0 with no second DeleteObject,
    // and nothing counts as leaked.
    SelectObject(canvas.dc(), old);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(bkp_strictnessReport().leakedObjects, 0) << description();
}

TEST_F(Strictness, DeletingADcReleasesAnObjectWhoseDeletionWaited) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    SelectObject(dc, pen);
    DeleteObject(pen);
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    // The pen is never selected out, so destroying the DC is the only thing here that can let go
    // of it.
    DeleteDC(dc);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(bkp_strictnessReport().leakedObjects, 0) << description();
}

TEST_F(Strictness, StockDeletionIsRecordedAndHarmless) {
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
    const bkp_StrictnessReport report = bkp_strictnessReport();
    EXPECT_EQ(report.stockDeletions, 1);
    EXPECT_NE(std::string(report.description).find("BLACK_BRUSH"), std::string::npos) << report.description;
    // Nothing leaked, yet the report is not clean: a recorded misuse is enough.
    EXPECT_FALSE(bkp_strictnessClean());
}

TEST_F(Strictness, DeadHandlesAreRefusedAndRecorded) {
    bktest::Canvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // An assertion, because everything below needs the pen to be really dead.
    ASSERT_TRUE(DeleteObject(pen));
    // Each use of the dead handle fails as on Windows and counts once.
    EXPECT_EQ(SelectObject(canvas.dc(), pen), nullptr);
    EXPECT_FALSE(DeleteObject(pen));
    // The refused selection leaves the DC with its default pen.
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
    const bkp_StrictnessReport report = bkp_strictnessReport();
    // The failed SelectObject and the second DeleteObject make 2; the first DeleteObject was
    // valid. A handle that once named an object counts as stale, not as unknown.
    EXPECT_EQ(report.staleHandleUses, 2) << report.description;
    EXPECT_EQ(report.unknownHandleUses, 0);
    // Asking for the type is how callers test a handle: it is no misuse.
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(bkp_strictnessReport().staleHandleUses, 2);
}

TEST_F(Strictness, ForeignAndMistypedHandlesAreUnknown) {
    bktest::Canvas canvas(4, 4);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    // A live handle of the wrong kind; the cast gets it past the compiler, so only the run-time
    // check can refuse it.
    HBRUSH notABrush = reinterpret_cast<HBRUSH>(region);
    const RECT r = {0, 0, 2, 2};
    EXPECT_FALSE(FillRect(canvas.dc(), &r, notABrush));
    EXPECT_FALSE(LineTo(reinterpret_cast<HDC>(0x12345678), 1, 1));
    // One for the region passed as a brush, one for the made-up DC value.
    EXPECT_EQ(bkp_strictnessReport().unknownHandleUses, 2) << description();
    EXPECT_TRUE(canvas.pixelIs(0, 0, bktest::kSentinelColour));
    DeleteObject(region);
    // A device context given to DeleteObject is named in the finding; it stays alive.
    EXPECT_FALSE(DeleteObject(canvas.dc()));
    EXPECT_EQ(bkp_strictnessReport().unknownHandleUses, 3) << description();
    EXPECT_NE(description().find("DeleteObject: dc#"), std::string::npos) << description();
}

TEST_F(Strictness, NullHandlesAreToleratedSilently) {
    // A failed creation leaves NULL, which later calls must survive without a finding.
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(SelectObject(nullptr, nullptr), nullptr);
    EXPECT_FALSE(MoveToEx(nullptr, 0, 0, nullptr));
    EXPECT_TRUE(bkp_strictnessClean()) << description();
}

TEST_F(Strictness, MenusMustBeDestroyed) {
    HMENU menu = CreatePopupMenu();
    // Menus share the leak counter with GDI objects, although DestroyMenu releases them.
    EXPECT_EQ(bkp_strictnessReport().leakedObjects, 1);
    EXPECT_NE(description().find("menu#"), std::string::npos) << description();
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(DestroyMenu(menu));
    const bkp_StrictnessReport report = bkp_strictnessReport();
    EXPECT_EQ(report.leakedObjects, 0);
    EXPECT_EQ(report.staleHandleUses, 1);
}

TEST_F(Strictness, LiveObjectCountsByKind) {
    // The counts cover whatever is alive already, so the test compares differences. Kind 0 counts
    // all kinds together: the pen and the font add 2 there, but only 1 under OBJ_PEN.
    const int pens = bkp_liveObjectCount(OBJ_PEN), all = bkp_liveObjectCount(0);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(bkp_liveObjectCount(OBJ_PEN), pens + 1);
    EXPECT_EQ(bkp_liveObjectCount(0), all + 2);
    DeleteObject(pen);
    DeleteObject(font);
    EXPECT_EQ(bkp_liveObjectCount(0), all);
}

// The call log is how the host checks the order of the plug-in's GDI calls.
struct LoggedCall {
    // args holds the printed arguments, then " -> " and the result.
    std::string name, args;
};

// context is the pointer given to bkp_setCallLogger, here the test's vector. Both texts are copied
// into strings, so an entry does not depend on the logger's buffers.
void collect(const char* name, const char* args, void* context) {
    static_cast<std::vector<LoggedCall>*>(context)->push_back(LoggedCall{name, args});
}

TEST(CallLog, ReportsEveryCallInOrderWithReadableArguments) {
    bktest::Canvas canvas(8, 8);
    std::vector<LoggedCall> log;
    // Registered after the canvas is built, so its setup calls stay out of the log.
    bkp_setCallLogger(collect, &log);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x80, 0x40, 0x20));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 1, 2, nullptr);
    LineTo(canvas.dc(), 5, 2);
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
    const RECT r = {0, 0, 3, 3};
    FrameRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Must come before log goes out of scope, as the logger holds its address. The LineTo that
    // follows would otherwise be a ninth entry.
    bkp_setCallLogger(nullptr, nullptr);
    LineTo(canvas.dc(), 0, 0);  // no longer logged

    // Handle names carry serial numbers that depend on the run; compare them through the
    // names the log itself gave.
    ASSERT_EQ(log.size(), 8u);
    // Takes what follows the arrow: "0, 1, 0x00204080 -> pen#7" would give "pen#7". The colour
    // reads 204080 because a COLORREF keeps red in its lowest byte.
    const std::string penName = log[0].args.substr(log[0].args.find("-> ") + 3);
    const std::string dcName = log[1].args.substr(0, log[1].args.find(','));
    const LoggedCall expected[] = {
        {"CreatePen", "0, 1, 0x00204080 -> " + penName},
        {"SelectObject", dcName + ", " + penName + " -> BLACK_PEN"},
        {"MoveToEx", dcName + ", 1, 2 -> 1"},
        {"LineTo", dcName + ", 5, 2 -> 1"},
        {"SelectObject", dcName + ", BLACK_PEN -> " + penName},
        {"DeleteObject", penName + " -> 1"},
        {"GetStockObject", "4 -> BLACK_BRUSH"},
        {"FrameRect", dcName + ", (0,0,3,3), BLACK_BRUSH -> 1"},
    };
    // The expected texts are built from these names, so the comparison alone would not notice a
    // wrong prefix.
    EXPECT_EQ(penName.substr(0, 4), "pen#");
    EXPECT_EQ(dcName.substr(0, 3), "dc#");
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].name, expected[i].name) << "call " << i;
        EXPECT_EQ(log[i].args, expected[i].args) << "call " << i << " " << log[i].name;
    }
}

}  // namespace
