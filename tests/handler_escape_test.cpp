// A BASIC handler that leaves without returning: a runtime that unwinds with a C++ exception
// through the plug-in's frames (built without exceptions), or one that longjmps back to its own
// loop. The plug-in's frames between are skipped, destructors and all. Whatever state the
// library keeps about the calls it had open must not lead a later call, of any control, into a
// frame that is gone: every class is placed and destroyed afterwards, and the library must
// still tell a control destroyed inside its event from another one destroyed there.
//
// The slot is called straight from the class record, without the host's bookkeeping around a
// callback, which the escape would skip as well. An exception passes the plug-in's frames only
// natively: the DLL has no unwind tables for it.
#include <setjmp.h>
#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

using MouseDownSlot = uint32_t(__attribute__((cdecl))*)(Word instance, int32_t x, int32_t y);
using MouseSlot = void(__attribute__((cdecl))*)(Word instance, int32_t x, int32_t y);

enum class Escape { exception, longJump };

enum class Route {
    stepperUp,        // LittleArrows mouseDown; the Up handler leaves
    buttonAction,     // BevelButton mouseDown, mouseUp; the Action handler leaves
    buttonReceiver,   // BevelButton mouseDown, mouseUp; the receiver's PerformAction leaves
};

struct Row {
    const char* name;
    Route route;
    Escape escape;
};

const Row rows[] = {
    {"StepperUpJumps", Route::stepperUp, Escape::longJump},
    {"ButtonActionJumps", Route::buttonAction, Escape::longJump},
    {"ButtonReceiverJumps", Route::buttonReceiver, Escape::longJump},
#if !defined(_WIN32)
    {"StepperUpThrows", Route::stepperUp, Escape::exception},
    {"ButtonActionThrows", Route::buttonAction, Escape::exception},
    {"ButtonReceiverThrows", Route::buttonReceiver, Escape::exception},
#endif
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

struct HandlerLeft {};

jmp_buf escapePoint;

constexpr int left = 20, top = 10;       // left != top
constexpr int pressX = left + 4, pressY = top + 3;  // the stepper's upper half, inside the button

class HandlerEscape : public HostTest, public ::testing::WithParamInterface<Row> {
protected:
    void leave() {
        if (GetParam().escape == Escape::exception) throw HandlerLeft{};
        longjmp(escapePoint, 1);
    }

    // The slot straight from the class record, as the host's dispatcher would call it. Nothing
    // of this frame that owns memory is alive during the call, since a longjmp skips it.
    static void callMouseDown(Control* c, int x, int y) {
        const auto slot = reinterpret_cast<MouseDownSlot>(c->classInfo().slots[slotMouseDown]);
        slot(c->instance(), x, y);
    }
    static void callMouseUp(Control* c, int x, int y) {
        const auto slot = reinterpret_cast<MouseSlot>(c->classInfo().slots[slotMouseUp]);
        slot(c->instance(), x, y);
    }
    // The route's press: the stepper acts on mouseDown, the button on mouseUp.
    static void press(Control* c, Route route) {
        callMouseDown(c, pressX, pressY);
        if (route != Route::stepperUp) callMouseUp(c, pressX, pressY);
    }

    // Sets up a control whose handler leaves, runs the route and comes back here past the
    // plug-in's frames. True when the handler did leave.
    bool escapeOnce() {
        const Route route = GetParam().route;
        Control* c = nullptr;
        Word receiver = 0;
        const EventHandler leaves = {0, [this] { leave(); }};
        if (route == Route::stepperUp) {
            c = host->place("LittleArrows", left, top, left + 13, top + 23);
            c->setHandler("Up", leaves);
        } else {
            c = host->place("BevelButton", left, top, left + 60, top + 22);
            c->setHandler("Action", route == Route::buttonAction ? leaves : EventHandler{});
            if (route == Route::buttonReceiver) {
                receiver = host->makeReceiver("leaving", true, [this] { leave(); });
                c->callMethod("addActionNotificationReceiver", {receiver});
            }
        }

        volatile bool left_ = false;
        if (GetParam().escape == Escape::exception) {
            try {
                press(c, route);
            } catch (const HandlerLeft&) {
                left_ = true;
            }
        } else if (setjmp(escapePoint) == 0) {
            press(c, route);
        } else {
            left_ = true;
        }
        // The press is over as far as the host is concerned; the control goes away outside any event.
        host->destroy(c);
        if (receiver) host->release(receiver);
        return left_;
    }

    void placeAndDestroyEveryClass() {
        for (const std::string& name : host->registeredClassNames()) {
            SCOPED_TRACE(name);
            Control* c = host->place(name, left, top, left + 40, top + 30);
            host->destroy(c);
        }
    }

    // A stepper whose Up handler destroys `victim` (null: the stepper itself); the mouseDown's
    // answer, and whether it went on to draw the pressed look after the destroy.
    struct PressResult {
        bool answer;
        bool drewAfterDestroy;
    };
    PressResult pressDestroying(bool itself) {
        Control* stepper = host->place("LittleArrows", left, top, left + 13, top + 23);
        Control* other = host->place("BevelButton", 100, 90, 160, 112);  // a class with a destruct
        Control* victim = itself ? stepper : other;
        size_t destroyedAt = SIZE_MAX;
        stepper->setHandler("Up", {0, [&] {
                                       host->destroy(victim);
                                       destroyedAt = host->log().size();
                                   }});
        const bool answer = stepper->mouseDown(pressX, pressY);
        bool drew = false;
        for (size_t i = destroyedAt; i < host->log().size(); ++i)
            drew = drew || host->log()[i].name == "KOVAGetControlGraphics";
        return {answer, drew};
    }

    // One escape at this level, then the checks, then the next level, deeper in the stack. The
    // checks run deeper than this level's escape and less deep than the next level's, so each of
    // their calls lies below every call that never returned.
    __attribute__((noinline)) void escapeAndRecurse(int level, int levels, std::vector<std::string>& wrong) {
        char frame[4096];
        frame[0] = static_cast<char>(level);
        __asm__ volatile("" : : "r"(frame) : "memory");  // the frame's size is what it is for
        if (!escapeOnce()) wrong.push_back("level " + std::to_string(level) + ": the handler never ran");
        checkDeeper(level, wrong);
        if (level + 1 < levels) {
            escapeAndRecurse(level + 1, levels, wrong);
        } else {
            const PressResult itself = pressDestroying(true);
            if (itself.answer || itself.drewAfterDestroy)
                wrong.push_back("innermost: the stepper destroyed by its own Up went on");
            placeAndDestroyEveryClass();
        }
        __asm__ volatile("" ::: "memory");  // no tail call: this frame stays below the next level's
    }

    __attribute__((noinline)) void checkDeeper(int level, std::vector<std::string>& wrong) {
        char frame[2048];
        frame[0] = 0;
        __asm__ volatile("" : : "r"(frame) : "memory");
        const PressResult another = pressDestroying(false);
        if (!another.answer || !another.drewAfterDestroy)
            wrong.push_back("level " + std::to_string(level) + ": the stepper stopped after another was destroyed");
        const int performs = receiverCallsAfterAnotherIsDestroyed();
        if (performs != 1)
            wrong.push_back("level " + std::to_string(level) + ": the receiver got " + std::to_string(performs) +
                            " calls");
    }

    // A button whose Action handler destroys another control: its receiver's PerformAction calls.
    int receiverCallsAfterAnotherIsDestroyed() {
        Control* button = host->place("BevelButton", left, top, left + 60, top + 22);
        Control* other = host->place("LittleArrows", 100, 90, 113, 113);  // a class with a destruct
        int performs = 0;
        const Word receiver = host->makeReceiver("counting", true, [&] { ++performs; });
        button->callMethod("addActionNotificationReceiver", {receiver});
        button->setHandler("Action", {0, [&] { host->destroy(other); }});
        button->mouseDown(pressX, pressY);
        button->mouseUp(pressX, pressY);
        host->destroy(button);
        host->release(receiver);
        return performs;
    }
};

TEST_P(HandlerEscape, LaterDestroysOfEveryClassFollowNoDeadFrame) {
    ASSERT_TRUE(escapeOnce()) << "the handler never ran";
    placeAndDestroyEveryClass();
    EXPECT_TRUE(noProblems(*host));
}

// Many escapes leave as many guards unfinished; the library still tells the two cases apart.
TEST_P(HandlerEscape, AfterManyEscapesADestroyInsideAnEventIsStillSeenExactly) {
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(escapeOnce()) << "escape " << i;
    placeAndDestroyEveryClass();

    const PressResult another = pressDestroying(false);
    EXPECT_TRUE(another.answer) << "another control destroyed: the press goes on";
    EXPECT_TRUE(another.drewAfterDestroy);

    const PressResult itself = pressDestroying(true);
    EXPECT_FALSE(itself.answer) << "the stepper destroyed by its own Up answers false";
    EXPECT_FALSE(itself.drewAfterDestroy);
    EXPECT_TRUE(noProblems(*host));
}

// A runtime that recurses after each escape: every later call lies deeper in the stack than the
// calls that never returned. At each level a press whose handler destroys another control goes
// on, and a button's receiver still gets its one call.
TEST_P(HandlerEscape, EscapesFromARecursingRuntimeLeaveNoWrongAnswerAtAnyLevel) {
    std::vector<std::string> wrong;
    escapeAndRecurse(0, 100, wrong);
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_TRUE(noProblems(*host));
}

INSTANTIATE_TEST_SUITE_P(Routes, HandlerEscape, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// An event raised last, after which the plug-in touches nothing of its control, leaves nothing
// behind when its handler escapes: 70 disclosure triangles (a class without a destruct), each
// at an address of its own, each leaving its Action handler with a longjmp and then destroyed.
// The library is a fresh copy, so its heap blocks are the triangles' doing alone.
class EscapedLastEvents : public HostTest {
protected:
    HostOptions hostOptions() const override {
        HostOptions options;
        options.freshCopy = true;
        return options;
    }
};

TEST_F(EscapedLastEvents, LeaveTheLibraryNoBlockAndNoRecordBehind) {
    for (int i = 0; i < 70; ++i) {
        Control* triangle = host->place("DisclosureTriangle", left, top, left + 13, top + 13);
        triangle->setHandler("Action", {0, [] { longjmp(escapePoint, 1); }});
        const auto mouseDown = reinterpret_cast<MouseDownSlot>(triangle->classInfo().slots[slotMouseDown]);
        const auto mouseUp = reinterpret_cast<MouseSlot>(triangle->classInfo().slots[slotMouseUp]);
        volatile bool escaped = false;
        if (setjmp(escapePoint) == 0) {
            mouseDown(triangle->instance(), left + 2, top + 2);
            mouseUp(triangle->instance(), left + 2, top + 2);
        } else {
            escaped = true;
        }
        ASSERT_TRUE(escaped) << "triangle " << i << ": the handler never ran";
        host->destroy(triangle);
    }
    EXPECT_EQ(host->liveAllocations(), 0) << "heap blocks the plug-in still holds";
    EXPECT_TRUE(noProblems(*host));
}

// A receiver walk that escapes never steps off the receiver it stood on, and its guard never
// lets go of the button. After 65,535 of them through one receiver, the next press's Action
// handler presses the button again (its walk notifies the receiver) and then a stepper that
// destroys itself; the outer walk's receiver then removes itself. The outer press goes on, and
// the receiver's entry is not freed under the walk. A fresh library, so that the button's and
// the stepper's calls are the only ones the library knows.
class ManyEscapes : public HostTest {
protected:
    HostOptions hostOptions() const override {
        HostOptions options;
        options.freshCopy = true;
        options.recordCalls = false;  // 65,535 presses' worth of log is of no use here
        return options;
    }
};

class EscapedReceiverWalks : public ManyEscapes {};

TEST_F(EscapedReceiverWalks, AfterTheirCountsTopOutTheNextPressGoesOnAndTheReceiverLeavesSafely) {
    Control* button = host->place("BevelButton", left, top, left + 60, top + 22);
    Control* stepper = host->place("LittleArrows", 100, 90, 113, 113);
    stepper->setHandler("Up", {0, [&] { host->destroy(stepper); }});
    // The receiver's state behind one pointer: the host copies the callback for each call, and
    // a copy that fits the function object's own room leaves nothing behind when skipped.
    struct Walks {
        Control* button;
        Word receiver = 0;
        bool escaping = true;
        int calls = 0;
    } walks{button};
    int& calls = walks.calls;
    const Word receiver = host->makeReceiver("leaving", true, [w = &walks] {
        ++w->calls;
        if (w->escaping) longjmp(escapePoint, 1);
        if (w->calls == 65537) w->button->callMethod("removeActionNotificationReceiver", {w->receiver});  // the outer walk
    });
    walks.receiver = receiver;
    button->callMethod("addActionNotificationReceiver", {receiver});
    const auto mouseDown = reinterpret_cast<MouseDownSlot>(button->classInfo().slots[slotMouseDown]);
    const auto mouseUp = reinterpret_cast<MouseSlot>(button->classInfo().slots[slotMouseUp]);
    const Word instance = button->instance();
    button->setHandler("Action");
    for (int i = 0; i < 65535; ++i) {
        if (setjmp(escapePoint) == 0) {
            mouseDown(instance, pressX, pressY);
            mouseUp(instance, pressX, pressY);
        }
    }
    ASSERT_EQ(calls, 65535);
    ASSERT_TRUE(noProblems(*host));

    walks.escaping = false;
    bool stepperAnswer = true;
    int actions = 0;
    button->setHandler("Action", {0, [&] {
                                      if (++actions > 1) return;  // the inner press
                                      button->mouseDown(pressX, pressY);
                                      button->mouseUp(pressX, pressY);
                                      stepperAnswer = stepper->mouseDown(104, 93);
                                  }});
    button->mouseDown(pressX, pressY);
    button->mouseUp(pressX, pressY);
    ASSERT_TRUE(stepper->destroyed());
    EXPECT_FALSE(stepperAnswer);
    EXPECT_EQ(calls, 65537) << "both presses went on to the receiver";
    EXPECT_TRUE(noProblems(*host));
    EXPECT_EQ(host->refs(receiver), 1) << "the plug-in gave its reference back at the removal";
    button->setHandler("Action");
    button->mouseDown(pressX, pressY);
    button->mouseUp(pressX, pressY);
    EXPECT_EQ(calls, 65537) << "a removed receiver is not notified";
    host->destroy(button);
    EXPECT_TRUE(noProblems(*host));
    host->release(receiver);
}

// A stepper press whose Up handler escapes never lets go of the stepper: after 65,535 of them,
// the next press's Up presses the same stepper again, which lets go of it once, and then a
// second stepper that destroys itself. The outer press goes on and answers true. A fresh
// library, so that the two steppers' calls are the only ones it knows.
class EscapedStepperPresses : public ManyEscapes {};

TEST_F(EscapedStepperPresses, AfterTheirCountTopsOutANestedPressLeavesTheOuterGoingOn) {
    Control* stepper = host->place("LittleArrows", left, top, left + 13, top + 23);
    Control* other = host->place("LittleArrows", 100, 90, 113, 113);
    other->setHandler("Up", {0, [&] { host->destroy(other); }});
    int escapes = 0;
    // One pointer: the copy the host makes for each call fits the function object's own room.
    stepper->setHandler("Up", {0, [e = &escapes] {
                                   ++*e;
                                   longjmp(escapePoint, 1);
                               }});
    const auto mouseDown = reinterpret_cast<MouseDownSlot>(stepper->classInfo().slots[slotMouseDown]);
    const Word instance = stepper->instance();
    for (int i = 0; i < 65535; ++i) {
        if (setjmp(escapePoint) == 0) mouseDown(instance, pressX, pressY);
    }
    ASSERT_EQ(escapes, 65535);
    ASSERT_TRUE(noProblems(*host));

    bool innerAnswer = false, otherAnswer = true;
    int ups = 0;
    stepper->setHandler("Up", {0, [&] {
                                   if (++ups > 1) return;  // the inner press
                                   innerAnswer = stepper->mouseDown(pressX, pressY);
                                   otherAnswer = other->mouseDown(104, 93);
                               }});
    EXPECT_TRUE(stepper->mouseDown(pressX, pressY)) << "the outer press stopped";
    EXPECT_TRUE(innerAnswer);
    ASSERT_TRUE(other->destroyed());
    EXPECT_FALSE(otherAnswer);
    stepper->mouseUp(pressX, pressY);
    EXPECT_TRUE(noProblems(*host));
}

}  // namespace
