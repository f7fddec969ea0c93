// The wording of the playground's log for a person: the window's list shows these, while the log
// file keeps the terse lines a test reads (control label, then numbers split at blanks).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/win32.h"

namespace bktools {

// "&Second" is shown as "Second", "Fish && Chips" as "Fish & Chips".
std::string withoutMnemonicMarkers(const std::string& caption);

std::string clientPoint(int x, int y);  // "client (x, y)"
std::string clientRect(const RECT& r);  // "client (left, top)-(right, bottom)"
std::string screenRect(const RECT& r);  // "screen (left, top)-(right, bottom)"

// An event as the host log has it ("Placard#1 X=3 Y=4" and "MouseDown"): "Placard#1 raised
// MouseDown(X=3, Y=4)"; the points of the mouse events are said to be in client coordinates.
std::string readableEvent(const std::string& spacedArguments, const std::string& event);

// A switch flip said the same way for every switch: "BevelButton#1: ButtonType = 1 (toggle)",
// "Placard#1: Value = True", "every control: Enabled = False".
std::string readableSwitch(const std::string& target, const std::string& property, int32_t value, bool boolean,
                           const std::vector<const char*>& valueNames);

}  // namespace bktools
