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

}  // namespace bktools
