// Start-up, the lazy lookup of host routines and what the plug-in does without them.
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"
#include "host/testing/target.h"

namespace {

using bkhost::Host;
using bkhost::HostOptions;
using bkhost::testing::HostTest;
using bkhost::testing::noProblems;
using bkhost::testing::pageWritable;
using bkhost::testing::pixelIs;

const std::vector<std::string> registrationOrder = {
    "BevelButton", "ChasingArrows", "LittleArrows",       "Placard",
    "Separator",   "PopupArrow",    "DisclosureTriangle", "ImageWell",
};

COLORREF colorRefBlack() { return bkhost::colorRef(0, 0, 0); }

size_t timesAsked(const Host& host, const std::string& name) {
    const auto& log = host.resolverLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), name));
}

TEST(StartUp, DeclaresVersionFiveThenRegistersTheEightClassesInOrder) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();

    ASSERT_EQ(host.versionDeclarations().size(), 1u);
    EXPECT_EQ(host.versionDeclarations()[0].version, 5);
    EXPECT_EQ(host.versionDeclarations()[0].registrationsBefore, 0u);
    EXPECT_EQ(host.registeredClassNames(), registrationOrder);

    // Nothing but the version routine and the registration routine is looked up at start-up,
    // and the registration routine only once although it is called eight times.
    EXPECT_EQ(host.resolverLog(), (std::vector<std::string>{"RegisterPluginVersion", "PluginRegisterControl"}));
    EXPECT_TRUE(noProblems(host));
}

TEST(StartUp, EveryRecordCarriesVersionFiveAndConsecutivePaletteIds) {
    Host host;
    for (const std::string& name : host.registeredClassNames()) {
        bkhost::ClassInfo info = host.classInfo(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(info.version, 5);
        EXPECT_EQ(info.paletteIcon2, info.paletteIcon1 + 1);
        EXPECT_NE(info.behaviourAddress, 0u);
        EXPECT_EQ(info.reserved16, 0u);
        EXPECT_EQ(info.reserved17, 0u);
        // One shared routine that does nothing fills slot 10 of every class.
        EXPECT_NE(info.slots[10], 0u);
        EXPECT_EQ(info.slots[10], host.classInfo(registrationOrder.front()).slots[10]);
        for (int slot : {6, 7, 8, 9, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24}) EXPECT_EQ(info.slots[slot], 0u) << slot;
    }
    EXPECT_TRUE(noProblems(host));
}

TEST(StartUp, WithoutTheRegistrationRoutineNothingIsRegisteredAndNothingCrashes) {
    HostOptions options;
    options.withheld = {"PluginRegisterControl"};
    Host host(options);
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    EXPECT_TRUE(host.registeredClassNames().empty());
    // A routine the resolver does not know is asked for again at each use.
    EXPECT_EQ(timesAsked(host, "PluginRegisterControl"), registrationOrder.size());
    EXPECT_EQ(host.versionDeclarations().size(), 1u);
    EXPECT_TRUE(noProblems(host));
}

TEST(StartUp, WithoutTheVersionRoutineTheClassesStillRegister) {
    HostOptions options;
    options.withheld = {"RegisterPluginVersion"};
    Host host(options);
    EXPECT_TRUE(host.versionDeclarations().empty());
    EXPECT_EQ(host.registeredClassNames(), registrationOrder);
    EXPECT_TRUE(noProblems(host));
}

// Every word of every record the host is handed: the definition, its property, method, event,
// behaviour and binding tables, and each property's enumeration table.
struct RecordWord {
    std::string where;
    bkhost::Word address;
};

std::vector<RecordWord> recordWords(const bkhost::ClassInfo& info) {
    std::vector<RecordWord> words;
    auto table = [&words](const std::string& name, bkhost::Word address, int32_t count) {
        for (int32_t i = 0; address && i < count; ++i) words.push_back({name + " word " + std::to_string(i), address + 4 * i});
    };
    table("definition", info.address, 21);
    table("properties", info.propertiesAddress, 10 * info.propertyCount);
    for (const bkhost::PropertyInfo& p : info.properties) table(p.name + " entries", p.enumEntriesAddress, p.enumCount);
    table("methods", info.methodsAddress, 3 * info.methodCount);
    table("events", info.eventsAddress, 2 * info.eventCount);
    table("behaviour", info.behaviourAddress, 25);
    table("bindings", info.bindingsAddress, 3 * info.bindingCount);
    return words;
}

// The host may write into any of the records it is handed: each word takes another value and
// then its own again, with nothing of the plug-in running in between.
TEST(StartUp, TheHostMayWriteEveryWordOfEveryRecord) {
    Host host;
    ASSERT_EQ(host.registeredClassNames(), registrationOrder);
    for (const std::string& name : registrationOrder) {
        SCOPED_TRACE(name);
        for (const RecordWord& w : recordWords(host.classInfo(name))) {
            ASSERT_TRUE(pageWritable(w.address)) << w.where << " lies in read-only memory";
            volatile uint32_t* word = reinterpret_cast<volatile uint32_t*>(static_cast<uintptr_t>(w.address));
            const uint32_t original = *word;
            *word = ~original;
            EXPECT_EQ(*word, ~original) << w.where;
            *word = original;
        }
    }
    EXPECT_TRUE(noProblems(host));
}

TEST(LazyLookup, AMissingRoutineIsAskedForAtEveryUseAndAFoundOneOnlyOnce) {
    HostOptions options;
    options.withheld = {"GetControlBounds"};
    Host host(options);
    bkhost::Control* separator = host.place("Separator", 0, 0, 64, 4);
    host.clearResolverLog();

    separator->redraw();
    separator->redraw();
    EXPECT_EQ(timesAsked(host, "GetControlBounds"), 2u);
    EXPECT_EQ(timesAsked(host, "KOVAGraphicsDC"), 1u);

    host.provide("GetControlBounds");
    separator->redraw();
    separator->redraw();
    separator->redrawSecondary();
    EXPECT_EQ(timesAsked(host, "GetControlBounds"), 3u);
    EXPECT_EQ(timesAsked(host, "KOVAGraphicsDC"), 1u);
    EXPECT_TRUE(noProblems(host));
}

TEST(LazyLookup, OnlyTheTwentySixHostRoutineNamesAreEverAsked) {
    Host host;
    const std::vector<std::string> known = {
        "PluginRegisterControl", "PluginInterpretConstantValue", "PluginDefaultControlFont",
        "PluginDefaultControlCaption", "PluginDefaultControlFontSize", "KOVABuildString",
        "KOVALockObject", "KOVAUnlockObject", "KOVALockString",
        "KOVAUnlockString", "GetInterfaceRoutine", "lockPictureDescription",
        "unlockPictureDescription", "drawPicturePrimitive", "GetEventInstance",
        "GetControlBounds", "GetControlVisible", "controlEnabledGetter",
        "KOVAGetControlGraphics", "KOVAGetWin32Charset", "KOVAGraphicsDC",
        "GetControlHWND", "KOVAInvalidateControl", "KOVASetSpecialBackground",
        "KOVASetAccelerator", "RegisterPluginVersion",
    };
    for (const std::string& name : host.registeredClassNames()) {
        bkhost::Control* control = host.place(name);
        control->redraw();
        control->redrawSecondary(false);
        if (control->hasSlot(bkhost::slotIdle)) control->idle();
        host.destroy(control);
    }
    ASSERT_GT(host.resolverLog().size(), 10u);
    for (const std::string& asked : host.resolverLog())
        EXPECT_NE(std::find(known.begin(), known.end(), asked), known.end()) << asked;
    EXPECT_TRUE(noProblems(host));
}

// What the plug-in does when the host lacks a routine it cannot do without.
Host& hostWithout(std::unique_ptr<Host>& holder, const char* routine) {
    HostOptions options;
    options.withheld = {routine};
    holder.reset(new Host(options));
    return *holder;
}

TEST(MissingRoutines, WithoutGetEventInstanceEveryEventIsUnhandled) {
    std::unique_ptr<Host> holder;
    Host& host = hostWithout(holder, "GetEventInstance");
    bkhost::Control* placard = host.place("Placard");
    placard->setHandler("MouseDown", bkhost::EventHandler::answering(true));
    EXPECT_FALSE(placard->mouseDown(3, 3));  // a Boolean event nobody answers counts as False

    bkhost::Control* button = host.place("BevelButton");
    button->setHandler("Action");
    button->setProperty("ButtonType", 1);
    button->mouseDown(5, 5);
    button->mouseUp(5, 5);
    EXPECT_EQ(button->readByte(34), 1);  // the press still completes
    EXPECT_EQ(button->handlerCalls("Action"), 0);
    EXPECT_EQ(placard->handlerCalls("MouseDown"), 0);
    host.destroyAll();
    EXPECT_TRUE(noProblems(host));
}

TEST(MissingRoutines, WithoutTheEnabledGetterControlsActEnabled) {
    std::unique_ptr<Host> holder;
    Host& host = hostWithout(holder, "controlEnabledGetter");
    bkhost::Control* placard = host.place("Placard", 0, 0, 16, 16);
    placard->setEnabled(false);  // the host cannot tell the plug-in
    placard->redraw();
    EXPECT_TRUE(pixelIs(*placard, 0, 0, colorRefBlack()));
    EXPECT_TRUE(pixelIs(*placard, 5, 5, bkhost::testing::sysColour(COLOR_BTNFACE)));

    bkhost::Control* triangle = host.place("DisclosureTriangle");
    triangle->setHandler("Action");
    EXPECT_TRUE(triangle->mouseDown(4, 4));
    triangle->mouseUp(4, 4);
    EXPECT_EQ(triangle->readByte(4), 1);
    EXPECT_EQ(triangle->handlerCalls("Action"), 1);
    host.destroyAll();
    EXPECT_TRUE(noProblems(host));
}

TEST(MissingRoutines, AMissingInvalidationIsAskedForAtEveryInvalidation) {
    std::unique_ptr<Host> holder;
    Host& host = hostWithout(holder, "KOVAInvalidateControl");
    bkhost::Control* triangle = host.place("DisclosureTriangle");
    host.clearResolverLog();
    triangle->setProperty("Value", 1);
    triangle->setProperty("Value", 0);
    triangle->setProperty("Value", 1);
    EXPECT_EQ(timesAsked(host, "KOVAInvalidateControl"), 3u);
    EXPECT_EQ(triangle->invalidations(), 0);
    EXPECT_EQ(triangle->readByte(4), 1);
    host.destroyAll();
    EXPECT_TRUE(noProblems(host));
}

// Slot 10 does nothing, for every class and instance.
TEST_F(HostTest, SlotTenChangesNothingAndCallsNothing) {
    for (const std::string& name : host->registeredClassNames()) {
        SCOPED_TRACE(name);
        bkhost::Control* control = host->place(name);
        std::vector<unsigned char> before(control->dataAt(0), control->dataAt(0) + control->dataSize());
        host->clearLog();
        control->callSlot(10);
        EXPECT_TRUE(host->log().empty()) << host->log().front().text();
        EXPECT_TRUE(std::equal(before.begin(), before.end(), control->dataAt(0)));
    }
}

// The host may number a class's events anew: every raise reads the eventId word afresh, so
// each event still reaches its own handler (a stale id is one the host reports as no event of
// the class). One press, drag and release at the point raises the event; the stepper's drag
// comes late enough to repeat.
struct RenumberedEventCase {
    const char* className;
    const char* event;
    int x, y;
};

const RenumberedEventCase renumberedEventCases[] = {
    {"BevelButton", "Action", 5, 5},
    {"LittleArrows", "Up", 6, 3},
    {"LittleArrows", "Down", 6, 15},
    {"DisclosureTriangle", "Action", 3, 3},
    {"Placard", "MouseDown", 5, 5},
    {"Placard", "MouseDrag", 5, 5},
    {"Placard", "MouseUp", 5, 5},
    {"PopupArrow", "MouseDown", 2, 2},
    {"PopupArrow", "MouseDrag", 2, 2},
    {"PopupArrow", "MouseUp", 2, 2},
    {"ImageWell", "MouseDown", 5, 5},
    {"ImageWell", "MouseDrag", 5, 5},
    {"ImageWell", "MouseUp", 5, 5},
};

TEST_F(HostTest, EventsReachTheirHandlersUnderTheIdsTheHostWroteLast) {
    for (const RenumberedEventCase& c : renumberedEventCases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.event);
        bkhost::Control* control = host->place(c.className);
        for (const bkhost::EventInfo& e : control->classInfo().events)
            control->setHandler(e.name(), bkhost::EventHandler::answering(true));
        int callsBefore = 0;
        for (int round = 0; round < 3; ++round) {
            const int32_t idBefore = control->classInfo().event(c.event)->eventId;
            host->renumberEvents(c.className);
            ASSERT_NE(control->classInfo().event(c.event)->eventId, idBefore);
            control->mouseDown(c.x, c.y);
            host->advanceTickCount(1000);  // the stepper repeats at this drag
            control->mouseDrag(c.x, c.y);
            control->mouseUp(c.x, c.y);
            EXPECT_GT(control->handlerCalls(c.event), callsBefore) << "round " << round;
            callsBefore = control->handlerCalls(c.event);
        }
        EXPECT_TRUE(noProblems(*host));
        host->destroy(control);
    }
}

// The host may move a class's records: every routine reads the dataOffset word afresh.
TEST_F(HostTest, InstanceDataFollowsTheDataOffsetTheHostWrites) {
    bkhost::Control* placard = host->place("Placard", 0, 0, 16, 16);
    const COLORREF shadow = bkhost::testing::sysColour(COLOR_BTNSHADOW);
    const COLORREF face = bkhost::testing::sysColour(COLOR_BTNFACE);

    for (int32_t offset : {0, 40, 16, 52}) {
        SCOPED_TRACE(offset);
        host->setDataOffset("Placard", offset);
        ASSERT_EQ(host->classInfo("Placard").dataOffset, offset);
        ASSERT_EQ(placard->dataOffset(), offset);

        placard->setProperty("Value", 1);
        EXPECT_EQ(placard->readByte(4), 1);
        placard->redraw();
        EXPECT_TRUE(pixelIs(*placard, 5, 5, shadow));

        placard->setProperty("Value", 0);
        placard->redraw();
        EXPECT_TRUE(pixelIs(*placard, 5, 5, face));
    }
}

}  // namespace
