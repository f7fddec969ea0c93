// The host's own canvases are not the plug-in's GDI objects. A canvas the host makes while a
// callback runs (a control placed from inside an event handler, or moved there and drawn) is
// no leak of the plug-in's; a device context made there and kept still is. The stand-in's leak
// report is the native target's: under Wine the host counts only the plug-in's own creations.
#include <functional>

#include "host/testing/host_testing.h"
#include "host/testing/target.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

struct Row {
    const char* name;
    // Runs inside the button's Action handler.
    std::function<void(Host&, Control& button, Control& other)> inside;
    bool leak;  // the stand-in reports a leak after the mouseUp
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

HDC keptDC = nullptr;

const Row rows[] = {
    {"ControlPlaced", [](Host& host, Control&, Control&) { host.place("Placard", -12, 30, 20, 50); }, false},
    {"OtherMovedAndDrawn",
     [](Host&, Control&, Control& other) {
         other.setBounds(-5, 60, 30, 80);
         other.redraw();
     },
     false},
    {"ItselfMovedAndDrawn",
     [](Host&, Control& button, Control&) {
         button.setBounds(40, 12, 110, 36);
         button.redraw();
     },
     false},
    {"DeviceContextKept", [](Host&, Control&, Control&) { keptDC = CreateCompatibleDC(nullptr); }, true},
};

class CanvasInCallback : public HostTest, public ::testing::WithParamInterface<Row> {};

TEST_P(CanvasInCallback, IsNoLeakOfThePlugins) {
    const Row& row = GetParam();
    if (row.leak && !hostLogsGdiCalls) GTEST_SKIP() << "the stand-in's leak report is the native target's";
    Control* button = host->place("BevelButton", 20, 10, 100, 34);
    Control* other = host->place("Separator", 30, 70, 90, 74);
    other->redraw();
    button->setHandler("Action", {0, [&] { row.inside(*host, *button, *other); }});
    button->mouseDown(30, 20);
    button->mouseUp(30, 20);
    ASSERT_EQ(button->handlerCalls("Action"), 1);
    if (row.leak) {
        bool reported = false;
        for (const std::string& p : host->problems())
            reported = reported || (p.find("after mouseUp of " + button->label()) != std::string::npos &&
                                    p.find("leak: dc#") != std::string::npos);
        EXPECT_TRUE(reported) << ::testing::PrintToString(host->problems());
        host->clearProblems();
        DeleteDC(keptDC);
    } else {
        EXPECT_TRUE(noProblems(*host));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasInCallback, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
