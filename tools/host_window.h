// Makes the host answer GetControlHWND for a control with a window of the caller's, so a popup
// menu opens from the playground's window. host/ offers no public call for this yet, so this
// reaches into the host's state; it is the only place in tools/ that does.
#pragma once

#include "host/host.h"

namespace bktools {

void reportWindow(bkhost::Host& host, bkhost::Control& control, HWND window);

}  // namespace bktools
