// The playground's workbench: under the controls, the selected control's properties listed from
// its class's records with an editor for the chosen one, its methods run as BASIC statements, an
// answer per event, its bounds, and the BASIC that sets it up the same way. Everything goes
// through bktools::Workbench, which knows no class by name.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/playground.h"
#include "tools/playground_readable.h"

namespace bktools {

using bkhost::Control;

namespace {

// These ids run upwards from firstWorkbenchId in the order written, so an entry put in the middle
// shifts the ones after it. The static captions in the table below use 0 instead, because no code
// looks them up.
enum : int {
    controlComboId = firstWorkbenchId,
    propertyListId,
    textEditorId,
    choiceEditorId,
    checkEditorId,
    setButtonId,
    leftEditId,
    topEditId,
    widthEditId,
    heightEditId,
    placeButtonId,
    methodListId,
    statementEditId,
    runButtonId,
    eventListId,
    answerComboId,
    basicPaneId,
    editorLabelId,
    repaintButtonId,
};

// One row of the table that createWorkbench turns into a window. The rectangle holds edges, not
// sizes, so {310, 354, 560, 376} becomes a window 250 wide and 22 high.
struct ChildWindow {
    int id;
    const char* logName;  // in the log with its rectangle, for a program that clicks it; null: not
    const char* className;
    const char* text;
    DWORD style;
    RECT rect;  // client coordinates
};

constexpr DWORD child = WS_CHILD | WS_VISIBLE;
// Without LBS_NOTIFY the lists would send no LBN_SELCHANGE and workbenchCommand would not hear of
// a choice. LBS_NOINTEGRALHEIGHT stops Windows from shrinking a list to whole rows, so it keeps
// the rectangle that is logged. There is no LBS_SORT, and that matters: row numbers are used as
// indexes into the vectors the lists were filled from.
constexpr DWORD listStyle = child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD editStyle = child | WS_BORDER | ES_AUTOHSCROLL;
// As with the lists, no sort style is set, because the index of the chosen entry is mapped back to
// a control, an enumeration value, a picture or an answer.
constexpr DWORD comboStyle = child | WS_VSCROLL | CBS_DROPDOWNLIST;

// The text, choice and check editors share the corner 310, 354, and showEditor shows one of them
// at a time. For a combo box the height covers the dropped-down list as well, so the control
// combo's 330 to 530 is mostly list, and its logged rectangle includes that part.
const ChildWindow children[] = {
    {0, nullptr, "STATIC", "Control (or click one):", child, {10, 334, 150, 350}},
    {controlComboId, "control", "COMBOBOX", "", comboStyle, {150, 330, 300, 530}},
    {propertyListId, "properties", "LISTBOX", "", listStyle, {10, 356, 300, 692}},
    {editorLabelId, nullptr, "STATIC", "Choose a property on the left.", child, {310, 334, 650, 350}},
    {textEditorId, nullptr, "EDIT", "", editStyle, {310, 354, 560, 376}},
    {choiceEditorId, nullptr, "COMBOBOX", "", comboStyle, {310, 354, 560, 600}},
    {checkEditorId, nullptr, "BUTTON", "True", child | BS_AUTOCHECKBOX, {310, 354, 560, 376}},
    {setButtonId, nullptr, "BUTTON", "Set", child | BS_PUSHBUTTON, {566, 354, 650, 376}},
    {0, nullptr, "STATIC", "Left, top, width, height:", child, {310, 386, 450, 402}},
    {leftEditId, "left", "EDIT", "", editStyle, {310, 404, 360, 426}},
    {topEditId, "top", "EDIT", "", editStyle, {364, 404, 414, 426}},
    {widthEditId, "width", "EDIT", "", editStyle, {418, 404, 468, 426}},
    {heightEditId, "height", "EDIT", "", editStyle, {472, 404, 522, 426}},
    {placeButtonId, "place", "BUTTON", "Place", child | BS_PUSHBUTTON, {526, 404, 586, 426}},
    {repaintButtonId, "repaint", "BUTTON", "Repaint", child | BS_PUSHBUTTON, {590, 404, 650, 426}},
    {0, nullptr, "STATIC", "Methods (pick one, edit, Run):", child, {310, 436, 650, 452}},
    {methodListId, "methods", "LISTBOX", "", listStyle, {310, 454, 650, 562}},
    {statementEditId, "statement", "EDIT", "", editStyle, {310, 566, 586, 588}},
    {runButtonId, "run", "BUTTON", "Run", child | BS_PUSHBUTTON, {590, 566, 650, 588}},
    {0, nullptr, "STATIC", "Events and what their handler answers:", child, {310, 596, 650, 612}},
    {eventListId, "events", "LISTBOX", "", listStyle, {310, 614, 650, 666}},
    {answerComboId, "answer", "COMBOBOX", "", comboStyle, {310, 668, 650, 760}},
    {0, nullptr, "STATIC", "BASIC that sets the control up this way:", child, {660, 334, 990, 350}},
    {basicPaneId, "basic", "EDIT", "", child | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY,
     {660, 354, 990, 692}},
};

// Gives left, top, right and bottom with single spaces between, the form used for rectangles in
// the log. Four 32-bit numbers of up to 11 characters, three spaces and the terminator need 48
// bytes, so 64 is enough.
std::string rectWords(const RECT& r) {
    char text[64];
    snprintf(text, sizeof text, "%ld %ld %ld %ld", static_cast<long>(r.left), static_cast<long>(r.top),
             static_cast<long>(r.right), static_cast<long>(r.bottom));
    return text;
}

std::string windowText(HWND window) {
    // GetWindowTextA writes a terminating zero and counts it in the size it is given, hence the
    // extra character here, which the resize below takes off again.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    GetWindowTextA(window, &text[0], static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}

// Writing the same text again would still put the caret of an edit box back to the start and
// repaint it, so unchanged text is left alone.
void setTextIfNew(HWND window, const std::string& text) {
    if (windowText(window) != text) SetWindowTextA(window, text.c_str());
}

// Decides by the end of the declaration, which is where a result type stands: "X(a As Integer) As
// Boolean" matches, while "X(a As Boolean)" ends in a bracket and does not. The size test comes
// first because the subtraction after it would wrap around for a declaration shorter than the
// 11-character tail.
bool isBoolean(const bkhost::EventInfo& event) {
    const std::string& d = event.declaration;
    const std::string tail = " As Boolean";
    return d.size() > tail.size() && d.compare(d.size() - tail.size(), tail.size(), tail) == 0;
}

// These words go into the "editor" line that showEditor logs, so a program that reads the log
// depends on their spelling.
const char* editorWord(EditorKind kind) {
    switch (kind) {
    case EditorKind::text: return "text";
    case EditorKind::number: return "number";
    case EditorKind::enumeration: return "choice";
    case EditorKind::checkBox: return "check";
    case EditorKind::picture: return "picture";
    }
    // Reached only by a value outside the cases above; it gives the function a result on that path
    // too.
    return "?";
}

// What the statement box starts with for a method: its name and a value of each parameter's type.
std::string statementTemplate(const bkhost::MethodInfo& method) {
    const Declaration declaration = parseDeclaration(method.declaration);
    std::string values;
    for (const std::string& type : declaration.parameterTypes) {
        // A type other than the three named here gets receiver1, so the template has one argument
        // for each parameter.
        const std::string value = type == "Integer"   ? "0"
                                  : type == "String"  ? "\"\""
                                  : type == "Boolean" ? "True"
                                                      : "receiver1";
        values += (values.empty() ? "" : ", ") + value;
    }
    // The order of these tests matters: an assignable method gets the assignment form even if it
    // also declares a result. With parameters Integer and String, a method M becomes M(0, "") = ""
    // when assignable, M(0, "") when it has a result, and M 0, "" otherwise, since a BASIC
    // statement call takes no brackets. Without parameters or result it is the bare name.
    if (method.assignRoutine) return method.name() + "(" + values + ") = \"\"";
    if (!declaration.resultType.empty()) return method.name() + "(" + values + ")";
    return values.empty() ? method.name() : method.name() + " " + values;
}

// Left, Top, Width or Height as typed: a 16-bit coordinate, a width or height not below 0.
bool parsePlacement(int which, const std::string& typed, int& value) {
    // strtol stops at the first character it can't use, so a non-zero *end refuses "12a" and "12
    // ". Empty text leaves end on the terminator and would pass as 0, hence its own test. A number
    // too big for long comes back as the nearest limit and fails the range test. The parameter
    // which counts Left, Top, Width, Height from 0, so "-5" is fine for 1 and refused for 2. On
    // failure value keeps what it had.
    char* end = nullptr;
    const long n = strtol(typed.c_str(), &end, 10);
    if (typed.empty() || *end || n < -32768 || n > 32767 || (which >= 2 && n < 0)) return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

// Needs window_, labelFont_ and placed_ ready. The children are made first, since select and the
// show methods find them by id through GetDlgItem; then the control combo is filled, and last the
// first placed control is selected, which fills everything else.
void Playground::createWorkbench() {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
    for (const ChildWindow& c : children) {
        const RECT& r = c.rect;
        // For a child window the menu argument carries the control id, which is what GetDlgItem
        // and the WM_COMMAND notifications use later.
        HWND made = CreateWindowExA(0, c.className, c.text, c.style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                    window_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)), instance, nullptr);
        SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), FALSE);
        if (c.logName) log_.entry(std::string("workbench ") + c.logName + " " + rectWords(r), "");
    }
    // The pane's lines are as long as the statements; a fixed font keeps them in columns.
    SendMessageA(GetDlgItem(window_, basicPaneId), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)),
                 FALSE);
    // Entries without a control are skipped, so a combo index counts only those that have one.
    // workbenchCommand and select count the same way, and the three must stay in step.
    HWND combo = GetDlgItem(window_, controlComboId);
    for (const Placed& p : placed_)
        if (p.control) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.control->label().c_str()));
    for (Placed& p : placed_)
        if (p.control) {
            // selected_ keeps this pointer into placed_, so the entries must not move in memory
            // while one is selected.
            select(&p);
            break;
        }
}

void Playground::workbenchCommand(int id, int code) {
    // A dropped-down list that closes ends a choice made with the keyboard.
    if (code == CBN_CLOSEUP && (id == controlComboId || id == choiceEditorId || id == answerComboId))
        log_.entry(std::string("closeup ") + (id == controlComboId ? "control" : id == choiceEditorId ? "choice" : "answer"),
                   "");
    if (id == controlComboId && code == CBN_SELCHANGE) {
        // Finds the entry whose rank among those with a control equals the combo index. With
        // entries A, an empty one, and B, index 1 gives B, because at++ is not evaluated for the
        // empty one. With no choice the index is -1 and nothing matches, as at starts from 0.
        const LRESULT index = SendMessageA(GetDlgItem(window_, controlComboId), CB_GETCURSEL, 0, 0);
        LRESULT at = 0;
        for (Placed& p : placed_)
            if (p.control && at++ == index) select(&p);
    } else if (id == propertyListId && code == LBN_SELCHANGE) {
        // Group headings are rows too and have a null entry in propertyRows_, so choosing one
        // clears editing_ and showEditor goes back to its prompt.
        const LRESULT row = SendMessageA(GetDlgItem(window_, propertyListId), LB_GETCURSEL, 0, 0);
        editing_ = row >= 0 && static_cast<size_t>(row) < propertyRows_.size() ? propertyRows_[static_cast<size_t>(row)]
                                                                                : nullptr;
        showEditor();
    } else if ((id == setButtonId && code == BN_CLICKED) || (id == choiceEditorId && code == CBN_SELCHANGE) ||
               (id == checkEditorId && code == BN_CLICKED)) {
        // Text and numbers wait for the Set button, while a choice or a check applies at once. The
        // check box is BS_AUTOCHECKBOX and has already flipped when BN_CLICKED arrives, so
        // applyEditor reads the new state.
        applyEditor();
    } else if (id == placeButtonId && code == BN_CLICKED) {
        placeFromEdits();
    } else if (id == repaintButtonId && code == BN_CLICKED && selected_) {
        // This brings on the paint that a property written by the host is waiting for.
        const RECT b = boundsOf(*selected_);
        InvalidateRect(window_, &b, TRUE);
        log_.entry("repaint " + selected_->control->label(), "");
    } else if (id == runButtonId && code == BN_CLICKED) {
        runStatement();
    } else if (id == methodListId && code == LBN_SELCHANGE && selected_) {
        // The list was filled by select in the order of classInfo().methods, so the row is the
        // index there. Picking a method only fills the statement box; nothing runs until the Run
        // button.
        const LRESULT row = SendMessageA(GetDlgItem(window_, methodListId), LB_GETCURSEL, 0, 0);
        const std::vector<bkhost::MethodInfo> methods = selected_->control->classInfo().methods;
        if (row >= 0 && static_cast<size_t>(row) < methods.size())
            SetWindowTextA(GetDlgItem(window_, statementEditId), statementTemplate(methods[static_cast<size_t>(row)]).c_str());
    } else if (id == eventListId && code == LBN_SELCHANGE) {
        // showEvents rebuilds the list and sets its selection again by message. LB_SETCURSEL sends
        // no LBN_SELCHANGE, so this does not call itself.
        showEvents();
    } else if (id == answerComboId && code == CBN_SELCHANGE) {
        applyAnswer();
    }
}

// Makes p the control the whole workbench shows. The stored state and the lists are emptied first,
// because the show methods take an empty propertyRows_ or a missing selection in the event list as
// the sign of a fresh fill. Choosing the selected control again refills everything. A null entry,
// or one without a control, leaves the old selection in place.
void Playground::select(Placed* p) {
    if (!p || !p->control) return;
    Placed* previous = selected_;
    selected_ = p;
    // editing_ and the entries of propertyRows_ point into groups_, so they are dropped together
    // with its old contents; a pointer kept from before would dangle.
    editing_ = nullptr;
    groups_ = propertyGroups(p->control->classInfo());
    propertyRows_.clear();
    // Otherwise showBasic would skip the pane and the log if the new control's lines happened to
    // equal the old one's.
    basicShown_.clear();
    SendMessageA(GetDlgItem(window_, propertyListId), LB_RESETCONTENT, 0, 0);
    LRESULT index = 0;
    // The index goes up only past entries with a control, which gives the combo's own numbering.
    // CB_SETCURSEL sends no CBN_SELCHANGE, so setting it here does not come back into select.
    for (const Placed& other : placed_) {
        if (&other == p) SendMessageA(GetDlgItem(window_, controlComboId), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        index += other.control ? 1 : 0;
    }
    log_.entry("select " + p->control->label(), "selected " + p->control->label());

    HWND methods = GetDlgItem(window_, methodListId);
    SendMessageA(methods, LB_RESETCONTENT, 0, 0);
    for (const bkhost::MethodInfo& m : p->control->classInfo().methods)
        SendMessageA(methods, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m.declaration.c_str()));
    SetWindowTextA(GetDlgItem(window_, statementEditId), "");
    eventRows_.clear();
    // Emptying the list also removes its selection, so showEvents finds no chosen row and logs the
    // row positions for this control.
    SendMessageA(GetDlgItem(window_, eventListId), LB_RESETCONTENT, 0, 0);

    showProperties();
    showEditor();
    showEvents();
    showPlacement();
    showBasic();
    // Both the control that lost the selection and the one that gained it are repainted. At the
    // first selection there is no previous one, hence the null test.
    for (Placed* q : {previous, p}) {
        if (!q) continue;
        const RECT area = areaOf(*q);
        InvalidateRect(window_, &area, TRUE);
    }
}

// Works in two ways. When propertyRows_ is empty it adds each row and remembers its editor;
// otherwise it walks the same rows in the same order and replaces only those whose text changed,
// which keeps the scroll position and the selection. That rests on groups_ staying as it is
// between calls of select.
void Playground::showProperties() {
    if (!selected_) return;
    HWND list = GetDlgItem(window_, propertyListId);
    const bool fresh = propertyRows_.empty();
    size_t row = 0;
    auto show = [&](const std::string& text, const PropertyEditor* editor) {
        if (fresh) {
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            propertyRows_.push_back(editor);
        } else {
            // A row of 512 characters or more does not fit, so shown stays empty and the row
            // counts as changed and is written anew.
            char shown[512] = "";
            if (SendMessageA(list, LB_GETTEXTLEN, row, 0) < static_cast<LRESULT>(sizeof shown))
                SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(shown));
            // A list box has no message that changes a row's text, so the row is deleted and
            // inserted at the same index. Deleting the chosen row loses the selection, which is
            // why it is read before and set after.
            if (text != shown) {
                const LRESULT chosen = SendMessageA(list, LB_GETCURSEL, 0, 0);
                SendMessageA(list, LB_DELETESTRING, row, 0);
                SendMessageA(list, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text.c_str()));
                if (chosen == static_cast<LRESULT>(row)) SendMessageA(list, LB_SETCURSEL, row, 0);
            }
        }
        ++row;
    };
    // The address of each editor is stored, so the loops go by reference; a copy here would leave
    // pointers to a dead local.
    for (const PropertyGroup& group : groups_) {
        show(group.name, nullptr);
        for (const PropertyEditor& editor : group.properties)
            show("      " + editor.info.name + " = " + bench_.shownValue(*selected_->control, editor), &editor);
    }
    // The placeholder also adds an entry to propertyRows_, so the next call is not taken for a
    // fresh fill and does not add it again.
    if (groups_.empty() && fresh) show("(this class has no properties)", nullptr);
    if (!fresh) return;
    // Where each row is, for a program that clicks it.
    POINT origin = {0, 0};
    // LB_GETITEMRECT answers in the list's own client coordinates. With the list's origin at 11,
    // 357 in the window, a row whose top is 32 is logged with top 389.
    MapWindowPoints(list, window_, &origin, 1);
    for (size_t i = 0; i < propertyRows_.size(); ++i) {
        if (!propertyRows_[i]) continue;
        RECT r = {0, 0, 0, 0};
        SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        OffsetRect(&r, origin.x, origin.y);
        log_.entry("row " + selected_->control->label() + " " + propertyRows_[i]->info.name + " " + rectWords(r), "");
    }
}

void Playground::showEditor() {
    HWND text = GetDlgItem(window_, textEditorId), choice = GetDlgItem(window_, choiceEditorId),
         check = GetDlgItem(window_, checkEditorId), set = GetDlgItem(window_, setButtonId);
    // The editors lie on top of each other and Set belongs only to text and numbers, so all four
    // are hidden before the right ones are shown.
    for (HWND w : {text, choice, check, set}) ShowWindow(w, SW_HIDE);
    HWND label = GetDlgItem(window_, editorLabelId);
    if (!editing_ || !selected_) {
        SetWindowTextA(label, "Choose a property on the left.");
        return;
    }
    const PropertyEditor& e = *editing_;
    Control& c = *selected_->control;
    const bool routine = e.info.hasSetter();
    SetWindowTextA(label, (e.info.name + " (" + e.info.type + ", " +
                           (routine ? "set through the plug-in" : "written by the host") + "):")
                              .c_str());
    HWND shown = nullptr;
    switch (e.kind) {
    case EditorKind::text:
    case EditorKind::number: {
        std::string value = bench_.shownValue(c, e);
        if (e.kind == EditorKind::text) {  // the literal without its quotes, "" back to "
            value = value.substr(1, value.size() - 2);
            // Each pair of quotes loses one, and ++at steps over the one that stays, so it can't
            // form a new pair with the next. Four quotes in a row thus become two: the first pass
            // leaves three with at on 1, the second leaves two with at on 2. The substr above
            // counts on a value that has both its outer quotes.
            for (size_t at = 0; (at = value.find("\"\"", at)) != std::string::npos; ++at) value.erase(at, 1);
        }
        SetWindowTextA(text, value.c_str());
        shown = text;
        ShowWindow(set, SW_SHOW);
        break;
    }
    case EditorKind::enumeration:
    case EditorKind::picture: {
        SendMessageA(choice, CB_RESETCONTENT, 0, 0);
        std::vector<std::string> entries;
        if (e.kind == EditorKind::picture) {
            // "none" takes index 0, so each sample picture sits one place after its own number;
            // applyEditor subtracts that 1 again.
            entries.push_back("none");
            for (const std::string& name : samplePictureNames()) entries.push_back(name);
        } else {
            // The labels go in with the order of e.choices, because applyEditor uses the chosen
            // index directly on that vector.
            for (const EnumChoice& ch : e.choices) entries.push_back(ch.label);
        }
        const std::string current = bench_.shownValue(c, e);
        WPARAM chosen = static_cast<WPARAM>(-1);  // a number outside the list shows no entry
        for (size_t i = 0; i < entries.size(); ++i) {
            SendMessageA(choice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].c_str()));
            if (entries[i] == current) chosen = i;
        }
        SendMessageA(choice, CB_SETCURSEL, chosen, 0);
        shown = choice;
        break;
    }
    case EditorKind::checkBox:
        SendMessageA(check, BM_SETCHECK, bench_.shownValue(c, e) == "True" ? BST_CHECKED : BST_UNCHECKED, 0);
        shown = check;
        break;
    }
    ShowWindow(shown, SW_SHOW);
    // The rectangle is read back from the window, not taken from the table, because a closed combo
    // box is much lower than the height it was created with. GetWindowRect gives screen
    // coordinates, and mapping from a null window turns both corners into client ones.
    RECT r;
    GetWindowRect(shown, &r);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    std::string line = std::string("editor ") + editorWord(e.kind) + " " + rectWords(r);
    if (IsWindowVisible(set)) {
        GetWindowRect(set, &r);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
        line += " set " + rectWords(r);
    }
    log_.entry(line, "");
}

// Reads whichever editor showEditor put up for editing_ and turns its state into an EditorValue
// for setFromEditor. Input that can't be used returns before that call, so the property keeps its
// value.
void Playground::applyEditor() {
    if (!editing_ || !selected_) return;
    const PropertyEditor& e = *editing_;
    EditorValue value;
    switch (e.kind) {
    case EditorKind::text:
    case EditorKind::number: {
        std::string error;
        // The typed text stays in the box after a refusal, ready to be corrected.
        if (!parseEditorValue(e, windowText(GetDlgItem(window_, textEditorId)), value, error)) {
            log_.entry("refused " + selected_->control->label() + " " + error, error);
            MessageBeep(MB_ICONWARNING);
            return;
        }
        break;
    }
    case EditorKind::enumeration:
    case EditorKind::picture: {
        const LRESULT chosen = SendMessageA(GetDlgItem(window_, choiceEditorId), CB_GETCURSEL, 0, 0);
        if (chosen < 0) return;
        // Index 0 is "none" and becomes -1; index 3 becomes sample picture 2.
        if (e.kind == EditorKind::picture)
            value.picture = static_cast<int>(chosen) - 1;
        else
            value.number = e.choices[static_cast<size_t>(chosen)].value;
        break;
    }
    case EditorKind::checkBox:
        value.number = SendMessageA(GetDlgItem(window_, checkEditorId), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        break;
    }
    setFromEditor(e, value);
}

// As the environment's property list writes it: a property without a setter routine is written
// by the host itself and nothing asks for a repaint, so its new look waits for the next paint
// (the Repaint button, or anything that covers the control).
void Playground::setFromEditor(const PropertyEditor& editor, const EditorValue& value) {
    // Used by the Set path and by applySelections. It works on selected_, so the editor must come
    // from the groups_ of that same control.
    Control& c = *selected_->control;
    // The count is raised only around the call that may enter the plug-in, and it is back down
    // before afterCallback runs.
    ++callbacks_;
    bench_.setProperty(c, editor, value);
    --callbacks_;
    // The value is read back for the log, since a setter in the plug-in may store something other
    // than what it was given.
    const std::string shown = bench_.shownValue(c, editor);
    log_.entry("set " + c.label() + " " + editor.info.name + " " + shown,
               c.label() + ": " + editor.info.name + " = " + shown +
                   (editor.info.hasSetter() ? "" : " (the host wrote it: shown at the next paint)"));
    afterCallback(nullptr);
    showBasic();
}

// Runs the text of the statement box on the selected control, whether it came from
// statementTemplate or was typed. A refused statement is logged with its reason, and both outcomes
// end with afterCallback and a new BASIC pane.
void Playground::runStatement() {
    if (!selected_) return;
    Control& c = *selected_->control;
    const std::string statement = windowText(GetDlgItem(window_, statementEditId));
    std::string error, result;
    ++callbacks_;
    const bool ran = bench_.run(c, statement, error, &result);
    --callbacks_;
    if (ran) {
        log_.entry("run " + c.label() + " " + statement + (result.empty() ? "" : " gives " + result),
                   c.label() + "." + statement + (result.empty() ? "" : " gives " + result));
        // The statement may have changed the control's place. selected_->bounds still holds the
        // old rectangle, so a difference in any edge sends the new one through moveTo, which
        // updates that copy, the edits and the window.
        const bkhost::Rect16 b = c.bounds();
        if (b.left != selected_->bounds.left || b.top != selected_->bounds.top || b.right != selected_->bounds.right ||
            b.bottom != selected_->bounds.bottom)
            moveTo(*selected_, b.left, b.top, b.right - b.left, b.bottom - b.top);
    } else {
        log_.entry("refused " + c.label() + " " + error, error);
        MessageBeep(MB_ICONWARNING);
    }
    afterCallback(nullptr);
    showBasic();
}

// Gives "none" for a removed handler, "True" or "False" for a Boolean event, and an empty string
// where there is no record or the handler has no answer to show. It uses find and not [], which
// would add entries and can't be called in a const method.
std::string Playground::eventAnswer(const std::string& label, const std::string& event) const {
    auto control = answers_.find(label);
    if (control == answers_.end()) return "";
    auto found = control->second.find(event);
    if (found == control->second.end()) return "";
    if (found->second < 0) return "none";
    for (const Placed& p : placed_) {
        if (!p.control || p.control->label() != label) continue;
        // The local copy must outlive declared, which points into it.
        const bkhost::ClassInfo info = p.control->classInfo();
        const bkhost::EventInfo* declared = info.event(event);
        if (declared && isBoolean(*declared)) return found->second ? "True" : "False";
    }
    return "";
}

// Refills the list from the class's events and the numbers in answers_: below 0 for no handler,
// otherwise 1 or 0 for True or False, where an event that isn't Boolean just reads "handler".
void Playground::showEvents() {
    if (!selected_) return;
    HWND list = GetDlgItem(window_, eventListId), answers = GetDlgItem(window_, answerComboId);
    const std::string& label = selected_->control->label();
    // Read before LB_RESETCONTENT, which clears the selection. It is set again after the refill,
    // so a changed answer leaves the same event chosen.
    const LRESULT chosen = SendMessageA(list, LB_GETCURSEL, 0, 0);
    eventRows_ = selected_->control->classInfo().events;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const bkhost::EventInfo& e : eventRows_) {
        const int a = answers_[label][e.name()];
        const std::string answer = a < 0 ? "no handler" : isBoolean(e) ? (a ? "True" : "False") : "handler";
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((e.declaration + ": " + answer).c_str()));
    }
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    if (chosen < 0) {  // freshly filled: where each row is, for a program that clicks it
        POINT origin = {0, 0};
        MapWindowPoints(list, window_, &origin, 1);
        for (size_t i = 0; i < eventRows_.size(); ++i) {
            RECT r = {0, 0, 0, 0};
            SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
            OffsetRect(&r, origin.x, origin.y);
            log_.entry("handler-row " + label + " " + eventRows_[i].name() + " " + rectWords(r), "");
        }
    }
    // With no event chosen the answer combo stays empty, so no answer can be picked that belongs
    // to no event.
    SendMessageA(answers, CB_RESETCONTENT, 0, 0);
    if (chosen < 0 || static_cast<size_t>(chosen) >= eventRows_.size()) return;
    const bkhost::EventInfo& e = eventRows_[static_cast<size_t>(chosen)];
    // applyAnswer decodes the choice by position, so the order here is fixed: 0 is no handler, 1
    // is True or handler, 2 is False.
    const std::vector<const char*> offered =
        isBoolean(e) ? std::vector<const char*>{"no handler", "True", "False"} : std::vector<const char*>{"no handler", "handler"};
    for (const char* o : offered) SendMessageA(answers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(o));
    const int a = answers_[label][e.name()];
    // Turns the stored number into that position: -1 gives 0, 1 gives 1, and 0 gives 2 for a
    // Boolean event.
    SendMessageA(answers, CB_SETCURSEL, a < 0 ? 0 : isBoolean(e) ? (a ? 1 : 2) : 1, 0);
}

void Playground::applyAnswer() {
    if (!selected_) return;
    const LRESULT row = SendMessageA(GetDlgItem(window_, eventListId), LB_GETCURSEL, 0, 0);
    const LRESULT pick = SendMessageA(GetDlgItem(window_, answerComboId), CB_GETCURSEL, 0, 0);
    if (row < 0 || static_cast<size_t>(row) >= eventRows_.size() || pick < 0) return;
    const bkhost::EventInfo& e = eventRows_[static_cast<size_t>(row)];
    Control& c = *selected_->control;
    // The reverse of the mapping in showEvents: position 0 gives -1, 1 gives 1, and 2, offered
    // only for Boolean events, gives 0.
    const int answer = pick == 0 ? -1 : isBoolean(e) ? (pick == 1 ? 1 : 0) : 1;
    // The record and the handler on the control are changed together, because showEvents and
    // eventAnswer read only the record.
    answers_[c.label()][e.name()] = answer;
    if (answer < 0)
        c.removeHandler(e.name());
    else
        c.setHandler(e.name(), bkhost::EventHandler::answering(answer == 1));
    const std::string word = answer < 0 ? "none" : isBoolean(e) ? (answer ? "True" : "False") : "handler";
    log_.entry("answer " + c.label() + " " + e.name() + " " + word,
               c.label() + ": the " + e.name() + " handler " +
                   (answer < 0 ? std::string("is removed") : "answers " + word));
    // Stays last: it replaces eventRows_, which e refers to.
    showEvents();
}

void Playground::showPlacement() {
    if (!selected_) return;
    const RECT b = boundsOf(*selected_);
    const int values[4] = {static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.right - b.left),
                           static_cast<int>(b.bottom - b.top)};
    const int ids[4] = {leftEditId, topEditId, widthEditId, heightEditId};
    // During a drag this runs at each step. Moving changes only Left and Top, so the Width and
    // Height boxes are not rewritten.
    for (int i = 0; i < 4; ++i) setTextIfNew(GetDlgItem(window_, ids[i]), std::to_string(values[i]));
}

// All four boxes are parsed before anything moves, so one bad entry leaves the control where it
// was and names the box at fault.
void Playground::placeFromEdits() {
    if (!selected_) return;
    const int ids[4] = {leftEditId, topEditId, widthEditId, heightEditId};
    const char* names[4] = {"Left", "Top", "Width", "Height"};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const std::string typed = windowText(GetDlgItem(window_, ids[i]));
        if (!parsePlacement(i, typed, values[i])) {
            const std::string error = std::string(names[i]) + " takes a whole number" +
                                      (i >= 2 ? " from 0" : " from -32768") + " to 32767, not \"" + typed + "\"";
            log_.entry("refused " + selected_->control->label() + " " + error, error);
            MessageBeep(MB_ICONWARNING);
            return;
        }
    }
    moveTo(*selected_, values[0], values[1], values[2], values[3]);
}

// The host moves a control without telling the plug-in; the window repaints where it was and
// where it is.
void Playground::moveTo(Placed& p, int left, int top, int width, int height) {
    // Taken before place and before p.bounds changes, as it has to cover the old position.
    const RECT before = areaOf(p);
    InvalidateRect(window_, &before, TRUE);
    bench_.place(*p.control, left, top, width, height);
    // Left 30000 with width 10000 passes parsePlacement, yet the right edge of 40000 does not fit
    // in 16 bits. So the rectangle is read back and not worked out from the arguments.
    const bkhost::Rect16 b = p.control->bounds();  // as the host cut it to 16 bits
    p.bounds = {b.left, b.top, b.right, b.bottom};
    const RECT after = areaOf(p);
    InvalidateRect(window_, &after, TRUE);
    log_.entry("moved " + p.control->label() + " " + rectWords(p.bounds),
               p.control->label() + " now at " + clientRect(p.bounds));
    // The edits and the BASIC pane show the selected control only, so moving another one must not
    // touch them.
    if (&p == selected_) {
        showPlacement();
        showBasic();
    }
}

// Begins a drag of the control under the pointer and selects it if need be. Nothing moves yet;
// keepMoving does that, and stopMoving ends it.
void Playground::startMoving(int x, int y) {
    Placed* p = hit(x, y);
    if (!p || tracking_) return;
    if (p != selected_) select(p);
    moving_ = p;
    const RECT b = boundsOf(*p);
    constexpr int corner = 6;  // a press this near the bottom-right corner resizes
    // Both edges must be near: with right 200 and bottom 100, a press at 195, 95 resizes, while
    // 195, 50 moves.
    resizing_ = x >= b.right - corner && y >= b.bottom - corner;
    moveFrom_ = {x, y};
    movedFrom_ = b;
    // With the capture the window goes on getting mouse moves and the button's release when the
    // pointer is outside it.
    SetCapture(window_);
}

void Playground::keepMoving(int x, int y) {
    if (!moving_) return;
    // The distance is measured from the press and applied to the rectangle saved then, not to the
    // last step. A drag past the smallest size and back therefore returns to the exact starting
    // size.
    const int dx = x - moveFrom_.x, dy = y - moveFrom_.y;
    const RECT& b = movedFrom_;
    const RECT now = boundsOf(*moving_);
    // The comparison uses the same lower limit of 1 as the move below. From width 100, a dx of
    // -120 asks for -20, which becomes 1; once the control is 1 wide, pulling further left is no
    // change and neither repaints nor logs.
    const bool same = resizing_ ? now.right - now.left == std::max(1, static_cast<int>(b.right - b.left) + dx) &&
                                      now.bottom - now.top == std::max(1, static_cast<int>(b.bottom - b.top) + dy)
                                : now.left == b.left + dx && now.top == b.top + dy;
    if (same) return;  // a click, or a drag back where it was: nothing to move
    const int width = b.right - b.left, height = b.bottom - b.top;
    // Resizing keeps the top left corner and changes the size, and moving does the opposite. A
    // drag stops at size 1, though the edits accept 0.
    if (resizing_)
        moveTo(*moving_, b.left, b.top, width + dx < 1 ? 1 : width + dx, height + dy < 1 ? 1 : height + dy);
    else
        moveTo(*moving_, b.left + dx, b.top + dy, width, height);
}

void Playground::stopMoving(int x, int y) {
    if (!moving_) return;
    // The release may be at a point no mouse move reported, so the last step is made here, before
    // the final place is logged.
    keepMoving(x, y);
    log_.entry("dropped " + moving_->control->label() + " " + rectWords(boundsOf(*moving_)), "");
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; by then the drag is
    // over. The capture is released only if this window still holds it.
    moving_ = nullptr;
    if (GetCapture() == window_) ReleaseCapture();
}

void Playground::showBasic() {
    if (!selected_) return;
    const std::vector<std::string> lines = bench_.basic(*selected_->control);
    // Unchanged lines are neither set nor logged again, which keeps the pane's scroll position.
    // Empty lines go on regardless: after select basicShown_ is empty too, and the note for an
    // unchanged control must still replace the last control's text.
    if (lines == basicShown_ && !lines.empty()) return;
    basicShown_ = lines;
    std::string text;
    // A multiline edit box breaks lines only at the pair \r\n.
    for (const std::string& line : lines) text += line + "\r\n";
    if (lines.empty()) text = "' Nothing changed yet: " + basicName(*selected_->control) + " is as placed.";
    SetWindowTextA(GetDlgItem(window_, basicPaneId), text.c_str());
    log_.entry("basic begin " + selected_->control->label(), "");
    for (const std::string& line : lines) log_.entry("basic " + line, "");
    log_.entry("basic end", "");
}

// Carries out the --select and --set options in the order given, through the same methods the
// window uses. It stops at the first error with a message, and what was set before that stays set.
bool Playground::applySelections(std::string& error) {
    for (const PlaygroundOptions::Selection& s : options_.selections) {
        Placed* p = placed(s.className);
        if (!p) {
            std::string known;
            for (const std::string& name : host_.registeredClassNames()) known += (known.empty() ? "" : ", ") + name;
            error = "--select " + s.className + ": no such class here (there are " + known + ")";
            return false;
        }
        // Comes before the settings because it fills groups_, where findEditor looks, and makes p
        // the selected_ that setFromEditor writes to.
        select(p);
        for (const auto& [name, typed] : s.settings) {
            static const char* const placement[] = {"Left", "Top", "Width", "Height"};
            int which = -1;
            for (int i = 0; i < 4; ++i)
                if (name == placement[i]) which = i;
            if (which >= 0) {
                // The bounds are read afresh for each setting, so they build on each other. For a
                // control at 10, 20 sized 100 by 50, Left=30 calls moveTo with 30, 20, 100, 50,
                // and a Width=80 after it with 30, 20, 80, 50.
                RECT b = boundsOf(*p);
                int v[4] = {static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.right - b.left),
                            static_cast<int>(b.bottom - b.top)};
                if (!parsePlacement(which, typed, v[which])) {
                    error = "--set " + name + "=" + typed + ": " + name + " takes a whole number";
                    return false;
                }
                moveTo(*p, v[0], v[1], v[2], v[3]);
                continue;
            }
            // The four placement names were handled above and do not get this far, so they work
            // even for a class that lists no such property.
            const PropertyEditor* editor = findEditor(groups_, name);
            if (!editor) {
                error = "--set " + name + "=" + typed + ": " + s.className + " has no property " + name;
                return false;
            }
            EditorValue value;
            std::string why;
            if (!parseEditorValue(*editor, typed, value, why)) {
                error = "--set " + name + "=" + typed + ": " + why;
                return false;
            }
            setFromEditor(*editor, value);
        }
    }
    return true;
}

}  // namespace bktools
