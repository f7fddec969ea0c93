/*
 * Turns the host's terse records into wording for the list. The functions just build strings, so
 * they share no state and can be called in any order.
 */
#include "tools/playground_readable.h"

#include <string.h>

namespace bktools {
namespace {

std::string pair(long a, long b) { return "(" + std::to_string(a) + ", " + std::to_string(b) + ")"; }

std::string rectText(const RECT& r) {
    return pair(static_cast<long>(r.left), static_cast<long>(r.top)) + "-" +
           pair(static_cast<long>(r.right), static_cast<long>(r.bottom));
}

bool isMouseEvent(const std::string& event) {
    return event == "MouseDown" || event == "MouseDrag" || event == "MouseUp";
}

}  // namespace

// A marker is skipped and the character after it copied unseen, so a lone '&' at the end stays.
std::string withoutMnemonicMarkers(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&&" keeps one '&'
        out += caption[i];
    }
    return out;
}

std::string clientPoint(int x, int y) { return "client " + pair(x, y); }
std::string clientRect(const RECT& r) { return "client " + rectText(r); }
std::string screenRect(const RECT& r) { return "screen " + rectText(r); }

std::string readableEvent(const std::string& spacedArguments, const std::string& event) {
    const size_t space = spacedArguments.find(' ');
    const std::string control = spacedArguments.substr(0, space);
    std::string text = control + " raised " + event;
    if (space == std::string::npos) return text;
    std::string arguments = spacedArguments.substr(space + 1);
    // Resumes at at + 2, past the blank just inserted; from at + 1 it would match that blank
    // forever. "X=3 Y=4" is split at index 3 and becomes "X=3, Y=4".
    for (size_t at = arguments.find(' '); at != std::string::npos; at = arguments.find(' ', at + 2))
        arguments.replace(at, 1, ", ");
    text += "(" + arguments + ")";
    if (isMouseEvent(event)) text += " in client coordinates";
    return text;
}

std::string readableSwitch(const std::string& target, const std::string& property, int32_t value, bool boolean,
                           const std::vector<const char*>& valueNames) {
    std::string text = target + ": " + property + " = ";
    if (boolean) return text + (value ? "True" : "False");
    text += std::to_string(value);
    // Adds a name only where it says more than the number: Bevel 1 is named "1" and stays "Bevel =
    // 1", while ButtonType 1 gives "1 (toggle)". A value outside the names shows as a bare number.
    if (value >= 0 && static_cast<size_t>(value) < valueNames.size() &&
        strcmp(valueNames[static_cast<size_t>(value)], std::to_string(value).c_str()) != 0)
        text += std::string(" (") + valueNames[static_cast<size_t>(value)] + ")";
    return text;
}

}  // namespace bktools
