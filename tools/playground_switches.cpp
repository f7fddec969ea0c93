// The playground's switches: check boxes and buttons that set properties of the placed controls
// through their records, as the environment's property list would, and show the values the
// records hold (a toggle button's Value changes under the mouse too).
#include <stdio.h>
#include <string.h>

#include <vector>

#include "tools/playground.h"
#include "tools/playground_readable.h"

namespace bktools {
namespace {

struct SwitchDefinition {
    int id;
    const char* name;       // in the log, and the label of a check box
    const char* className;  // the class it acts on; null: every control's enabled state
    const char* property;
    bool checkBox;                        // else a button that steps through the values
    std::vector<const char*> valueNames;  // what the button shows for the values 0, 1, 2, ...
    RECT rect;                            // client coordinates
};

const SwitchDefinition switches[] = {
    {100, "Enabled", nullptr, nullptr, true, {}, {20, 220, 110, 244}},
    {101, "Value", "BevelButton", "Value", true, {}, {120, 220, 200, 244}},
    {102, "Dark placard", "Placard", "Value", true, {}, {210, 220, 330, 244}},
    {103, "ButtonType", "BevelButton", "ButtonType", false, {"push", "toggle", "sticky"}, {20, 256, 160, 280}},
    {104, "HasMenu", "BevelButton", "HasMenu", false, {"none", "below", "right"}, {170, 256, 310, 280}},
    {105, "Bevel", "BevelButton", "Bevel", false, {"0", "1", "2"}, {320, 256, 420, 280}},
    {106,
     "Facing",
     "PopupArrow",
     "Facing",
     false,
     {"0 right", "1 left", "2 up", "3 down", "4 right, small", "5 left, small", "6 up, small", "7 down, small"},
     {20, 292, 190, 316}},
    {107, "Triangle facing", "DisclosureTriangle", "Facing", false, {"right", "left"}, {200, 292, 370, 316}},
};

// "Dark placard" is "DarkPlacard" in the log, so every log line splits at blanks.
std::string logName(const char* name) {
    std::string out;
    for (const char* c = name; *c; ++c)
        if (*c != ' ') out += *c;
    return out;
}

}  // namespace

void Playground::createSwitches() {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
    for (const SwitchDefinition& s : switches) {
        const RECT& r = s.rect;
        HWND button =
            CreateWindowExA(0, "BUTTON", s.name, WS_CHILD | WS_VISIBLE | (s.checkBox ? BS_CHECKBOX : BS_PUSHBUTTON),
                            r.left, r.top, r.right - r.left, r.bottom - r.top, window_,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(s.id)), instance, nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), FALSE);
        if (s.className && !placed(s.className)) EnableWindow(button, FALSE);
        char line[96];
        snprintf(line, sizeof line, "switch %s %ld %ld %ld %ld", logName(s.name).c_str(), static_cast<long>(r.left),
                 static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom));
        log_.entry(line, "");  // where the switch is, for a program that clicks it
    }
    showSwitchStates();
}

void Playground::flipSwitch(int id) {
    for (const SwitchDefinition& s : switches) {
        if (s.id != id) continue;
        if (!s.className) {
            enabled_ = !enabled_;
            for (Placed& p : placed_)
                if (p.control) p.control->setEnabled(enabled_);
            log_.entry(std::string("set enabled ") + (enabled_ ? "1" : "0"),
                       readableSwitch("every control", "Enabled", enabled_ ? 1 : 0, true, {}));
            InvalidateRect(window_, nullptr, TRUE);
            showSwitchStates();
            return;
        }
        Placed* p = placed(s.className);
        if (!p) return;
        const int32_t current = static_cast<int32_t>(p->control->getProperty(s.property));
        const int32_t count = s.checkBox ? 2 : static_cast<int32_t>(s.valueNames.size());
        const int32_t next = s.checkBox ? (current ? 0 : 1) : (current >= 0 && current + 1 < count ? current + 1 : 0);
        setControlProperty(s.className, s.property, next);
        log_.entry("set " + p->control->label() + " " + s.property + " " + std::to_string(next),
                   readableSwitch(p->control->label(), s.property, next, s.checkBox, s.valueNames));
        afterCallback(nullptr);
        return;
    }
}

void Playground::setControlProperty(const char* className, const char* property, int32_t value) {
    Placed* p = placed(className);
    if (!p) return;
    ++callbacks_;
    p->control->setProperty(property, static_cast<bkhost::Word>(value));
    --callbacks_;
    // A property the host writes itself asks for no redraw, so the host repaints on its own.
    const RECT b = boundsOf(*p);
    InvalidateRect(window_, &b, TRUE);
}

void Playground::showSwitchStates() {
    for (const SwitchDefinition& s : switches) {
        HWND button = GetDlgItem(window_, s.id);
        if (!button) continue;
        Placed* p = s.className ? placed(s.className) : nullptr;
        if (s.className && !p) continue;
        const int32_t value = p ? static_cast<int32_t>(p->control->getProperty(s.property)) : (enabled_ ? 1 : 0);
        if (s.checkBox) {
            const WPARAM state = value ? BST_CHECKED : BST_UNCHECKED;
            if (static_cast<WPARAM>(SendMessageA(button, BM_GETCHECK, 0, 0)) != state)
                SendMessageA(button, BM_SETCHECK, state, 0);
            continue;
        }
        const std::string name = value >= 0 && static_cast<size_t>(value) < s.valueNames.size()
                                     ? s.valueNames[static_cast<size_t>(value)]
                                     : std::to_string(value);
        const std::string text = std::string(s.name) + ": " + name;
        char shown[96] = "";
        GetWindowTextA(button, shown, sizeof shown);
        if (text != shown) SetWindowTextA(button, text.c_str());
    }
}

}  // namespace bktools
