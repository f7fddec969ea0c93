// The playground's workbench without its window: the property list as the records give it, each
// property written through its editor and read back from the record and through the host, the
// values a user may type, the statements the BASIC pane shows replayed onto a second control
// (same values, same rows, same pixels), and a class the playground does not know by name.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "tests/host/probe_class.h"
#include "tools/workbench.h"

namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;
using bktools::EditorKind;
using bktools::EditorValue;
using bktools::PropertyEditor;
using bktools::Workbench;

// The order of the groups is kept, so comparing the result with a literal list checks their
// sequence as well as their names.
std::vector<std::string> groupNames(const std::vector<bktools::PropertyGroup>& groups) {
    std::vector<std::string> out;
    for (const auto& g : groups) out.push_back(g.name);
    return out;
}

// An editor without choices gives an empty list, which is what the cases for text, number, check
// box and picture expect.
std::vector<std::string> labels(const PropertyEditor& editor) {
    std::vector<std::string> out;
    for (const auto& c : editor.choices) out.push_back(c.label);
    return out;
}

TEST(WorkbenchPropertyList, GroupsAndEditorsComeFromTheRecords) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    const auto button = bktools::propertyGroups(host.classInfo("BevelButton"));
    EXPECT_EQ(groupNames(button), (std::vector<std::string>{"Appearance", "Initial State", "Behavior", "Font"}));
    // Group names alone would not show a property that was dropped or listed twice, so the sizes
    // of the groups are added up and must equal the number of properties the class declares.
    size_t listed = 0;
    for (const auto& g : button) listed += g.properties.size();
    EXPECT_EQ(listed, host.classInfo("BevelButton").properties.size());

    struct Case {
        const char* className;
        const char* property;
        // Both the kind and the exact labels are compared, so a new entry in one of these
        // enumerations, or a reworded one, has to be repeated in the table.
        EditorKind kind;
        std::vector<std::string> choices;
    };
    const Case cases[] = {
        {"BevelButton", "Caption", EditorKind::text, {}},
        {"BevelButton", "TextFont", EditorKind::text, {}},  // "string" in lower case
        {"BevelButton", "CaptionDelta", EditorKind::number, {}},
        {"BevelButton", "TextSize", EditorKind::number, {}},
        {"BevelButton", "Value", EditorKind::checkBox, {}},
        {"BevelButton", "Underline", EditorKind::checkBox, {}},
        {"BevelButton", "Icon", EditorKind::picture, {}},
        {"BevelButton", "HasMenu", EditorKind::enumeration, {"0 no menu", "1 menu below the button", "2 menu to the right of the button"}},
        {"BevelButton", "ButtonType", EditorKind::enumeration, {"0 push", "1 toggle", "2 sticky"}},
        {"ImageWell", "Image", EditorKind::picture, {}},
        {"Placard", "Value", EditorKind::checkBox, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.property);
        // The groups stay in a local for as long as the editor is used, because findEditor gives a
        // bare pointer that may refer into them.
        const auto groups = bktools::propertyGroups(host.classInfo(c.className));
        const PropertyEditor* editor = bktools::findEditor(groups, c.property);
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the EXPECT
        // checks below let the loop go on.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->kind, c.kind);
        EXPECT_EQ(labels(*editor), c.choices);
    }
}

// A class registered by someone else, with a property of each kind the host accesses itself.
TEST(WorkbenchPropertyList, AClassKnownOnlyByItsRecordsGetsItsListAndEditors) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    // The class has to be registered before it can be placed or asked for its records by name.
    probe::registerWith(host);
    Control* c = host.place("Probe", 0, 0, 40, 20);
    ASSERT_NE(c, nullptr);
    const auto groups = bktools::propertyGroups(host.classInfo("Probe"));
    // The names are flattened across the groups, so their order is checked but not where one group
    // ends and the next begins.
    std::vector<std::string> names;
    for (const auto& g : groups)
        for (const auto& p : g.properties) names.push_back(p.info.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Title", "Level", "On", "Count"}));
    const PropertyEditor* level = bktools::findEditor(groups, "Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(labels(*level), (std::vector<std::string>{"0 =#1", "1 =#2"}));  // no names known: the entries

    Workbench bench(host);
    std::string error;
    EXPECT_TRUE(bench.run(*c, "Level = 1", error)) << error;
    EXPECT_TRUE(bench.run(*c, "On = True", error)) << error;
    // The values are read straight from the control's record: Level is a 32-bit number at offset 4
    // and On a single byte at offset 8. A change to the probe's layout has to be followed here.
    EXPECT_EQ(c->readInt32(4), 1);
    EXPECT_EQ(c->readByte(8), 1);
    int resets = 0;
    // The hook is shared state outside this test and holds a reference to the local counter. It
    // must be replaced before the counter goes out of scope, so the checks that follow are EXPECT,
    // which cannot return early and skip that.
    probe::hooks.method = [&](Word, std::vector<Word> args) -> Word {
        // The comparison adds 1 only for a call without arguments, so a Reset that arrived with a
        // stray argument would leave the count at 0.
        resets += args.empty();
        return 0;
    };
    EXPECT_TRUE(bench.run(*c, "Reset", error)) << error;
    EXPECT_EQ(resets, 1);
    // A method call is noted among the property changes, in the order they were run, and each line
    // carries the control's name, here the class name followed by 1.
    EXPECT_EQ(bench.basic(*c), (std::vector<std::string>{"Probe1.Level = 1", "Probe1.On = True", "Probe1.Reset"}));
    probe::hooks = probe::Hooks();
    host.destroyAll();
}

// A value other than the default for each editor, so that a write that does not arrive shows.
EditorValue otherValue(const PropertyEditor& editor, const std::string& className) {
    // Only the member that belongs to the editor's kind is set below; the others keep what
    // EditorValue starts with.
    EditorValue v;
    switch (editor.kind) {
    case EditorKind::text:
        // The ampersand and the embedded quotes make the text one that a careless conversion to a
        // literal or back would alter. Only the TextFont of BevelButton gets a font name instead.
        v.text = className == "BevelButton" && editor.info.name == "TextFont" ? "Courier New" : "S&ave \"as\"";
        break;
    case EditorKind::number:
        // A negative number also shows a lost sign or a field that is read too narrow.
        v.number = -3;
        break;
    case EditorKind::enumeration:
        // This needs at least one choice, since back() on an empty vector is undefined. The test
        // below compares the shown value with the label of this same last entry.
        v.number = editor.choices.back().value;
        break;
    case EditorKind::checkBox:
        v.number = 1;
        break;
    case EditorKind::picture:
        v.picture = 1;
        break;
    }
    return v;
}

// Every property of every class: the host shows the value written, the record holds it where
// the host reads it itself, and only a setter routine may ask for a repaint.
TEST(WorkbenchValues, EveryPropertyWrittenThroughItsEditorReadsBackThroughTheHostAndTheRecord) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    Workbench bench(host);
    // The classes and properties come from the host, so a newly registered class is covered
    // without a change here, as long as otherValue suits its editors.
    for (const std::string& className : host.registeredClassNames()) {
        const auto groups = bktools::propertyGroups(host.classInfo(className));
        for (const auto& group : groups)
            for (const PropertyEditor& editor : group.properties) {
                SCOPED_TRACE(className + "." + editor.info.name);
                // Each property gets a fresh control, so neither a value nor a repaint request
                // left by an earlier property can hide a failure.
                Control* c = host.place(className, 7, -5, 67, 35);
                ASSERT_NE(c, nullptr);
                const EditorValue value = otherValue(editor, className);
                // The count is taken after placing and before the write, so requests made while
                // the control was placed are not charged to the property.
                const int before = c->invalidations();
                bench.setProperty(*c, editor, value);
                // An enumeration is shown by its label, not by the number a statement would hold:
                // for ButtonType the list shows "2 sticky" where the literal would be 2.
                if (editor.kind == EditorKind::enumeration)
                    EXPECT_EQ(bench.shownValue(*c, editor), editor.choices.back().label);
                else
                    EXPECT_EQ(bench.shownValue(*c, editor), bktools::basicLiteral(editor, value));
                // Without a getter the host reads the field itself, and param is then its offset
                // in the record. The width depends on the kind: one byte for a check box, a Word
                // for a picture, 32 bits for a number or an enumeration. Text is checked only
                // through the shown value.
                if (!editor.info.hasGetter()) {
                    const int32_t at = editor.info.param;
                    if (editor.kind == EditorKind::checkBox) {
                        EXPECT_EQ(c->readByte(at), 1);
                    } else if (editor.kind == EditorKind::picture) {
                        EXPECT_EQ(c->readWord(at), bench.samplePicture(1));
                    } else if (editor.kind != EditorKind::text) {
                        EXPECT_EQ(c->readInt32(at), value.number);
                    }
                }
                // A property with a setter is not checked here at all, because its routine may ask
                // for a repaint or not.
                if (!editor.info.hasSetter()) {
                    EXPECT_EQ(c->invalidations(), before) << "no routine ran, so nothing asked";
                }
                host.destroy(c);
            }
    }
    // Each problem the host noted becomes a failure of its own, and since these do not stop the
    // test, all of them are reported.
    for (const std::string& p : host.problems()) ADD_FAILURE() << p;
}

TEST(WorkbenchValues, TypedValuesAreTakenAsTheEditorWouldOrRefusedByName) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    struct Case {
        const char* className;
        const char* property;
        const char* typed;
        bool taken;
        // For a refused value this is not looked at, and the table simply holds 0.
        int32_t number;  // number or check box; the picture's index for a picture
    };
    // An enumeration takes the number or the name of an entry, so "3" and "centred" both give 3.
    // Numbers are tried at both ends of the 32-bit range and one past the upper end. A check box
    // takes true or false in either case but not "1", and "none" for a picture is -1, because 0 is
    // already the first sample.
    const Case cases[] = {
        {"BevelButton", "CaptionAlign", "3", true, 3},
        {"BevelButton", "CaptionAlign", "centred", true, 3},
        {"BevelButton", "CaptionAlign", "Right", true, 1},
        {"BevelButton", "CaptionAlign", "4", false, 0},  // not an entry
        {"BevelButton", "CaptionAlign", "-1", false, 0},
        {"BevelButton", "TextSize", "-2147483648", true, INT32_MIN},
        {"BevelButton", "TextSize", "2147483647", true, INT32_MAX},
        {"BevelButton", "TextSize", "2147483648", false, 0},
        {"BevelButton", "TextSize", "12px", false, 0},
        {"BevelButton", "TextSize", "", false, 0},
        {"BevelButton", "Value", "true", true, 1},
        {"BevelButton", "Value", "False", true, 0},
        {"BevelButton", "Value", "1", false, 0},
        {"BevelButton", "Icon", "sample", true, 0},
        {"BevelButton", "Icon", "dot", true, 2},
        {"BevelButton", "Icon", "none", true, -1},
        {"ImageWell", "Image", "cat", false, 0},
        {"PopupArrow", "Facing", "7", true, 7},
        {"PopupArrow", "Facing", "8", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.property + "=" + c.typed);
        const auto groups = bktools::propertyGroups(host.classInfo(c.className));
        const PropertyEditor* editor = bktools::findEditor(groups, c.property);
        ASSERT_NE(editor, nullptr);
        EditorValue value;
        std::string error;
        const bool taken = bktools::parseEditorValue(*editor, c.typed, value, error);
        EXPECT_EQ(taken, c.taken) << error;
        // The message must hold both the property's name and the typed text in quotes. For the
        // empty input the second search is for two quotes in a row, so even that must be quoted
        // back.
        if (!c.taken) {
            EXPECT_NE(error.find(c.property), std::string::npos) << error;
            EXPECT_NE(error.find(std::string("\"") + c.typed + "\""), std::string::npos) << error;
        } else if (editor->kind == EditorKind::picture) {
            EXPECT_EQ(value.picture, c.number);
        } else {
            EXPECT_EQ(value.number, c.number);
        }
    }
}

TEST(WorkbenchStatements, WhatTheClassDoesNotDeclareOrAValueThatDoesNotFitIsRefusedByName) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    Workbench bench(host);
    Control* c = host.place("BevelButton", 0, 0, 60, 22);
    struct Case {
        const char* statement;
        // This is not always the first word of the statement: for the string that is never closed
        // it is the text after the quote, and for another control's property it is that control's
        // name.
        const char* named;  // a word the message must hold
    };
    // The refusals cover names the class lacks, values of the wrong type, missing or unsuitable
    // arguments, an indexed method without an assignment, and a literal without its closing quote.
    const Case cases[] = {
        {"Nope = 1", "Nope"},
        {"Caption = 5", "Caption"},
        {"TextSize = \"big\"", "TextSize"},
        {"AddRow 3", "AddRow"},
        {"RemoveRow", "RemoveRow"},
        {"List(1) = 5", "List"},
        {"List(1)", "List"},
        {"Placard1.Value = True", "Placard1"},
        {"Left = x", "Left"},
        {"AddRow \"open", "open"},
        {"Frobnicate 1", "Frobnicate"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_FALSE(bench.run(*c, k.statement, error)) << k.statement;
        EXPECT_NE(error.find(k.named), std::string::npos) << k.statement << ": " << error;
    }
    // All the statements went to the same control, so a single one that was noted before being
    // refused would show up here.
    EXPECT_TRUE(bench.basic(*c).empty()) << "a refused statement was noted";
    host.destroyAll();
    for (const std::string& p : host.problems()) ADD_FAILURE() << p;
}

// ---- the BASIC pane, replayed --------------------------------------------------------------

// What a second control shows: every property as the list shows it, every row a one-number
// method with a result gives (List), its bounds and its pixels.
struct Seen {
    std::vector<std::string> values;
    bkhost::CanvasPixels pixels;
    bkhost::Rect16 bounds;
};

Seen seen(Host& host, Workbench& bench, Control& c) {
    Seen s;
    // The values are gathered in the order of the records, with the name in front, so a mismatch
    // between two controls tells which property differs.
    for (const auto& group : bktools::propertyGroups(c.classInfo()))
        for (const PropertyEditor& editor : group.properties)
            s.values.push_back(editor.info.name + "=" + bench.shownValue(c, editor));
    for (const bkhost::MethodInfo& m : c.classInfo().methods) {
        // Methods are chosen by the text of their declaration, so one with another parameter name
        // or spacing is passed over without a failure.
        if (m.declaration.find("(row As Integer) As String") == std::string::npos) continue;
        // The range starts at -1 and runs to 7, so rows outside the list are compared too, not
        // only those that were added.
        for (int32_t row = -1; row < 8; ++row) {
            const Word text = c.callMethod(m.name(), {static_cast<Word>(row)});
            s.values.push_back(m.name() + "(" + std::to_string(row) + ")=" + (text ? host.text(text) : ""));
            // The characters have been copied into the string above by now; releasing the text any
            // earlier would leave that line reading a string already given up. A zero result
            // counts as empty and has nothing to release.
            if (text) host.release(text);
        }
    }
    // Clearing first means the pixels come from one complete paint, without anything left over
    // from the paints between steps.
    c.clear();
    c.redraw();
    s.pixels = c.pixels();
    s.bounds = c.bounds();
    return s;
}

// The steps act on the first control only. The second one gets nothing but the statements read
// back from the workbench, so any change that is missing from them, or written wrongly, appears as
// a difference in values, bounds or pixels.
TEST(WorkbenchBasic, ThreeConfigurationsPerClassReplayToTheSameValuesRowsAndPixels) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    Workbench bench(host);
    struct Configuration {
        const char* className;
        std::vector<std::string> steps;  // "Name=typed" through the editor, "@l,t,w,h" placed, else a statement
    };
    const Configuration configurations[] = {
        {"BevelButton", {"Caption=&Save \"all\"", "CaptionAlign=left", "Bold=True", "@10,20,120,40"}},
        {"BevelButton",
         {"HasMenu=1", "AddRow \"Open\"", "AddRow \"Sa\"\"ve\"", "AddSeparator", "List(0) = \"Close\"", "RemoveRow 1",
          "InsertRow 0, \"First\"", "MenuValue=2", "Icon=gem", "IconAlign=right", "@-6,3,300,60"}},
        {"BevelButton",
         {"ButtonType=toggle", "Value=True", "Bevel=2", "TextFont=Courier", "TextSize=14", "Italic=True",
          "Underline=True", "CaptionPlacement=4", "Icon=stripes", "CaptionDelta=3", "IconDX=2", "IconDY=1",
          "addActionNotificationReceiver receiver1", "Caption=Twice", "Caption=Once", "@0,0,20,20"}},
        {"ChasingArrows", {"@5,5,16,16"}},
        {"ChasingArrows", {"@-4,7,16,16"}},
        {"ChasingArrows", {"@0,0,40,24"}},
        {"LittleArrows", {"@0,0,13,23"}},
        {"LittleArrows", {"@30,2,20,40"}},
        {"LittleArrows", {"@-5,-9,13,23"}},
        {"Placard", {"Value=True"}},
        {"Placard", {"@0,0,3,3"}},
        {"Placard", {"Value=True", "@10,300,200,20", "Value=False"}},
        {"Separator", {"@0,0,4,64"}},
        {"Separator", {"@10,-10,100,4"}},
        {"Separator", {"@1,1,1,1"}},
        {"PopupArrow", {"Facing=3"}},
        {"PopupArrow", {"Facing=7", "@5,5,20,20"}},
        {"PopupArrow", {"Facing=0", "Facing=5", "@-2,-3,10,10"}},
        {"DisclosureTriangle", {"Value=True"}},
        {"DisclosureTriangle", {"Facing=1"}},
        {"DisclosureTriangle", {"Facing=1", "Value=True", "@8,-4,30,30"}},
        {"ImageWell", {"Image=gem"}},
        {"ImageWell", {"Image=stripes", "@0,0,20,10"}},
        {"ImageWell", {"Image=dot", "Image=none", "@3,4,32,32"}},
    };
    for (const Configuration& configuration : configurations) {
        std::string trace = configuration.className;
        for (const std::string& s : configuration.steps) trace += " | " + s;
        SCOPED_TRACE(trace);
        // Both controls are placed the same way before any step runs, so they start out equal and
        // their later differences come from the steps and the statements alone.
        Control* original = host.place(configuration.className);
        Control* replayed = host.place(configuration.className);
        ASSERT_NE(original, nullptr);
        ASSERT_NE(replayed, nullptr);
        const auto groups = bktools::propertyGroups(original->classInfo());
        for (const std::string& step : configuration.steps) {
            std::string error;
            // A step is a typed property when its equals sign comes before its first space.
            // "Caption=&Save" has the sign at 7 and goes through the editor, while "List(0) = ..."
            // has a space at 7 and the sign at 8, so it runs as a statement. Without any space,
            // find gives npos, which is larger than any position, and "Value=True" also goes
            // through the editor.
            const size_t equals = step.find('=');
            if (step[0] == '@') {
                int l = 0, t = 0, w = 0, h = 0;
                ASSERT_EQ(sscanf(step.c_str() + 1, "%d,%d,%d,%d", &l, &t, &w, &h), 4);
                bench.place(*original, l, t, w, h);
            } else if (equals != std::string::npos && step.find(' ') > equals) {
                const PropertyEditor* editor = bktools::findEditor(groups, step.substr(0, equals));
                ASSERT_NE(editor, nullptr) << step;
                EditorValue value;
                ASSERT_TRUE(bktools::parseEditorValue(*editor, step.substr(equals + 1), value, error)) << error;
                bench.setProperty(*original, *editor, value);
            } else {
                ASSERT_TRUE(bench.run(*original, step, error)) << error;
            }
        }
        const std::vector<std::string> statements = bench.basic(*original);
        // The dot belongs to the searched text, so a name ending in 1 is not found inside one
        // ending in 11.
        const std::string from = bktools::basicName(*original) + ".", to = bktools::basicName(*replayed) + ".";
        std::string script;
        // The statement is copied because it is rewritten for the second control, while the script
        // keeps the original wording for the failure message.
        for (std::string statement : statements) {
            script += statement + "\n";
            // Each search starts again from the front and the loop ends when the first control's
            // name is gone. That works because the two names differ, so a replacement never brings
            // back the text being searched for.
            for (size_t at; (at = statement.find(from)) != std::string::npos;) statement.replace(at, from.size(), to);
            std::string error;
            // The list can also hold a BASIC comment line, as it does for a notification receiver,
            // so run has to accept such a line as well.
            EXPECT_TRUE(bench.run(*replayed, statement, error)) << statement << ": " << error;
        }
        SCOPED_TRACE("the BASIC:\n" + script);
        const Seen a = seen(host, bench, *original), b = seen(host, bench, *replayed);
        EXPECT_EQ(b.values, a.values);
        EXPECT_EQ(b.bounds.left, a.bounds.left);
        EXPECT_EQ(b.bounds.top, a.bounds.top);
        EXPECT_EQ(b.bounds.right, a.bounds.right);
        EXPECT_EQ(b.bounds.bottom, a.bounds.bottom);
        // The pixels are compared after the bounds, so when both fail the bounds are the first
        // place to look.
        EXPECT_EQ(b.pixels.differingFrom(a.pixels), 0);
        host.destroy(original);
        host.destroy(replayed);
    }
    for (const std::string& p : host.problems()) ADD_FAILURE() << p;
}

// The pane in the reference's style, one statement per change, the last value of a property kept.
TEST(WorkbenchBasic, StatementsReadAsTheReferenceWritesThem) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    Workbench bench(host);
    Control* c = host.place("BevelButton");
    std::string error;
    // The calls are written in differing forms on purpose of the check: AddRow has parentheses
    // here and comes back without them, and Caption is set twice with other changes in between.
    for (const char* s : {"Caption = \"x\"", "HasMenu = 1", "AddRow(\"Open\")", "AddSeparator", "List(0) = \"Save\"",
                          "Caption = \"&Save\"", "addActionNotificationReceiver log1", "Icon = Nil"})
        EXPECT_TRUE(bench.run(*c, s, error)) << s << ": " << error;
    // The first Caption is gone, and the kept one stands where the later write happened, after
    // List. Method calls all stay, even though List(0) overwrites the row AddRow made, and the
    // explanation of log1 comes ahead of every statement.
    EXPECT_EQ(bench.basic(*c), (std::vector<std::string>{
                                   "' log1: an object whose class implements actionNotificationReceiver",
                                   "BevelButton1.HasMenu = 1",
                                   "BevelButton1.AddRow \"Open\"",
                                   "BevelButton1.AddSeparator",
                                   "BevelButton1.List(0) = \"Save\"",
                                   "BevelButton1.Caption = \"&Save\"",
                                   "BevelButton1.addActionNotificationReceiver log1",
                                   "BevelButton1.Icon = Nil",
                               }));
    host.destroyAll();
}

}  // namespace
