// The host's strings, pictures and receivers, driven through the host routines exactly as the
// plug-in drives them, without the plug-in.
#include <string.h>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/host_testing.h"
#include "tests/host/probe_class.h"

namespace {

using bkhost::Host;
using bkhost::HostOptions;
using bkhost::Word;
using probe::hostRoutine;

using StringRoutine = void(BKH_CDECL*)(Word);
using BuildString = Word(BKH_CDECL*)(const char*, int32_t);
using StringResult = Word(BKH_CDECL*)();
using Interpret = Word(BKH_CDECL*)(Word);
using LockDescription = void(BKH_CDECL*)(Word, Word*);
using InterfaceRoutine = void*(BKH_CDECL*)(Word, const char*, const char*);

// What the plug-in reads of a string: the storage pointer at byte 4, the text from its second
// byte, the byte count at byte 12.
std::string textAsPluginReadsIt(Word string) {
    // A handle is the object's address held in a Word, so it is widened to pointer size and then
    // read through directly, without asking the host.
    const unsigned char* object = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(string));
    const char* storage;
    int32_t length;
    // Four bytes are copied because that is the width of the pointer in the object's layout; they
    // fill the whole variable only where pointers are four bytes wide. Using memcpy keeps the read
    // free of alignment and aliasing rules.
    memcpy(&storage, object + 4, 4);
    memcpy(&length, object + 12, 4);
    // The text is built from the stored count and not up to a terminator, so an embedded NUL
    // survives. For "ab\0c" the count is 4 and four characters come back; a scan for the end would
    // stop after "ab".
    return std::string(storage + 1, static_cast<size_t>(length));
}

// Looks for the fragment in each problem recorded since the last clearProblems, whatever its
// position and whatever else was reported. A test that checks several faults in a row clears the
// list in between, so that an older report cannot satisfy a later check.
bool mentions(const Host& host, const std::string& fragment) {
    for (const std::string& p : host.problems())
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

// GoogleTest builds a new fixture for each test, so reference counts, the log, the problems and
// the object numbers that appear in messages start afresh and do not depend on the order of the
// tests.
class HostObjects : public ::testing::Test {
protected:
    Host host{HostOptions::withoutPlugin()};
};

TEST_F(HostObjects, StringsHaveTheLayoutThePluginReads) {
    // The length has to be given: built from the literal alone, the string would end at the NUL
    // and hold only "ab".
    const std::string withNul("ab\0c", 4);
    Word made = host.makeString("Caption &Save");
    Word built = hostRoutine<BuildString>("KOVABuildString")(withNul.data(), 4);
    // The count decides, not the text: with a length of 0 the characters passed in are ignored and
    // the result is an empty string object, not a null handle.
    Word empty = hostRoutine<BuildString>("KOVABuildString")("ignored", 0);

    EXPECT_EQ(textAsPluginReadsIt(made), "Caption &Save");
    EXPECT_EQ(textAsPluginReadsIt(built), withNul);
    EXPECT_EQ(textAsPluginReadsIt(empty), "");
    // Whichever way a string is made, its maker starts out with exactly one reference.
    for (Word s : {made, built, empty}) EXPECT_EQ(host.refs(s), 1);
    EXPECT_TRUE(bkhost::testing::noProblems(host));
}

TEST_F(HostObjects, LockAndUnlockCountAndTheLastUnlockQuarantines) {
    Word s = host.makeString("Title");
    auto lock = hostRoutine<StringRoutine>("KOVALockString");
    auto unlock = hostRoutine<StringRoutine>("KOVAUnlockString");
    // The count starts at 1 from makeString, goes to 3 with these two locks and back to 1 with the
    // two unlocks. Only the release after that takes it to 0, which is when the string counts as
    // released.
    lock(s);
    lock(s);
    EXPECT_EQ(host.refs(s), 3);
    unlock(s);
    unlock(s);
    EXPECT_FALSE(host.released(s));
    host.release(s);
    EXPECT_TRUE(host.released(s));
    // This reads through the handle after the release, which works only because the host keeps the
    // released object's memory in place, with a storage pointer and a length that can still be
    // followed.
    EXPECT_NE(textAsPluginReadsIt(s), "Title") << "a released string keeps no readable text";
    EXPECT_TRUE(bkhost::testing::noProblems(host));

    unlock(s);  // one release too many
    // The message still quotes "Title" although the object no longer holds that text, so the host
    // must describe released objects from something other than their readable storage.
    EXPECT_TRUE(mentions(host, "KOVAUnlockString given \"Title\" after its last reference was released"));
    host.clearProblems();
    lock(s);  // use after release
    EXPECT_TRUE(mentions(host, "KOVALockString given \"Title\" after its last reference was released"));
    // Neither of the two late calls moves the count: the extra unlock does not take it below 0,
    // and the lock does not bring the string back with a count of 1.
    EXPECT_EQ(host.refs(s), 0) << "a released object stays released";
}

TEST_F(HostObjects, RoutinesRejectHandlesOfTheWrongKind) {
    Word string = host.makeString("x");
    // Reported as picture#2 below because the string was made before it; in the description test,
    // where a picture is the first object, the same kind of message says picture#1.
    Word picture = host.makePicture(2, 2, bkhost::colorRef(1, 2, 3));
    // A number that did not come from the host. It must be recognised as foreign by its value, and
    // the message shows it padded to eight hex digits.
    Word stranger = 0x1234;
    const struct {
        const char* routine;
        Word handle;
        const char* expected;
    } cases[] = {
        {"KOVAUnlockObject", string, "KOVAUnlockObject given \"x\", a string"},
        {"KOVALockString", picture, "KOVALockString given picture#2, which is not a string"},
        {"KOVAUnlockString", stranger, "KOVAUnlockString given 0x00001234, which is no host object"},
        {"unlockPictureDescription", string, "unlockPictureDescription given \"x\", a string, instead of a picture"},
    };
    for (const auto& c : cases) {
        // One function type serves the whole table, since each routine in it takes a single Word
        // and its result, if it has one, is not needed here.
        hostRoutine<StringRoutine>(c.routine)(c.handle);
        EXPECT_TRUE(mentions(host, c.expected)) << c.routine << ": " << ::testing::PrintToString(host.problems());
        host.clearProblems();
    }
    // Zero stands for "no object", so unlocking it is a silent no-op and not a call with a foreign
    // handle like 0x1234.
    hostRoutine<StringRoutine>("KOVAUnlockString")(0);
    hostRoutine<StringRoutine>("KOVAUnlockObject")(0);
    EXPECT_TRUE(host.problems().empty()) << "null handles are allowed";
}

TEST_F(HostObjects, HostStringRoutinesHandOutNewReferences) {
    host.setDefaultFont(std::string("Tahoma"));
    // With no default caption set, the routine answers with a null handle and not with an empty
    // string, as checked below.
    host.setDefaultCaption(std::nullopt);
    Word font1 = hostRoutine<StringResult>("PluginDefaultControlFont")();
    Word font2 = hostRoutine<StringResult>("PluginDefaultControlFont")();
    // Each call makes a separate string with its own single reference, so a caller can release
    // what it got without affecting another caller.
    EXPECT_NE(font1, font2);
    EXPECT_EQ(host.text(font1), "Tahoma");
    EXPECT_EQ(host.refs(font1), 1);
    EXPECT_EQ(hostRoutine<StringResult>("PluginDefaultControlCaption")(), 0u);

    Word plain = host.makeString("Save");
    Word constant = host.makeString("#kSave");
    host.setConstantValue("#kSave", "Sichern");
    auto interpret = hostRoutine<Interpret>("PluginInterpretConstantValue");
    // Either way the caller ends up owning one reference. A plain string comes back as the same
    // handle with its count raised from 1 to 2; a constant yields a new string with a count of 1,
    // while the constant's own count stays at 1.
    EXPECT_EQ(interpret(plain), plain);
    EXPECT_EQ(host.refs(plain), 2) << "the same string comes back with one more reference";
    Word shown = interpret(constant);
    EXPECT_NE(shown, constant);
    EXPECT_EQ(host.text(shown), "Sichern");
    EXPECT_EQ(host.refs(shown), 1);
    EXPECT_EQ(host.refs(constant), 1);
}

TEST_F(HostObjects, PictureDescriptionsAreFilledAndCounted) {
    // The last argument is a recognisable word that is looked for at byte 24 of the object further
    // down.
    Word picture = host.makePicture(17, 9, bkhost::colorRef(0, 0, 0), 0xC0FFEE);
    Word description[4] = {0, 0, 0, 0};
    // The routine writes into the caller's four words; the width arrives in the third and the
    // height in the fourth.
    hostRoutine<LockDescription>("lockPictureDescription")(picture, description);
    EXPECT_EQ(description[2], 17u);
    EXPECT_EQ(description[3], 9u);
    EXPECT_EQ(host.descriptionLocks(picture), 1);

    Word word24;
    memcpy(&word24, reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(picture)) + 24, 4);
    EXPECT_EQ(word24, 0xC0FFEEu) << "the plug-in reads the picture word at byte 24";

    auto unlock = hostRoutine<StringRoutine>("unlockPictureDescription");
    unlock(picture);
    EXPECT_EQ(host.descriptionLocks(picture), 0);
    EXPECT_TRUE(host.problems().empty());
    // The lock count is already 0, so this second unlock has nothing to undo and must be reported.
    unlock(picture);
    EXPECT_TRUE(mentions(host, "unlockPictureDescription of picture#1 without a description lock"));
}

TEST_F(HostObjects, ReceiversAnswerOnlyForPerformActionOfTheirInterface) {
    int performed = 0;
    Word listener = host.makeReceiver("listener", true, [&] { ++performed; });
    Word mute = host.makeReceiver("mute", false);
    auto find = hostRoutine<InterfaceRoutine>("GetInterfaceRoutine");

    // Each of the three misses differs from the successful call below in one respect: the receiver
    // made with false, the lower-case p in the routine's name, or the interface's name. Names are
    // therefore compared with regard to case.
    EXPECT_EQ(find(mute, "actionNotificationReceiver", "PerformAction"), nullptr);
    EXPECT_EQ(find(listener, "actionNotificationReceiver", "performAction"), nullptr);
    EXPECT_EQ(find(listener, "ActionSource", "PerformAction"), nullptr);
    void* perform = find(listener, "actionNotificationReceiver", "PerformAction");
    ASSERT_NE(perform, nullptr);
    // The sequence check below covers the whole log, so entries from before the call must go
    // first.
    host.clearLog();
    reinterpret_cast<void(BKH_CDECL*)(Word)>(perform)(listener);
    EXPECT_EQ(performed, 1);
    EXPECT_TRUE(bkhost::testing::matchSequence(host.log(), {{"PerformAction", "listener"}}));

    hostRoutine<StringRoutine>("KOVALockObject")(listener);
    EXPECT_EQ(host.refs(listener), 2);
    hostRoutine<StringRoutine>("KOVAUnlockObject")(listener);
    host.release(listener);
    // Lock and unlock cancelled out, so the release took the last reference. The lookup that
    // succeeded before now yields null and is reported as well.
    EXPECT_EQ(find(listener, "actionNotificationReceiver", "PerformAction"), nullptr);
    EXPECT_TRUE(mentions(host, "GetInterfaceRoutine given listener after its last reference was released"));
}

TEST_F(HostObjects, TheResolverKnowsExactlyTheHostRoutines) {
    // The fixed count makes an added or dropped routine show up here, where the loop alone would
    // accept a list of another length.
    EXPECT_EQ(Host::routineNames().size(), 26u);
    for (const std::string& name : Host::routineNames()) EXPECT_NE(host.resolve(name.c_str()), nullptr) << name;
    EXPECT_TRUE(host.problems().empty());

    host.withhold("KOVAInvalidateControl");
    EXPECT_EQ(host.resolve("KOVAInvalidateControl"), nullptr);
    host.provide("KOVAInvalidateControl");
    EXPECT_EQ(host.resolve("KOVAInvalidateControl"), host.routineAddress("KOVAInvalidateControl"));
    EXPECT_EQ(host.resolve("KOVAGetControlFont"), nullptr);
    EXPECT_TRUE(mentions(host, "\"KOVAGetControlFont\", which is no host routine"));
    // Only the tail is compared because the loop above has already logged its own lookups.
    // Requests that were answered with null, for the withheld and the unknown name, are logged
    // like the successful one.
    const std::vector<std::string> lastAsked(host.resolverLog().end() - 3, host.resolverLog().end());
    EXPECT_EQ(lastAsked, (std::vector<std::string>{"KOVAInvalidateControl", "KOVAInvalidateControl", "KOVAGetControlFont"}));
}

}  // namespace
