// The registration records of every class as the host reads them, by byte offset: one row per
// class, with its property, method, event and binding tables and the behaviour slots it fills.
#include <stdint.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using namespace bkhost;
using bkhost::testing::HostTest;

// One expected property record, which PropertiesOfEveryClass compares field by field. Rows are
// filled by position, so a new field in the middle shifts the meaning of each row's later values.
struct PropertyRow {
    const char* group;
    const char* name;
    const char* type;
    int32_t flags;
    bool getter, setter;  // false: the host reads or writes the field at param itself
    // For a property without routines this is the byte offset of its field in the class's data, so
    // moving a field means changing it here too. Placard's Value, for example, sits at offset 4 of
    // 8 bytes.
    int32_t param;
    // The choices of an enumerated property, in order. An empty list demands a count of 0 and a
    // null address in the record.
    std::vector<std::string> entries;
};

struct MethodRow {
    const char* declaration;
    // True demands a routine for assignment beside the one for the call, false demands that its
    // address be null. List is the one method here marked true.
    bool assignable;  // BASIC code may also assign to it
};

// The three strings of one binding. They are compared as optionals, so an expected empty string
// does not match a null pointer in the record.
struct BindingRow {
    const char* interfaceName;
    const char* text;
    const char* extra;
};

// What one class is expected to register. The rows name their fields, and such initializers must
// follow the order of declaration, so moving a member here means moving it in the rows. Members
// with a default may be left out of a row, which then expects an empty table.
struct ClassRow {
    const char* name;
    int32_t dataSize;
    uint32_t flags;
    int32_t paletteIcon1, paletteIcon2;
    int32_t defaultWidth, defaultHeight;
    std::vector<PropertyRow> properties = {};
    std::vector<MethodRow> methods = {};
    std::vector<std::string> events = {};
    // Without a value the class must register no interface list at all, which is different from
    // registering an empty string.
    std::optional<std::string> interfaces = std::nullopt;
    std::vector<BindingRow> bindings = {};
    // The indexes of the slots that must hold a routine. The slots not listed must be null, so
    // filling a new one in a class fails the test until its number is added here.
    std::set<int> filledSlots;
};

// Makes the texts of count consecutive entries: numbered(484, 4) gives "=#484", "=#485", "=#486"
// and "=#487". The ranges used below join without overlap from 468 to 506, so an entry added to
// one of them would run into the next range.
std::vector<std::string> numbered(int first, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("=#" + std::to_string(first + i));
    return out;
}

// Shared by the rows of Placard, PopupArrow and ImageWell. It has to stay above classRows, which
// copies it during static initialization, and that runs in the order of definition within a file.
const std::vector<std::string> mouseEvents = {
    "MouseDown(X As Integer, Y As Integer) As Boolean",
    "MouseDrag(X As Integer, Y As Integer)",
    "MouseUp(X As Integer, Y As Integer)",
};

// In the order the classes register. LittleArrows fills slot 1, destruct, although it holds
// nothing the host must get back: its press goes on after its Up or Down handler has run and
// must learn whether that handler had the stepper destroyed.
const std::vector<ClassRow> classRows = {
    {.name = "BevelButton",
     .dataSize = 112,
     .flags = 0x18,
     .paletteIcon1 = 172,
     .paletteIcon2 = 173,
     .defaultWidth = 60,
     .defaultHeight = 22,
     .properties =
         {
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
         },
     .methods =
         {
             {"DeleteAllRows", false},
             {"AddRow(text As String)", false},
             {"AddSeparator", false},
             {"RemoveRow(row As Integer)", false},
             {"InsertRow(row As Integer, text As String)", false},
             {"List(row As Integer) As String", true},
             {"addActionNotificationReceiver(receiver As actionNotificationReceiver)", false},
             {"removeActionNotificationReceiver(receiver As actionNotificationReceiver)", false},
         },
     .events = {"Action"},
     .interfaces = "ActionSource",
     .bindings = {{"ActionSource", "%1 pressed", ""}},  // the empty extra string, not null
     .filledSlots = {0, 1, 2, 3, 4, 5, 10, 12, 14, 15}},
    {.name = "ChasingArrows",
     .dataSize = 12,
     .flags = 0,
     .paletteIcon1 = 178,
     .paletteIcon2 = 179,
     .defaultWidth = 16,
     .defaultHeight = 16,
     .filledSlots = {2, 10, 11, 12}},
    {.name = "LittleArrows",
     .dataSize = 16,
     .flags = 0x10,
     .paletteIcon1 = 176,
     .paletteIcon2 = 177,
     .defaultWidth = 13,
     .defaultHeight = 23,
     .events = {"Up", "Down"},
     .filledSlots = {1, 2, 3, 4, 5, 10, 12}},
    {.name = "Placard",
     .dataSize = 8,
     .flags = 0x18,
     .paletteIcon1 = 186,
     .paletteIcon2 = 187,
     .defaultWidth = 64,
     .defaultHeight = 64,
     .properties = {{"Initial State", "Value", "Boolean", 1, false, false, 4, {}}},
     .events = mouseEvents,
     .filledSlots = {2, 3, 4, 5, 10, 12}},
    {.name = "Separator",
     .dataSize = 4,
     .flags = 0,
     .paletteIcon1 = 180,
     .paletteIcon2 = 181,
     .defaultWidth = 64,
     .defaultHeight = 4,
     .filledSlots = {2, 10, 12}},
    {.name = "PopupArrow",
     .dataSize = 12,
     .flags = 0,
     .paletteIcon1 = 184,
     .paletteIcon2 = 185,
     .defaultWidth = 10,
     .defaultHeight = 10,
     .properties = {{"Appearance", "Facing", "Integer", 1, false, false, 4, numbered(499, 8)}},
     .events = mouseEvents,
     .filledSlots = {2, 3, 4, 5, 10, 12}},
    {.name = "DisclosureTriangle",
     .dataSize = 20,
     .flags = 0,
     .paletteIcon1 = 174,
     .paletteIcon2 = 175,
     .defaultWidth = 12,
     .defaultHeight = 12,
     .properties =
         {
             {"Initial State", "Value", "Boolean", 0, false, true, 4, {}},
             {"Appearance", "Facing", "Integer", 1, false, false, 8, numbered(497, 2)},
         },
     .events = {"Action"},
     .filledSlots = {0, 2, 3, 4, 5, 10, 12}},
    {.name = "ImageWell",
     .dataSize = 24,
     .flags = 0x08,
     .paletteIcon1 = 182,
     .paletteIcon2 = 183,
     .defaultWidth = 32,
     .defaultHeight = 32,
     .properties = {{"Appearance", "Image", "Picture", 1, false, true, 20, {}}},
     .events = mouseEvents,
     .filledSlots = {1, 2, 3, 4, 5, 10, 12}},
};

// The words of the definition record, by their place in it.
enum DefinitionWord {
    // These values index ClassInfo::words. Numbers 1 and 15 have no name here, so the values are
    // written out instead of being left to count up. The property, method, event and binding
    // tables each take two neighbouring words, the address and then the count.
    versionWord = 0,
    dataSizeWord = 2,
    flagsWord = 3,
    paletteIcon1Word = 4,
    paletteIcon2Word = 5,
    defaultWidthWord = 6,
    defaultHeightWord = 7,
    propertiesWord = 8,
    propertyCountWord = 9,
    methodsWord = 10,
    methodCountWord = 11,
    eventsWord = 12,
    eventCountWord = 13,
    behaviourWord = 14,
    reserved16Word = 16,
    reserved17Word = 17,
    interfacesWord = 18,
    bindingsWord = 19,
    bindingCountWord = 20,
};

using RegistrationTable = HostTest;

// Comparing whole vectors catches a missing class, an extra one and a changed order alike. The
// other tests look classes up by name, so the order is checked here alone.
TEST_F(RegistrationTable, OneRowForEachClassInTheOrderTheyRegister) {
    std::vector<std::string> names;
    for (const ClassRow& row : classRows) names.push_back(row.name);
    EXPECT_EQ(host->registeredClassNames(), names);
}

// Checks the words in two ways: numbers against an exact value, addresses just for being null or
// not, because where a table lies in memory is not known beforehand.
TEST_F(RegistrationTable, DefinitionWordsOfEveryClass) {
    for (const ClassRow& row : classRows) {
        SCOPED_TRACE(row.name);
        const ClassInfo info = host->classInfo(row.name);
        EXPECT_EQ(info.name, row.name);
        struct Expected {
            DefinitionWord word;
            Word value;
        };
        // The version and the two reserved words are the same for all classes, and the rest comes
        // from the row. The counts are taken from the row's own lists, so a row cannot state a
        // count that disagrees with its entries.
        const Expected fixed[] = {
            {versionWord, 5},
            {dataSizeWord, static_cast<Word>(row.dataSize)},
            {flagsWord, row.flags},
            {paletteIcon1Word, static_cast<Word>(row.paletteIcon1)},
            {paletteIcon2Word, static_cast<Word>(row.paletteIcon2)},
            {defaultWidthWord, static_cast<Word>(row.defaultWidth)},
            {defaultHeightWord, static_cast<Word>(row.defaultHeight)},
            {propertyCountWord, static_cast<Word>(row.properties.size())},
            {methodCountWord, static_cast<Word>(row.methods.size())},
            {eventCountWord, static_cast<Word>(row.events.size())},
            {reserved16Word, 0},
            {reserved17Word, 0},
            {bindingCountWord, static_cast<Word>(row.bindings.size())},
        };
        for (const Expected& e : fixed) EXPECT_EQ(info.words[e.word], e.value) << "word " << e.word;

        // A table's address is null exactly when the class has no rows in it.
        EXPECT_EQ(info.words[propertiesWord] == 0, row.properties.empty());
        EXPECT_EQ(info.words[methodsWord] == 0, row.methods.empty());
        EXPECT_EQ(info.words[eventsWord] == 0, row.events.empty());
        EXPECT_EQ(info.words[bindingsWord] == 0, row.bindings.empty());
        // Unlike the tables above, the behaviour record is required of each class, since each row
        // lists at least one filled slot.
        EXPECT_NE(info.words[behaviourWord], 0u);
        EXPECT_EQ(info.interfaces, row.interfaces);
    }
}

TEST_F(RegistrationTable, BehaviourSlotsOfEveryClass) {
    // Separator serves as the reference for the comparison in the loop. Its own row lists slot 10,
    // so the loop also proves that the shared address is not null; otherwise a slot left empty
    // everywhere would count as shared.
    const Word sharedSlot10 = host->classInfo("Separator").slots[10];
    for (const ClassRow& row : classRows) {
        SCOPED_TRACE(row.name);
        const ClassInfo info = host->classInfo(row.name);
        // Checks all 25 slots in both directions: a listed slot that is empty fails, and so does a
        // filled slot that is not listed.
        for (int slot = 0; slot < 25; ++slot)
            EXPECT_EQ(info.slots[slot] != 0, row.filledSlots.count(slot) == 1) << "slot " << slot;
        // Slot 10 is the one routine every class shares.
        EXPECT_EQ(info.slots[10], sharedSlot10);
    }
}

TEST_F(RegistrationTable, PropertiesOfEveryClass) {
    for (const ClassRow& row : classRows) {
        const ClassInfo info = host->classInfo(row.name);
        // The loop below indexes the registered properties by the row's positions, so the sizes
        // must agree first or it would read past the end. A mismatch ends the whole test and
        // leaves the later classes unchecked. The name is added by hand because no trace is set
        // yet.
        ASSERT_EQ(info.properties.size(), row.properties.size()) << row.name;
        for (size_t i = 0; i < row.properties.size(); ++i) {
            const PropertyInfo& p = info.properties[i];
            const PropertyRow& e = row.properties[i];
            SCOPED_TRACE(std::string(row.name) + "." + e.name);
            EXPECT_EQ(p.group, e.group);
            EXPECT_EQ(p.name, e.name);
            EXPECT_EQ(p.type, e.type);
            EXPECT_EQ(p.flags, e.flags);
            EXPECT_EQ(p.hasGetter(), e.getter);
            EXPECT_EQ(p.hasSetter(), e.setter);
            // Routine addresses change from build to build, so a property with a getter or setter
            // is just required to have a non-null one.
            if (e.getter) {
                EXPECT_NE(p.getter, 0u);
            }
            if (e.setter) {
                EXPECT_NE(p.setter, 0u);
            }
            EXPECT_EQ(p.param, e.param);
            EXPECT_EQ(p.editor, 0);
            // The count in the record and the entries read through its address are checked
            // separately, so an address without a count, or a count without an address, is noticed
            // too.
            EXPECT_EQ(p.enumCount, static_cast<int32_t>(e.entries.size()));
            EXPECT_EQ(p.enumEntriesAddress == 0, e.entries.empty());
            EXPECT_EQ(p.enumEntries, e.entries);
        }
    }
}

TEST_F(RegistrationTable, MethodsEventsAndBindingsOfEveryClass) {
    for (const ClassRow& row : classRows) {
        SCOPED_TRACE(row.name);
        const ClassInfo info = host->classInfo(row.name);

        // As with the properties, equal sizes are a precondition for indexing both lists together
        // in the loop. The same holds for the events and the bindings below.
        ASSERT_EQ(info.methods.size(), row.methods.size());
        for (size_t i = 0; i < row.methods.size(); ++i) {
            SCOPED_TRACE(row.methods[i].declaration);
            // Declarations are compared letter for letter, including parameter names, spacing and
            // the case of type names, so even a purely cosmetic edit in the plug-in needs the same
            // edit in the row.
            EXPECT_EQ(info.methods[i].declaration, row.methods[i].declaration);
            EXPECT_NE(info.methods[i].routine, 0u);
            EXPECT_EQ(info.methods[i].assignRoutine != 0, row.methods[i].assignable);
        }

        ASSERT_EQ(info.events.size(), row.events.size());
        for (size_t i = 0; i < row.events.size(); ++i) EXPECT_EQ(info.events[i].declaration, row.events[i]);

        ASSERT_EQ(info.bindings.size(), row.bindings.size());
        for (size_t i = 0; i < row.bindings.size(); ++i) {
            // Wrapping the expected text in an optional makes a null pointer fail even where the
            // text is empty, as with the extra string of BevelButton's binding.
            EXPECT_EQ(info.bindings[i].interfaceName, std::optional<std::string>(row.bindings[i].interfaceName));
            EXPECT_EQ(info.bindings[i].text, std::optional<std::string>(row.bindings[i].text));
            EXPECT_EQ(info.bindings[i].extra, std::optional<std::string>(row.bindings[i].extra));
        }
    }
}

}  // namespace
