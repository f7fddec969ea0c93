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

INSTANTIATE_TEST_SUITE_P(Routes, HandlerEscape, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
