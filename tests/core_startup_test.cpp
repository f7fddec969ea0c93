// Start-up, the lazy lookup of host routines and what the plug-in does without them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using bkhost::Host;
using bkhost::HostOptions;
using bkhost::testing::HostTest;
using bkhost::testing::noProblems;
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
    const auto& known = Host::routineNames();
    ASSERT_EQ(known.size(), 26u);
    for (const std::string& name : host.registeredClassNames()) {
        bkhost::Control* control = host.place(name);
        control->redraw();
        control->redrawSecondary(false);
        if (control->hasSlot(bkhost::slotIdle)) control->idle();
        host.destroy(control);
    }
    for (const std::string& asked : host.resolverLog()) {
        if (asked == "RegisterPluginVersion") continue;
        EXPECT_NE(std::find(known.begin(), known.end(), asked), known.end()) << asked;
    }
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
    EXPECT_TRUE(pixelIs(*placard, 5, 5, GetSysColor(COLOR_BTNFACE)));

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

// The host may move a class's records: every routine reads the dataOffset word afresh.
TEST_F(HostTest, InstanceDataFollowsTheDataOffsetTheHostWrites) {
    bkhost::Control* placard = host->place("Placard", 0, 0, 16, 16);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);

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
