// The prescribed floors against the plug-in's passes, call for call, for every look the
// benchmarks measure; and the comparison itself, on passes made of plain GDI calls.
#include "bench/floor_calls.h"

#include <gtest/gtest.h>

namespace bkbench {
namespace {

// Puts a line break before every entry, so the result can follow a "look:" prefix directly; an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

// One host serves the whole table: each recipe is prepared as a control, compared and destroyed
// before the next one, so a failure names its look and the others are still checked.
TEST(FloorCalls, EveryPrescribedFloorMakesThePluginPassCalls) {
    std::unique_ptr<bkhost::Host> host = makeLeanHost();
    ASSERT_TRUE(host->pluginLoaded()) << host->loadError();
    LookTable table = lookTable(*host);
    ASSERT_FALSE(table.looks.empty());
    for (const LookRecipe& recipe : table.looks) {
        std::unique_ptr<PreparedLook> look = prepare(*host, recipe);
        // ADD_FAILURE records the failure without leaving the test, so the loop goes on to the
        // remaining looks.
        if (!look->control) {
            ADD_FAILURE() << look->name() << ": not placed";
            continue;
        }
        const std::vector<std::string> differences = floorCallDifferences(*look);
        EXPECT_TRUE(differences.empty()) << look->name() << ":" << joined(differences);
        look->direct.reset();
        host->destroy(look->control);
    }
    // The pictures belong to the table as a whole, so they are released only once the loop over
    // its looks has ended.
    for (bkhost::Word picture : table.pictures) host->release(picture);
}

// Paints a band 8 wide and 4 high; calls with top 0 and top 4 together cover an 8 by 8 square.
void fill(HDC dc, HBRUSH brush, int top) {
    RECT r = {0, top, 8, top + 4};
    FillRect(dc, &r, brush);
}

// Makes and deletes a brush for each band. The pixels are those of sharedBrush, but there is one
// more creation and one more deletion, which only the call comparison can tell.
void brushPerFill(HDC dc) {
    for (int top : {0, 4}) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        fill(dc, brush, top);
        DeleteObject(brush);
    }
}

void sharedBrush(HDC dc) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    fill(dc, brush, 0);
    fill(dc, brush, 4);
    DeleteObject(brush);
}

// Both brushes exist at the same time and are made with the same arguments, so the recorder tells
// them apart by adding "no. 2" to the second one's role.
void twoBrushesEachFilling(HDC dc) {
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3)), second = CreateSolidBrush(RGB(1, 2, 3));
    fill(dc, first, 0);
    fill(dc, second, 4);
    DeleteObject(first);
    DeleteObject(second);
}

// Has as many creations, fills and deletions as twoBrushesEachFilling; the only difference is
// which brush the second fill uses. A comparison by function name alone would find nothing here.
void twoBrushesOneFillingTwice(HDC dc) {
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3)), second = CreateSolidBrush(RGB(1, 2, 3));
    fill(dc, first, 0);
    fill(dc, first, 4);
    DeleteObject(first);
    DeleteObject(second);
}

// Makes the same calls as frameThenFill with the two drawing calls swapped, to show that
// callDifferences counts calls and ignores their order.
void fillThenFrame(HDC dc) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    fill(dc, brush, 0);
    RECT r = {0, 0, 8, 8};
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

void frameThenFill(HDC dc) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    RECT r = {0, 0, 8, 8};
    FrameRect(dc, &r, brush);
    fill(dc, brush, 0);
    DeleteObject(brush);
}

void fillOnly(HDC dc) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    fill(dc, brush, 0);
    DeleteObject(brush);
}

TEST(FloorCalls, ObjectsAreComparedByRoleAndEveryExtraCallIsNamed) {
    struct Case {
        const char* what;
        void (*plugin)(HDC);
        void (*floor)(HDC);
        const char* named;  // a call the differences must name; nullptr: none may differ
    };
    // The last two cases are one pair with the sides exchanged, so that both a positive and a
    // negative count in callDifferences are seen to produce a line.
    const Case cases[] = {
        {"the same pass again, with other handles", brushPerFill, brushPerFill, nullptr},
        {"the same calls in another order", fillThenFrame, frameThenFill, nullptr},
        {"one brush shared where the pass makes two", brushPerFill, sharedBrush, "CreateSolidBrush"},
        {"two alike brushes made, one of them filling twice", twoBrushesEachFilling, twoBrushesOneFillingTwice,
         "no. 2"},
        {"a floor with one call less", fillThenFrame, fillOnly, "FrameRect"},
        {"a floor with one call more", fillOnly, fillThenFrame, "FrameRect"},
    };
    // Both passes draw on the same context, and each callsByRole starts with a fresh recorder, so
    // the context gets the same role on both sides and adds no difference of its own.
    bkhost::ReferenceCanvas canvas(10, 20, 30, 40);
    for (const Case& c : cases) {
        const std::vector<std::string> plugin = callsByRole([&] { c.plugin(canvas.dc()); });
        const std::vector<std::string> floor = callsByRole([&] { c.floor(canvas.dc()); });
        const std::vector<std::string> differences = callDifferences(plugin, floor);
        if (!c.named) {
            EXPECT_TRUE(differences.empty()) << c.what << ":" << joined(differences);
            continue;
        }
        // It is enough that one of the lines contains the expected text; further differences may
        // stand beside it, such as the extra deletion that goes with an extra brush.
        EXPECT_NE(joined(differences).find(c.named), std::string::npos) << c.what << ":" << joined(differences);
    }
}

}  // namespace
}  // namespace bkbench
