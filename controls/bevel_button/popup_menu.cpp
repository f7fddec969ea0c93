// The popup menu of a button with HasMenu set: one item per row, run modally at a corner of the
// button and destroyed again before the press completes.
#include "controls/bevel_button/bevel_button_routines.h"
#include "core/dispatch_guard.h"
#include "core/host_services.h"

namespace bk {
namespace bevel {
namespace {

// HasMenu 1 opens the menu below the button, at its bottom-left corner; any other non-zero
// value opens it to the right, at the top-right corner.
constexpr int32_t menuBelow = 1;

// The chosen identifier comes back as the result and no WM_COMMAND reaches the window. Without
// alignment flags the menu's top-left corner goes to the anchor as far as the screen allows.
constexpr UINT trackFlags = TPM_RETURNCMD | TPM_NONOTIFY;

HMENU buildRowMenu(const BevelButtonData* data) {
    HMENU menu = CreatePopupMenu();
    // Separators take an identifier too, so an identifier minus the first is always the row index.
    const int32_t checkedId = firstMenuItemId + data->menuValue;
    int32_t id = firstMenuItemId;
    for (const MenuRow* row = data->menuRows; row; row = row->next, ++id) {
        if (row->separator) {
            AppendMenuA(menu, MF_SEPARATOR, static_cast<UINT_PTR>(id), nullptr);
        } else {
            // The text goes over unchanged: an ampersand marks the row's mnemonic.
            AppendMenuA(menu, id == checkedId ? MF_CHECKED : MF_STRING, static_cast<UINT_PTR>(id),
                        hostStringText(row->text));
        }
    }
    return menu;
}

}  // namespace

bool trackRowMenu(ControlInstance instance, const BevelButtonData* data, const Rect16* bounds, int32_t* chosen) {
    HMENU menu = buildRowMenu(data);
    POINT anchor;
    if (data->hasMenu == menuBelow) {
        anchor.x = bounds->left;
        anchor.y = bounds->bottom;
    } else {
        anchor.x = bounds->right;
        anchor.y = bounds->top;
    }
    // The bounds are in the client coordinates of the control's window.
    HWND window = GetControlHWND(instance);
    ClientToScreen(window, &anchor);
    // The modal loop runs whatever the host has to run meanwhile, BASIC code included.
    DispatchGuard guard(instance);
    *chosen = static_cast<int32_t>(TrackPopupMenu(menu, trackFlags, anchor.x, anchor.y, 0, window, nullptr));
    DestroyMenu(menu);  // the plug-in's own, whatever became of the button
    return !guard.controlDestroyed();
}

}  // namespace bevel
}  // namespace bk
