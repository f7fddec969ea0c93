// Registration, placing and the checks the host runs after every callback, on the hand-made
// Probe class.
#include <string.h>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/host_testing.h"
#include "host/testing/target.h"
#include "tests/host/probe_class.h"

namespace {

using bkhost::ClassInfo;
using bkhost::Control;
using bkhost::EventHandler;
using bkhost::Host;
using bkhost::HostOptions;
using bkhost::Word;
using bkhost::testing::matchSequence;
using bkhost::testing::noProblems;
using probe::hostRoutine;

// The address passes through uintptr_t first, so the integer already has the pointer's width when
// it becomes a pointer, also where pointers are wider than a Word.
unsigned char* bytes(Word address) { return reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(address)); }

// Fetches the DC through the host's own routine, as a plug-in would, so the call is logged and
// checked like one of the plug-in's. Graphics that the host has already released give a null DC
// and a problem report.
HDC dcOf(Word graphics) { return hostRoutine<HDC(BKH_CDECL*)(Word)>("KOVAGraphicsDC")(graphics); }

// Searches everything reported since the last clearProblems, by substring. A test that expects
// several reports in turn therefore clears between them, or an earlier report could satisfy a
// later expectation.
bool mentions(const Host& host, const std::string& fragment) {
    for (const std::string& p : host.problems())
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

class ProbeHost : public ::testing::Test {
protected:
    // Probe is registered here, so a test body can place it at once. A derived fixture that needs
    // other options has to pass them up through this constructor, because the registration already
    // uses them.
    explicit ProbeHost(HostOptions options = HostOptions::withoutPlugin()) : host(options) { probe::registerWith(host); }
    // The hooks are shared by all tests, and most hold lambdas that capture a test body's locals
    // by reference. This body runs before the member host is destroyed, so a callback made while
    // the host goes down can't enter a lambda whose locals are gone.
    ~ProbeHost() override { probe::hooks = probe::Hooks(); }

    Host host;
};

// ---- registration -----------------------------------------------------------------------------

TEST_F(ProbeHost, RegistrationWritesDataOffsetAndDistinctEventIds) {
    // The host writes the record's distance from the instance into the definition, at byte 60.
    // With this fixture's options it is 16, so the 16-byte record covers instance+16 to
    // instance+31. The literal offsets in later tests rest on these numbers.
    EXPECT_EQ(bkhost::wordAt(probe::definitionAddress(), 60), 16u);
    // Registration also fills one word per event with its id. Zero can't serve as an id, since
    // GetEventInstance reports it as no event of the class, and equal ids would make two events
    // indistinguishable.
    const Word action = bkhost::wordAt(probe::eventWordAddress(0), 0);
    const Word mouseDown = bkhost::wordAt(probe::eventWordAddress(1), 0);
    EXPECT_NE(action, 0u);
    EXPECT_NE(mouseDown, 0u);
    EXPECT_NE(action, mouseDown);
    EXPECT_EQ(host.registeredDefinitions(), std::vector<Word>{probe::definitionAddress()});
    EXPECT_EQ(host.registeredClassNames(), std::vector<std::string>{"Probe"});
}

class ProbeHostAtOffsetZero : public ProbeHost {
protected:
    // Static, because it is called for the base class's constructor argument, when no part of this
    // object has been constructed yet.
    static HostOptions options() {
        HostOptions o = HostOptions::withoutPlugin();
        o.dataOffsets["Probe"] = 0;
        return o;
    }
    ProbeHostAtOffsetZero() : ProbeHost(options()) {}
};

TEST_F(ProbeHostAtOffsetZero, APerClassDataOffsetPutsTheRecordAtTheInstance) {
    EXPECT_EQ(bkhost::wordAt(probe::definitionAddress(), 60), 0u);
    Control* c = host.place("Probe");
    // With offset 0 there is no gap before the record: its first byte is the instance address
    // itself. This also shows that a configured 0 is taken as a value and doesn't fall back to 16.
    EXPECT_EQ(c->dataAt(0), bytes(c->instance()));
}

TEST_F(ProbeHost, ClassInfoIsReadFromTheRecordsByOffset) {
    const ClassInfo info = host.classInfo("Probe");
    EXPECT_EQ(info.version, 5);
    EXPECT_EQ(info.name, "Probe");
    EXPECT_EQ(info.dataSize, 16);
    EXPECT_EQ(info.flags, 24u);
    EXPECT_EQ(info.paletteIcon1, 300);
    EXPECT_EQ(info.paletteIcon2, 301);
    EXPECT_EQ(info.defaultWidth, 40);
    EXPECT_EQ(info.defaultHeight, 20);
    EXPECT_EQ(info.interfaces, std::optional<std::string>("ProbeSource"));

    // The last number is the property's param. For Level and On, which have no routines, it is the
    // byte offset in the record (4 and 8); for Count it is handed to the setter routine as an
    // argument.
    const struct {
        const char *group, *name, *type;
        int32_t flags;
        bool getter, setter;
        int32_t param;
        std::vector<std::string> entries;
    } properties[] = {
        {"Appearance", "Title", "String", 1, true, true, 0, {}},
        {"Appearance", "Level", "Integer", 1, false, false, 4, {"=#1", "=#2"}},
        {"Initial State", "On", "Boolean", 0, false, false, 8, {}},
        {"Behavior", "Count", "integer", 1, false, true, 12, {}},
    };
    // An assertion and not an expectation, since the loop below indexes four entries and would
    // read past the end of a shorter list.
    ASSERT_EQ(info.properties.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const bkhost::PropertyInfo& p = info.properties[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.group, properties[i].group);
        EXPECT_EQ(p.name, properties[i].name);
        EXPECT_EQ(p.type, properties[i].type);
        EXPECT_EQ(p.flags, properties[i].flags);
        EXPECT_EQ(p.hasGetter(), properties[i].getter);
        EXPECT_EQ(p.hasSetter(), properties[i].setter);
        EXPECT_EQ(p.param, properties[i].param);
        EXPECT_EQ(p.enumEntries, properties[i].entries);
    }

    ASSERT_EQ(info.methods.size(), 3u);
    EXPECT_EQ(info.methods[1].name(), "Add");
    EXPECT_EQ(info.methods[1].parameterCount(), 2);
    EXPECT_EQ(info.methods[0].assignRoutine, 0u);
    EXPECT_NE(info.methods[2].assignRoutine, 0u);
    ASSERT_EQ(info.events.size(), 2u);
    EXPECT_EQ(info.events[0].name(), "Action");
    EXPECT_TRUE(info.events[0].parameterNames().empty());
    EXPECT_EQ(info.events[1].parameterNames(), (std::vector<std::string>{"X", "Y"}));

    std::vector<int> filled;
    // Collects every filled slot and not just the expected ones, so that an entry read from the
    // wrong place shows up as an extra or a missing number.
    for (int slot = 0; slot < 25; ++slot)
        if (info.slots[slot]) filled.push_back(slot);
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2, 3, 12}));
    ASSERT_EQ(info.bindings.size(), 1u);
    EXPECT_EQ(info.bindings[0].text, std::optional<std::string>("%1 probed"));
    EXPECT_EQ(info.bindings[0].extra, std::optional<std::string>("")) << "an empty string, not null";
}

// ---- placing ------------------------------------------------------------------------------------

TEST_F(ProbeHost, PlacingHandsOverAZeroRecordAndConstructsIt) {
    std::vector<Word> constructed;
    std::vector<unsigned char> seen;
    // Construct runs inside place, before the test has a Control to ask. The hook therefore notes
    // the instance for a later comparison and copies the 16 record bytes at that moment, which is
    // the state the plug-in's constructor is given.
    probe::hooks.construct = [&](Word instance) {
        constructed.push_back(instance);
        const Word offset = bkhost::wordAt(probe::definitionAddress(), 60);
        seen.assign(bytes(instance) + offset, bytes(instance) + offset + 16);
    };
    Control* c = host.place("Probe", 5, 6, 45, 26);
    EXPECT_EQ(constructed, std::vector<Word>{c->instance()});
    EXPECT_EQ(seen, std::vector<unsigned char>(16, 0));
    EXPECT_EQ(c->label(), "Probe#1");
    EXPECT_EQ(c->bounds().left, 5);
    EXPECT_EQ(c->bounds().bottom, 26);

    int destructed = 0;
    // Counts only calls for this instance, so the 1 below means that destroy called the destructor
    // exactly once and with the right address.
    probe::hooks.destruct = [&](Word instance) { destructed += instance == c->instance(); };
    host.destroy(c);
    EXPECT_EQ(destructed, 1);
    // The Control object outlives the destroy and can still be asked about itself; what is gone is
    // the plug-in's instance and record.
    EXPECT_TRUE(c->destroyed());
    EXPECT_TRUE(noProblems(host));
}

// A string reference the plug-in holds when the host ends is reported, once per string, with
// the count; one it let go or handed back as a getter's result is not.
TEST_F(ProbeHost, StringsThePluginStillHoldsAtTheEndAreReported) {
    using Lock = void(BKH_CDECL*)(Word);
    const Lock lock = hostRoutine<Lock>("KOVALockString"), unlock = hostRoutine<Lock>("KOVAUnlockString");
    struct Case {
        const char* name;
        int locks, unlocks;
        bool handedBack;  // the getter returns it once
        bool built;       // made by KOVABuildString, held once more
        int32_t held;     // what the end reports; 0: nothing
    };
    // The count held is locks plus a build, minus unlocks and minus the reference a getter
    // returns. Locked twice and unlocked once gives 2 - 1 = 1; built and handed back gives 1 - 1 =
    // 0. The surplus unlock gives 1 - 2 = -1, which is reported as nothing held.
    const Case cases[] = {
        {"locked, never unlocked", 1, 0, false, false, 1},
        {"locked twice, unlocked once", 2, 1, false, false, 1},
        {"locked and unlocked", 1, 1, false, false, 0},
        {"locked and handed back by the getter", 1, 0, true, false, 0},
        {"unlocked more often than locked", 1, 2, false, false, 0},
        {"built and kept", 0, 0, false, true, 1},
        {"built and handed back", 0, 0, true, true, 0},
    };
    // One control and one string per case, all ended together.
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        // The index makes each string's text unique, which is how the reports are matched to their
        // cases after the host has ended.
        const std::string name = (k.built ? "built " : "given ") + std::to_string(i);
        names.push_back(name);
        Control* c = host.place("Probe");
        const Word given = host.makeString(name);
        host.retain(given);  // one more, for an unlock that is not the plug-in's to give
        Word kept = given;
        // The locking is done inside the setter because only there does it count as the plug-in's.
        // In the built cases the string passed in is left alone, and the new one replaces it in
        // kept.
        probe::hooks.titleSetter = [&](Word, int32_t, Word value) {
            if (k.built)
                kept = hostRoutine<Word(BKH_CDECL*)(const char*, int32_t)>("KOVABuildString")(
                    name.data(), static_cast<int32_t>(name.size()));
            for (int n = 0; n < k.locks; ++n) lock(value);
            for (int n = 0; n < k.unlocks; ++n) unlock(value);
        };
        probe::hooks.titleGetter = [&](Word, int32_t) { return kept; };
        c->setProperty("Title", given);
        // Reading the property runs the getter, whose result carries one reference over to the
        // caller. In the other cases the getter isn't run, so the plug-in's count stays as the
        // setter left it.
        if (k.handedBack) c->getProperty("Title");
    }
    // The hooks refer to locals of the last loop pass, which no longer exist. They are emptied
    // before finish, so that no callback made from there can run them.
    probe::hooks = probe::Hooks();
    host.finish();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::vector<std::string> reported;
        // Texts and kinds are parallel lists, so one index reads both. The closing quote in the
        // searched text keeps a name from matching a longer one that starts with it.
        for (size_t p = 0; p < host.problems().size(); ++p)
            if (host.problemKinds()[p] == bkhost::ProblemKind::stringsStillLocked &&
                host.problems()[p].find("the string \"" + names[i] + "\"") != std::string::npos)
                reported.push_back(host.problems()[p]);
        if (cases[i].held == 0) {
            EXPECT_TRUE(reported.empty()) << ::testing::PrintToString(reported);
        } else {
            ASSERT_EQ(reported.size(), 1u) << ::testing::PrintToString(host.problems());
            EXPECT_NE(reported[0].find("still held " + std::to_string(cases[i].held) + " reference(s)"),
                      std::string::npos)
                << reported[0];
        }
    }
    host.clearProblems();
}

TEST_F(ProbeHost, RoutinesGivenADestroyedInstanceAreReported) {
    Control* c = host.place("Probe");
    // The address has to be noted before the destroy, so that the call below passes a stale
    // instance, as a plug-in that kept one would.
    const Word instance = c->instance();
    host.destroy(c);
    hostRoutine<void(BKH_CDECL*)(Word)>("KOVAInvalidateControl")(instance);
    EXPECT_TRUE(mentions(host, "KOVAInvalidateControl for Probe#1 after it was destroyed"));
}

// A destroyed record is quarantined: any later read or write of it by the plug-in is reported,
// natively and on win32 as a problem naming the callback and the byte, in an AddressSanitizer
// build by ASan itself. Touched inside the callback that destroyed it, or in a later one; after
// a report the record is closed again, so the next touch is reported too.
TEST_F(ProbeHost, TouchesOfADestroyedRecordAreReported) {
    struct Case {
        const char* name;
        bool destroyInside;  // destroyed by the callback that touches it
        bool write;
        int32_t offset;  // from the instance
    };
    // The record lies at instance+16 to instance+31, so 16 and 31 are its first and last byte and
    // 20 is inside it. Offset 0 is the instance's own start, ahead of the record, and is expected
    // to be quarantined as well.
    const Case cases[] = {
        {"read in a later callback", false, false, 16},
        {"write in a later callback", false, true, 31},
        {"read after a destroy in the same callback", true, false, 0},
        {"write after a destroy in the same callback", true, true, 20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Control* gone = host.place("Probe");
        // A second, living control makes the touch from its own mouseDown. The report must then
        // keep the two apart: the callback belongs to caller, the record to gone.
        Control* caller = host.place("Probe");
        const Word instance = gone->instance();
        if (!k.destroyInside) host.destroy(gone);
        probe::hooks.mouseDown = [&](Word, int32_t, int32_t) -> uint32_t {
            if (k.destroyInside) host.destroy(gone);
            // Volatile, so that the compiler has to carry out the store and the load as written.
            // Otherwise the load after a store could be answered with the 7 without touching
            // memory.
            volatile unsigned char* byte = bytes(instance) + k.offset;
            if (k.write) *byte = 7;
            return *byte;
        };
#if defined(__SANITIZE_ADDRESS__)
        // A death test runs its statement in a child process. In the destroyInside cases the
        // destroy therefore happens only there, and gone is still alive in this process
        // afterwards.
        EXPECT_DEATH(caller->mouseDown(1, 1), "use-after-poison");
#else
        // The second round shows that the record was closed again after the first report. It is
        // skipped when the callback itself destroys gone, because another round would destroy the
        // same control twice.
        for (int round = 0; round < 2; ++round) {
            caller->mouseDown(1, 1);
            EXPECT_TRUE(mentions(host, "during mouseDown of " + caller->label() + ", the plug-in touched the record of " +
                                           gone->label() + " at instance+" + std::to_string(k.offset) +
                                           " after it was destroyed"));
            host.clearProblems();
            if (k.destroyInside) break;
        }
#endif
        probe::hooks.mouseDown = nullptr;
        host.destroy(caller);
        // Still needed where the destroying callback ran only in the death test's child process.
        // In the other cases gone was destroyed earlier and must not be destroyed again.
        if (!gone->destroyed()) host.destroy(gone);
        EXPECT_TRUE(noProblems(host));
    }
}

TEST_F(ProbeHost, BoundsReachThePluginAsRect16InInt16Range) {
    Control* c = host.place("Probe", 0, 0, 10, 10);
    c->setBounds(-32768, 40000, 32767, -5);  // 40000 does not fit and wraps
    bkhost::Rect16 reported{};
    hostRoutine<void(BKH_CDECL*)(Word, bkhost::Rect16*)>("GetControlBounds")(c->instance(), &reported);
    EXPECT_EQ(reported.left, -32768);
    // 40000 - 65536 = -25536 is what the plug-in gets. The left and right edges sit at the two
    // ends of the int16 range and must arrive unchanged.
    EXPECT_EQ(reported.top, static_cast<int16_t>(40000));
    EXPECT_EQ(reported.right, 32767);
    EXPECT_EQ(reported.bottom, -5);
}

// Writes of a callback around its record, as offsets from the record's start.
struct StrayWrite {
    const char* what;
    int32_t offset;
    // True for offsets outside 0 to 15, the record's own 16 bytes, which the plug-in is free to
    // write.
    bool reported;
};

// GoogleTest finds this by argument-dependent lookup and prints the short text for a parameter, in
// place of a dump of the struct's bytes.
void PrintTo(const StrayWrite& write, std::ostream* out) { *out << write.what; }

class GuardBytes : public ProbeHost, public ::testing::WithParamInterface<StrayWrite> {};

TEST_P(GuardBytes, AreCheckedAfterEveryCallback) {
    Control* c = host.place("Probe");
    const int32_t offset = GetParam().offset;
    probe::hooks.redraw = [&](Word instance, Word) {
        // XOR with a nonzero value changes the byte whatever it held. A plain store could happen
        // to write the value that the guard already has and go unnoticed.
        bytes(instance)[bkhost::wordAt(probe::definitionAddress(), 60) + offset] ^= 0x5A;
    };
    c->redraw();
    // Reports count from the instance, not from the record: offset -1 is named as instance+15, 16
    // as instance+32 and -16 as instance+0.
    EXPECT_EQ(mentions(host, "were overwritten at instance+" + std::to_string(16 + offset)), GetParam().reported)
        << ::testing::PrintToString(host.problems());
    host.clearProblems();
    // Without the hook the second redraw writes nothing, so a report after it could only come from
    // the damage done by the first.
    probe::hooks.redraw = nullptr;
    c->redraw();
    EXPECT_TRUE(host.problems().empty()) << "the guard is repaired once reported";
}

INSTANTIATE_TEST_SUITE_P(Offsets, GuardBytes,
                         ::testing::Values(StrayWrite{"first byte", 0, false}, StrayWrite{"last byte", 15, false},
                                           StrayWrite{"one behind", 16, true}, StrayWrite{"far behind", 40, true},
                                           StrayWrite{"one before", -1, true}, StrayWrite{"instance start", -16, true}),
                         [](const auto& info) {
                             // Names of parameterized tests may hold only letters, digits and
                             // underscores, so the blanks are replaced: "first byte" becomes
                             // first_byte.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(ProbeHost, SetDataOffsetMovesLiveRecordsAndRewritesTheDefinition) {
    Control* c = host.place("Probe");
    c->writeWord(4, 0x11223344);
    // The record moves from instance+16 to instance+40 while the control is alive, so the word at
    // record offset 4 goes from instance+20 to instance+44. Contents and definition have to change
    // together, or plug-in code that adds the offset from the definition would read the wrong
    // bytes.
    host.setDataOffset("Probe", 40);
    EXPECT_EQ(bkhost::wordAt(probe::definitionAddress(), 60), 40u);
    EXPECT_EQ(c->dataAt(0), bytes(c->instance()) + 40);
    EXPECT_EQ(c->readWord(4), 0x11223344u);
    Word seen = 0;
    // Reads at the literal new place and not through the Control's accessors, which proves that
    // the bytes themselves were moved for the plug-in to find.
    probe::hooks.redraw = [&](Word instance, Word) { memcpy(&seen, bytes(instance) + 40 + 4, 4); };
    c->redraw();
    EXPECT_EQ(seen, 0x11223344u);
    EXPECT_TRUE(noProblems(host)) << "the old place of the record is the host's again";
}

// ---- device context state -----------------------------------------------------------------------

struct DcChange {
    const char* what;
    std::function<void(HDC)> change;  // what a careless redraw leaves behind
    const char* reported;             // a fragment of the problem, or null for none
};

void PrintTo(const DcChange& change, std::ostream* out) { *out << change.what; }

class DcState : public ProbeHost, public ::testing::WithParamInterface<DcChange> {};

TEST_P(DcState, IsComparedAfterEachCallback) {
    Control* c = host.place("Probe", 10, 10, 50, 30);
    // The clip is given in the coordinates of the bounds, but a DC's clip region is in device
    // coordinates, counted from the bounds' top-left at (10,10). It therefore appears in the
    // reports as (2,2)-(30,10): 12 - 10 = 2, 40 - 10 = 30 and 20 - 10 = 10.
    c->setCanvasClip(12, 12, 40, 20);
    std::vector<HGDIOBJ> made;
    probe::hooks.redraw = [&](Word, Word graphics) { GetParam().change(dcOf(graphics)); };
    c->redraw();
    // Null marks a change that must pass unreported: the state is compared before and after the
    // callback, so a redraw may select what it likes as long as it puts the old state back.
    if (GetParam().reported) {
        EXPECT_TRUE(mentions(host, GetParam().reported)) << ::testing::PrintToString(host.problems());
    } else {
        EXPECT_TRUE(noProblems(host));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DcState,
    ::testing::Values(
        DcChange{"Nothing", [](HDC) {}, nullptr},
        DcChange{"PenRestored",
                 [](HDC dc) {
                     HPEN pen = CreatePen(PS_SOLID, 1, 0);
                     HGDIOBJ old = SelectObject(dc, pen);
                     // The old pen goes back in before the delete, since a GDI object must not be
                     // deleted while it is selected into a DC.
                     SelectObject(dc, old);
                     DeleteObject(pen);
                 },
                 nullptr},
        DcChange{"PenLeft", [](HDC dc) { SelectObject(dc, GetStockObject(WHITE_PEN)); },
                 "pen BLACK_PEN before, WHITE_PEN after"},
        DcChange{"BrushLeft", [](HDC dc) { SelectObject(dc, GetStockObject(BLACK_BRUSH)); }, "brush WHITE_BRUSH before"},
        DcChange{"TextColour", [](HDC dc) { SetTextColor(dc, 0x00FFFFFF); }, "text colour"},
        DcChange{"BackgroundMode", [](HDC dc) { SetBkMode(dc, TRANSPARENT); }, "background mode 2 before, 1 after"},
        DcChange{"TextAlign", [](HDC dc) { SetTextAlign(dc, TA_BASELINE); }, "text align 0 before, 24 after"},
        DcChange{"ClipRemoved", [](HDC dc) { SelectClipRgn(dc, nullptr); }, "clip (2,2)-(30,10) before, none after"},
        DcChange{"ClipReplaced",
                 [](HDC dc) {
                     // SelectClipRgn works with a copy of the region. Deleting r therefore frees
                     // only the handle, and the clip it set stays behind for the check to find.
                     HRGN r = CreateRectRgn(0, 0, 5, 5);
                     SelectClipRgn(dc, r);
                     DeleteObject(r);
                 },
                 "clip (2,2)-(30,10) before, (0,0)-(5,5) after"},
        DcChange{"ClipRestored",
                 [](HDC dc) {
                     // GetClipRgn copies the clip into a region that must already exist, hence the
                     // empty one made first. Selecting that copy again restores an equal clip, so
                     // the comparison has to go by the clip's shape.
                     HRGN saved = CreateRectRgn(0, 0, 0, 0);
                     GetClipRgn(dc, saved);
                     HRGN r = CreateRectRgn(0, 0, 5, 5);
                     SelectClipRgn(dc, r);
                     SelectClipRgn(dc, saved);
                     DeleteObject(saved);
                     DeleteObject(r);
                 },
                 nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- graphics contexts ------------------------------------------------------------------------

TEST_F(ProbeHost, GraphicsFromTheHostMustBeReleasedWithinTheCallback) {
    Control* c = host.place("Probe");
    auto getGraphics = hostRoutine<Word(BKH_CDECL*)(Word)>("KOVAGetControlGraphics");
    auto unlock = hostRoutine<void(BKH_CDECL*)(Word)>("KOVAUnlockObject");
    Word kept = 0;
    probe::hooks.mouseDown = [&](Word instance, int32_t, int32_t) {
        kept = getGraphics(instance);
        return 1u;
    };
    c->mouseDown(1, 1);
    // The count is taken as soon as the callback returns, so keeping the graphics for a later
    // callback is reported even if the plug-in would release it then.
    EXPECT_TRUE(mentions(host, "after mouseDown of Probe#1: 1 graphics context(s) from KOVAGetControlGraphics not released"));
    EXPECT_EQ(host.outstandingGraphics(), 1);
    // Gives back the graphics from the first half, so that the zero expected after the second
    // callback speaks for that callback alone.
    unlock(kept);
    host.clearProblems();

    probe::hooks.mouseDown = [&](Word instance, int32_t, int32_t) {
        Word g = getGraphics(instance);
        SetPixel(dcOf(g), 3, 4, bkhost::colorRef(1, 2, 3));
        unlock(g);
        return 1u;
    };
    c->mouseDown(1, 1);
    EXPECT_TRUE(noProblems(host));
    EXPECT_EQ(host.outstandingGraphics(), 0);
    EXPECT_TRUE(bkhost::testing::pixelIs(*c, 3, 4, bkhost::colorRef(1, 2, 3)))
        << "the graphics draw on the control's canvas";
}

TEST_F(ProbeHost, TheRedrawGraphicsBelongToTheHost) {
    Control* c = host.place("Probe");
    Word passed = 0;
    probe::hooks.redraw = [&](Word, Word graphics) {
        passed = graphics;
        // The plug-in may unlock only graphics it got from KOVAGetControlGraphics. What a redraw
        // receives as its argument is released by the host after the pass, so this unlock is one
        // too many.
        hostRoutine<void(BKH_CDECL*)(Word)>("KOVAUnlockObject")(graphics);
    };
    c->redraw();
    EXPECT_TRUE(mentions(host, "which the host passed to a redraw and still owns"));
    host.clearProblems();
    EXPECT_TRUE(host.released(passed)) << "released by the host after the pass";
    // Using the graphics after the pass has two effects, a null DC here and the report checked on
    // the next line. The call has to come first.
    EXPECT_EQ(dcOf(passed), nullptr);
    EXPECT_TRUE(mentions(host, "KOVAGraphicsDC given graphics#"));

    host.clearProblems();
    // Starts at 1, so the 0 below can only have been written by the redraw, which shows that the
    // hook ran and was given no graphics.
    Word withoutGraphics = 1;
    probe::hooks.redraw = [&](Word, Word graphics) { withoutGraphics = graphics; };
    c->redraw(false);
    EXPECT_EQ(withoutGraphics, 0u);
}

// ---- the stand-in's call log and strictness (native) --------------------------------------------

TEST_F(ProbeHost, OnlyThePluginsOwnGdiCallsAreLogged) {
    if (!bkhost::testing::hostLogsGdiCalls) GTEST_SKIP() << "GDI calls are logged by the stand-in, natively";
    Control* c = host.place("Probe");
    probe::hooks.mouseDown = [](Word instance, int32_t x, int32_t y) {
        Word g = hostRoutine<Word(BKH_CDECL*)(Word)>("KOVAGetControlGraphics")(instance);
        HDC dc = dcOf(g);
        HPEN pen = CreatePen(PS_SOLID, 1, 0x00808080);
        HGDIOBJ old = SelectObject(dc, pen);
        SelectObject(dc, old);
        DeleteObject(pen);
        hostRoutine<void(BKH_CDECL*)(Word)>("KOVAUnlockObject")(g);
        return probe::raise(instance, 1, x, y);
    };
    // The handler is the BASIC program's code, not the plug-in's: its GDI calls do not count.
    c->setHandler("MouseDown", EventHandler::answering(true, 0, [] { GetSysColor(COLOR_BTNFACE); }));
    GetSysColor(COLOR_BTNFACE);  // nor do the test's own
    // Placing the control and setting it up may have left entries of their own; clearing here
    // makes the log start with the callback under test.
    host.clearLog();
    c->mouseDown(1, 1);
    // The handler runs while mouseDown is still open, yet its GetSysColor has no entry in this
    // list. The host has to stop counting GDI calls as the plug-in's when it enters the handler.
    EXPECT_TRUE(matchSequence(host.log(), {{"KOVAGetControlGraphics"},
                                           {"KOVAGraphicsDC"},
                                           {"CreatePen", "0x00808080"},
                                           {"SelectObject"},
                                           {"SelectObject"},
                                           {"DeleteObject"},
                                           {"KOVAUnlockObject"},
                                           {"GetEventInstance"},
                                           {"MouseDown"}}));
    EXPECT_TRUE(noProblems(host));
}

TEST_F(ProbeHost, TheStandInsFindingsAfterACallbackAreProblems) {
    if (!bkhost::testing::hostLogsGdiCalls) GTEST_SKIP() << "the strictness report is the stand-in's, natively";
    Control* c = host.place("Probe");
    // The pen is kept in a variable outside the hook, so that the test can delete it once the leak
    // has been reported.
    HPEN leaked = nullptr;
    probe::hooks.redraw = [&](Word, Word) { leaked = CreatePen(PS_SOLID, 1, 0); };
    c->redraw();
    EXPECT_TRUE(mentions(host, "after redraw of Probe#1, the stand-in reports")) << ::testing::PrintToString(host.problems());
    DeleteObject(leaked);
}

// ---- events -------------------------------------------------------------------------------------

TEST_F(ProbeHost, EventHandlersLogTheirDeclaredArgumentsAndAnswerInTheLowByte) {
    Control* c = host.place("Probe");
    probe::hooks.mouseDown = [](Word instance, int32_t x, int32_t y) { return probe::raise(instance, 1, x, y); };
    EXPECT_FALSE(c->mouseDown(3, 4)) << "no handler: false";

    const struct {
        bool answer;
        uint32_t highBytes;
    } answers[] = {{true, 0}, {false, 0xFFFFFF00u}, {true, 0xABCDEF00u}, {false, 0}};
    // The answer is the low byte alone, and the bytes above it may hold anything. In the row with
    // false and 0xFFFFFF00 the whole word is nonzero, so code that tested the full word would take
    // it for true.
    for (const auto& a : answers) {
        c->setHandler("MouseDown", EventHandler::answering(a.answer, a.highBytes));
        EXPECT_EQ(c->mouseDown(3, -4), a.answer) << std::hex << a.highBytes;
    }
    // One call per row of the table. Replacing the handler doesn't restart the count, and the
    // first press, made without a handler, isn't in it.
    EXPECT_EQ(c->handlerCalls("MouseDown"), 4);

    c->setHandler("Action");
    host.clearLog();
    // Raised directly by the test with no callback open; the second event comes through mouseDown.
    // The log must show the same pair of entries for both: the lookup, then the handler.
    probe::raise(c->instance(), 0);
    c->mouseDown(7, 8);
    EXPECT_TRUE(matchSequence(host.log(), {{"GetEventInstance", "Probe#1, Action"},
                                           {"Action", "Probe#1"},
                                           {"GetEventInstance", "Probe#1, MouseDown"},
                                           {"MouseDown", "Probe#1, X=7, Y=8"}}));
    // Entry 1 is the handler's, after the lookup at 0. The whole argument text is compared, so a
    // stray value after the label would fail.
    EXPECT_EQ(host.log()[1].args, "Probe#1") << "Action declares no parameters";
    EXPECT_TRUE(noProblems(host));
}

TEST_F(ProbeHost, AnEventIdOfAnotherClassOrNoneIsReported) {
    Control* c = host.place("Probe");
    auto getEventInstance = hostRoutine<void*(BKH_CDECL*)(Word, int32_t)>("GetEventInstance");
    // With a handler in place, the null below can't be put down to a missing one: it is the id 0
    // that is refused.
    c->setHandler("Action");
    EXPECT_EQ(getEventInstance(c->instance(), 0), nullptr);
    EXPECT_TRUE(mentions(host, "GetEventInstance for Probe#1 with event id 0, which is no event of its class"));
}

TEST_F(ProbeHost, HandlerCallbacksMayCallBackIntoTheControl) {
    Control* c = host.place("Probe");
    int nested = 0;
    probe::hooks.mouseDown = [](Word instance, int32_t x, int32_t y) { return probe::raise(instance, 1, x, y); };
    probe::hooks.redraw = [&](Word, Word) { ++nested; };
    // The redraw starts inside the handler, which runs inside mouseDown. The host's checks after
    // the inner callback must leave the outer one's bookkeeping intact, or mouseDown's own checks
    // would report something.
    c->setHandler("MouseDown", EventHandler::answering(true, 0, [&] { c->redraw(); }));
    EXPECT_TRUE(c->mouseDown(1, 2));
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(noProblems(host));
}

// ---- properties and methods ------------------------------------------------------------------------

TEST_F(ProbeHost, PropertiesWithoutRoutinesAreAccessedInTheRecordByWidth) {
    Control* c = host.place("Probe");
    c->writeWord(8, 0xA5A5A5A5);  // On is one byte at 8; its neighbours must stay
    // Only the low byte of 0x102 is stored. The word 0xA5A5A5A5 becomes 0xA5A5A502, and reading
    // the property gives 2. A write of four bytes would have wiped the three neighbours.
    c->setProperty("On", 0x102);
    EXPECT_EQ(c->readWord(8), 0xA5A5A502u);
    EXPECT_EQ(c->getProperty("On"), 2u);
    c->setProperty("Level", static_cast<Word>(-7));
    EXPECT_EQ(c->readInt32(4), -7);
    EXPECT_EQ(c->getProperty("Level"), static_cast<Word>(-7));
    EXPECT_TRUE(noProblems(host));
}

TEST_F(ProbeHost, PropertyRoutinesGetInstanceParamAndValue) {
    Control* c = host.place("Probe");
    std::vector<Word> setterCalls;
    probe::hooks.countSetter = [&](Word instance, int32_t param, Word value) {
        setterCalls = {instance, static_cast<Word>(param), value};
    };
    c->setProperty("Count", 99);
    EXPECT_EQ(setterCalls, (std::vector<Word>{c->instance(), 12, 99}));
    EXPECT_EQ(c->readWord(12), 0u) << "a setter routine is trusted to store the value itself";

    Word title = host.makeString("Hello");
    probe::hooks.titleGetter = [&](Word, int32_t) {
        // The getter takes a reference before it returns the string, because its result passes one
        // to the caller. makeString's reference and this one make the 2 expected below, and
        // release gives the getter's back.
        hostRoutine<void(BKH_CDECL*)(Word)>("KOVALockString")(title);
        return title;
    };
    Word got = c->getProperty("Title");
    EXPECT_EQ(got, title);
    EXPECT_EQ(host.refs(title), 2) << "the getter's reference goes to the caller";
    host.release(got);
    EXPECT_TRUE(noProblems(host));
}

TEST_F(ProbeHost, MethodsAreFoundByTheNameTheirDeclarationStartsWith) {
    Control* c = host.place("Probe");
    std::vector<Word> seen;
    probe::hooks.method = [&](Word, std::vector<Word> args) {
        seen = args;
        // The product proves that both arguments arrive and that the result travels back: 6 * 7 =
        // 42. With any other number of arguments the hook answers 0.
        return static_cast<Word>(args.size() == 2 ? args[0] * args[1] : 0);
    };
    EXPECT_EQ(c->callMethod("Add", {6, 7}), 42u);
    EXPECT_EQ(seen, (std::vector<Word>{6, 7}));
    c->callMethod("Reset");
    // The vector still held 6 and 7 from the call before, so it is empty only if Reset ran the
    // hook with no arguments.
    EXPECT_TRUE(seen.empty());

    std::vector<Word> assigned;
    // An assignment routine gets the method's own arguments first and the assigned value last,
    // after the instance.
    probe::hooks.itemAssign = [&](Word instance, Word row, Word value) { assigned = {instance, row, value}; };
    c->assignMethod("Item", {3}, 0xBEEF);
    EXPECT_EQ(assigned, (std::vector<Word>{c->instance(), 3, 0xBEEF}));
    EXPECT_TRUE(noProblems(host));

    c->callMethod("Add", {1});
    EXPECT_TRUE(mentions(host, "with 1 argument(s), declared as Add(a As Integer, b As Integer) As Integer"));
    host.clearProblems();
    // "Ad" is the beginning of "Add", so this fails only if the name is compared in full, up to
    // where the declaration's parameter list begins.
    c->callMethod("Ad", {1, 2});
    EXPECT_TRUE(mentions(host, "which has no such method"));
    host.clearProblems();
    // Here the method exists and the argument count is right; what is missing is the routine for
    // assigning, which has a report of its own.
    c->assignMethod("Add", {1, 2}, 3);
    EXPECT_TRUE(mentions(host, "which has no assignment routine"));
}

// ---- canvas and pictures ------------------------------------------------------------------------

TEST_F(ProbeHost, TheCanvasMapsBoundsCoordinatesAndStartsAsSentinel) {
    Control* c = host.place("Probe", 20, 30, 30, 36);
    probe::hooks.redraw = [&](Word, Word graphics) {
        HDC dc = dcOf(graphics);
        SetPixel(dc, 20, 30, 0x000000FF);  // the bounds' top-left
        // The canvas reaches past the bounds to the right and below. This is its last pixel,
        // (37,43), as the checks below spell out; the margin is thus 8, from 30 + 8 - 1 = 37 and
        // 36 + 8 - 1 = 43.
        SetPixel(dc, 30 + bkhost::canvasMargin - 1, 36 + bkhost::canvasMargin - 1, 0x0000FF00);  // inside the margin
        // The clip regions of the plug-in are in device coordinates, from the bounds' top-left.
        HRGN r = CreateRectRgn(1, 0, 2, 1);
        // The region covers the single device pixel (1,0), which is (21,30) in the coordinates of
        // the bounds. Of the two pixels set next only the second gets through, and (20,30) keeps
        // its first colour.
        SelectClipRgn(dc, r);
        SetPixel(dc, 20, 30, 0x00FF0000);
        SetPixel(dc, 21, 30, 0x00FF0000);
        SelectClipRgn(dc, nullptr);
        DeleteObject(r);
    };
    c->redraw();
    using bkhost::testing::pixelIs;
    EXPECT_TRUE(pixelIs(*c, 20, 30, 0x000000FFu));
    EXPECT_TRUE(pixelIs(*c, 21, 30, 0x00FF0000u));
    EXPECT_TRUE(pixelIs(*c, 37, 43, 0x0000FF00u));
    EXPECT_TRUE(pixelIs(*c, 22, 31, bkhost::sentinel));
    // The canvas has no margin on the left: x runs from 20 to 37, so 19 and 38 are the first
    // columns outside it on either side.
    EXPECT_TRUE(pixelIs(*c, 19, 30, bkhost::offCanvas));
    EXPECT_TRUE(pixelIs(*c, 38, 30, bkhost::offCanvas));
    c->clear();
    EXPECT_TRUE(pixelIs(*c, 20, 30, bkhost::sentinel));
    EXPECT_TRUE(noProblems(host));
}

TEST_F(ProbeHost, DrawPicturePrimitivePaintsThroughTheClipAndRecordsTheCall) {
    Control* c = host.place("Probe", 0, 0, 10, 10);
    const COLORREF p = bkhost::colorRef(9, 9, 9), t = bkhost::transparentPixel;
    Word picture = host.makePicture(3, 2, {p, t, p, p, p, p}, 77);
    c->setCanvasClip(0, 0, 4, 10);  // cuts off the picture's last column
    auto draw = hostRoutine<void(BKH_CDECL*)(HDC, Word, const bkhost::Rect16*, int32_t)>("drawPicturePrimitive");
    probe::hooks.redraw = [&](Word, Word graphics) {
        // Width and height must equal the picture's: 5 - 2 = 3 columns and 3 - 1 = 2 rows. The
        // routine doesn't scale, and another size is reported.
        const bkhost::Rect16 destination{1, 2, 3, 5};  // top, left, bottom, right
        draw(dcOf(graphics), picture, &destination, 77);
    };
    c->redraw();
    // The picture lands on columns 2 to 4 of rows 1 and 2, and the clip ends before column 4. Row
    // 1 keeps its pixel at 2, with the transparent one at 3 leaving the canvas untouched; row 2
    // keeps 2 and 3.
    EXPECT_TRUE(bkhost::testing::matchPixels(*c, 0, 0, {"......", "..p...", "..pp..", "......"}, {{'p', p}}));
    ASSERT_EQ(host.pictureDraws().size(), 1u);
    EXPECT_EQ(host.pictureDraws()[0].destination.left, 2);
    EXPECT_EQ(host.pictureDraws()[0].option, 77);
    EXPECT_TRUE(noProblems(host));

    probe::hooks.redraw = [&](Word, Word graphics) {
        const bkhost::Rect16 tooLarge{0, 0, 4, 4};
        draw(dcOf(graphics), picture, &tooLarge, 0);
    };
    c->redraw();
    EXPECT_TRUE(mentions(host, "drawPicturePrimitive of picture#1 (3 x 2) at {0,0,4,4}, which is not the picture's size"));
}

TEST_F(ProbeHost, EnabledVisibleAndTheOtherAnswersAreTheTestsToSet) {
    Control* c = host.place("Probe");
    auto enabled = hostRoutine<uint32_t(BKH_CDECL*)(Word, int32_t)>("controlEnabledGetter");
    auto visible = hostRoutine<int32_t(BKH_CDECL*)(Word)>("GetControlVisible");
    EXPECT_EQ(enabled(c->instance(), 0), 1u);
    // The disabled answer has a zero low byte under nonzero upper ones, and the routine passes the
    // word on unchanged. This lets a test find plug-in code that looks at more than the low byte.
    c->setEnabled(false, 0x12345600);
    EXPECT_EQ(enabled(c->instance(), 0), 0x12345600u);
    c->setVisible(0x100);
    EXPECT_EQ(visible(c->instance()), 0x100);
    // The second argument has to be 0. The call with 1 is made only for its report, which is
    // cleared so that the final check sees just the calls after it.
    enabled(c->instance(), 1);
    EXPECT_TRUE(mentions(host, "controlEnabledGetter for Probe#1 with 1 instead of 0"));
    host.clearProblems();

    // Begins with a value that differs from the colour set on the host, so the match below shows
    // that the routine wrote through the pointer.
    COLORREF background = 0xFFFFFFFF;
    host.setSpecialBackground(bkhost::colorRef(1, 2, 3));
    hostRoutine<void(BKH_CDECL*)(Word, COLORREF*)>("KOVASetSpecialBackground")(c->instance(), &background);
    EXPECT_EQ(background, bkhost::colorRef(1, 2, 3));

    Word caption = host.makeString("&Save");
    hostRoutine<void(BKH_CDECL*)(Word, Word)>("KOVASetAccelerator")(c->instance(), caption);
    EXPECT_EQ(c->accelerator(), std::optional<std::string>("&Save"));
    hostRoutine<void(BKH_CDECL*)(Word)>("KOVAInvalidateControl")(c->instance());
    EXPECT_EQ(c->invalidations(), 1);
    EXPECT_TRUE(noProblems(host));
}

}  // namespace
