// The bevel button's model through the host: its registration records, the defaults of a new
// button, every property routine (the TextFont name mapping included), the menu rows and the
// action receivers, allocation failure, destruct, and setters handed the handle the record holds.
#include <stdint.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

// Offsets in BevelButtonData, the layout the host shares with the plug-in.
constexpr int32_t captionOffset = 4;
// A signed 16-bit number, with the one-byte Value directly after it at 34. Reading either with a
// wider access would pick up its neighbour.
constexpr int32_t menuValueOffset = 32;
constexpr int32_t valueOffset = 34;
// Head of a singly linked list of rows, null while the menu is empty.
constexpr int32_t menuRowsOffset = 36;
constexpr int32_t textFontOffset = 40;
constexpr int32_t textSizeOffset = 44;
// Width and height belong to the record's own picture description, so they keep their last values
// after the icon is cleared.
constexpr int32_t iconWidthOffset = 60;
constexpr int32_t iconHeightOffset = 64;
constexpr int32_t iconOffset = 68;
// Head of the receiver list, null while none is registered.
constexpr int32_t actionReceiversOffset = 104;

// Method arguments travel as unsigned words, so a negative index is passed by its bit pattern: -1
// arrives as 0xFFFFFFFF and the plug-in has to read it as signed again.
Word indexWord(int32_t index) { return static_cast<Word>(index); }

// Shared helpers for the model tests. They look at the button from three sides: the raw record,
// the host's reference counts and the log of calls. Most tests clear the log just before the step
// they examine, because setup calls would otherwise appear in the compared sequence.
class BevelButtonModel : public HostTest {
protected:
    // press() clicks at a fixed point, (50, 20), so moving the button here means moving that point
    // too.
    Control* placeButton() { return host->place("BevelButton", 20, 10, 80, 32); }

    // The rows as the plug-in holds them (MenuRow: next, text, separator byte), e.g. "One|-|Two";
    // a separator row that was given a text shows as "-Text".
    std::string rows(Control& button) {
        std::string out;
        // Follows the next pointer at offset 0 until it is null, reading plug-in memory directly
        // instead of calling List. This way checking the rows takes no references and adds nothing
        // to the log.
        for (Word row = button.readWord(menuRowsOffset); row; row = wordAt(row, 0)) {
            const Word text = wordAt(row, 4);
            const bool separator = *reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(row) + 8) != 0;
            if (!out.empty()) out += "|";
            if (separator) out += "-";
            // A null text prints as "(null)" in an ordinary row, so it can be told from an empty
            // string, but prints nothing in a separator, where null is the normal state.
            if (text) out += host->text(text);
            else if (!separator) out += "(null)";
        }
        return out;
    }

    // The text of a string that carries a reference for the caller, which is given back.
    std::optional<std::string> takeText(Word string) {
        // Null gives nullopt, which keeps a missing string distinct from an empty one in
        // comparisons.
        if (!string) return std::nullopt;
        // The text is copied first because the release may drop the last reference to the string.
        std::string text = host->text(string);
        host->release(string);
        return text;
    }

    // Counts only what was logged since the last clearLog().
    int countCalls(const char* name) const {
        int n = 0;
        for (const CallRecord& c : host->log())
            if (c.name == name) ++n;
        return n;
    }

    // One completed press in the middle of the button.
    void press(Control& button) {
        // Down and up at the same point inside the button, so the press completes and the
        // receivers are notified.
        button.mouseDown(50, 20);
        button.mouseUp(50, 20);
    }

    // The receivers that were called, by the names given to makeReceiver, in call order. Other log
    // entries are skipped, so a test can compare the notification order alone.
    std::vector<std::string> performed() const {
        std::vector<std::string> out;
        for (const CallRecord& c : host->log())
            if (c.kind == CallKind::receiver) out.push_back(c.args);
        return out;
    }
};

// ---- registration --------------------------------------------------------------------------------

struct PropertyRow {
    const char* group;
    const char* name;
    const char* type;
    int32_t flags;
    // Only the presence of a routine is listed, since its address is not known beforehand.
    bool getter, setter;
    // For a property without a getter this is the field's offset in the record, such as 24 for
    // CaptionAlign, and the value is read from there directly. Caption and MenuValue have getters
    // and register 0.
    int32_t param;
    std::vector<std::string> entries;
};

// Builds the expected entries for consecutive numbers: numbered(484, 4) gives "=#484" to "=#487".
std::vector<std::string> numbered(int first, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("=#" + std::to_string(first + i));
    return out;
}

// Pins the class record as the host reads it. Order and spelling count, including the mixed
// "Integer" and "integer", because each entry is compared with the table by position and by exact
// text.
TEST_F(BevelButtonModel, RecordsMatchTheClassTable) {
    const ClassInfo info = host->classInfo("BevelButton");
    EXPECT_EQ(info.version, 5);
    EXPECT_EQ(info.name, "BevelButton");
    EXPECT_EQ(info.dataSize, 112);
    EXPECT_EQ(info.flags, 0x18u);
    EXPECT_EQ(info.paletteIcon1, 172);
    EXPECT_EQ(info.paletteIcon2, 173);
    EXPECT_EQ(info.defaultWidth, 60);
    EXPECT_EQ(info.defaultHeight, 22);
    EXPECT_EQ(info.reserved16, 0u);
    EXPECT_EQ(info.reserved17, 0u);

    const PropertyRow expected[] = {
        {"Appearance", "Caption", "String", 0, true, true, 0, {}},
        {"Appearance", "CaptionAlign", "Integer", 1, false, true, 24, numbered(484, 4)},
        {"Appearance", "CaptionPlacement", "Integer", 1, false, true, 28, numbered(488, 6)},
        {"Appearance", "CaptionDelta", "Integer", 1, false, true, 80, {}},
        {"Appearance", "Icon", "Picture", 1, false, true, 68, {}},
        {"Appearance", "IconAlign", "Integer", 1, false, true, 20, numbered(474, 10)},
        {"Appearance", "IconDX", "Integer", 1, false, true, 72, {}},
        {"Appearance", "IconDY", "Integer", 1, false, true, 76, {}},
        {"Appearance", "Bevel", "Integer", 1, false, false, 84, numbered(468, 3)},
        {"Appearance", "HasMenu", "Integer", 1, false, false, 12, numbered(494, 3)},
        {"Initial State", "Value", "Boolean", 1, false, true, 34, {}},
        {"Initial State", "MenuValue", "Integer", 1, true, true, 0, {}},
        {"Behavior", "ButtonType", "integer", 1, false, false, 100, numbered(471, 3)},
        {"Font", "TextFont", "string", 1, false, true, 40, {}},
        {"Font", "TextSize", "integer", 1, false, false, 44, {}},
        {"Font", "Bold", "boolean", 1, false, false, 48, {}},
        {"Font", "Italic", "boolean", 1, false, false, 49, {}},
        {"Font", "Underline", "boolean", 1, false, false, 50, {}},
    };
    // These have to stop the test on failure: the loop below indexes the expected table by the
    // registered count and would run past its end if there were more properties.
    ASSERT_EQ(info.propertyCount, 18);
    ASSERT_EQ(info.properties.size(), 18u);
    for (size_t i = 0; i < info.properties.size(); ++i) {
        const PropertyInfo& p = info.properties[i];
        const PropertyRow& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(p.group, e.group);
        EXPECT_EQ(p.name, e.name);
        EXPECT_EQ(p.type, e.type);
        EXPECT_EQ(p.flags, e.flags);
        EXPECT_EQ(p.hasGetter(), e.getter);
        EXPECT_EQ(p.hasSetter(), e.setter);
        // The flag and the address are checked separately, so a property that claims a routine
        // must also carry one.
        if (e.getter) {
            EXPECT_NE(p.getter, 0u);
        }
        if (e.setter) {
            EXPECT_NE(p.setter, 0u);
        }
        EXPECT_EQ(p.param, e.param);
        EXPECT_EQ(p.editor, 0);
        EXPECT_EQ(p.enumCount, static_cast<int32_t>(e.entries.size()));
        // A property without entries must register a null table, not the address of an empty one.
        EXPECT_EQ(p.enumEntriesAddress == 0, e.entries.empty());
        EXPECT_EQ(p.enumEntries, e.entries);
    }

    const char* const declarations[] = {
        "DeleteAllRows",
        "AddRow(text As String)",
        "AddSeparator",
        "RemoveRow(row As Integer)",
        "InsertRow(row As Integer, text As String)",
        "List(row As Integer) As String",
        "addActionNotificationReceiver(receiver As actionNotificationReceiver)",
        "removeActionNotificationReceiver(receiver As actionNotificationReceiver)",
    };
    ASSERT_EQ(info.methodCount, 8);
    ASSERT_EQ(info.methods.size(), 8u);
    for (size_t i = 0; i < info.methods.size(); ++i) {
        SCOPED_TRACE(declarations[i]);
        EXPECT_EQ(info.methods[i].declaration, declarations[i]);
        EXPECT_NE(info.methods[i].routine, 0u);
        // List is the only method that can also stand on the left of an assignment, so it alone
        // carries a second routine.
        EXPECT_EQ(info.methods[i].assignRoutine != 0, info.methods[i].name() == "List");
    }

    ASSERT_EQ(info.eventCount, 1);
    ASSERT_EQ(info.events.size(), 1u);
    EXPECT_EQ(info.events[0].declaration, "Action");
    EXPECT_EQ(info.interfaces, std::optional<std::string>("ActionSource"));
    ASSERT_EQ(info.bindingCount, 1);
    ASSERT_EQ(info.bindings.size(), 1u);
    EXPECT_EQ(info.bindings[0].interfaceName, std::optional<std::string>("ActionSource"));
    EXPECT_EQ(info.bindings[0].text, std::optional<std::string>("%1 pressed"));
    EXPECT_EQ(info.bindings[0].extra, std::optional<std::string>(""));  // empty, not null

    // Both directions are checked: a listed slot must hold a routine and an unlisted one must be
    // null, so adding a routine to the class means extending this list.
    const std::vector<int> filled = {0, 1, 2, 3, 4, 5, 10, 12, 14, 15};
    for (int slot = 0; slot < 25; ++slot) {
        const bool isFilled = std::find(filled.begin(), filled.end(), slot) != filled.end();
        EXPECT_EQ(info.slots[slot] != 0, isFilled) << "slot " << slot;
    }
    // Slot 10 is the one routine every class shares.
    EXPECT_EQ(info.slots[10], host->classInfo("Separator").slots[10]);
}

// ---- construct and the defaults --------------------------------------------------------------------

TEST_F(BevelButtonModel, NewButtonReadsBackTheHostsDefaultsAndZeroElsewhere) {
    // The defaults have to be in place before the button is created, since construction asks the
    // host for them once, in the order caption, font, size.
    host->setDefaultCaption(std::string("Press me"));
    host->setDefaultFont(std::string("Tahoma"));
    host->setDefaultFontSize(17);
    host->clearLog();
    Control* button = placeButton();

    EXPECT_TRUE(matchSequence(host->log(), {{"PluginDefaultControlCaption"}, {"PluginDefaultControlFont"},
                                            {"PluginDefaultControlFontSize"}}));
    EXPECT_EQ(takeText(button->getProperty("Caption")), std::optional<std::string>("Press me"));
    EXPECT_EQ(takeText(button->getProperty("TextFont")), std::optional<std::string>("Tahoma"));
    EXPECT_EQ(static_cast<int32_t>(button->getProperty("TextSize")), 17);
    // These two are the integer defaults that construction sets to something other than zero; the
    // loop below covers the zero ones.
    EXPECT_EQ(button->getProperty("CaptionAlign"), 3u);
    EXPECT_EQ(button->getProperty("CaptionPlacement"), 1u);
    for (const char* zero : {"CaptionDelta", "Icon", "IconAlign", "IconDX", "IconDY", "Bevel", "HasMenu", "Value",
                             "MenuValue", "ButtonType", "Bold", "Italic", "Underline"})
        EXPECT_EQ(button->getProperty(zero), 0u) << zero;
    EXPECT_EQ(rows(*button), "");
    EXPECT_EQ(button->readWord(actionReceiversOffset), 0u);
    // Construction neither asks for a redraw nor announces an accelerator, although the button
    // already has a caption. The accelerator is set only through the Caption setter.
    EXPECT_EQ(button->invalidations(), 0);
    EXPECT_FALSE(button->accelerator().has_value());

    // The strings the host handed out became the record's: one reference each, no more.
    EXPECT_EQ(host->refs(button->readWord(captionOffset)), 1);
    EXPECT_EQ(host->refs(button->readWord(textFontOffset)), 1);
}

TEST_F(BevelButtonModel, HostWithoutDefaultsGivesNullStringsAndSizeZero) {
    // The host no longer offers these three routines. Construction has to get by without them: the
    // strings stay null and the size 0, while the class's own defaults, such as CaptionAlign 3,
    // still apply.
    for (const char* name : {"PluginDefaultControlCaption", "PluginDefaultControlFont", "PluginDefaultControlFontSize"})
        host->withhold(name);
    Control* button = placeButton();
    EXPECT_EQ(button->readWord(captionOffset), 0u);
    EXPECT_EQ(button->readWord(textFontOffset), 0u);
    EXPECT_EQ(button->readInt32(textSizeOffset), 0);
    EXPECT_EQ(button->getProperty("CaptionAlign"), 3u);
}

// ---- property routines -------------------------------------------------------------------------------

TEST_F(BevelButtonModel, IntegerSettersStoreAll32BitsAndInvalidate) {
    // The offset is where the value must land in the record, so a setter writing to a neighbouring
    // field fails even if the property reads back correctly.
    struct Case {
        const char* property;
        int32_t offset;
    };
    const Case cases[] = {{"CaptionAlign", 24}, {"CaptionPlacement", 28}, {"CaptionDelta", 80},
                          {"IconAlign", 20},    {"IconDX", 72},           {"IconDY", 76}};
    Control* button = placeButton();
    for (const Case& c : cases) {
        // -7 checks the sign, 0x7FFFFFFF the upper limit and 123456 a value that does not fit in
        // 16 bits. None is clamped, even where the property has only a few listed entries.
        for (int32_t value : {-7, 0x7FFFFFFF, 123456, 0}) {
            SCOPED_TRACE(std::string(c.property) + " = " + std::to_string(value));
            host->clearLog();
            const int before = button->invalidations();
            button->setProperty(c.property, static_cast<Word>(value));
            EXPECT_EQ(button->readInt32(c.offset), value);
            EXPECT_EQ(static_cast<int32_t>(button->getProperty(c.property)), value);
            EXPECT_EQ(button->invalidations(), before + 1);
            EXPECT_TRUE(matchSequence(host->log(), {{"KOVAInvalidateControl"}}));
        }
    }
}

// The byte is stored as given, not reduced to 0 or 1: 0x102 is kept as 2, and 0x100 becomes 0
// because its low byte is empty. The setter redraws but does not count as a press.
TEST_F(BevelButtonModel, ValueSetterKeepsTheLowByteAndInvalidates) {
    Control* button = placeButton();
    for (Word given : {0x1u, 0x102u, 0x100u, 0xFFu}) {
        SCOPED_TRACE(given);
        host->clearLog();
        button->setProperty("Value", given);
        EXPECT_EQ(button->readByte(valueOffset), given & 0xFF);
        EXPECT_TRUE(matchSequence(host->log(), {{"KOVAInvalidateControl"}}));  // no event, no receiver
    }
}

TEST_F(BevelButtonModel, MenuValueKeepsTheLow16BitsAsASignedNumber) {
    struct Case {
        Word given;
        int32_t readBack;
    };
    // Only the low 16 bits survive and are read back with their sign: 0x12345 becomes 0x2345,
    // 32768 becomes -32768, and 0x8000FFFE keeps 0xFFFE, which is -2.
    const Case cases[] = {{2, 2},           {32767, 32767},    {32768, -32768}, {65535, -1},
                          {0x12345, 0x2345}, {0x10000, 0},      {0xFFFFFFFFu, -1}, {0x8000FFFEu, -2}};
    Control* button = placeButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        host->clearLog();
        button->setProperty("MenuValue", c.given);
        EXPECT_EQ(button->readInt16(menuValueOffset), c.readBack);
        EXPECT_EQ(static_cast<int32_t>(button->getProperty("MenuValue")), c.readBack);
        // The message is evaluated only when the check fails, and then the log has at least one
        // entry, so front() is valid.
        EXPECT_TRUE(host->log().empty()) << host->log().front().text();  // no invalidation, no event
    }
    EXPECT_EQ(button->invalidations(), 0);
}

// These properties register no getter or setter, so the host reads and writes the record itself.
// The plug-in is not told of a change, which is why no redraw follows.
TEST_F(BevelButtonModel, PropertiesWithoutRoutinesNeverCallThePlugIn) {
    Control* button = placeButton();
    for (const char* name : {"Bevel", "HasMenu", "ButtonType", "TextSize", "Bold", "Italic", "Underline"}) {
        SCOPED_TRACE(name);
        host->clearLog();
        button->setProperty(name, 1);
        EXPECT_EQ(button->getProperty(name), 1u);
        EXPECT_TRUE(host->log().empty()) << host->log().front().text();
    }
    EXPECT_EQ(button->invalidations(), 0);
}

TEST_F(BevelButtonModel, CaptionSetterSwapsReferencesThenTellsTheHost) {
    Control* button = placeButton();
    // Reads the raw handle without taking a reference, so the record's stays the only one and the
    // string must be gone after the swap.
    const Word old = button->readWord(captionOffset);
    const Word caption = host->makeString("&Save");
    host->clearLog();
    button->setProperty("Caption", caption);

    // The new string is locked before the old one is unlocked, and the host hears of the change
    // only once the swap is done. An accelerator announced earlier could not yet rely on the
    // stored caption.
    EXPECT_TRUE(matchSequence(host->log(), {{"KOVALockString", "\"&Save\""},
                                            {"KOVAUnlockString", "\"Untitled\""},
                                            {"KOVAInvalidateControl"},
                                            {"KOVASetAccelerator", "\"&Save\""}}));
    EXPECT_TRUE(host->released(old));
    EXPECT_EQ(host->refs(caption), 2);  // the test's and the record's
    EXPECT_EQ(button->accelerator(), std::optional<std::string>("&Save"));
    EXPECT_EQ(takeText(button->getProperty("Caption")), std::optional<std::string>("&Save"));
    EXPECT_EQ(host->refs(caption), 2);  // the getter's reference went to the caller
    host->release(caption);
}

// The host reads a property and writes the same handle back while the record holds the only
// reference: the setter must keep the value alive across the swap.
TEST_F(BevelButtonModel, SettersHandedTheHandleTheRecordHoldsKeepItAlive) {
    host->setDefaultFont(std::string("Tahoma"));
    Control* button = placeButton();

    const Word caption = button->readWord(captionOffset);
    // Old and new are the same handle with one reference. Locking first takes the count from 1 to
    // 2 and back to 1; unlocking first would drop it to 0 and leave the record with a dead string.
    button->setProperty("Caption", caption);
    EXPECT_TRUE(noProblems(*host));
    EXPECT_EQ(host->refs(caption), 1);
    EXPECT_EQ(host->text(caption), "Untitled");
    EXPECT_EQ(button->accelerator(), std::optional<std::string>("Untitled"));

    const Word font = button->readWord(textFontOffset);
    // The same holds for a font name that is not mapped: the handle stays in the record and its
    // count comes back to 1.
    button->setProperty("TextFont", font);
    EXPECT_TRUE(noProblems(*host));
    EXPECT_EQ(button->readWord(textFontOffset), font);
    EXPECT_EQ(host->refs(font), 1);
    EXPECT_EQ(host->text(font), "Tahoma");

    const Word picture = host->makePicture(8, 6, colorRef(1, 2, 3));
    button->setProperty("Icon", picture);
    // makePicture left one reference with the test and the setter added another; giving up the
    // test's brings about the situation under examination.
    host->release(picture);  // the record's reference is the only one now
    host->clearLog();
    button->setProperty("Icon", picture);
    EXPECT_TRUE(noProblems(*host));
    EXPECT_EQ(host->refs(picture), 1);
    EXPECT_EQ(host->descriptionLocks(picture), 1);
    EXPECT_EQ(button->readInt32(iconWidthOffset), 8);
    EXPECT_EQ(button->readInt32(iconHeightOffset), 6);
    // The object lock comes first, so the picture survives the unlock of its old reference. The
    // description is released and locked again even though it is the same picture, which leaves
    // exactly one description lock.
    EXPECT_TRUE(matchSequence(host->log(), {{"KOVALockObject"}, {"unlockPictureDescription"}, {"KOVAUnlockObject"},
                                            {"lockPictureDescription"}, {"KOVAInvalidateControl"}}));
}

// A mapped name held only by the record: its text must be read before it is let go.
TEST_F(BevelButtonModel, MappedFontNameHeldOnlyByTheRecordIsReadBeforeRelease) {
    // Construction stores the host's font name as it is, without mapping it; only the setter
    // translates "geneva". That makes the record the sole owner of a name that is about to be
    // replaced.
    host->setDefaultFont(std::string("geneva"));
    Control* button = placeButton();
    const Word font = button->readWord(textFontOffset);
    button->setProperty("TextFont", font);
    EXPECT_TRUE(noProblems(*host));
    // The mapped name is a new string, so the old one loses its last reference here. Comparing its
    // text after the release would read freed memory.
    EXPECT_TRUE(host->released(font));
    EXPECT_EQ(takeText(button->getProperty("TextFont")), std::optional<std::string>("MS Sans Serif"));
}

TEST_F(BevelButtonModel, TextFontMapsClassicNamesAndKeepsOthers) {
    struct Case {
        const char* given;
        const char* stored;  // null: the given string itself is stored, with a lock of its own
        int32_t builtLength;
    };
    // Case is ignored but the whole name must match, blanks included. Several classic names share
    // one replacement, and builtLength is the length of that replacement: "MS Sans Serif" has 13
    // characters.
    const Case cases[] = {
        {"HELVETICA", "Arial", 5},
        {"helvetica", "Arial", 5},
        {"geneva", "MS Sans Serif", 13},
        {"System", "MS Sans Serif", 13},
        {"aPPLICATION", "MS Sans Serif", 13},
        {"Courier", "Courier New", 11},
        {"TIMES", "Times New Roman", 15},
        {"Osaka", "MS UI Gothic", 12},
        {"Times ", nullptr, 0},      // no trimming
        {" Times", nullptr, 0},
        {"Helvetic", nullptr, 0},    // the same length is needed
        {"Helvetica Neue", nullptr, 0},
        {"Arial", nullptr, 0},
        {"", nullptr, 0},
    };
    Control* button = placeButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.given + "\"");
        // Read anew on each pass, because the font stored by one case is the old value that the
        // next must release.
        const Word old = button->readWord(textFontOffset);
        const Word given = host->makeString(c.given);
        host->clearLog();
        const int before = button->invalidations();
        button->setProperty("TextFont", given);

        const Word stored = button->readWord(textFontOffset);
        EXPECT_TRUE(host->released(old));
        EXPECT_EQ(button->invalidations(), before + 1);
        if (c.stored) {
            EXPECT_NE(stored, given);
            EXPECT_EQ(host->text(stored), c.stored);
            // The built string arrives with one reference, which becomes the record's. Another
            // lock here would leak it.
            EXPECT_EQ(host->refs(stored), 1);
            EXPECT_EQ(host->refs(given), 1);  // neither stored nor locked
            const std::string built = "\"" + std::string(c.stored) + "\", " + std::to_string(c.builtLength);
            // No KOVALockString appears: the given name is only read, and the string put in its
            // place already belongs to the record.
            EXPECT_TRUE(matchSequence(host->log(), {{"KOVABuildString", built.c_str()}, {"KOVAUnlockString"},
                                                    {"KOVAInvalidateControl"}}));
        } else {
            EXPECT_EQ(stored, given);
            // One reference is the test's, the other the record's own.
            EXPECT_EQ(host->refs(given), 2);
            EXPECT_EQ(countCalls("KOVABuildString"), 0);
        }
        // After this the record holds the last reference to an unmapped name, so the check in the
        // next pass can demand that the name is gone.
        host->release(given);
    }

    // A null name is an empty text: unmapped, stored as null.
    button->setProperty("TextFont", 0);
    EXPECT_EQ(button->readWord(textFontOffset), 0u);
}

TEST_F(BevelButtonModel, IconSetterHoldsOnePictureAndItsDescription) {
    Control* button = placeButton();
    const Word first = host->makePicture(8, 6, colorRef(1, 2, 3), 0x1234);
    const Word second = host->makePicture(5, 7, colorRef(4, 5, 6));

    button->setProperty("Icon", first);
    // The setter takes two separate holds, a reference on the picture and a lock on its
    // description, and copies width and height into the record. Both holds have to be given up
    // when the icon changes.
    EXPECT_EQ(host->refs(first), 2);
    EXPECT_EQ(host->descriptionLocks(first), 1);
    EXPECT_EQ(button->readInt32(iconWidthOffset), 8);
    EXPECT_EQ(button->readInt32(iconHeightOffset), 6);

    button->setProperty("Icon", second);
    // Replacing the icon returns both holds on the first picture, leaving only the test's
    // reference.
    EXPECT_EQ(host->refs(first), 1);
    EXPECT_EQ(host->descriptionLocks(first), 0);
    EXPECT_EQ(host->refs(second), 2);
    EXPECT_EQ(host->descriptionLocks(second), 1);
    EXPECT_EQ(button->readInt32(iconWidthOffset), 5);

    host->clearLog();
    button->setProperty("Icon", 0);
    // Clearing follows the same path as replacing: the lock is called even for null, then the old
    // picture's holds go back. No description is locked afterwards, since there is no new picture.
    EXPECT_TRUE(matchSequence(host->log(), {{"KOVALockObject", "null"}, {"unlockPictureDescription"},
                                            {"KOVAUnlockObject"}, {"KOVAInvalidateControl"}}));
    EXPECT_EQ(button->readWord(iconOffset), 0u);
    EXPECT_EQ(host->refs(second), 1);
    EXPECT_EQ(host->descriptionLocks(second), 0);
    EXPECT_EQ(button->readInt32(iconWidthOffset), 5);  // the old description stays
    EXPECT_EQ(button->invalidations(), 3);

    // The stale width and height are still in the record, so this shows that drawing goes by the
    // handle and not by the size.
    const size_t draws = host->pictureDraws().size();
    button->redraw();
    EXPECT_EQ(host->pictureDraws().size(), draws);  // drawn without icon
    host->release(first);
    host->release(second);
}

TEST_F(BevelButtonModel, Slot14InvalidatesAndSlot15RestoresTheHostsFont) {
    Control* button = placeButton();
    host->clearLog();
    button->callSlot(14);
    EXPECT_TRUE(matchSequence(host->log(), {{"KOVAInvalidateControl"}}));

    // The setter stores "Courier New" instead, and TextSize is written straight into the record,
    // so both font fields now differ from what the host will supply.
    const Word font = host->makeString("Courier");
    button->setProperty("TextFont", font);
    host->release(font);
    button->setProperty("TextSize", 30);
    const Word mapped = button->readWord(textFontOffset);
    host->setDefaultFont(std::string("Verdana"));
    host->setDefaultFontSize(9);
    host->clearLog();
    const int before = button->invalidations();
    // The held name is released before the new default is fetched, and the default's reference
    // passes to the record. Unlike slot 14, this one does not ask for a redraw.
    button->callSlot(15);

    EXPECT_TRUE(matchSequence(host->log(), {{"KOVAUnlockString", "\"Courier New\""}, {"PluginDefaultControlFont"},
                                            {"PluginDefaultControlFontSize"}}));
    EXPECT_TRUE(host->released(mapped));
    EXPECT_EQ(takeText(button->getProperty("TextFont")), std::optional<std::string>("Verdana"));
    EXPECT_EQ(button->readInt32(textSizeOffset), 9);
    // The count is compared with the one taken before the call, because the TextFont setter above
    // has already caused an invalidation.
    EXPECT_EQ(button->invalidations(), before);
}

// ---- menu rows -----------------------------------------------------------------------------------------

class BevelButtonRows : public BevelButtonModel {
protected:
    // Starts each test with the rows A, B and C. Every text then has two references, the test's in
    // texts and the row's, so a count of 1 later means that the row let go of it.
    void SetUp() override {
        BevelButtonModel::SetUp();
        button = placeButton();
        for (const char* t : {"A", "B", "C"}) {
            const Word s = host->makeString(t);
            button->callMethod("AddRow", {s});
            texts.push_back(s);
        }
        // Drops the setup calls so that the tests can count and compare their own.
        host->clearLog();
    }
    void TearDown() override {
        for (Word s : texts) host->release(s);
        BevelButtonModel::TearDown();
    }
    // The returned string belongs to the fixture: TearDown releases it, so a test gives back only
    // references it receives otherwise, for instance from List.
    Word string(const char* text) {
        texts.push_back(host->makeString(text));
        return texts.back();
    }

    Control* button = nullptr;
    std::vector<Word> texts;  // the test's own reference on each
};

TEST_F(BevelButtonRows, ListLocksTheRowTextForTheCaller) {
    button->callMethod("AddSeparator");
    EXPECT_EQ(rows(*button), "A|B|C|-");
    EXPECT_EQ(host->refs(texts[1]), 2);

    const Word listed = button->callMethod("List", {1});
    // List hands out the stored handle itself with an extra lock, not a copy, so the caller must
    // release it once: the count goes from 2 to 3 and back.
    EXPECT_EQ(listed, texts[1]);
    EXPECT_EQ(host->refs(texts[1]), 3);
    host->release(listed);

    // With four rows, 3 is the separator, 4 the first index past the end. The caller gets null for
    // each of them and cannot tell them apart.
    for (int32_t index : {3, 4, -1, 100}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(button->callMethod("List", {indexWord(index)}), 0u);  // separator or out of range
    }
    // List(1) and the separator's List(3), whose null text locks nothing; none out of range.
    EXPECT_EQ(countCalls("KOVALockString"), 2);
}

TEST_F(BevelButtonRows, InsertRowClampsItsIndex) {
    struct Case {
        int32_t index;
        const char* rows;
        int32_t landed;  // the new row's index
    };
    // An index below 0 inserts in front, one past the end appends. With three rows, 3 and 100 both
    // land at 3.
    const Case cases[] = {{-5, "N|A|B|C", 0}, {INT32_MIN, "N|A|B|C", 0}, {0, "N|A|B|C", 0},
                          {1, "A|N|B|C", 1},  {3, "A|B|C|N", 3},         {100, "A|B|C|N", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Word n = string("N");
        button->callMethod("InsertRow", {indexWord(c.index), n});
        EXPECT_EQ(rows(*button), c.rows);
        EXPECT_EQ(host->refs(n), 2);
        // Takes the new row out again, so each case starts from A, B, C, and shows that removal
        // returns the reference the insertion took.
        button->callMethod("RemoveRow", {indexWord(c.landed)});
        EXPECT_EQ(rows(*button), "A|B|C");
        EXPECT_EQ(host->refs(n), 1);
    }
}

TEST_F(BevelButtonRows, RemoveRowOutOfRangeChangesNothing) {
    for (int32_t index : {3, -1, 100, INT32_MIN}) {
        SCOPED_TRACE(index);
        button->callMethod("RemoveRow", {indexWord(index)});
        EXPECT_EQ(rows(*button), "A|B|C");
    }
    // Removal does not clamp as InsertRow does: an index outside the list does nothing and calls
    // nothing.
    EXPECT_TRUE(host->log().empty()) << host->log().front().text();

    struct Case {
        int32_t index;
        const char* rows;
        // Index into texts, not into the rows. It differs from the removed index once rows have
        // shifted.
        size_t released;
    };
    // Removes from the middle, from the front and finally the last row. Indexes refer to the
    // shortened list: after B is gone, removing row 0 twice releases A and then C.
    for (const Case& c : {Case{1, "A|C", 1}, Case{0, "C", 0}, Case{0, "", 2}}) {
        button->callMethod("RemoveRow", {indexWord(c.index)});
        EXPECT_EQ(rows(*button), c.rows);
        EXPECT_EQ(host->refs(texts[c.released]), 1);
    }
}

TEST_F(BevelButtonRows, ListAssignmentReplacesTheTextAndKeepsTheSeparatorFlag) {
    button->callMethod("AddSeparator");
    const Word x = string("X");
    // The row keeps its separator byte when it is given a text, which rows() shows as "-X". Its
    // List result is then a real string instead of null.
    button->assignMethod("List", {3}, x);
    EXPECT_EQ(rows(*button), "A|B|C|-X");
    EXPECT_EQ(button->callMethod("List", {3}), x);
    // Gives back the reference that List returned; the one made by string() is left to TearDown.
    host->release(x);

    const Word y = string("Y");
    host->clearLog();
    button->assignMethod("List", {0}, y);
    // The new text is locked before the old one is unlocked, the same order as in the property
    // setters.
    EXPECT_TRUE(matchSequence(host->log(), {{"KOVALockString", "\"Y\""}, {"KOVAUnlockString", "\"A\""}}));
    EXPECT_EQ(rows(*button), "Y|B|C|-X");
    EXPECT_EQ(host->refs(texts[0]), 1);
    EXPECT_EQ(host->refs(y), 2);

    const Word z = string("Z");
    host->clearLog();
    // The list has four rows, so 4 is the first index past the end. Assignment does not append
    // there, and z gains no reference.
    for (int32_t index : {4, -1}) button->assignMethod("List", {indexWord(index)}, z);
    EXPECT_TRUE(host->log().empty()) << host->log().front().text();
    EXPECT_EQ(host->refs(z), 1);
    EXPECT_EQ(rows(*button), "Y|B|C|-X");
}

TEST_F(BevelButtonRows, DeleteAllRowsReleasesEveryRow) {
    button->callMethod("AddSeparator");
    button->callMethod("DeleteAllRows");
    EXPECT_EQ(rows(*button), "");
    for (Word s : texts) EXPECT_EQ(host->refs(s), 1);
    // Three texts and one separator. The unlock is called for every row without looking at its
    // text first.
    EXPECT_EQ(countCalls("KOVAUnlockString"), 4);  // the separator's null text included
}

TEST_F(BevelButtonRows, RowMethodsNeverRedrawNorTouchMenuValue) {
    // MenuValue is a plain number, not tied to a row: inserting, removing or deleting rows neither
    // shifts nor resets it, so it still reads 2 once the list is empty.
    button->setProperty("MenuValue", 2);
    const Word d = string("D");
    button->callMethod("AddRow", {d});
    button->callMethod("AddSeparator");
    button->callMethod("InsertRow", {0, d});
    button->callMethod("RemoveRow", {0});
    button->assignMethod("List", {1}, d);
    // The result is released at once, otherwise the reference taken for the caller would be left
    // over.
    host->release(button->callMethod("List", {1}));
    button->callMethod("DeleteAllRows");
    EXPECT_EQ(button->invalidations(), 0);
    EXPECT_EQ(countCalls("KOVAInvalidateControl") + countCalls("KOVAGetControlGraphics"), 0);
    EXPECT_EQ(button->readInt16(menuValueOffset), 2);
}

// Without memory for a node the method does nothing: the list stays and no reference is taken.
TEST_F(BevelButtonRows, AllocationFailureLeavesListsAndReferencesAlone) {
    const Word d = string("D");
    const Word receiver = host->makeReceiver("receiver", true);
    // A name for the trace and the call to repeat, so one loop checks the four methods that need a
    // new node in the same way.
    struct Site {
        const char* name;
        std::function<void()> call;
    };
    const Site sites[] = {
        {"AddRow", [&] { button->callMethod("AddRow", {d}); }},
        {"AddSeparator", [&] { button->callMethod("AddSeparator"); }},
        {"InsertRow", [&] { button->callMethod("InsertRow", {1, d}); }},
        {"addActionNotificationReceiver", [&] { button->callMethod("addActionNotificationReceiver", {receiver}); }},
    };
    for (const Site& site : sites) {
        SCOPED_TRACE(site.name);
        const int32_t live = host->liveAllocations();
        // Makes the very next allocation fail; -1 below lifts the limit again. It is lifted before
        // the checks, so that only the call itself runs short of memory.
        host->failAllocationsAfter(0);
        host->clearLog();
        site.call();
        host->failAllocationsAfter(-1);
        EXPECT_EQ(rows(*button), "A|B|C");
        EXPECT_EQ(button->readWord(actionReceiversOffset), 0u);
        EXPECT_EQ(host->refs(d), 1);
        EXPECT_EQ(host->refs(receiver), 1);
        // The node has to be allocated before the text or receiver is locked. Locking first would
        // leave a reference that no list entry could ever return.
        EXPECT_EQ(countCalls("KOVALockString") + countCalls("KOVALockObject"), 0);
        EXPECT_EQ(host->liveAllocations(), live);
    }
    // Memory back: the same calls work.
    button->callMethod("InsertRow", {1, d});
    button->callMethod("addActionNotificationReceiver", {receiver});
    EXPECT_EQ(rows(*button), "A|D|B|C");
    EXPECT_EQ(host->refs(receiver), 2);
    host->release(receiver);
}

// ---- action receivers ----------------------------------------------------------------------------------------

TEST_F(BevelButtonModel, ReceiverRegisteredTwiceIsNotifiedTwiceUntilRemoved) {
    Control* button = placeButton();
    const Word twice = host->makeReceiver("twice", true);
    const Word once = host->makeReceiver("once", true);
    const Word stranger = host->makeReceiver("stranger", true);
    button->callMethod("addActionNotificationReceiver", {twice});
    button->callMethod("addActionNotificationReceiver", {once});
    button->callMethod("addActionNotificationReceiver", {twice});
    // One reference is the test's and one belongs to each of the two registrations; duplicates are
    // kept as separate entries.
    EXPECT_EQ(host->refs(twice), 3);

    host->clearLog();
    press(*button);
    // The first order reads the same both ways. Only the check after the removal shows the
    // direction: the newest registration is called first.
    EXPECT_EQ(performed(), (std::vector<std::string>{"twice", "once", "twice"}));

    // Removes one entry, not all for this receiver. What remains is "once" before "twice"; had the
    // oldest gone instead, the order would be the reverse.
    button->callMethod("removeActionNotificationReceiver", {twice});  // the newest registration
    EXPECT_EQ(host->refs(twice), 2);
    host->clearLog();
    press(*button);
    EXPECT_EQ(performed(), (std::vector<std::string>{"once", "twice"}));

    host->clearLog();
    button->callMethod("removeActionNotificationReceiver", {stranger});
    EXPECT_TRUE(host->log().empty()) << host->log().front().text();

    button->callMethod("removeActionNotificationReceiver", {twice});
    // With no entry left this must not release anything, or the count would fall below the test's
    // own reference.
    button->callMethod("removeActionNotificationReceiver", {twice});  // no registration left
    EXPECT_EQ(host->refs(twice), 1);
    host->clearLog();
    press(*button);
    EXPECT_EQ(performed(), (std::vector<std::string>{"once"}));
    for (Word r : {twice, once, stranger}) host->release(r);
}

// A null receiver (Nil in BASIC) is no receiver: adding or removing it changes nothing and
// calls nothing, and no press asks the host for a routine of it, before or beside a real one.
TEST_F(BevelButtonModel, NullReceiverIsIgnoredByBothMethods) {
    Control* button = placeButton();
    // Taken after the button exists, so that an unchanged count means the null receiver got no
    // list node.
    const int32_t blocksBefore = host->liveAllocations();
    for (const char* method : {"addActionNotificationReceiver", "removeActionNotificationReceiver"}) {
        SCOPED_TRACE(method);
        host->clearLog();
        button->callMethod(method, {0});
        EXPECT_TRUE(host->log().empty()) << host->log().front().text();
        EXPECT_EQ(button->readWord(actionReceiversOffset), 0u);
        EXPECT_EQ(host->liveAllocations(), blocksBefore);
    }

    const Word real = host->makeReceiver("real", true);
    // The null is added first, so a node for it would sit in the list together with the real
    // receiver and be met during the press.
    button->callMethod("addActionNotificationReceiver", {0});
    button->callMethod("addActionNotificationReceiver", {real});
    button->callMethod("removeActionNotificationReceiver", {0});
    EXPECT_EQ(host->refs(real), 2);
    host->clearLog();
    press(*button);
    EXPECT_EQ(performed(), std::vector<std::string>{"real"});
    // One press and one real receiver make exactly one routine lookup.
    EXPECT_EQ(filtered(host->log(), CallFilter::names({"GetInterfaceRoutine"})).size(), 1u);
    host->release(real);
}

// ---- destruct ----------------------------------------------------------------------------------------------------

TEST_F(BevelButtonModel, DestructReleasesEveryReferenceExactlyOnce) {
    // Taken before the button is created, so the final comparison covers the record as well as the
    // row and receiver nodes.
    const int32_t liveBefore = host->liveAllocations();
    Control* button = placeButton();
    const Word caption = host->makeString("Caption");
    const Word font = host->makeString("Tahoma");
    const Word row1 = host->makeString("One");
    const Word row2 = host->makeString("Two");
    const Word assigned = host->makeString("Three");
    const Word picture = host->makePicture(4, 4, colorRef(9, 9, 9));
    const Word first = host->makeReceiver("first", true);
    const Word second = host->makeReceiver("second", false);
    // Each object keeps one reference of the test's own, so after destruct a count above 1 means a
    // leak and a lower one a double release.
    const std::vector<Word> held = {caption, font, row1, row2, assigned, picture, first, second};

    button->setProperty("Caption", caption);
    button->setProperty("TextFont", font);
    button->setProperty("Icon", picture);
    // The rows grow to One, separator; then Two goes in front; a second separator follows at index
    // 3 and is given "Three". This covers a plain row, an inserted one, an empty separator and one
    // with a text.
    button->callMethod("AddRow", {row1});
    button->callMethod("AddSeparator");
    button->callMethod("InsertRow", {0, row2});
    button->callMethod("AddSeparator");
    button->assignMethod("List", {3}, assigned);
    button->callMethod("addActionNotificationReceiver", {first});
    button->callMethod("addActionNotificationReceiver", {second});
    button->callMethod("addActionNotificationReceiver", {first});
    EXPECT_EQ(host->refs(first), 3);

    host->clearLog();
    host->destroy(button);
    ASSERT_TRUE(noProblems(*host));
    // Rows "Two", "One", a separator and the separator that was given "Three"; receivers newest first.
    const ExpectedCall releases[] = {
        {"KOVAUnlockString", "\"Caption\""},
        {"KOVAUnlockString", "\"Tahoma\""},
        {"KOVAUnlockString", "\"Two\""},
        {"KOVAUnlockString", "\"One\""},
        {"KOVAUnlockString", "null", optionalCall},  // a separator's missing text
        {"KOVAUnlockString", "\"Three\""},
        {"unlockPictureDescription", "picture#"},
        {"KOVAUnlockObject", "picture#"},
        {"KOVAUnlockObject", "first"},
        {"KOVAUnlockObject", "second"},
        {"KOVAUnlockObject", "first"},
    };
    // The filter limits the comparison to host routines, so other log entries do not disturb the
    // sequence.
    EXPECT_TRUE(matchSequence(host->log(), releases, CallFilter::hostRoutines()));
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(host->refs(held[i]), 1) << "held object " << i;
    EXPECT_EQ(host->descriptionLocks(picture), 0);
    EXPECT_EQ(host->liveAllocations(), liveBefore);
    // Beyond the test's own strings nothing is alive: the host's default caption and font went too.
    EXPECT_EQ(host->liveStrings().size(), 5u);
    for (Word h : held) host->release(h);
}

}  // namespace
