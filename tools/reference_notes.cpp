/*
 * Keeps the hand-written English about the controls in constant tables and finds an entry by
 * comparing class and member names exactly, letter case included. One group of tables holds prose
 * about a class, another the meanings of an enumeration's numbers with remarks on them, a third
 * single sentences on members. The lookups scan from the top, return the first match and answer
 * null for an unknown name, so a caller tests the result before using it. Results point into the
 * tables, which last as long as the program, so nobody frees them. Nothing changes the tables
 * after start-up.
 */
#include "tools/reference_notes.h"

#include <string.h>

namespace bktools {
namespace {

// The row order is the order allClassNotes() hands out, so a new class belongs at its place of
// registration, not at the end by habit. Backticks mark BASIC names for the Markdown output. The
// compiler joins neighbouring string literals with nothing between them, so a piece that goes on
// in the next line must end in its own space: "one to three " and "rings" would otherwise run
// together. The vector is filled during static initialisation; another file's static initialiser
// must not rely on it.
const std::vector<ClassNotes> notes = {
    {"BevelButton",
     "A push, toggle or sticky button with a caption, an optional icon, its own font, a bevel of one to three "
     "rings and an optional popup menu of text rows.",
     "A press draws the button sunken for as long as the pointer stays inside it; the button follows the pointer "
     "out and back in. Releasing inside completes the press: `ButtonType` decides what happens to `Value` (push: "
     "unchanged, toggle: inverted, sticky: True), then `Action` is raised and every action receiver gets "
     "`PerformAction`, the most recently added first. Releasing outside does nothing. With `HasMenu` set, a press "
     "opens the menu of rows instead, below the button (1) or to its right (2); the row of `MenuValue` shows a "
     "check mark. Choosing a row sets `MenuValue` to its index (rows count from 0, separators included) and raises "
     "`Action`; receivers are not notified, and dismissing the menu changes nothing. A disabled button ignores the "
     "mouse."},
    {"ChasingArrows", "An animated busy indicator: two black arrows chasing each other round a 16 x 16 pixel circle.",
     "It does not react to the mouse. Every idle call of the environment while the control is visible moves the "
     "animation on by one of its eight frames, so it turns as fast as the environment gives it idle time; a hidden "
     "control stands still."},
    {"LittleArrows",
     "An up/down stepper: a 13 x 23 pixel box with an up arrow in its upper half and a down arrow in its lower "
     "half. It holds no value of its own.",
     "A press on the upper half raises `Up` (the divider row counts as upper), a press on the lower half `Down`, "
     "and the pressed half is drawn sunken. Held on the same half, the event repeats after about 0.4 seconds, "
     "as often as the environment reports the mouse but at most every 16 milliseconds per direction. Moving off the "
     "half draws it raised and stops the repeats; moving back resumes them. Releasing raises nothing. Only the 13 x 23 "
     "box is hit, whatever the control's size. A disabled stepper refuses presses."},
    {"Placard",
     "A bevelled panel: a black border and a one-pixel bevel round a face in the button colour; `Value` True "
     "draws it darker, and a disabled placard is drawn flat.",
     "Presses, drags and releases go to the `MouseDown`, `MouseDrag` and `MouseUp` events with the point in the "
     "window's coordinates, enabled or not. The answer of `MouseDown` goes back to the environment: return True "
     "to receive the drags and the release."},
    {"Separator",
     "An etched divider line, two pixels thick, across the middle of the control: horizontal when the control is "
     "wider than tall, vertical otherwise.",
     "It does not react to the mouse and looks the same when disabled."},
    {"PopupArrow",
     "A small solid black arrow in one of eight facings, large or small, drawn from the control's top-left corner.",
     "Presses, drags and releases go to the `MouseDown`, `MouseDrag` and `MouseUp` events with the point in the "
     "window's coordinates; the answer of `MouseDown` goes back to the environment. It has no pressed or disabled "
     "look."},
    {"DisclosureTriangle",
     "A two-state toggle drawn as a small bevelled triangle: collapsed it points right or left (`Facing`), "
     "expanded it points down. The pressed look and the disabled look are one and the same figure: the triangle "
     "filled in the shadow colour, without the light and dark lines of its bevel. So a disabled triangle looks "
     "like one held down under the mouse; that is intended, not a drawing fault.",
     "A press inside draws the triangle pressed while the pointer stays inside; releasing inside flips `Value` and "
     "raises `Action`, which already sees the new value. Releasing outside does nothing. Setting `Value` from code "
     "redraws the triangle but raises nothing. A disabled triangle ignores the mouse."},
    {"ImageWell", "A sunken well that shows one picture, centred and at its own size, on a white field.",
     "Presses, drags and releases go to the `MouseDown`, `MouseDrag` and `MouseUp` events with the point in the "
     "window's coordinates, enabled or not; the answer of `MouseDown` goes back to the environment. It has no "
     "pressed or disabled look."},
};

// Ties a list of meanings to one property of one class. The class is part of the key because two
// classes have a property called Facing, with eight values in one and two in the other.
struct EnumerationMeanings {
    const char* className;
    const char* property;
    // The position is the value: meanings[0] describes 0, meanings[1] describes 1. A gap cannot be
    // left out, since dropping an entry would shift the later ones to wrong numbers.
    std::vector<const char*> meanings;
};

// Repeated words are deliberate here. CaptionAlign is {left, right, left, centred}, so 0 and 2
// both read "left" while 1 is "right" and 3 "centred"; merging the two would make 3 describe
// nothing. The repetition also matters to the workbench, which accepts a typed meaning and takes
// the first entry that fits: "left" gives 0, and 2 has to be typed as a number.
const std::vector<EnumerationMeanings> enumerations = {
    {"BevelButton", "CaptionAlign", {"left", "right", "left", "centred"}},
    {"BevelButton",
     "CaptionPlacement",
     {"centred on the face", "centred on the face", "right of the icon", "left of the icon", "below the icon",
      "at the icon's top edge"}},
    {"BevelButton",
     "IconAlign",
     {"left", "centred", "left", "right", "top", "bottom", "top left", "bottom left", "top right", "bottom right"}},
    {"BevelButton", "Bevel", {"one ring", "two rings", "three rings"}},
    {"BevelButton", "HasMenu", {"no menu", "menu below the button", "menu to the right of the button"}},
    {"BevelButton", "ButtonType", {"push", "toggle", "sticky"}},
    {"PopupArrow",
     "Facing",
     {"right", "left", "up", "down", "right, small", "left, small", "up, small", "down, small"}},
    {"DisclosureTriangle", "Facing", {"right", "left"}},
};

// The environment lists a name of its own for every number of an enumeration, so a list may hold
// two numbers that bevelkit draws alike; the remark says so, lest it read as a slip.
const char* const twoNumbersOneLook =
    "The environment's list gives each number a name of its own, and bevelkit draws these numbers the same way, "
    "so both are listed on purpose: either one may be stored and both look alike.";

// One row for each list in enumerations, in the same order; a list added there wants its remark
// here too. The ranges quoted follow from the list lengths, for instance ten IconAlign entries
// give 0 to 9, so changing a list means changing its sentence. The last field stays null where no
// two listed numbers look alike, and whoever prints it has to check for that.
const EnumerationRemark remarks[] = {
    {"BevelButton", "CaptionAlign", "A number outside 0 to 3, negative ones included, centres the caption, as 3 does.",
     "`0` and `2` both align the caption left."},
    {"BevelButton", "CaptionPlacement",
     "A number outside 0 to 5, negative ones included, centres the caption on the face, as 0 and 1 do.",
     "`0` and `1` both centre the caption on the face; 1 is what a new button has."},
    {"BevelButton", "IconAlign", "A number outside 0 to 9, negative ones included, centres the icon, as 1 does.",
     "`0` and `2` both put the icon at the left."},
    {"BevelButton", "Bevel",
     "The number is taken as it stands: any number n of 0 or more draws n + 1 rings (3 draws four) as long as they "
     "fit in the bounds; a negative number draws no ring.",
     nullptr},
    {"BevelButton", "HasMenu",
     "A number outside 0 to 2, negative ones included, gives the button a menu that opens to its right, as 2 does, "
     "but draws no menu arrow.",
     nullptr},
    {"BevelButton", "ButtonType", "A number outside 0 to 2, negative ones included, makes a push button, as 0 does.",
     nullptr},
    {"PopupArrow", "Facing", "A number outside 0 to 7, negative ones included, draws nothing.", nullptr},
    {"DisclosureTriangle", "Facing", "A number other than 0 and 1, negative ones included, points the triangle left, as 1 does.",
     nullptr},
};

// A row shared by the property, method and event tables, so that one search routine serves them
// all. The kind of member is told by the table a row stands in, not by the row.
struct Note {
    const char* className;
    const char* name;
    const char* text;
};

// A property missing here simply has no remark, so the list need not be complete. Value shows why
// rows carry the class: it means a sunken button, a darker panel or an expanded triangle depending
// on the control.
const Note propertyNotes[] = {
    {"BevelButton", "Caption", "An & marks the next letter as the mnemonic and is not shown; && shows one &."},
    {"BevelButton", "CaptionAlign", "Ignored when an icon is set and `CaptionPlacement` is 2 or 3."},
    {"BevelButton", "CaptionPlacement", "Takes effect only with an icon."},
    {"BevelButton", "CaptionDelta", "Distance of the caption from the face's edge, or its gap to the icon."},
    {"BevelButton", "Icon", "Drawn at its own size, clipped to the face."},
    {"BevelButton", "IconDX", "Distance of the icon from the face's left or right edge."},
    {"BevelButton", "IconDY", "Distance of the icon from the face's top or bottom edge."},
    {"BevelButton", "Value", "True draws the button sunken."},
    {"BevelButton", "MenuValue",
     "Index of the chosen menu row, counted from 0 with separators. A new button's is 0, so its menu shows row 0 "
     "checked until a row is chosen; set it to -1 for a menu with no row checked."},
    {"BevelButton", "TextFont",
     "System, Application and Geneva become MS Sans Serif, Courier becomes Courier New, Times becomes Times New "
     "Roman, Helvetica becomes Arial and Osaka becomes MS UI Gothic (letter case ignored); other names are kept."},
    {"BevelButton", "TextSize", "Character height in pixels."},
    {"Placard", "Value", "True draws the darker panel."},
    {"DisclosureTriangle", "Value", "True: expanded, pointing down."},
    {"ImageWell", "Image", "Centred in the field at its own size, never scaled."},
};

// Row indices in these sentences count separators, as MenuValue does: after one text row, one
// separator and another text row, the last has index 2.
const Note methodNotes[] = {
    {"BevelButton", "DeleteAllRows", "Removes every menu row."},
    {"BevelButton", "AddRow", "Appends a text row to the menu; an & in the text marks the row's mnemonic."},
    {"BevelButton", "AddSeparator", "Appends a separator row; it takes a row index like any other row."},
    {"BevelButton", "RemoveRow", "Removes the row at that index; an index out of range changes nothing."},
    {"BevelButton", "InsertRow", "Inserts a text row at that index, clamped to the rows there are."},
    {"BevelButton", "List",
     "The text of the row at that index (empty for a separator or an index out of range); assigning to it "
     "replaces the text."},
    {"BevelButton", "addActionNotificationReceiver",
     "Registers an object whose `PerformAction` runs after every completed press; the same object may be "
     "registered more than once."},
    {"BevelButton", "removeActionNotificationReceiver", "Removes one registration of that object."},
};

// A class name of "*" fits any class, which saves repeating the mouse events for Placard,
// PopupArrow and ImageWell. Since the first match wins, a row meant to override a "*" row for one
// class must stand above it.
const Note eventNotes[] = {
    {"BevelButton", "Action", "After a completed press, or when a menu row is chosen."},
    {"LittleArrows", "Up", "On a press on the upper half, and repeated while it is held."},
    {"LittleArrows", "Down", "On a press on the lower half, and repeated while it is held."},
    {"DisclosureTriangle", "Action", "After a click has flipped `Value`."},
    {"*", "MouseDown", "A press at (X, Y); return True to receive the drags and the release."},
    {"*", "MouseDrag", "The pointer moved to (X, Y) while the button is held."},
    {"*", "MouseUp", "The button was released at (X, Y)."},
};

// Taking the array by reference lets the compiler deduce its length N, so a table can grow without
// a count or an end marker to maintain. The member name must match exactly; the wildcard applies
// to the class alone. For ("Placard", "MouseUp") the search passes the BevelButton, LittleArrows
// and DisclosureTriangle rows and stops at the last "*" row.
template <size_t N>
const char* findNote(const Note (&table)[N], const std::string& className, const std::string& name) {
    for (const Note& note : table)
        if ((className == note.className || strcmp(note.className, "*") == 0) && name == note.name) return note.text;
    // Null means "no remark", an ordinary outcome and not an error.
    return nullptr;
}

}  // namespace

// Returns the table itself, not a copy, so references into it stay good.
const std::vector<ClassNotes>& allClassNotes() { return notes; }

// The pointer stays valid because the vector is const and never reallocates.
const ClassNotes* classNotes(const std::string& className) {
    for (const ClassNotes& n : notes)
        if (className == n.className) return &n;
    return nullptr;
}

// Both names have to match, as Facing alone would be ambiguous. The result may be shorter than the
// list in the records, so a caller checks an index against its size, as propertyGroups() does.
const std::vector<const char*>* enumerationMeanings(const std::string& className, const std::string& property) {
    for (const EnumerationMeanings& e : enumerations)
        if (className == e.className && property == e.property) return &e.meanings;
    return nullptr;
}

// A row that is found can still have a null sameLook, so callers test the row first and that field
// afterwards.
const EnumerationRemark* enumerationRemark(const std::string& className, const std::string& property) {
    for (const EnumerationRemark& r : remarks)
        if (className == r.className && property == r.property) return &r;
    return nullptr;
}

// One shared sentence, kept out of the rows so that it can be printed once instead of after each
// pair.
const char* sameLookReason() { return twoNumbersOneLook; }

// These three differ only in the table they search. Asking the wrong one gives null even for a
// name that exists, for example methodNote() for Action, which is an event.
const char* propertyNote(const std::string& c, const std::string& p) { return findNote(propertyNotes, c, p); }
const char* methodNote(const std::string& c, const std::string& m) { return findNote(methodNotes, c, m); }
const char* eventNote(const std::string& c, const std::string& e) { return findNote(eventNotes, c, e); }

}  // namespace bktools
