// How costs grow with the work: redraw passes over bounds, caption lengths, bevel depths and
// picture sizes; a press against the number of action receivers; receiver and menu row
// changes against the length of their lists; bytes per row and per receiver. Each point is a
// "sweep" record (json_lines.h) with its series, its x and a median with its 95% interval.
#pragma once

#include <stdio.h>

#include "bench/timing.h"
#include "host/host.h"

namespace bkbench {

void runSweeps(bkhost::Host& host, const TimingOptions& options, FILE* out, bool quick);

}  // namespace bkbench
