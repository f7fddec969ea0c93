// The mouse slots ImageWell, Placard and PopupArrow share: each press, drag and release raises
// its BASIC event with the point as given (outside the bounds and the 16-bit range too), enabled
// or not, with or without handlers; MouseDown answers the handler's Boolean byte alone; nothing
// is drawn and no byte of the record changes.
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"
#include "host/testing/target.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

struct SlotClass {
    const char* name;
    Rect16 bounds;
    // Gives the control a state a press could disturb.
    std::function<void(Host&, Control&)> setUp;
};

struct MouseCase {
    const char* name;
    bool enabled;
    bool handlers;
    bool answer;
    uint32_t highBytes;  // bits of the MouseDown handler's result above the Boolean byte
};

const MouseCase mouseCases[] = {
    {"no handlers", true, false, false, 0},
    {"no handlers, disabled", false, false, false, 0},
    {"handlers answering True", true, true, true, 0},
    {"handlers answering False", true, true, false, 0},
    {"True with high bits", true, true, true, 0xABCDEF00u},
    {"True with every high bit", true, true, true, 0xFFFFFF00u},
    {"False with high bits", true, true, false, 0xFFFFFF00u},
    {"disabled, handlers answering True", false, true, true, 0},
    {"disabled, handlers answering False", false, true, false, 0},
};

class MouseEventSlots : public HostTest {};

TEST_F(MouseEventSlots, ReachBasicWithTheirPointWhateverTheState) {
    const Word picture = host->makePicture(16, 16, colorRef(0x10, 0xA0, 0x60), 0x77);
    const SlotClass classes[] = {
        {"ImageWell", {10, 20, 42, 52}, [&](Host&, Control& c) { c.setProperty("Image", picture); }},
        {"Placard", {10, 20, 74, 84}, [](Host&, Control& c) { c.writeByte(4, 1); }},
        // The words around Facing are the host's.
        {"PopupArrow", {0, 0, 10, 10},
         [](Host&, Control& c) {
             c.setProperty("Facing", 0);
             c.writeWord(0, 0xA5A55A5Au);
             c.writeWord(8, 0x3C3CC3C3u);
         }},
    };
    for (const SlotClass& k : classes)
        for (const MouseCase& c : mouseCases) {
            SCOPED_TRACE(std::string(k.name) + ", " + c.name);
            const Rect16& b = k.bounds;
            Control* control = host->place(k.name, b.left, b.top, b.right, b.bottom);
            k.setUp(*host, *control);
            control->setEnabled(c.enabled);
            const std::vector<unsigned char> record(control->dataAt(0), control->dataAt(0) + control->dataSize());
            if (c.handlers) {
                control->setHandler("MouseDown", EventHandler::answering(c.answer, c.highBytes));
                control->setHandler("MouseDrag");
                control->setHandler("MouseUp");
            }
            host->clearLog();
            EXPECT_EQ(control->mouseDown(-5, 70000), c.handlers && c.answer);
            control->mouseDrag(300, -2);
            control->mouseUp(17, -40);

            std::vector<ExpectedCall> expected = {{"GetEventInstance", "MouseDown"}};
            if (c.handlers) expected.push_back({"MouseDown", "X=-5, Y=70000"});
            expected.push_back({"GetEventInstance", "MouseDrag"});
            if (c.handlers) expected.push_back({"MouseDrag", "X=300, Y=-2"});
            expected.push_back({"GetEventInstance", "MouseUp"});
            if (c.handlers) expected.push_back({"MouseUp", "X=17, Y=-40"});
            EXPECT_TRUE(matchSequence(host->log(), expected, CallFilter::hostSide()));
            if (hostLogsGdiCalls) {
                EXPECT_TRUE(filtered(host->log(), CallFilter::gdi()).empty());
            }
            for (const char* event : {"MouseDown", "MouseDrag", "MouseUp"})
                EXPECT_EQ(control->handlerCalls(event), c.handlers ? 1 : 0) << event;
            EXPECT_EQ(std::vector<unsigned char>(control->dataAt(0), control->dataAt(0) + control->dataSize()), record);
            EXPECT_TRUE(matchPixels(*control, b.left, b.top, wholeCanvas({}, b.right - b.left, b.bottom - b.top), {}));
            host->destroy(control);
        }
    host->release(picture);
}

}  // namespace
