// The playground's workbench driven from outside its process with real X input (xdotool), as a
// user would: every property of every class changed through its editor, methods run from the
// statement box and the menu they built opened with the mouse, event answers, moving and
// resizing, and --select/--set on the command line. Pixels are compared with the same control
// drawn here, through this program's own host, with the same values: the gallery's way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/testing/pixels.h"
#include "tests/e2e/playground_session.h"
#include "tools/workbench.h"

namespace {

using bke2e::PlaygroundSession;
using bke2e::Screenshot;
using bke2e::words;
using bktools::EditorKind;

// How long a wait for the playground's reaction may last before the test gives up: only a
// playground that never reacts reaches it, since every wait ends as soon as the log shows the
// effect, so how busy the machine is decides nothing.
constexpr DWORD hangGuard = 120000;

RECT rectAt(const std::vector<std::string>& w, size_t first) {
    return {atoi(w[first].c_str()), atoi(w[first + 1].c_str()), atoi(w[first + 2].c_str()), atoi(w[first + 3].c_str())};
}

class WorkbenchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        for (const std::string& line : session.lines()) {
            const std::vector<std::string> w = words(line);
            if (w.size() == 6 && w[0] == "workbench") windows[w[1]] = rectAt(w, 2);
            if (w.size() == 6 && w[0] == "place") labels.push_back(w[1]);
        }
    }
    void TearDown() override {
        EXPECT_TRUE(session.close(hangGuard));
        for (const std::string& line : session.lines()) EXPECT_NE(line.compare(0, 8, "problem:"), 0) << line;
    }

    void xdotool(const std::string& arguments) {
        std::string error;
        ASSERT_TRUE(session.xdotool(arguments, error)) << error;
    }
    std::string at(int x, int y) const {
        const POINT p = session.toScreen(x, y);
        return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y);
    }
    std::string atCentre(const RECT& r) const { return at((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // A combo box's own field, not the list it drops down.
    std::string atField(const RECT& r) const { return at((r.left + r.right) / 2, r.top + 10); }
    // Runs the xdotool commands and waits for the first log line from now on with the prefix,
    // and then for the line that says the commands are done, when they end later (a drop-down
    // list closing, the right button let go): xdotool runs on its own, and the next commands
    // must not overtake these.
    int act(const std::string& commands, const std::string& prefix, const std::string& done = "") {
        const size_t from = session.lines().size();
        std::string error;
        EXPECT_TRUE(session.xdotool(commands, error)) << error;
        const int line = session.waitForPrefix(from, prefix, hangGuard);
        EXPECT_GE(line, 0) << "no \"" << prefix << "\" in the log after: xdotool " << commands;
        if (!done.empty()) {
            EXPECT_GE(session.waitForPrefix(from, done, hangGuard), 0) << "no \"" << done << "\" after: " << commands;
        }
        return line;
    }
    // The last line with the prefix, from `from` on: its words.
    std::vector<std::string> last(const std::string& prefix, size_t from = 0) {
        std::vector<std::string> found;
        const std::vector<std::string> lines = session.lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].compare(0, prefix.size(), prefix) == 0) found = words(lines[i]);
        return found;
    }
    // Picks the control from the list of placed controls with the keyboard.
    void selectFromList(const std::string& label) {
        size_t index = 0;
        while (index < labels.size() && labels[index] != label) ++index;
        ASSERT_LT(index, labels.size()) << label << " was not placed";
        std::string keys = " key Home";
        for (size_t i = 0; i < index; ++i) keys += " key Down";
        const int selected =
            act(atField(windows["control"]) + " click 1 sleep 0.3" + keys + " key Return", "select " + label, "closeup control");
        ASSERT_GE(selected, 0);
        // The list's rows and the pane are logged after the selection, the pane last.
        ASSERT_GE(session.waitForPrefix(static_cast<size_t>(selected), "basic end", hangGuard), 0);
    }
    // xdotool commands that replace a field's text by typing; xdotool runs on its own, so these
    // go into the same command as the click that follows them.
    // Typed as key presses: xdotool's type would take the commands after it as more text.
    std::string typing(const RECT& field, const std::string& text) const {
        std::string keys;
        for (char c : text) {
            static const std::map<char, const char*> named = {
                {' ', "space"},     {'&', "ampersand"}, {'"', "quotedbl"}, {'(', "parenleft"}, {')', "parenright"},
                {',', "comma"},     {'=', "equal"},     {'-', "minus"},    {'.', "period"},    {'_', "underscore"},
            };
            auto found = named.find(c);
            keys += " " + (found != named.end() ? std::string(found->second) : std::string(1, c));
        }
        return atCentre(field) + " click 1 sleep 0.2 key End shift+Home BackSpace key --delay 20" + keys + " ";
    }
    // The editor shown last since `from`: its kind and rectangle (the Set button's line apart).
    std::vector<std::string> lastEditor(size_t from) {
        std::vector<std::string> found;
        const std::vector<std::string> lines = session.lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].compare(0, 7, "editor ") == 0 && lines[i].compare(0, 11, "editor set ") != 0)
                found = words(lines[i]);
        return found;
    }

    PlaygroundSession session;
    std::map<std::string, RECT> windows;
    std::vector<std::string> labels;
};

// The same control drawn here through this program's own host, with the values given.
struct Replica {
    bkhost::Host host{[] {
        bkhost::HostOptions o;
        o.distinctSysColours = false;
        return o;
    }()};
    bktools::Workbench bench{host};
    Replica() { host.setSpecialBackground(GetSysColor(COLOR_BTNFACE)); }
    // Compares the control's pixels in the shot with the same class drawn with these settings.
    ::testing::AssertionResult sameAs(const Screenshot& shot, const std::string& className, const RECT& b,
                                      const std::vector<std::pair<std::string, std::string>>& settings) {
        bkhost::Control* c = host.place(className, b.left, b.top, b.right, b.bottom);
        if (!c) return ::testing::AssertionFailure() << "no class " << className;
        const auto groups = bktools::propertyGroups(c->classInfo());
        for (const auto& [name, typed] : settings) {
            const bktools::PropertyEditor* editor = bktools::findEditor(groups, name);
            bktools::EditorValue value;
            std::string error;
            if (!editor || !bktools::parseEditorValue(*editor, typed, value, error))
                return ::testing::AssertionFailure() << name << "=" << typed << ": " << error;
            bench.setProperty(*c, *editor, value);
        }
        // An animated control (the chasing arrows) shows whichever frame its idle calls have
        // reached: the shot must be one of the frames the next idle calls draw.
        auto result = sameAs(shot, *c, b);
        for (int frame = 1; frame < animationFrames && !result; ++frame) {
            c->idle();
            if (sameAs(shot, *c, b)) result = ::testing::AssertionSuccess();
        }
        host.destroy(c);
        return result;
    }
    static constexpr int animationFrames = 8;
    // The control drawn here as the playground draws it: on the window's colour.
    static ::testing::AssertionResult sameAs(const Screenshot& shot, bkhost::Control& c, const RECT& b) {
        HDC dc = c.canvasDC();
        const RECT whole = {b.left, b.top, b.right + bkhost::canvasMargin, b.bottom + bkhost::canvasMargin};
        FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
        c.redraw();
        return bkhost::testing::comparePixels(
            c.className().c_str(), b.left, b.top, b.right - b.left, b.bottom - b.top,
            [&](int x, int y) { return c.pixel(x, y); }, [&](int x, int y) { return shot.at(x, y); });
    }
};

// What each editor is given, and what the list then reads back.
struct Change {
    std::string typed;  // as --set or the replica takes it
    std::string shown;  // the value in the "set" line
};

Change changeFor(const bktools::PropertyEditor& editor) {
    switch (editor.kind) {
    case EditorKind::text:
        return editor.info.name == "TextFont" ? Change{"Courier New", "\"Courier New\""} : Change{"Tes&t", "\"Tes&t\""};
    case EditorKind::number:
        return {"5", "5"};
    case EditorKind::enumeration:
        return {std::to_string(editor.choices.back().value), editor.choices.back().label};
    case EditorKind::checkBox:
        return {"True", "True"};
    case EditorKind::picture:
        return {"stripes", "stripes"};
    }
    return {};
}

TEST_F(WorkbenchEndToEnd, EveryPropertyOfEveryClassChangesThroughItsEditorAndDrawsAsTheGalleryWould) {
    Replica replica;
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        const std::string className = label.substr(0, label.find('#'));
        selectFromList(label);
        const auto groups = bktools::propertyGroups(replica.host.classInfo(className));
        std::map<std::string, RECT> rows;
        for (const std::string& line : session.lines())
            if (words(line).size() == 7 && words(line)[0] == "row" && words(line)[1] == label)
                rows[words(line)[2]] = rectAt(words(line), 3);
        size_t properties = 0;
        for (const auto& g : groups) properties += g.properties.size();
        EXPECT_EQ(rows.size(), properties) << "rows listed for the class's properties";

        std::vector<std::pair<std::string, std::string>> settings;
        for (const auto& group : groups)
            for (const bktools::PropertyEditor& editor : group.properties) {
                const std::string& name = editor.info.name;
                SCOPED_TRACE(name);
                const size_t before = session.lines().size();
                ASSERT_GE(act(atCentre(rows[name]) + " click 1", "editor "), 0);
                const std::vector<std::string> shown = last("editor ", before);
                ASSERT_GE(shown.size(), 6u);
                const Change change = changeFor(editor);
                const RECT field = rectAt(shown, 2);
                const std::string expected = "set " + label + " " + name + " " + change.shown;
                if (editor.kind == EditorKind::text || editor.kind == EditorKind::number) {
                    ASSERT_EQ(shown.size(), 11u) << "no Set button beside the field";
                    const RECT set = rectAt(shown, 7);
                    ASSERT_GE(act(typing(field, change.typed) + atCentre(set) + " click 1", expected), 0);
                } else if (editor.kind == EditorKind::checkBox) {
                    ASSERT_GE(act(atCentre(field) + " click 1", expected), 0);
                } else {
                    const size_t steps = editor.kind == EditorKind::picture ? 2 : editor.choices.size() - 1;
                    std::string keys = " key Home";
                    for (size_t i = 0; i < steps; ++i) keys += " key Down";
                    ASSERT_GE(act(atField(field) + " click 1 sleep 0.3" + keys + " key Return", expected, "closeup choice"), 0);
                }
                settings.emplace_back(name, change.typed);
            }
        // What the host wrote itself waits for the next paint: ask for it, as a user would.
        ASSERT_GE(act(atCentre(windows["repaint"]) + " click 1", "repaint " + label), 0);
        Screenshot shot;
        ASSERT_TRUE(session.dump(shot));
        if (session.lines().empty()) continue;
        RECT bounds = session.control(label);
        EXPECT_TRUE(replica.sameAs(shot, className, bounds, settings));
    }
}

// The statements of the BASIC pane as the log last showed them for the control.
std::vector<std::string> basicPane(const std::vector<std::string>& lines, const std::string& label) {
    std::vector<std::string> pane;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line == "basic begin " + label) {
            inside = true;
            pane.clear();
        } else if (line == "basic end") {
            inside = false;
        } else if (inside && line.compare(0, 6, "basic ") == 0) {
            pane.push_back(line.substr(6));
        }
    }
    return pane;
}

TEST_F(WorkbenchEndToEnd, AMenuBuiltWithMethodsShowsItsRowsWhenOpenedWithTheMouseAndThePaneReplays) {
    const RECT button = session.control("BevelButton#1");
    // A click on a control selects it.
    ASSERT_GE(act(atCentre(session.control("Placard#1")) + " click 1", "select Placard#1"), 0);
    ASSERT_GE(act(atCentre(button) + " click 1", "select BevelButton#1"), 0);
    auto runStatement = [&](const std::string& text) {
        ASSERT_GE(act(typing(windows["statement"], text) + atCentre(windows["run"]) + " click 1",
                      "run BevelButton#1 " + text),
                  0);
    };
    for (const char* s : {"DeleteAllRows", "AddRow \"Open\"", "AddRow \"Save\"", "AddRow \"Close\"",
                          "List(1) = \"Save as\"", "InsertRow 0, \"New\"", "RemoveRow 3", "AddSeparator",
                          "AddRow \"Quit\"", "addActionNotificationReceiver r1"})
        runStatement(s);

    // The receiver added hears the next press, newest first; removed, it hears nothing more.
    size_t from = session.lines().size();
    ASSERT_GE(act(atCentre(button) + " click 1", "PerformAction receiver"), 0);
    EXPECT_GE(session.waitForPrefix(from, "PerformAction r1", 0), 0) << "the added receiver was not notified";
    runStatement("removeActionNotificationReceiver r1");
    from = session.lines().size();
    ASSERT_GE(act(atCentre(button) + " click 1", "PerformAction receiver"), 0);
    EXPECT_LT(session.waitForPrefix(from, "PerformAction r1", 0), 0) << "the removed receiver was notified";

    runStatement("HasMenu = 1");
    from = session.lines().size();
    ASSERT_GE(act(atCentre(button) + " click 1", "menu row 4 "), 0);
    std::vector<std::string> rows;
    const std::vector<std::string> lines = session.lines();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].compare(0, 9, "menu row ") == 0) rows.push_back(words(lines[i])[3]);
    EXPECT_EQ(rows, (std::vector<std::string>{"\"New\"", "\"Open\"", "\"Save", "\"\"", "\"Quit\""}));
    ASSERT_GE(act("key Escape", "MenuValue"), 0);

    // The pane, replayed through this program's host, draws the button the same way.
    const std::vector<std::string> pane = basicPane(session.lines(), "BevelButton#1");
    ASSERT_FALSE(pane.empty());
    EXPECT_EQ(pane.back(), "BevelButton1.HasMenu = 1");
    ASSERT_GE(act(atCentre(windows["repaint"]) + " click 1", "repaint BevelButton#1"), 0);
    Screenshot shot;
    ASSERT_TRUE(session.dump(shot));
    Replica replica;
    bkhost::Control* c = replica.host.place("BevelButton", button.left, button.top, button.right, button.bottom);
    std::string script;
    for (const std::string& statement : pane) {
        std::string error;
        script += statement + "\n";
        EXPECT_TRUE(replica.bench.run(*c, statement, error)) << statement << ": " << error;
    }
    SCOPED_TRACE(script);
    for (int32_t row = 0; row < 6; ++row) {
        std::string error, text;
        ASSERT_TRUE(replica.bench.run(*c, "List(" + std::to_string(row) + ")", error, &text)) << error;
        const char* expected[] = {"\"New\"", "\"Open\"", "\"Save as\"", "\"\"", "\"Quit\"", "\"\""};
        EXPECT_EQ(text, expected[row]) << "row " << row;
    }
    EXPECT_TRUE(Replica::sameAs(shot, *c, button));
}

// Moving and resizing with the right button and with the numbers: drawn at once at the new
// bounds, and nothing left where it was.
TEST_F(WorkbenchEndToEnd, MovedAndResizedControlsDrawAtTheirNewBoundsAndLeaveNothingBehind) {
    Replica replica;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Step {
        const char* how;
        RECT to;
    };
    RECT now = session.control("Placard#1");
    const Step steps[] = {
        {"drag", {300, 88, 380, 128}},
        {"corner", {300, 88, 340, 108}},
        {"numbers", {420, 90, 424, 93}},  // not square: a width taken for the height shows
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        const RECT& to = step.to;
        const std::string moved = "moved Placard#1 " + std::to_string(to.left) + " " + std::to_string(to.top) + " " +
                                  std::to_string(to.right) + " " + std::to_string(to.bottom);
        if (std::string(step.how) == "drag") {
            const int x = (now.left + now.right) / 2, y = (now.top + now.bottom) / 2;
            ASSERT_GE(act(at(x, y) + " mousedown 3 sleep 0.2 " + at(x + (to.left - now.left), y + (to.top - now.top)) +
                              " sleep 0.2 mouseup 3",
                          moved, "dropped"),
                      0);
        } else if (std::string(step.how) == "corner") {
            const int x = now.right - 2, y = now.bottom - 2;
            ASSERT_GE(act(at(x, y) + " mousedown 3 sleep 0.2 " + at(x + (to.right - now.right), y + (to.bottom - now.bottom)) +
                              " sleep 0.2 mouseup 3",
                          moved, "dropped"),
                      0);
        } else {
            const char* fields[] = {"left", "top", "width", "height"};
            const long values[] = {to.left, to.top, to.right - to.left, to.bottom - to.top};
            std::string commands;
            for (int i = 0; i < 4; ++i) commands += typing(windows[fields[i]], std::to_string(values[i]));
            ASSERT_GE(act(commands + atCentre(windows["place"]) + " click 1", moved), 0);
        }
        Screenshot shot;
        ASSERT_TRUE(session.dump(shot));
        EXPECT_TRUE(replica.sameAs(shot, "Placard", to, {}));
        int left = 0;
        for (int y = now.top; y < now.bottom; ++y)
            for (int x = now.left; x < now.right; ++x) {
                // The class name, 6 to 22 pixels under the control, goes with it.
                const bool inside = (x >= to.left && x < to.right && y >= to.top && y < to.bottom) ||
                                    (y >= to.bottom + 6 && y < to.bottom + 22);
                left += !inside && shot.at(x, y) != face;
            }
        EXPECT_EQ(left, 0) << "pixels of the control left at its old bounds";
        now = to;
    }
    const std::vector<std::string> pane = basicPane(session.lines(), "Placard#1");
    EXPECT_EQ(pane, (std::vector<std::string>{"Placard1.Left = 420", "Placard1.Top = 90", "Placard1.Width = 4",
                                              "Placard1.Height = 3"}));
}

// MouseDown's answer decides whether the placard tracks the press; with no handler it counts as False.
TEST_F(WorkbenchEndToEnd, EachEventAnswersAsChosenAndTheLogShowsItsParametersAndTheAnswer) {
    const RECT placard = session.control("Placard#1");
    const int x = (placard.left + placard.right) / 2, y = (placard.top + placard.bottom) / 2;
    const std::string point = " X=" + std::to_string(x) + " Y=" + std::to_string(y);
    ASSERT_GE(act(at(x, y) + " click 1", "release Placard#1"), 0);
    EXPECT_EQ(last("event Placard#1 MouseDown"),
              words("event Placard#1 MouseDown" + point + " answer True"));  // the window's first answer

    RECT row = {0, 0, 0, 0};
    for (const std::string& line : session.lines())
        if (words(line).size() == 7 && words(line)[0] == "handler-row" && words(line)[2] == "MouseDown")
            row = rectAt(words(line), 3);
    ASSERT_GT(row.right, 0) << "no row for MouseDown";
    ASSERT_GE(act(atCentre(row) + " click 1 sleep 0.3 " + atField(windows["answer"]) +
                      " click 1 sleep 0.3 key Home key Down key Down key Return",
                  "answer Placard#1 MouseDown False", "closeup answer"),
              0);
    size_t from = session.lines().size();
    ASSERT_GE(act(at(x, y) + " click 1", "event Placard#1 MouseDown" + point + " answer False"), 0);
    // Answering False ends the press: the next line is the answer changed below, no release.
    ASSERT_GE(act(atField(windows["answer"]) + " click 1 sleep 0.3 key Home key Return", "answer Placard#1 MouseDown none", "closeup answer"), 0);
    const std::vector<std::string> lines = session.lines();
    for (size_t i = from; i < lines.size(); ++i) EXPECT_NE(lines[i].compare(0, 17, "release Placard#1"), 0) << lines[i];
    ASSERT_GE(act(at(x, y) + " click 1", "event Placard#1 MouseDown no-handler"), 0);
}

// ---- the command line ----------------------------------------------------------------------

struct PlaygroundRun {
    DWORD exitCode = 0;
    std::vector<std::string> log;
};

std::string besideThisProgram(const char* file) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p(path, length);
    return p.substr(0, p.find_last_of("\\/")) + "\\" + file;
}

bool runPlayground(const std::string& arguments, const std::string& folder, PlaygroundRun& run) {
    const std::string log = folder + "\\playground.log";
    DeleteFileA(log.c_str());
    SetEnvironmentVariableA("BK_PLAYGROUND_LOG", nullptr);
    SetEnvironmentVariableA("BK_PLAYGROUND_DUMP", nullptr);
    const std::string program = besideThisProgram("bk_playground.exe");
    std::string command = "\"" + program + "\" --log \"" + log + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    const bool ended = WaitForSingleObject(process.hProcess, hangGuard) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    FILE* file = fopen(log.c_str(), "rb");
    std::string line;
    for (int c; file && (c = fgetc(file)) != EOF;) {
        if (c == '\n') {
            run.log.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (file) fclose(file);
    return ended;
}

std::string tempFolder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "bk-workbench-e2e-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

TEST(WorkbenchCommandLine, AnUnknownClassPropertyOrValueStopsWithAMessageNamingIt) {
    struct Case {
        const char* arguments;
        const char* named;
    };
    const Case cases[] = {
        {"--select Nope --screenshot x.png", "Nope"},
        {"--select Placard --set Colour=1", "Colour"},
        {"--select Placard --set Value=maybe", "maybe"},
        {"--select PopupArrow --set Facing=8", "\"8\""},
        {"--select ImageWell --set Image=cat", "cat"},
        {"--select BevelButton --set TextSize=2147483648", "2147483648"},
        {"--select Separator --set Width=wide", "Width"},
        // Left and Top are 16-bit coordinates, Width and Height not below 0; the screenshot
        // ends a run that wrongly takes them.
        {"--select Separator --set Left=-32769 --screenshot x.png", "-32769"},
        {"--select Separator --set Top=32768 --screenshot x.png", "32768"},
        {"--select Separator --set Height=-1 --screenshot x.png", "Height=-1"},
    };
    const std::string folder = tempFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        PlaygroundRun run;
        ASSERT_TRUE(runPlayground(c.arguments, folder, run)) << "it did not end by itself";
        EXPECT_EQ(run.exitCode, 1u);
        std::string failed;
        for (const std::string& line : run.log)
            if (line.compare(0, 7, "failed:") == 0) failed = line;
        EXPECT_NE(failed.find(c.named), std::string::npos) << "the message: " << failed;
    }
}

TEST(WorkbenchCommandLine, SelectAndSetBeforeTheScreenshotReproduceALook) {
    const std::string folder = tempFolder(), png = folder + "\\look.png";
    DeleteFileA(png.c_str());
    PlaygroundRun run;
    ASSERT_TRUE(runPlayground("--select DisclosureTriangle --set Value=True --set Facing=left --select PopupArrow "
                              "--set Facing=7 --set Left=400 --set Top=90 --set Width=20 --select BevelButton "
                              "--set \"Caption=Say \\\"hi\\\"\" --set ButtonType=sticky --set Icon=sample --screenshot \"" +
                                  png + "\"",
                              folder, run));
    EXPECT_EQ(run.exitCode, 0u);
    Screenshot shot;
    ASSERT_TRUE(bke2e::loadScreenshot(png, shot)) << png;
    RECT triangle = {0, 0, 0, 0}, arrow = {0, 0, 0, 0}, button = {0, 0, 0, 0};
    for (const std::string& line : run.log) {
        const std::vector<std::string> w = words(line);
        if (w.size() == 6 && (w[0] == "place" || w[0] == "moved")) {
            if (w[1] == "DisclosureTriangle#1") triangle = rectAt(w, 2);
            if (w[1] == "PopupArrow#1") arrow = rectAt(w, 2);
            if (w[1] == "BevelButton#1") button = rectAt(w, 2);
        }
    }
    EXPECT_EQ(arrow.left, 400);
    EXPECT_EQ(arrow.right, 420);
    Replica replica;
    EXPECT_TRUE(replica.sameAs(shot, "DisclosureTriangle", triangle, {{"Value", "True"}, {"Facing", "1"}}));
    EXPECT_TRUE(replica.sameAs(shot, "PopupArrow", arrow, {{"Facing", "7"}}));
    EXPECT_TRUE(replica.sameAs(shot, "BevelButton", button,
                               {{"Caption", "Say \"hi\""}, {"ButtonType", "2"}, {"Icon", "gem"}}));
}

// A plug-in of a class the playground does not know by name: its list comes from its records.
TEST(WorkbenchCommandLine, AClassOfAnotherPlugInIsListedFromItsRecordsAndSetAsItsEditorsWould) {
    const std::string folder = tempFolder(), png = folder + "\\gauge.png";
    const std::string plugin = "--plugin \"" + besideThisProgram("bk_gauge_plugin.dll") + "\" ";
    PlaygroundRun run;
    ASSERT_TRUE(runPlayground(plugin + "--select Gauge --set Label=Hi --set Level=2 --set Lit=True --set Count=-7 "
                                       "--screenshot \"" + png + "\"",
                              folder, run));
    EXPECT_EQ(run.exitCode, 0u);
    std::vector<std::string> rows, sets;
    for (const std::string& line : run.log) {
        const std::vector<std::string> w = words(line);
        if (w.size() == 7 && w[0] == "row" && w[1] == "Gauge#1" &&
            std::find(rows.begin(), rows.end(), w[2]) == rows.end())
            rows.push_back(w[2]);
        if (line.compare(0, 4, "set ") == 0) sets.push_back(line);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Label", "Level", "Lit", "Count"}));
    EXPECT_EQ(sets, (std::vector<std::string>{"set Gauge#1 Label \"Hi\"", "set Gauge#1 Level 2 =#902",
                                              "set Gauge#1 Lit True", "set Gauge#1 Count -7"}));

    PlaygroundRun refused;
    ASSERT_TRUE(runPlayground(plugin + "--select Gauge --set Level=3", folder, refused));
    EXPECT_EQ(refused.exitCode, 1u);
    ASSERT_FALSE(refused.log.empty());
    bool named = false;
    for (const std::string& line : refused.log) named = named || (line.find("failed:") == 0 && line.find("\"3\"") != std::string::npos);
    EXPECT_TRUE(named) << "no message naming the value 3";
}

}  // namespace
