// The plug-in's GDI objects over many draws, the same on both targets. On win32 the counting
// wrappers of gdi_counting.h stand between the plug-in and real GDI; natively the host checks
// the stand-in's strictness report after every callback and counts its live objects.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"

namespace bkhost {
namespace testing {

struct GdiTotals {
    long created = 0, deleted = 0;
};

// Watches the plug-in loaded by `host`, afresh or, with keepTotals, going on with the totals of
// a host before it. False when it cannot. Natively it also stops the stand-in's call log, which
// nothing watching objects reads and which only slows many passes down.
bool watchGdiObjects(Host& host, bool keepTotals = false);

// Empty when the draws since the last call left nothing behind; forgets what it reported.
// Natively always empty: the host already reports the stand-in's findings as problems.
std::string gdiLeftBehind();

// GDI objects alive now: on win32 those the plug-in made and did not delete, natively every
// object of the stand-in (the host's canvases included).
int liveGdiObjects();

// The objects the wrappers saw the plug-in make and delete; empty natively, where there are none.
std::optional<GdiTotals> gdiTotals();

}  // namespace testing
}  // namespace bkhost
