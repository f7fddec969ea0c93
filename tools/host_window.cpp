/*
 * Swaps the window recorded in a control's host state for one of the caller's.
 */
#include "tools/host_window.h"

#include "host/host_state.h"

namespace bktools {

void reportWindow(bkhost::Host& host, bkhost::Control& control, HWND window) {
    auto& controls = host.state().controlByInstance;
    auto it = controls.find(control.instance());
    if (it == controls.end()) return;
    bkhost::detail::ControlState& state = *it->second;
    // A window this state owns is destroyed first; a borrowed one is just forgotten.
    if (state.ownsWindow && state.window) DestroyWindow(state.window);
    state.window = window;
    state.ownsWindow = false;  // the playground destroys its own window
}

}  // namespace bktools
