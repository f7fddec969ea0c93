// Many controls live at once: the host places, draws and destroys 50,000 of them, every class
// in turn, and afterwards every block of the plug-in's heap, every reference and every GDI
// object the plug-in made is given back. The checks after each callback walk every control, so
// they are off here; the records and the plug-in's blocks are still quarantined.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/gdi_ledger.h"
#include "host/testing/host_testing.h"

namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::HostOptions;
using bkhost::Word;

constexpr int controlCount = 50000;

TEST(HostScale, FiftyThousandControlsArePlacedDrawnAndDestroyedBalanced) {
    HostOptions options;
    options.recordCalls = false;
    options.checkAfterCallbacks = false;
    Host host(options);
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    ASSERT_TRUE(bkhost::testing::watchGdiObjects(host));
    const std::vector<std::string> classes = host.registeredClassNames();
    ASSERT_EQ(classes.size(), 8u);
    const Word caption = host.makeString("A caption");
    const Word row = host.makeString("row");
    const int gdiBefore = bkhost::testing::liveGdiObjects();

    std::vector<Control*> controls;
    controls.reserve(controlCount);
    for (int i = 0; i < controlCount; ++i) {
        // Small bounds away from the origin, left != top, so the canvases stay small.
        Control* c = host.place(classes[i % classes.size()], 3, 5, 3 + 24, 5 + 16);
        ASSERT_NE(c, nullptr) << "the host could not place control " << i;
        if (c->className() == "BevelButton") {
            c->setProperty("Caption", caption);
            c->callMethod("AddRow", {row});  // a block of the plug-in's heap per button
        }
        c->redraw();  // on the canvas made at placing; the host keeps the newest maxCanvases
        controls.push_back(c);
    }
    EXPECT_GT(host.liveAllocations(), 0);
    EXPECT_EQ(host.outstandingGraphics(), 0);
    EXPECT_EQ(controls.front()->pixels().countNot(bkhost::sentinel), 0) << "the oldest canvas was made again";
    EXPECT_GT(controls.back()->pixels().countNot(bkhost::sentinel), 0);
    for (Control* c : controls) host.destroy(c);

    EXPECT_EQ(host.liveAllocations(), 0);
    EXPECT_EQ(host.refs(caption), 1);
    EXPECT_EQ(host.refs(row), 1);
    host.release(caption);
    host.release(row);
    EXPECT_TRUE(host.liveStrings().empty());
    EXPECT_EQ(bkhost::testing::liveGdiObjects(), gdiBefore);
    EXPECT_EQ(bkhost::testing::gdiLeftBehind(), "");
    if (const auto totals = bkhost::testing::gdiTotals()) {
        EXPECT_GT(totals->created, 0);
        EXPECT_EQ(totals->created, totals->deleted);
    }
    EXPECT_TRUE(bkhost::testing::noProblems(host));
}

}  // namespace
