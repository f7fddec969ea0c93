// A control destroyed by the host inside one of its own events: a BASIC handler, a receiver's
// PerformAction (also while the receiver presses the button again), or the popup menu's modal
// loop. Once the control is destroyed the plug-in must return at once: no host routine, no
// event, no receiver and no drawing follow, and the record, which the host has quarantined,
// is not touched (a touch is a host problem, or an ASan report). A MouseDown handler's answer
// goes back to the host unchanged, even when the handler destroyed its control; the stepper's
// and the bevel button's own mouseDown whose control is gone answers false. Destroying another
// control instead leaves the pressed one going on.
#include <stdint.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"
#include "host/testing/menu_script.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

enum class Route {
    actionOnRelease,  // mouseDown, mouseUp; the Action handler destroys
    receiver,         // the newer of two receivers destroys in its PerformAction
    pressFromReceiver,  // the newer receiver presses the button again; in that inner walk the older destroys
    receiverLeaves,   // the newer receiver removes itself, then destroys, in the same PerformAction
    menuLoop,         // destroyed while the popup menu is open; the menu then answers a row
    actionAfterMenu,  // a row is chosen; the Action handler destroys
    upOnPress,        // LittleArrows: mouseDown on the upper half; Up destroys
    downOnPress,      // LittleArrows: mouseDown on the lower half; Down destroys
    upOnRepeat,       // LittleArrows: held on the upper half until Up repeats; the repeat destroys
    mouseDownEvent,   // the MouseDown handler destroys and answers True
    mouseDownEventAnsweringFalse,
    mouseDragEvent,
    mouseUpEvent,
};

enum class Victim { itself, another };

struct Row {
    const char* name;
    const char* className;
    Route route;
    Victim victim;
    // Another control destroyed: the call that shows the pressed control went on afterwards.
    const char* goesOnWith = nullptr;
};

const Row rows[] = {
    {"BevelButtonAction", "BevelButton", Route::actionOnRelease, Victim::itself},
    {"BevelButtonActionDestroysAnother", "BevelButton", Route::actionOnRelease, Victim::another, "PerformAction"},
    {"BevelButtonReceiver", "BevelButton", Route::receiver, Victim::itself},
    {"BevelButtonReceiverDestroysAnother", "BevelButton", Route::receiver, Victim::another, "PerformAction"},
    {"BevelButtonReceiverPressesAgain", "BevelButton", Route::pressFromReceiver, Victim::itself},
    {"BevelButtonReceiverRemovesItselfThenDestroys", "BevelButton", Route::receiverLeaves, Victim::itself},
    {"BevelButtonMenuLoop", "BevelButton", Route::menuLoop, Victim::itself},
    {"BevelButtonMenuLoopDestroysAnother", "BevelButton", Route::menuLoop, Victim::another, "Action"},
    {"BevelButtonActionAfterMenu", "BevelButton", Route::actionAfterMenu, Victim::itself},
    {"LittleArrowsUp", "LittleArrows", Route::upOnPress, Victim::itself},
    {"LittleArrowsDown", "LittleArrows", Route::downOnPress, Victim::itself},
    {"LittleArrowsUpDestroysAnother", "LittleArrows", Route::upOnPress, Victim::another, "KOVAGetControlGraphics"},
    {"LittleArrowsRepeatedUp", "LittleArrows", Route::upOnRepeat, Victim::itself},
    {"DisclosureTriangleAction", "DisclosureTriangle", Route::actionOnRelease, Victim::itself},
    {"PlacardMouseDown", "Placard", Route::mouseDownEvent, Victim::itself},
    {"PlacardMouseDownAnsweringFalse", "Placard", Route::mouseDownEventAnsweringFalse, Victim::itself},
    {"PlacardMouseDrag", "Placard", Route::mouseDragEvent, Victim::itself},
    {"PlacardMouseUp", "Placard", Route::mouseUpEvent, Victim::itself},
    {"PopupArrowMouseDown", "PopupArrow", Route::mouseDownEvent, Victim::itself},
    {"ImageWellMouseDown", "ImageWell", Route::mouseDownEvent, Victim::itself},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The subject's bounds start away from (0, 0), with left != top; presses land on the upper or
// lower half of a LittleArrows box, which starts at the bounds' top-left corner.
constexpr int left = 20, top = 10;
constexpr int upperX = left + 4, upperY = top + 3;
constexpr int lowerX = left + 4, lowerY = top + 15;

// The bevel button's record, as the host reads it; its menu's first item identifier.
constexpr int32_t menuValueOffset = 32, pressedOffset = 108;
constexpr UINT firstMenuItem = 1000;

class DestroyInEvent : public HostTest, public ::testing::WithParamInterface<Row> {
protected:
    HostOptions hostOptions() const override {
        HostOptions options;
        // The stepper's last-repeat times are library-wide: a repeat needs a library that starts at 0.
        options.freshCopy = GetParam().route == Route::upOnRepeat;
        return options;
    }

    void SetUp() override {
        HostTest::SetUp();
        const Row& row = GetParam();
        const ClassInfo info = host->classInfo(row.className);
        subject = host->place(row.className, left, top, left + info.defaultWidth + 40, top + info.defaultHeight + 12);
        victim = subject;
        if (row.victim == Victim::another) {
            victim = host->place("BevelButton", 150, 90, 210, 112);
            const Word bystander = host->makeReceiver("bystander", true);
            victim->callMethod("addActionNotificationReceiver", {bystander});
            host->release(bystander);
        }
    }

    // Destroys the victim, from inside whatever the plug-in called, and marks the log there.
    void destroyVictim() {
        host->destroy(victim);
        destroyedAt = host->log().size();
    }

    // Two receivers; the test keeps one reference to each, so it can count the plug-in's.
    void addReceivers(std::function<void()> newerDuring, std::function<void()> olderDuring = {}) {
        older = host->makeReceiver("older", true, std::move(olderDuring));
        newer = host->makeReceiver("newer", true, std::move(newerDuring));
        subject->callMethod("addActionNotificationReceiver", {older});
        subject->callMethod("addActionNotificationReceiver", {newer});
    }

    // Runs the row's route; the answer of the mouseDown that may destroy, or -1 for none.
    int act() {
        const Row& row = GetParam();
        const EventHandler destroys = {0, [this] { destroyVictim(); }};
        switch (row.route) {
            case Route::actionOnRelease:
                if (subject->className() == "BevelButton") addReceivers({});
                subject->setHandler("Action", destroys);
                subject->mouseDown(upperX, upperY);
                subject->mouseUp(upperX, upperY);
                return -1;
            case Route::receiver:
                subject->setHandler("Action");
                addReceivers([this] { destroyVictim(); });
                subject->mouseDown(upperX, upperY);
                subject->mouseUp(upperX, upperY);
                return -1;
            case Route::pressFromReceiver:
                subject->setHandler("Action");
                addReceivers(
                    [this] {
                        if (++presses > 1) return;  // the inner walk passes by
                        subject->mouseDown(upperX, upperY);
                        subject->mouseUp(upperX, upperY);
                    },
                    [this] {
                        // Only inside the inner walk, which comes after the newer's second call.
                        if (presses == 2 && !victim->destroyed()) destroyVictim();
                    });
                subject->mouseDown(upperX, upperY);
                subject->mouseUp(upperX, upperY);
                return -1;
            case Route::receiverLeaves:
                subject->setHandler("Action");
                addReceivers([this] {
                    subject->callMethod("removeActionNotificationReceiver", {newer});
                    destroyVictim();
                });
                subject->mouseDown(upperX, upperY);
                subject->mouseUp(upperX, upperY);
                return -1;
            case Route::menuLoop:
            case Route::actionAfterMenu: {
                MenuScript menus(*host);
                subject->setProperty("HasMenu", 1);
                const Word text = host->makeString("row");
                subject->callMethod("AddRow", {text});
                host->release(text);
                const bool inLoop = row.route == Route::menuLoop;
                subject->setHandler("Action", inLoop ? EventHandler{} : destroys);
                menus.next(1000, inLoop ? std::function<void()>([this] { destroyVictim(); }) : nullptr);
                return subject->mouseDown(upperX, upperY) ? 1 : 0;
            }
            case Route::upOnPress:
                subject->setHandler("Up", destroys);
                return subject->mouseDown(upperX, upperY) ? 1 : 0;
            case Route::downOnPress:
                subject->setHandler("Down", destroys);
                return subject->mouseDown(lowerX, lowerY) ? 1 : 0;
            case Route::upOnRepeat:
                subject->setHandler("Up", {0, [this] {
                                               if (++presses == 2) destroyVictim();
                                           }});
                host->setTickCount(1u << 20);
                subject->mouseDown(upperX, upperY);
                host->advanceTickCount(1000);
                subject->mouseDrag(upperX, upperY);
                EXPECT_EQ(presses, 2) << "the held stepper did not repeat Up";
                return -1;
            case Route::mouseDownEvent:
            case Route::mouseDownEventAnsweringFalse: {
                const bool answer = row.route == Route::mouseDownEvent;
                subject->setHandler("MouseDown", EventHandler::answering(answer, 0, [this] { destroyVictim(); }));
                return subject->mouseDown(upperX, upperY) ? 1 : 0;
            }
            case Route::mouseDragEvent:
            case Route::mouseUpEvent:
                subject->setHandler("MouseDown", EventHandler::answering(true));
                subject->setHandler(row.route == Route::mouseDragEvent ? "MouseDrag" : "MouseUp", destroys);
                subject->mouseDown(upperX, upperY);
                if (row.route == Route::mouseDragEvent)
                    subject->mouseDrag(upperX + 1, upperY);
                else
                    subject->mouseUp(upperX, upperY);
                return -1;
        }
        return -1;
    }

    // What the plug-in called after the destroy: host routines, events, receivers and GDI,
    // except DestroyMenu of the plug-in's own menu, which it must still give back.
    std::vector<std::string> callsAfterDestroy() const {
        std::vector<std::string> calls;
        for (size_t i = destroyedAt; i < host->log().size(); ++i)
            if (host->log()[i].name != "DestroyMenu") calls.push_back(host->log()[i].text());
        return calls;
    }

    Control* subject = nullptr;
    Control* victim = nullptr;
    Word older = 0, newer = 0;
    int presses = 0;  // PerformAction calls of the newer receiver, or Up events
    size_t destroyedAt = SIZE_MAX;
};

TEST_P(DestroyInEvent, ThePluginStopsWhereItsControlWasDestroyed) {
    const Row& row = GetParam();
    const int answer = act();
    ASSERT_TRUE(victim->destroyed()) << "the route never reached the destroy";
    EXPECT_TRUE(noProblems(*host));
    if (row.victim == Victim::itself) {
        EXPECT_EQ(callsAfterDestroy(), std::vector<std::string>{});
        if (answer >= 0) {
            const int expected = row.route == Route::mouseDownEvent ? 1 : 0;
            EXPECT_EQ(answer, expected) << "a MouseDown handler's answer goes back unchanged; the plug-in's "
                                           "own mouseDown of a destroyed control answers false";
        }
        // destruct gave back each receiver's reference once: only the test's own is left.
        for (Word receiver : {older, newer}) {
            if (receiver) {
                EXPECT_EQ(host->refs(receiver), 1);
            }
        }
    } else {
        bool wentOn = false;
        for (const std::string& call : callsAfterDestroy()) wentOn = wentOn || call.find(row.goesOnWith) == 0;
        EXPECT_TRUE(wentOn) << "after another control was destroyed, no " << row.goesOnWith << " followed";
        if (answer >= 0) {
            EXPECT_EQ(answer, row.route == Route::menuLoop ? 0 : 1);
        }
    }
    for (Word receiver : {older, newer})
        if (receiver) host->release(receiver);
}

// Calls into BASIC code nested far deeper than a handler would nest them: a receiver presses the
// button again from its PerformAction, level after level, and the innermost Action handler
// destroys the button. Every level stops there, the outer ones included.
using DestroyInDeepEvent = HostTest;

TEST_F(DestroyInDeepEvent, EveryLevelStopsWhenTheInnermostDestroysTheButton) {
    constexpr int deepest = 60;
    Control* button = host->place("BevelButton", left, top, left + 60, top + 22);
    int level = 1;
    size_t destroyedAt = SIZE_MAX;
    button->setHandler("Action", {0, [&] {
                                      if (level < deepest) return;
                                      host->destroy(button);
                                      destroyedAt = host->log().size();
                                  }});
    const Word receiver = host->makeReceiver("pressing", true, [&] {
        if (level == deepest) return;
        ++level;
        button->mouseDown(upperX, upperY);
        button->mouseUp(upperX, upperY);
    });
    button->callMethod("addActionNotificationReceiver", {receiver});
    button->mouseDown(upperX, upperY);
    button->mouseUp(upperX, upperY);

    ASSERT_TRUE(button->destroyed()) << "the presses never reached level " << deepest;
    std::vector<std::string> after;
    for (size_t i = destroyedAt; i < host->log().size(); ++i) after.push_back(host->log()[i].text());
    EXPECT_EQ(after, std::vector<std::string>{});
    EXPECT_EQ(host->refs(receiver), 1) << "destruct gave back the button's reference once";
    EXPECT_TRUE(noProblems(*host));
    host->release(receiver);
}

// Presses nested deeper than any fixed table of open calls would hold: each stepper's Up handler
// presses the next stepper, and the innermost call destroys a control none of them is. Every
// press goes on: it answers true and is drawn pressed.
class NestedPresses : public HostTest {
protected:
    static constexpr int32_t pressedPartOffset = 4, drawnPartOffset = 8;

    // `depth` steppers, each pressed from the previous one's Up handler; `innermost` runs in the
    // last one's, given that stepper. The levels whose press did not go on, or, for a stepper
    // destroyed meanwhile, did, with what was wrong.
    std::vector<std::string> nestPresses(int depth, std::function<void(Control*)> innermost) {
        std::vector<Control*> steppers;
        for (int i = 0; i < depth; ++i) steppers.push_back(host->place("LittleArrows", left, top, left + 13, top + 23));
        std::vector<bool> answers(depth, false);
        for (int i = 0; i < depth; ++i)
            steppers[i]->setHandler("Up", {0, [&, i] {
                                               if (i + 1 == depth) return innermost(steppers[i]);
                                               answers[i + 1] = steppers[i + 1]->mouseDown(upperX, upperY);
                                           }});
        answers[0] = steppers[0]->mouseDown(upperX, upperY);

        std::vector<std::string> wrong;
        for (int i = 0; i < depth; ++i) {
            Control* s = steppers[i];
            if (s->destroyed()) {
                if (answers[i]) wrong.push_back("press " + std::to_string(i) + " of a destroyed stepper answered true");
                continue;
            }
            // Pressed, pen A paints the upper half's left edge in the shadow colour.
            if (!answers[i] || s->readInt32(pressedPartOffset) != 1 || s->readInt32(drawnPartOffset) != 1 ||
                s->pixel(left + 1, top + 1) != sysColour(COLOR_BTNSHADOW))
                wrong.push_back("press " + std::to_string(i) + (answers[i] ? " answered true" : " answered false") +
                                ", pressedPart " + std::to_string(s->readInt32(pressedPartOffset)));
        }
        return wrong;
    }
};

// Beyond 64 controls with a call open the library takes its records from the heap, and gives
// them back once those calls are over.
TEST_F(NestedPresses, EveryPressGoesOnWhenTheInnermostDestroysAnotherControl) {
    for (int depth : {40, 64, 65, 129}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const int32_t blocksBefore = host->liveAllocations();
        Control* unrelated = host->place("BevelButton", 150, 90, 210, 112);
        EXPECT_EQ(nestPresses(depth, [&](Control*) { host->destroy(unrelated); }), std::vector<std::string>{});
        EXPECT_TRUE(unrelated->destroyed());
        EXPECT_EQ(host->liveAllocations(), blocksBefore);
        host->destroyAll();
        EXPECT_TRUE(noProblems(*host));
    }
}

// The innermost stepper destroyed by its own Up, also as the first and only control whose
// record lies in a block of the heap, which goes back at that destruct.
TEST_F(NestedPresses, TheInnermostStepperDestroyedByItsOwnUpAnswersFalse) {
    for (int depth : {1, 64, 65}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        EXPECT_EQ(nestPresses(depth, [&](Control* innermost) { host->destroy(innermost); }),
                  std::vector<std::string>{});
        EXPECT_TRUE(noProblems(*host));
        host->destroyAll();
    }
}

// Once the library's records are all in use and the heap refuses a block, a press has no record
// of its own: any control destroyed during its Up handler then stops it as if its own had been,
// answering false and touching nothing more. The presses around it, which have records, go on,
// and once the heap gives blocks again a further press gets a record from it.
TEST_F(NestedPresses, APressWithoutARecordStopsAtAnyDestroyAndTheOthersGoOn) {
    struct Row {
        const char* name;
        bool destroysItself;
    };
    for (const Row row : {Row{"AnotherDestroyed", false}, Row{"ItselfDestroyed", true}}) {
        SCOPED_TRACE(row.name);
        Control* unrelated = host->place("BevelButton", 150, 90, 210, 112);
        Control* unrecorded = host->place("LittleArrows", left, top, left + 13, top + 23);
        Control* later = host->place("LittleArrows", left, top, left + 13, top + 23);
        Control* laterVictim = host->place("BevelButton", 150, 120, 210, 142);
        Control* victim = row.destroysItself ? unrecorded : unrelated;
        size_t destroyedAt = 0, returnedAt = 0;
        unrecorded->setHandler("Up", {0, [&] {
                                          host->destroy(victim);
                                          destroyedAt = host->log().size();
                                      }});
        int32_t blocksBeforeLater = -1, blocksDuringLater = -1;
        later->setHandler("Up", {0, [&] {
                                     blocksDuringLater = host->liveAllocations();
                                     host->destroy(laterVictim);
                                 }});

        const int32_t blocksBefore = host->liveAllocations();
        int32_t blocksAtInnermost = -1;
        bool unrecordedAnswer = true, laterAnswer = false;
        const std::vector<std::string> wrong = nestPresses(64, [&](Control*) {
            blocksAtInnermost = host->liveAllocations();
            host->failAllocationsAfter(0);
            unrecordedAnswer = unrecorded->mouseDown(upperX, upperY);
            returnedAt = host->log().size();
            host->failAllocationsAfter(-1);
            blocksBeforeLater = host->liveAllocations();
            laterAnswer = later->mouseDown(upperX, upperY);
        });
        EXPECT_EQ(wrong, std::vector<std::string>{});
        ASSERT_EQ(blocksAtInnermost, blocksBefore) << "the 64 presses took a block from the heap";

        ASSERT_TRUE(victim->destroyed()) << "the 65th press never ran its handler";
        EXPECT_FALSE(unrecordedAnswer);
        std::vector<std::string> after;
        for (size_t i = destroyedAt; i < returnedAt; ++i) after.push_back(host->log()[i].text());
        EXPECT_EQ(after, std::vector<std::string>{});
        if (!row.destroysItself) {
            EXPECT_EQ(unrecorded->readInt32(pressedPartOffset), 0);
        }

        ASSERT_TRUE(laterVictim->destroyed()) << "the further press never ran its handler";
        EXPECT_EQ(blocksDuringLater, blocksBeforeLater + 1) << "the further press took no block";
        EXPECT_TRUE(laterAnswer);
        EXPECT_EQ(later->readInt32(pressedPartOffset), 1);
        EXPECT_EQ(later->pixel(left + 1, top + 1), sysColour(COLOR_BTNSHADOW));
        EXPECT_TRUE(noProblems(*host));
        host->destroyAll();
    }
}

// A menu button pressed at depth 33, whose menu loop destroys an unrelated button before it
// answers row 1: the row is taken, Action raised, the button released.
TEST_F(NestedPresses, AMenuButtonDeepInsideCompletesItsPressAfterAnotherIsDestroyed) {
    Control* unrelated = host->place("BevelButton", 150, 90, 210, 112);
    Control* menuButton = host->place("BevelButton", 60, 40, 120, 62);
    MenuScript menus(*host);
    menuButton->setProperty("HasMenu", 1);
    for (const char* text : {"first", "second"}) {
        const Word row = host->makeString(text);
        menuButton->callMethod("AddRow", {row});
        host->release(row);
    }
    menuButton->setHandler("Action");
    menus.next(firstMenuItem + 1, [&] { host->destroy(unrelated); });
    int menuAnswer = -1;
    EXPECT_EQ(nestPresses(32, [&](Control*) { menuAnswer = menuButton->mouseDown(64, 43) ? 1 : 0; }),
              std::vector<std::string>{});

    ASSERT_TRUE(unrelated->destroyed()) << "the menu never ran its script";
    EXPECT_EQ(menuAnswer, 0) << "a press that ran the menu answers false";
    EXPECT_EQ(menuButton->readInt16(menuValueOffset), 1);
    EXPECT_EQ(menuButton->handlerCalls("Action"), 1);
    EXPECT_EQ(menuButton->readByte(pressedOffset), 0) << "released once the menu closed";
    EXPECT_TRUE(noProblems(*host));
}

INSTANTIATE_TEST_SUITE_P(Routes, DestroyInEvent, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
