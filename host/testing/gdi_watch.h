// Watches the GDI objects the plug-in makes over a long run of operations, with one interface
// for both targets. Natively the stand-in accounts for every object itself and the host reports
// what it finds among its problems, so the watch only stops the stand-in's call log: a long run
// reads none, and formatting it costs half the run's time. On win32 real GDI keeps no account a
// test can read, so the plug-in's creating, selecting and deleting imports are pointed at the
// counting wrappers of gdi_counting.h.
#pragma once

#include <string>

#include "host/host.h"

namespace bkhost {
namespace testing {

// Starts watching the plug-in the host has loaded. False when its imports could not be
// redirected.
bool watchGdiObjects(Host& host);

// What went wrong since the last call: objects still alive, deleted while selected, stock or
// foreign objects deleted, NULL selected or used as a brush. Empty when nothing did (and always
// natively, where the host's problems tell it). What is told is forgotten.
std::string takeGdiFindings();

}  // namespace testing
}  // namespace bkhost
