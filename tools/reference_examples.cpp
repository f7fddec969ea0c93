/*
 * Holds the hand-written BASIC examples and two small lists of names as constant tables, and hands
 * them out by reference. The reference generator walks the examples once for each registered class
 * and prints those whose class name matches, the text as a Markdown paragraph and the code in a
 * fenced block. The tables are built during static initialization, so code in another unit should
 * ask for them only once main is running.
 */
#include "tools/reference_examples.h"

namespace bktools {
namespace {

// The class name has to equal the registered name exactly, or the example is left out without a
// message. Examples of one class appear in the order they have here; they need not be neighbours,
// as the whole list is searched for each class. The text goes out as Markdown without table
// escaping, so backticks work as code marks. Each code line carries its own line break, the last
// one included. Keep numbers and code in step: in the first example Copy is 0, Paste 1, the
// separator 2 and Delete 3, hence no Case 2.
const std::vector<BasicExample> examples = {
    {"BevelButton",
     "A button with a menu: fill the menu when the window opens and read the chosen row in `Action`. Rows count "
     "from 0 and a separator takes a number like any row.",
     "' In the window's Open event\n"
     "BevelButton1.HasMenu = 1          ' the menu opens below the button\n"
     "BevelButton1.AddRow \"Copy\"\n"
     "BevelButton1.AddRow \"Paste\"\n"
     "BevelButton1.AddSeparator         ' row 2\n"
     "BevelButton1.AddRow \"Delete\"\n"
     "\n"
     "' The Action event of BevelButton1\n"
     "Sub Action()\n"
     "  Select Case Me.MenuValue\n"
     "  Case 0\n"
     "    DoCopy\n"
     "  Case 1\n"
     "    DoPaste\n"
     "  Case 3\n"
     "    DoDelete\n"
     "  End Select\n"
     "End Sub\n"},
    {"BevelButton",
     "A toggle button (`ButtonType` 1) inverts `Value` on every completed press and a sticky one (2) sets it; "
     "`Action` already sees the new value.",
     "' The Action event of BevelButton1, with ButtonType 1 in the property list\n"
     "Sub Action()\n"
     "  If Me.Value Then\n"
     "    TextField1.Bold = True\n"
     "  Else\n"
     "    TextField1.Bold = False\n"
     "  End If\n"
     "End Sub\n"},
    {"BevelButton",
     "Any object can hear the button's presses: its class implements `actionNotificationReceiver`, and the "
     "button calls its `PerformAction` after each completed press (not for menu choices), newest receiver first. "
     "The button keeps a reference to the object until it is removed or the button goes away.",
     "' Class SaveCommand, which implements actionNotificationReceiver\n"
     "Sub PerformAction()\n"
     "  Document.Save\n"
     "End Sub\n"
     "\n"
     "' In the window's Open event\n"
     "Dim command As New SaveCommand\n"
     "BevelButton1.addActionNotificationReceiver command\n"},
    {"ChasingArrows",
     "Show the arrows while work goes on and hide them when it is done. They turn on the environment's idle time, "
     "so they move while your program waits (for a timer, a socket, a thread), not inside one long loop.",
     "' Starting a download\n"
     "ChasingArrows1.Visible = True\n"
     "Socket1.Connect\n"
     "\n"
     "' When the download has finished\n"
     "ChasingArrows1.Visible = False\n"},
    {"LittleArrows",
     "A counter. Each press raises `Up` or `Down` once; held down, the event repeats after about 0.4 seconds, "
     "then as often as the environment reports the mouse, at most about 60 steps a second (one per 16 "
     "milliseconds for each direction).",
     "' The window has a property Count As Integer\n"
     "Sub Up()\n"
     "  Count = Count + 1\n"
     "  CountField.Text = Str(Count)\n"
     "End Sub\n"
     "\n"
     "Sub Down()\n"
     "  If Count > 0 Then Count = Count - 1\n"
     "  CountField.Text = Str(Count)\n"
     "End Sub\n"},
    {"Placard",
     "A placard as a drag handle: return True from `MouseDown` to receive the drags and the release; the points "
     "are in the window's coordinates.",
     "' The window has a property StartX As Integer: where the drag has got to\n"
     "Function MouseDown(X As Integer, Y As Integer) As Boolean\n"
     "  StartX = X\n"
     "  Return True\n"
     "End Function\n"
     "\n"
     "Sub MouseDrag(X As Integer, Y As Integer)\n"
     "  Splitter.Left = Splitter.Left + X - StartX\n"
     "  StartX = X\n"
     "End Sub\n"
     "\n"
     "Sub MouseUp(X As Integer, Y As Integer)\n"
     "  SaveColumnWidths                 ' a method of your window\n"
     "End Sub\n"},
    {"Separator",
     "A separator is horizontal when it is wider than tall and vertical otherwise; resizing it turns it.",
     "' A vertical divider between two columns\n"
     "Separator1.Width = 4\n"
     "Separator1.Height = 120\n"},
    {"PopupArrow",
     "An arrow that opens your own menu: return True from `MouseDown` so that the release comes to the arrow too.",
     "Function MouseDown(X As Integer, Y As Integer) As Boolean\n"
     "  Return True\n"
     "End Function\n"
     "\n"
     "Sub MouseUp(X As Integer, Y As Integer)\n"
     "  ShowSortMenu X, Y                ' a method of your window\n"
     "End Sub\n"},
    {"DisclosureTriangle",
     "Show details while the triangle is expanded: `Action` comes after the click has flipped `Value`.",
     "Sub Action()\n"
     "  DetailsPanel.Visible = Me.Value\n"
     "End Sub\n"},
    {"ImageWell",
     "Put a picture in the well; it is centred at its own size, never scaled.",
     "' In the window's Open event; Logo is a picture added to the project\n"
     "ImageWell1.Image = Logo\n"},
    {"ImageWell",
     "Start a drag from the well: return True from `MouseDown` to receive the drags.",
     "Function MouseDown(X As Integer, Y As Integer) As Boolean\n"
     "  Return Me.Image <> Nil          ' an empty well takes no drags\n"
     "End Function\n"
     "\n"
     "Sub MouseDrag(X As Integer, Y As Integer)\n"
     "  StartPictureDrag Me.Image, X, Y  ' a method of your window\n"
     "End Sub\n"},
};

// Member names that belong to the environment rather than to one class. The examples above rely on
// several of them, such as Visible for the arrows and Width and Height for the separator.
const std::vector<const char*> environment = {"Visible", "Enabled", "Left", "Top", "Width", "Height"};

// Pairs an interface with the declaration of a routine it asks for. The third BevelButton example
// implements this same pair, and the Interface paragraph in tools/reference.cpp names it in fixed
// text, so a rename has to reach all three places.
const std::vector<InterfaceRoutine> routines = {{"actionNotificationReceiver", "PerformAction()"}};

}  // namespace

// Returns the table itself, not a copy. The reference stays valid until the program's static
// objects are destroyed, and being const it keeps callers from changing what others see. The same
// holds for the two accessors below.
const std::vector<BasicExample>& basicExamples() { return examples; }
const std::vector<const char*>& environmentMembers() { return environment; }
const std::vector<InterfaceRoutine>& interfaceRoutines() { return routines; }

}  // namespace bktools
