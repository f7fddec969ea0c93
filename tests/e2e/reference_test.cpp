// docs/reference.md is what the built DLL's records say: the test regenerates it from the DLL
// and fails on any difference, and checks that the hand-written notes cover what the records
// declare, and that the BASIC examples name only members, handlers and interfaces that the records
// declare, so a renamed property cannot leave a wrong example behind.
#include "tools/reference.h"

#include <stdio.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/plugin_library.h"
#include "host/testing/host_testing.h"
#include "tools/reference_examples.h"
#include "tools/reference_notes.h"

namespace {

using bkhost::testing::HostTest;

// Splits at line feeds. A final line feed adds no empty line, and empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool readFile(const char* path, std::string& text) {
    // Binary mode keeps line ends as they are, so the comparison with the generated text is byte
    // for byte.
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    char buffer[4096];
    // Appends to the caller's string, so it should start empty; fread's count ends the loop at the
    // end of the file.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    fclose(file);
    return true;
}

class BasicReferenceTest : public HostTest {
protected:
    bool registered(const std::string& className) const {
        for (const std::string& name : host->registeredClassNames())
            if (name == className) return true;
        return false;
    }
};

TEST_F(BasicReferenceTest, CommittedReferenceIsWhatTheDllGenerates) {
    // Done before generating, so that the text comes from a host set up by the same function the
    // tools library provides.
    bktools::configureReferenceHost(*host);
    const std::string generated = bktools::basicReference(*host);
    std::string committed;
    ASSERT_TRUE(readFile(BK_REFERENCE_FILE, committed)) << "cannot read " << BK_REFERENCE_FILE;
    if (generated == committed) return;
    const std::vector<std::string> want = splitLines(generated), have = splitLines(committed);
    // Finds the first differing line for the message. If one text is the beginning of the other,
    // the loop stops at the shorter one's end and the message says "(end of file)" for it.
    size_t line = 0;
    while (line < want.size() && line < have.size() && want[line] == have[line]) ++line;
    ADD_FAILURE() << BK_REFERENCE_FILE << " differs from what the DLL generates, first at line " << line + 1
                  << ":\n  committed: " << (line < have.size() ? have[line] : "(end of file)")
                  << "\n  generated: " << (line < want.size() ? want[line] : "(end of file)")
                  << "\nRun tools/write-reference after ./dev build to bring it up to date.";
}

// Walks from the records to the notes, so a newly registered class or enumeration without notes
// fails here.
TEST_F(BasicReferenceTest, NotesCoverEveryRegisteredClassAndEnumeration) {
    for (const std::string& name : host->registeredClassNames()) {
        SCOPED_TRACE(name);
        EXPECT_NE(bktools::classNotes(name), nullptr) << "no description of the class";
        for (const bkhost::PropertyInfo& p : host->classInfo(name).properties) {
            // A count of 0 marks a property that is not an enumeration and needs no meanings.
            if (p.enumCount == 0) continue;
            const std::vector<const char*>* meanings = bktools::enumerationMeanings(name, p.name);
            // Fatal because the pointer is read next; the other checks let the loop go on to
            // further properties.
            ASSERT_NE(meanings, nullptr) << p.name << " has " << p.enumCount << " values and no meanings";
            // One meaning per value: an enumeration of three values with two meanings fails.
            EXPECT_EQ(static_cast<int32_t>(meanings->size()), p.enumCount) << p.name;
            EXPECT_NE(bktools::enumerationRemark(name, p.name), nullptr) << p.name << ": nothing on numbers outside the list";
        }
    }
}

// ---- the examples ---------------------------------------------------------------------------------

bool declaresMember(const bkhost::ClassInfo& info, const std::string& member) {
    // A member may be a property, a method, an event or one of the names the environment supplies;
    // the comparison is exact, including case.
    for (const bkhost::PropertyInfo& p : info.properties)
        if (p.name == member) return true;
    for (const bkhost::MethodInfo& m : info.methods)
        if (m.name() == member) return true;
    for (const bkhost::EventInfo& e : info.events)
        if (e.name() == member) return true;
    for (const char* name : bktools::environmentMembers())
        if (member == name) return true;
    return false;
}

// What one example names: Control1.Member and Me.Member uses, handler lines, implemented interfaces.
struct ExampleNames {
    std::vector<std::pair<std::string, std::string>> members;  // the class, or "Me"; the member
    std::vector<std::string> handlers;                         // "MouseDown(X As Integer, ...) As Boolean"
    std::vector<std::string> interfaces;
};

ExampleNames namesIn(const std::string& code) {
    ExampleNames names;
    // Matches Me or a capitalised name ending in digits, then a dot and the member:
    // "BevelButton1.Value" gives BevelButton1 and Value. A name without digits is not taken for a
    // control.
    static const std::regex member(R"(\b(Me|[A-Z][A-Za-z]*[0-9]+)\.([A-Za-z_][A-Za-z0-9_]*))");
    // Captures from the routine's name to the last character that is not blank. "End Sub" does not
    // match, since the line must begin with Sub or Function.
    static const std::regex handler(R"(^\s*(Sub|Function)\s+(.*\S)\s*$)");
    static const std::regex implements(R"(\b[Ii]mplements\s+([A-Za-z_][A-Za-z0-9_]*))");
    for (const std::string& line : splitLines(code)) {
        // Cuts the line at the first apostrophe, or keeps it whole if there is none. Only the
        // handler match uses the result; members and interfaces are sought in the whole line, so
        // those named in comments are checked too.
        const std::string statement = line.substr(0, line.find('\''));  // comments may name classes too
        for (std::sregex_iterator m(line.begin(), line.end(), member), end; m != end; ++m) {
            std::string owner = (*m)[1];
            // Drops the number the control got as an instance: BevelButton1 becomes the class
            // BevelButton.
            if (owner != "Me") owner = owner.substr(0, owner.find_first_of("0123456789"));
            names.members.emplace_back(owner, (*m)[2]);
        }
        std::smatch match;
        if (std::regex_match(statement, match, handler)) names.handlers.push_back(match[2]);
        for (std::sregex_iterator m(line.begin(), line.end(), implements), end; m != end; ++m)
            names.interfaces.push_back((*m)[1]);
    }
    return names;
}

// The handler line of an event: its declaration, with "()" allowed after one without arguments.
bool handlesEvent(const bkhost::ClassInfo& info, const std::string& handler) {
    // Compares the full text, so a changed parameter name, type or result in the record makes the
    // example fail.
    for (const bkhost::EventInfo& e : info.events)
        if (handler == e.declaration || handler == e.declaration + "()") return true;
    return false;
}

bool takesInterface(const bkhost::ClassInfo& info, const std::string& interfaceName) {
    // The closing bracket pins the name's end, so a longer interface name does not match; the
    // parameter must therefore be the last one of the method.
    for (const bkhost::MethodInfo& m : info.methods)
        if (m.declaration.find("As " + interfaceName + ")") != std::string::npos) return true;
    return false;
}

// Checks each example in both directions of use: what it calls on controls, and what it implements
// to be called back.
TEST_F(BasicReferenceTest, ExamplesNameOnlyWhatTheRecordsDeclare) {
    for (const bktools::BasicExample& example : bktools::basicExamples()) {
        SCOPED_TRACE(std::string(example.className) + " example: " + example.text);
        ASSERT_TRUE(registered(example.className)) << "no such class";
        const bkhost::ClassInfo info = host->classInfo(example.className);
        const ExampleNames names = namesIn(example.code);
        // Without this, an example in which the patterns find nothing would pass the loops below
        // unchecked.
        EXPECT_FALSE(names.members.empty() && names.handlers.empty()) << "the example names nothing of the class";

        for (const auto& use : names.members) {
            // Me stands for the class the example belongs to; another owner is looked up by its
            // own name, so an example may use several controls.
            const std::string& owner = use.first == "Me" ? info.name : use.first;
            if (!registered(owner)) continue;  // a control of the environment or of the program
            EXPECT_TRUE(declaresMember(host->classInfo(owner), use.second))
                << use.first << "." << use.second << ": " << owner << " declares no such member";
        }
        for (const std::string& interfaceName : names.interfaces)
            EXPECT_TRUE(takesInterface(info, interfaceName)) << "no method of " << info.name << " takes " << interfaceName;
        for (const std::string& handler : names.handlers) {
            bool known = handlesEvent(info, handler);
            // A handler that is no event may still be a routine of an interface, but only of one
            // that this same example implements.
            for (const bktools::InterfaceRoutine& routine : bktools::interfaceRoutines())
                for (const std::string& implemented : names.interfaces)
                    known = known || (implemented == routine.interfaceName && handler == routine.declaration);
            EXPECT_TRUE(known) << "\"" << handler << "\" is not the declaration of an event of " << info.name
                               << " nor a routine of an interface the example implements";
        }
    }
}

// A variable an example assigns is declared in it: with Dim, as a parameter of its handler, or
// in a comment that says the window has it as a property ("' The window has a property Count As
// Integer"). A reader who copies the example then knows what to add.
TEST_F(BasicReferenceTest, ExamplesAssignOnlyVariablesTheyDeclare) {
    static const std::regex assignment(R"(^\s*(?:If\s.*\sThen\s+)?([A-Za-z_][A-Za-z0-9_]*)\s*=)");
    static const std::regex declaration(
        R"((?:\bDim\s+|\bproperty\s+|[(,]\s*)([A-Za-z_][A-Za-z0-9_]*)\s+As\b)");
    for (const bktools::BasicExample& example : bktools::basicExamples()) {
        SCOPED_TRACE(std::string(example.className) + " example: " + example.text);
        const std::string code = example.code;
        std::vector<std::string> declared;
        for (std::sregex_iterator m(code.begin(), code.end(), declaration), end; m != end; ++m)
            declared.push_back((*m)[1]);
        for (const std::string& line : splitLines(code)) {
            const std::string statement = line.substr(0, line.find('\''));
            std::smatch match;
            if (!std::regex_search(statement, match, assignment)) continue;
            bool known = false;
            for (const std::string& name : declared) known = known || name == match[1];
            EXPECT_TRUE(known) << "\"" << line << "\" assigns " << match[1] << ", which the example never declares";
        }
    }
}

// The guide's list of the routines bevelkit looks up is the DLL's: every host routine whose name
// the library file holds as a string (each lookup asks by name), no more and no fewer.
TEST_F(BasicReferenceTest, GuideNamesEveryRoutineTheDllLooksUp) {
    std::string guide, library;
    const std::string guidePath = std::string(BK_DOCS_DIR) + "/user-guide.md";
    ASSERT_TRUE(readFile(guidePath.c_str(), guide)) << "cannot read " << guidePath;
    const std::string libraryPath = bkhost::detail::PluginLibrary::defaultPath();
    ASSERT_TRUE(readFile(libraryPath.c_str(), library)) << "cannot read " << libraryPath;
    const size_t from = guide.find("- Through that routine it asks for");
    const size_t to = guide.find("- An environment that supports version 5", from);
    ASSERT_NE(from, std::string::npos) << "the guide's list of lookups moved";
    ASSERT_NE(to, std::string::npos) << "the guide's list of lookups moved";
    const std::string list = guide.substr(from, to - from);
    std::vector<std::string> listed, lookedUp;
    static const std::regex name("`([A-Za-z0-9]+)`");
    for (std::sregex_iterator m(list.begin(), list.end(), name), end; m != end; ++m)
        if (std::find(listed.begin(), listed.end(), (*m)[1]) == listed.end()) listed.push_back((*m)[1]);
    for (const std::string& routine : bkhost::Host::routineNames()) {
        // The byte before a name may be anything (data of the constant before it).
        if (library.find(routine + std::string(1, '\0')) != std::string::npos) lookedUp.push_back(routine);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(lookedUp.begin(), lookedUp.end());
    EXPECT_GE(lookedUp.size(), 20u) << "the library file holds too few routine names: not the plug-in?";
    EXPECT_EQ(listed, lookedUp);
}

// The guide's table of what repaints when code sets it: one row per class with properties, each
// property in the column that the DLL's behaviour puts it in, found by setting it through the host.
TEST_F(BasicReferenceTest, GuideSaysWhichPropertiesRepaintWhenSetFromCode) {
    std::string guide;
    const std::string path = std::string(BK_DOCS_DIR) + "/user-guide.md";
    ASSERT_TRUE(readFile(path.c_str(), guide)) << "cannot read " << path;
    static const std::regex name("`([A-Za-z]+)`");
    auto namesIn = [](const std::string& cellText) {
        std::vector<std::string> names;
        for (std::sregex_iterator m(cellText.begin(), cellText.end(), name), end; m != end; ++m) names.push_back((*m)[1]);
        return names;
    };
    for (const std::string& className : host->registeredClassNames()) {
        const bkhost::ClassInfo info = host->classInfo(className);
        if (info.properties.empty()) continue;
        SCOPED_TRACE(className);
        std::vector<std::string> row;  // the cells of the class's row: class, repaints, stored only
        for (const std::string& line : splitLines(guide)) {
            if (line.rfind("| `" + className + "` |", 0) != 0) continue;
            std::istringstream cells(line.substr(1));
            for (std::string c; std::getline(cells, c, '|');) row.push_back(c);
        }
        ASSERT_GE(row.size(), 3u) << "no row for the class in the guide's \"Setting properties from code\"";
        const std::vector<std::string> repaints = namesIn(row[1]), stored = namesIn(row[2]);
        for (const bkhost::PropertyInfo& p : info.properties) {
            const bool redraws = bktools::redrawsWhenSet(*host, className, p);
            const auto count = [&](const std::vector<std::string>& names) {
                return std::count(names.begin(), names.end(), p.name);
            };
            EXPECT_EQ(count(repaints), redraws ? 1 : 0) << p.name << (redraws ? " repaints" : " does not repaint");
            EXPECT_EQ(count(stored), redraws ? 0 : 1) << p.name << (redraws ? " repaints" : " does not repaint");
        }
    }
}

TEST_F(BasicReferenceTest, EveryClassHasAnExampleAndAPicture) {
    for (const std::string& name : host->registeredClassNames()) {
        SCOPED_TRACE(name);
        bool example = false;
        for (const bktools::BasicExample& e : bktools::basicExamples()) example = example || name == e.className;
        EXPECT_TRUE(example) << "no BASIC example";
        std::string picture;
        const std::string path = std::string(BK_DOCS_DIR) + "/" + bktools::picturePath(name);
        // The first four bytes of the PNG signature are enough to tell a picture from an empty or
        // wrong file; a missing file fails already in readFile.
        EXPECT_TRUE(readFile(path.c_str(), picture) && picture.compare(0, 4, "\x89PNG") == 0)
            << path << " is not a PNG picture; ./dev build draws it";
    }
}

}  // namespace
