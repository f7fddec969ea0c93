// What the host does differently on each target: the plug-in's clock and heap, call logging of
// GDI, the stand-in's strictness report, and control windows. platform_hooks_win32.cpp and
// platform_hooks_native.cpp implement it, together with Host's clock and heap members.
#pragma once

#include <string>

#include "host/host_state.h"

namespace bkhost {
namespace detail {

void platformHostStarted(HostState& h);
void platformHostStopped(HostState& h);
// Win32: the library's GetTickCount, HeapAlloc and HeapFree imports go to the host, and its
// GetSysColor import too when the host gives it distinct colours.
void installPluginImportHooks(HostState& h);
// Around the outermost call into the plug-in: natively the stand-in's strictness findings.
void platformBeforeCallback(HostState& h);
void platformAfterCallback(HostState& h, const CallbackName& what);
// The window a control gets when placed: natively a test window of the stand-in, else none.
HWND platformControlWindow(ControlState& c);
// Win32: a real top-level window whose client area holds the bounds.
HWND createControlWindow(const std::string& title, const Rect16& bounds);
void destroyControlWindow(HWND window);

}  // namespace detail
}  // namespace bkhost
