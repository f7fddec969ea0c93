// Faults the randomized sequences found, each as the short operation log that shows it, replayed
// through the same checking driver. Natively each log runs in a child process, so a sanitizer
// report or a hang is a failure of its case and not the end of the test program.
#include <limits.h>

#include <functional>

#include <gtest/gtest.h>

#include "tests/stress/generator.h"
#include "tests/stress/runner.h"

namespace {

using namespace bkstress;

// Builds an operation log; `at` names the control by the index of its place operation.
class Log {
public:
    Log& place(const char* cls, int left, int top, int right, int bottom) {
        Operation& op = add(OpKind::place, -1);
        op.name = cls;
        op.a = left, op.b = top, op.c = right, op.d = bottom;
        return *this;
    }
    Log& set(int at, const char* property, uint32_t value) {
        add(OpKind::setProperty, at).name = property;
        ops_.back().word = value;
        return *this;
    }
    Log& setPicture(int at, const char* property, int picture) {
        Operation& op = add(OpKind::setProperty, at);
        op.name = property;
        op.a = 1;
        op.object = picture;
        return *this;
    }
    Log& setBounds(int at, int left, int top, int right, int bottom) {
        Operation& op = add(OpKind::setBounds, at);
        op.a = left, op.b = top, op.c = right, op.d = bottom;
        return *this;
    }
    Log& dataOffset(const char* cls, int offset) {
        Operation& op = add(OpKind::setDataOffset, -1);
        op.name = cls;
        op.a = offset;
        return *this;
    }
    Log& handler(int at, const char* event, bool movingTheRecord) {
        Operation& op = add(OpKind::setHandler, at);
        op.name = event;
        op.c = movingTheRecord;
        return *this;
    }
    // A handler that closes the control placed by operation `closing` (its own or another).
    Log& handlerClosing(int at, const char* event, int closing) {
        Operation& op = add(OpKind::setHandler, at);
        op.name = event;
        op.c = closing == at ? 2 : 3;
        op.d = closing;
        return *this;
    }
    Log& receiver(int at, int role) {
        Operation& op = add(OpKind::callMethod, at);
        op.name = "addActionNotificationReceiver";
        op.object = role;
        return *this;
    }
    Log& addRow(int at) {
        Operation& op = add(OpKind::callMethod, at);
        op.name = "AddRow";
        op.text.kind = TextArgument::word;
        return *this;
    }
    // A press on a button with a menu: the menu answers `item`; inside its loop BASIC code closes
    // the control placed by operation `closing` (-1: none).
    Log& menuPress(int at, uint32_t item, int closing) {
        Operation& op = add(OpKind::mouseDown, at);
        op.a = 5, op.b = 5;
        op.word = item;
        op.c = closing < 0 ? 0 : closing == at ? 4 : 5;
        op.d = closing;
        return *this;
    }
    Log& mouse(OpKind kind, int at, int x, int y) {
        Operation& op = add(kind, at);
        op.a = x, op.b = y;
        return *this;
    }
    Log& redraw(int at) {
        add(OpKind::redraw, at).a = 1;
        return *this;
    }
    Log& clip(int at, int left, int top, int right, int bottom) {
        Operation& op = add(OpKind::setCanvasClip, at);
        op.a = left, op.b = top, op.c = right, op.d = bottom;
        return *this;
    }
    Log& clock(OpKind kind, uint32_t ms) {
        add(kind, -1).word = ms;
        return *this;
    }
    Log& failGdi(const char* kind, int k, bool fromThereOn) {
        Operation& op = add(OpKind::failGdi, -1);
        op.name = kind;
        op.a = k, op.b = fromThereOn;
        return *this;
    }
    // What BASIC code does inside the events the last operation raises or sets up: a handler's,
    // a menu loop's (mouseDown), receiverRunningCode's (mouseUp). Each call of `code` adds
    // operations to the log, which are moved into the last operation before them.
    Log& inside(const std::function<void(Log&)>& code) {
        const size_t owner = ops_.size() - 1;
        code(*this);
        std::vector<Operation> inner(ops_.begin() + static_cast<std::ptrdiff_t>(owner) + 1, ops_.end());
        ops_.resize(owner + 1);
        ops_[owner].inside = std::move(inner);
        return *this;
    }
    Log& call(int at, const char* method, int32_t a = 0) {
        Operation& op = add(OpKind::callMethod, at);
        op.name = method;
        op.a = a;
        return *this;
    }
    Log& get(int at, const char* property) {
        add(OpKind::getProperty, at).name = property;
        return *this;
    }
    Log& enable(int at, bool enabled) {
        add(OpKind::setEnabled, at).a = enabled;
        return *this;
    }
    // A picture the size of pooled picture `size`, made for this assignment; the host lets go of
    // it right after.
    Log& setNewPicture(int at, const char* property, int size) {
        setPicture(at, property, size);
        ops_.back().a = 2;
        return *this;
    }
    Log& setText(int at, const char* property, uint32_t salt) {
        Operation& op = add(OpKind::setProperty, at);
        op.name = property;
        op.text.kind = TextArgument::word;
        op.text.salt = salt;
        return *this;
    }
    Log& moveRecord(int at) {
        add(OpKind::moveRecord, at);
        return *this;
    }
    Log& renumberEvents(const char* cls) {
        add(OpKind::renumberEvents, -1).name = cls;
        return *this;
    }
    const std::vector<Operation>& ops() const { return ops_; }

private:
    Operation& add(OpKind kind, int target) {
        ops_.emplace_back();
        ops_.back().kind = kind;
        ops_.back().target = target;
        return ops_.back();
    }
    std::vector<Operation> ops_;
};

// The log's failure, if any. Natively a case that has not ended after `seconds` fails as a
// crash; on win32 nothing limits it. The limit only catches a hang: a case takes well under a
// second, also with every core busy.
std::optional<Failure> replay(const Log& log, unsigned seconds = 600) {
    pluginCatalogue();
    return isolated(
        [&](const ProgressHook& progress) { return runOperations(log.ops(), StressOptions(), {}, progress); }, false,
        seconds);
}

std::string describe(const std::optional<Failure>& f, const Log& log) {
    if (!f) return "passed";
    std::string text =
        "check \"" + f->check + "\" failed at operation #" + std::to_string(f->step) + ": " + f->message;
    for (size_t i = 0; i < log.ops().size(); ++i) text += "\n  " + bkstress::describe(log.ops()[i], i);
    return text;
}

// At the int16 limits a bevel button's icon Rect16 wraps, as it must (each field is kept in 16
// bits), and is still exactly the picture's size in 16-bit arithmetic. The host's
// drawPicturePrimitive (host/routines.cpp) compares the sizes in 16 bits too, so it reports
// nothing here; when it compared them in int it took this correct destination for a wrong one.
// The random runs tolerate a size report only where they withhold lockPictureDescription.
TEST(HostFaults, PictureDestinationWrappingAtTheInt16Limits) {
    bkhost::Host host;
    bkhost::Control* button = host.place("BevelButton", -32768, 32745, -32708, 32767);
    const bkhost::Word picture = host.makePicture(3, 200, bkhost::colorRef(1, 2, 3));
    button->setProperty("Icon", picture);
    button->redraw();
    ASSERT_EQ(host.pictureDraws().size(), 1u);
    const bkhost::Rect16 d = host.pictureDraws()[0].destination;
    EXPECT_EQ(static_cast<int16_t>(d.right - d.left), 3);
    EXPECT_EQ(static_cast<int16_t>(d.bottom - d.top), 200);
    std::string problems;
    for (const std::string& p : host.problems()) problems += p + "\n";
    EXPECT_EQ(problems, "");
    host.destroyAll();
    host.release(picture);
}

// The host may rewrite a class's dataOffset at any time, and the plug-in reads it afresh at each
// lookup; the bevel button looks its record up again after every handler and its menu loop.
// LittleArrows' mouseDown keeps the record's address across raising Up or Down and writes
// pressedPart through it afterwards: when the host moves the record while the BASIC handler runs,
// the write lands in the host's own bytes and the moved record never learns of the press (no
// repeats follow). controls/little_arrows.cpp, mouseDown: look the record up after the event.
TEST(PluginFaults, LittleArrowsPressRecordedWhereTheHostMovedTheRecord) {
    for (int y : {3, 15}) {  // Up, then Down
        Log log;
        log.place("LittleArrows", 0, 0, 13, 23).handler(0, y < 12 ? "Up" : "Down", true);
        log.mouse(OpKind::mouseDown, 0, 3, y);
        const std::optional<Failure> f = replay(log);
        EXPECT_FALSE(f) << describe(f, log);
    }
}

// The model counted the stepper's hold with the 16-ms count and the repeat gap as plain
// differences, so a press held across the tick count's wrap (862 ms before it, dragged 34 ms
// after it) was expected not to repeat, where the plug-in rightly repeats it.
TEST(ModelFaults, StepperHeldAcrossTheTickCountWrapRepeats) {
    Log log;
    log.clock(OpKind::setClock, 4294966434u).place("LittleArrows", 9, 30, 45, 81).handler(1, "Up", false);
    log.mouse(OpKind::mouseDown, 1, 12, 33).clock(OpKind::advanceClock, 896).mouse(OpKind::mouseDrag, 1, 12, 33);
    const std::optional<Failure> f = replay(log);
    EXPECT_FALSE(f) << describe(f, log);
}

// The stand-in's text drawing (platform/text.cpp) adds and subtracts caption coordinates in int;
// a caption placed near the int32 limits (the plug-in computes its position with wrap-around
// from CaptionDelta) makes it overflow, which the sanitizer build reports. Wine clips such text.
struct CaptionPosition {
    const char* name;
    int32_t placement, align, delta;
    int icon;  // picture from the pool, -1 none
};

void PrintTo(const CaptionPosition& c, std::ostream* os) { *os << c.name; }

class StandInFaults : public ::testing::TestWithParam<CaptionPosition> {};

TEST_P(StandInFaults, CaptionFarBeyondTheCanvasDrawsLikeWine) {
    const CaptionPosition& c = GetParam();
    Log log;
    log.place("BevelButton", -26, 30, 34, 52).set(0, "CaptionPlacement", static_cast<uint32_t>(c.placement));
    log.set(0, "CaptionAlign", static_cast<uint32_t>(c.align)).set(0, "CaptionDelta", static_cast<uint32_t>(c.delta));
    if (c.icon >= 0) log.setPicture(0, "Icon", c.icon);
    log.redraw(0);
    const std::optional<Failure> f = replay(log);
    EXPECT_FALSE(f) << describe(f, log);
}

INSTANTIATE_TEST_SUITE_P(NearTheInt32Limits, StandInFaults,
                         ::testing::Values(CaptionPosition{"left_of_the_icon", 3, 3, INT_MAX, 4},
                                           CaptionPosition{"right_aligned", 1, 1, INT_MIN + 1, -1}),
                         [](const ::testing::TestParamInfo<CaptionPosition>& info) {
                             return std::string(info.param.name);
                         });

// The stand-in draws a caption glyph by glyph at the size asked for, every pixel of each glyph
// even far outside the canvas; Wine falls back to a one-pixel font for absurd heights. A button
// whose TextSize is 100000 then takes hours to draw natively, and INT_MIN overflows the stand-in's
// negation of the height (platform/text.cpp, metricsOf).
class StandInFontSizes : public ::testing::TestWithParam<int32_t> {};

TEST_P(StandInFontSizes, EnormousFontDrawsLikeWine) {
    Log log;
    log.place("BevelButton", 0, 0, 60, 22).set(0, "TextSize", static_cast<uint32_t>(GetParam())).redraw(0);
    // A fixed stand-in draws it in milliseconds, a faulty one for hours: any limit between tells.
    const std::optional<Failure> f = replay(log, 300);
    EXPECT_FALSE(f) << describe(f, log);
}

INSTANTIATE_TEST_SUITE_P(Extremes, StandInFontSizes, ::testing::Values(100000, INT_MIN, INT_MAX),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             if (info.param == INT_MIN) return std::string("INT_MIN");
                             if (info.param == INT_MAX) return std::string("INT_MAX");
                             return "TextSize_" + std::to_string(info.param);
                         });

// BASIC code may close a control from inside any of its events, a receiver's PerformAction or
// the modal loop of its menu: the plug-in must not touch the destructed record (the host frees
// it) nor the receiver nodes destruct freed, and must raise nothing more for it.
struct Closing {
    const char* name;
    std::function<void(Log&)> build;
};

void PrintTo(const Closing& c, std::ostream* os) { *os << c.name; }

// The case's log, replayed: no check fails.
void expectReplayPasses(const Closing& c) {
    Log log;
    c.build(log);
    const std::optional<Failure> f = replay(log);
    EXPECT_FALSE(f) << describe(f, log);
}

class ClosedInsideItsOwnCallback : public ::testing::TestWithParam<Closing> {};

TEST_P(ClosedInsideItsOwnCallback, NothingTouchedAfterwards) { expectReplayPasses(GetParam()); }

// Presses inside a control placed at (0, 0) by operation 0, or at (40, 30) by operation 1.
void press(Log& log, int at, int x, int y) {
    log.mouse(OpKind::mouseDown, at, x, y).mouse(OpKind::mouseUp, at, x, y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedInsideItsOwnCallback,
    ::testing::Values(
        Closing{"button_action_handler_with_receivers",
                [](Log& l) {
                    l.place("BevelButton", 0, 0, 60, 22).receiver(0, receiverPlain).receiver(0, receiverPlainToo);
                    l.handlerClosing(0, "Action", 0);
                    press(l, 0, 5, 5);
                }},
        Closing{"receiver_closes_the_button_mid_walk",
                [](Log& l) {
                    l.place("BevelButton", 0, 0, 60, 22).receiver(0, receiverPlain);
                    l.receiver(0, receiverClosingNotifier).receiver(0, receiverPlainToo);
                    press(l, 0, 5, 5);
                }},
        Closing{"receiver_closes_another_control",
                [](Log& l) {
                    l.place("Placard", 40, 30, 100, 60).place("BevelButton", 0, 0, 60, 22);
                    l.receiver(1, receiverClosingOther).receiver(1, receiverPlain);
                    press(l, 1, 5, 5);
                }},
        Closing{"menu_loop_closes_the_button_with_a_row_chosen",
                [](Log& l) {
                    l.place("BevelButton", 0, 0, 60, 22).set(0, "HasMenu", 1).addRow(0).addRow(0);
                    l.handler(0, "Action", false).receiver(0, receiverPlain).menuPress(0, 1001, 0);
                }},
        Closing{"menu_loop_closes_another_control",
                [](Log& l) {
                    l.place("ImageWell", 40, 30, 100, 60).place("BevelButton", 0, 0, 60, 22);
                    l.setPicture(0, "Image", 0).set(1, "HasMenu", 2).addRow(1).handler(1, "Action", false);
                    l.menuPress(1, 1000, 0).redraw(1);
                }},
        Closing{"little_arrows_up_handler", [](Log& l) {
                    l.place("LittleArrows", 0, 0, 13, 23).handlerClosing(0, "Up", 0);
                    press(l, 0, 3, 3);
                }},
        Closing{"little_arrows_down_handler", [](Log& l) {
                    l.place("LittleArrows", 0, 0, 13, 23).handlerClosing(0, "Down", 0);
                    press(l, 0, 3, 15);
                }},
        Closing{"disclosure_triangle_action_handler", [](Log& l) {
                    l.place("DisclosureTriangle", 0, 0, 13, 13).handlerClosing(0, "Action", 0);
                    press(l, 0, 3, 3);
                }},
        Closing{"placard_mouse_down_handler", [](Log& l) {
                    l.place("Placard", 0, 0, 60, 22).handlerClosing(0, "MouseDown", 0);
                    press(l, 0, 3, 3);
                }},
        Closing{"image_well_mouse_up_handler", [](Log& l) {
                    l.place("ImageWell", 0, 0, 60, 60).setPicture(0, "Image", 0).handlerClosing(0, "MouseUp", 0);
                    press(l, 0, 3, 3);
                }},
        Closing{"popup_arrow_mouse_drag_handler", [](Log& l) {
                    l.place("PopupArrow", 0, 0, 20, 20).handlerClosing(0, "MouseDrag", 0);
                    l.mouse(OpKind::mouseDown, 0, 3, 3).mouse(OpKind::mouseDrag, 0, 4, 4);
                    l.mouse(OpKind::mouseUp, 0, 4, 4);
                }},
        Closing{"button_action_handler_closes_another_button", [](Log& l) {
                    l.place("BevelButton", 40, 30, 100, 52).place("BevelButton", 0, 0, 60, 22);
                    l.receiver(0, receiverPlain).receiver(1, receiverPlain).handlerClosing(1, "Action", 0);
                    press(l, 1, 5, 5);
                    press(l, 1, 5, 5);
                }}),
    [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

// BASIC code runs setters and methods of its own or another control inside Action, the menu
// loop, a receiver's PerformAction, Up/Down and MouseDown, moves records and renumbers events
// there, and lets go of a picture right after setting it. The driver's models say what the
// plug-in does before the event and after it, and what the code inside changes in between: a
// Value set inside Action stays, a receiver registered there is notified in the same walk, a
// choice from the menu is taken after the rows removed inside its loop.
class CodeInsideAnEvent : public ::testing::TestWithParam<Closing> {};

TEST_P(CodeInsideAnEvent, FollowsTheModel) { expectReplayPasses(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeInsideAnEvent,
    ::testing::Values(
        Closing{"button_action_sets_value_and_button_type",
                [](Log& l) {
                    l.place("BevelButton", 0, 0, 60, 22).set(0, "ButtonType", 1).handler(0, "Action", false);
                    l.inside([](Log& c) { c.set(0, "Value", 0).set(0, "ButtonType", 2); });
                    press(l, 0, 5, 5);
                    press(l, 0, 5, 5);
                }},
        Closing{"button_action_adds_rows_and_a_receiver",
                [](Log& l) {
                    l.place("BevelButton", 0, 0, 60, 22).receiver(0, receiverPlainToo).handler(0, "Action", false);
                    l.inside([](Log& c) { c.addRow(0).addRow(0).receiver(0, receiverPlain).call(0, "RemoveRow", 0); });
                    press(l, 0, 5, 5);
                }},
        Closing{"menu_loop_removes_rows_the_action_sets_menu_value",
                [](Log& l) {
                    l.place("BevelButton", 40, 30, 100, 52).set(0, "HasMenu", 1).addRow(0).addRow(0).addRow(0);
                    l.handler(0, "Action", false).inside([](Log& c) { c.set(0, "MenuValue", 0).call(0, "List", 1); });
                    l.menuPress(0, 1002, -1).inside([](Log& c) {
                        c.call(0, "RemoveRow", 0).set(0, "HasMenu", 0).moveRecord(0).addRow(0);
                    });
                    l.redraw(0).get(0, "MenuValue");
                }},
        Closing{"receiver_sets_the_caption_moves_the_record_renumbers_events",
                [](Log& l) {
                    l.place("BevelButton", 0, 0, 60, 22).receiver(0, receiverRunningCode).handler(0, "Action", false);
                    l.mouse(OpKind::mouseDown, 0, 5, 5).mouse(OpKind::mouseUp, 0, 5, 5).inside([](Log& c) {
                        c.setText(0, "Caption", 2).set(0, "Value", 1).moveRecord(0).renumberEvents("BevelButton");
                    });
                    press(l, 0, 5, 5);
                }},
        Closing{"receiver_moves_the_record_while_another_removes_itself",
                [](Log& l) {
                    l.place("BevelButton", 0, 0, 60, 22).receiver(0, receiverPlain).receiver(0, receiverRemovingItself);
                    l.receiver(0, receiverRunningCode).receiver(0, receiverPlainToo);
                    l.mouse(OpKind::mouseDown, 0, 5, 5).mouse(OpKind::mouseUp, 0, 5, 5).inside([](Log& c) {
                        c.moveRecord(0);
                    });
                    press(l, 0, 5, 5);
                }},
        Closing{"stepper_up_disables_it_and_moves_the_record",
                [](Log& l) {
                    l.place("LittleArrows", 40, 30, 53, 53).handler(0, "Up", false).inside([](Log& c) {
                        c.enable(0, false).moveRecord(0).renumberEvents("LittleArrows");
                    });
                    l.handler(0, "Down", false);
                    l.mouse(OpKind::mouseDown, 0, 43, 33).mouse(OpKind::mouseUp, 0, 43, 33);
                    l.mouse(OpKind::mouseDown, 0, 43, 45).enable(0, true).mouse(OpKind::mouseDown, 0, 43, 45);
                }},
        Closing{"mouse_down_sets_pictures_let_go_of_at_once",
                [](Log& l) {
                    l.place("ImageWell", -20, 30, 40, 90).handler(0, "MouseDown", false).inside([](Log& c) {
                        c.setNewPicture(0, "Image", 0).setNewPicture(0, "Image", 3);
                    });
                    press(l, 0, -15, 35);
                    l.redraw(0).setNewPicture(0, "Image", 2).redraw(0);
                }},
        Closing{"triangle_action_changes_a_button",
                [](Log& l) {
                    l.place("BevelButton", 0, 0, 60, 22).addRow(0).place("DisclosureTriangle", 40, 30, 53, 43);
                    l.handler(2, "Action", false).inside([](Log& c) {
                        c.set(0, "Value", 1).call(0, "DeleteAllRows").setNewPicture(0, "Icon", 0).set(2, "Value", 0);
                    });
                    press(l, 2, 43, 33);
                    l.redraw(0).redraw(2);
                }}),
    [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

// Code inside the menu loop that changes HasMenu: the model took the menu's anchor from HasMenu
// as it stood after the loop, where the plug-in rightly opened it where HasMenu was before.
TEST(ModelFaults, MenuAnchoredByHasMenuAsItWasWhenItOpened) {
    Log log;
    log.place("BevelButton", 6, -2, 51, 60).set(0, "HasMenu", 1).addRow(0);
    log.menuPress(0, 1000, -1).inside([](Log& c) { c.set(0, "HasMenu", 6); });
    const std::optional<Failure> f = replay(log);
    EXPECT_FALSE(f) << describe(f, log);
}

// Two TextFont assignments inside one Action handler, the first a name the setter maps to a
// Windows face: the model read the mapped face's string from the record when it applied the
// first assignment after the handler, and found the second one's there.
TEST(ModelFaults, MappedFontSetTwiceInsideOneHandler) {
    Log log;
    log.place("BevelButton", 15, 37, 75, 59).handler(0, "Action", false).inside([](Log& c) {
        c.setText(0, "TextFont", 16).setText(0, "TextFont", 1);  // "osaka", then "Save"
    });
    press(log, 0, 20, 40);
    const std::optional<Failure> f = replay(log);
    EXPECT_FALSE(f) << describe(f, log);
}

// A pen, brush, font or region that cannot be made, once or from then on, while every class
// draws its looks: the stress run found the bevel button selecting the NULL font of a failed
// CreateFontA and handing the device context back with it. The driver's checks see a NULL
// selected, an object deleted while selected, a leak, or a device context not as it came.
struct GdiFailure {
    const char* kind;
    int k;
    bool fromThereOn;
};

void PrintTo(const GdiFailure& g, std::ostream* os) { *os << g.kind << " " << g.k << (g.fromThereOn ? " on" : ""); }

class GdiCreationFailing : public ::testing::TestWithParam<GdiFailure> {};

TEST_P(GdiCreationFailing, EveryClassDrawsAndHandsTheDeviceContextBack) {
    const GdiFailure& g = GetParam();
    Log log;
    log.place("BevelButton", 12, 25, 72, 47).set(0, "HasMenu", 0).setPicture(0, "Icon", 0);
    log.place("ImageWell", -20, 30, 40, 90).setPicture(3, "Image", 6);
    log.place("Placard", 0, 0, 60, 22).place("Separator", 0, 0, 60, 4).place("LittleArrows", 3, 4, 16, 27);
    log.place("DisclosureTriangle", 0, 0, 13, 13).place("PopupArrow", 0, 0, 20, 20).place("ChasingArrows", 0, 0, 16, 16);
    // The host's device contexts come with a clip region of their own, which a pass that saves
    // and restores the clip must give back.
    log.clip(0, 13, 26, 70, 46).clip(3, -18, 32, 30, 80);
    log.failGdi(g.kind, g.k, g.fromThereOn);
    for (int at : {0, 3, 5, 6, 7, 8, 9, 10}) log.redraw(at);  // every place operation
    log.mouse(OpKind::mouseDown, 0, 14, 30).mouse(OpKind::mouseDrag, 0, 15, 31);  // the pressed looks
    log.mouse(OpKind::mouseDown, 7, 5, 5).mouse(OpKind::mouseUp, 7, 5, 5);
    log.mouse(OpKind::mouseDown, 7, 5, 20).mouse(OpKind::mouseDown, 8, 3, 3);
    log.mouse(OpKind::mouseUp, 0, 15, 31).mouse(OpKind::mouseUp, 8, 3, 3);
    const std::optional<Failure> f = replay(log);
    EXPECT_FALSE(f) << describe(f, log);
}

std::vector<GdiFailure> gdiFailures() {
    std::vector<GdiFailure> cases;
    for (const char* kind : {"pen", "brush", "font", "region"})
        for (int k : {1, 2, 4})
            for (bool on : {false, true}) cases.push_back({kind, k, on});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(KindsAndModes, GdiCreationFailing, ::testing::ValuesIn(gdiFailures()),
                         [](const ::testing::TestParamInfo<GdiFailure>& info) {
                             return std::string(info.param.kind) + "_" + std::to_string(info.param.k) +
                                    (info.param.fromThereOn ? "_on" : "_only");
                         });

}  // namespace
