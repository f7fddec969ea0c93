// How another program finds and drives a running playground: the window class, the message that
// makes it write its client area to the dump file, and the environment variables for the files.
//
// The log file has one line per happening, words separated by blanks:
//   place BevelButton#1 20 40 120 66      a placed control and its bounds (client coordinates)
//   absent ImageWell 165 120 205 160      a class the DLL does not register
//   switch HasMenu 170 256 310 280        a switch and its rectangle (client coordinates)
//   ready                                 the window is shown and painted
//   press LittleArrows#1 285 47           a press forwarded to mouseDown, and later its release
//   event LittleArrows#1 Up               an event the plug-in raised, with its arguments (X=.. Y=..)
//                                         and, for a Boolean one, "answer True" or "answer False";
//   event Placard#1 MouseDown no-handler  or raised with no handler to answer
//   select Placard#1                      the workbench shows this control
//   row Placard#1 Value 14 380 290 393    a property's row in the list (client coordinates)
//   editor check 320 354 570 376          the editor shown for the chosen row: text, number,
//                                         choice, picture or check; then "set" and the rectangle
//                                         of its Set button, where it has one
//   set Placard#1 Value True              a property written by the workbench, as it now reads
//   run BevelButton#1 AddRow "Open"       a statement run from the workbench
//   refused BevelButton#1 ...             a statement or value the workbench could not take, why
//   answer Placard#1 MouseDown False      an event's handler changed: True, False, handler, none
//   moved Placard#1 10 20 90 60           new bounds, from a drag or the Left/Top/Width/Height
//   dropped Placard#1 10 20 90 60         the right button let go of the control dragged
//   closeup choice                        a drop-down list closed: control, choice or answer
//   basic Placard1.Value = True           the BASIC pane, one line each, after "basic begin"
//   workbench statement 310 566 586 588   a workbench window (control, properties, left, top,
//                                         width, height, place, repaint, methods, statement, run,
//                                         events, answer, basic) and its rectangle
//   handler-row Placard#1 MouseDown ...   an event's row in the events list (client coordinates)
//   repaint Placard#1                     the Repaint button asked for the control to be drawn
//   PerformAction receiver                an action receiver notified
//   set BevelButton#1 HasMenu 1           a switch changed a property
//   menu open, 4 rows                     a popup menu is showing, and then each of its rows
//   menu row 1 "&Second" 66 148 140 165   with its screen rectangle; "separator", "checked" may follow
//   MenuValue 1                           MenuValue after a popup menu closed (only when one ran)
//   screenshot FILE                       --screenshot wrote the client area; the window closes
//   problem: ...                          something the emulated host noticed
//   failed: ...                           why the playground could not start
//   closed                                the window closed and every control was destroyed
#pragma once

#include "platform/win32.h"

namespace bktools {

constexpr const char* playgroundWindowClass = "bkPlayground";
// Answers 1 when the client area has been written, as a PNG, to the dump file.
constexpr UINT playgroundDumpMessage = WM_APP + 1;
constexpr const char* playgroundLogVariable = "BK_PLAYGROUND_LOG";
constexpr const char* playgroundDumpVariable = "BK_PLAYGROUND_DUMP";
// The workbench's child windows have identifiers from here on.
constexpr int firstWorkbenchId = 200;

}  // namespace bktools
