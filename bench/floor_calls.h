// A floor's calls against the plug-in's (native only, from the stand-in's call log): the GDI and
// USER calls of one pass of the plug-in and of one pass of the look's prescribed floor, each
// object named by its role in the pass instead of its handle, so that two passes that make the
// same calls read the same. This is what keeps a floor honest: pixels alone let a floor make an
// extra pen or share one brush between two figures and still paint the same picture.
#pragma once

#if !defined(_WIN32)

#include <functional>
#include <string>
#include <vector>

#include "bench/looks.h"

namespace bkbench {

// The calls `pass` makes, one line each ("SelectObject(dc from before 1, pen(0, 1, 0x00808080)
// -> pen from before 1)"): an object made in the pass is named by the call that made it (with
// "no. 2" for the second made alike), any other one by its kind and the order in which the pass
// first met it. USER's rectangle helpers are left out: they are the plug-in's own arithmetic.
std::vector<std::string> callsByRole(const std::function<void()>& pass);

// Empty when both lists hold the same calls, each as many times, in whatever order (a prescribed
// floor makes its queries first); otherwise a line per call that one makes more often.
std::vector<std::string> callDifferences(const std::vector<std::string>& plugin, const std::vector<std::string>& floor);

// The plug-in's pass and the prescribed floor's pass of one prepared look, compared.
std::vector<std::string> floorCallDifferences(PreparedLook& look);

}  // namespace bkbench

#endif
