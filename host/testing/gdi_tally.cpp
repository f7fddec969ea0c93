/*
 * Tallies the pens, brushes and regions made and deleted in one pass, which begins at construction
 * or at the latest start(). On Windows the numbers are copied from the findings that the gdi
 * wrappers gather. Elsewhere counts() replays the host's call log from its beginning, so clearing
 * that log in some other way also forgets the objects made before.
 */
#include "host/testing/gdi_tally.h"

#include <set>
#include <string>

#include "host/testing/gdi_counting.h"
#include "host/testing/sequence.h"

namespace bkhost {
namespace testing {

GdiTally::GdiTally(Host& host) : host_(host) {
#if defined(_WIN32)
    gdi::install(host_);
#endif
    start();
}

GdiTally::~GdiTally() = default;

void GdiTally::start() {
    host_.clearLog();
#if defined(_WIN32)
    gdi::clearFindings();
#endif
}

GdiCounts GdiTally::counts() const {
#if defined(_WIN32)
    const gdi::Findings& f = gdi::counting().findings;
    GdiCounts c;
    c.pens = static_cast<int>(f.pens);
    c.brushes = static_cast<int>(f.brushes);
    c.regions = static_cast<int>(f.regions);
    c.leftAlive = static_cast<int>(gdi::counting().live.size());
    c.strayDeletions = static_cast<int>(f.stockDeletions + f.foreignDeletions);
    return c;
#else
    GdiCounts c;
    std::set<std::string> alive;
    for (const CallRecord& call : filtered(host_.log(), CallFilter::gdi())) {
        const size_t arrow = call.args.find(" -> ");
        if (call.name == "DeleteObject") {
            // erase() returns 0 for a handle not in the set, so deleting one handle twice counts
            // as stray the second time. Without an arrow in the entry, substr(0, npos) takes the
            // whole text.
            if (!alive.erase(call.args.substr(0, arrow))) ++c.strayDeletions;
            continue;
        }
        int* counter = call.name == "CreatePen"          ? &c.pens
                       : call.name == "CreateSolidBrush" ? &c.brushes
                       : call.name == "CreateRectRgn"    ? &c.regions
                                                         : nullptr;
        if (!counter) continue;
        ++*counter;
        alive.insert(call.args.substr(arrow + 4));
    }
    c.leftAlive = static_cast<int>(alive.size());
    return c;
#endif
}


}  // namespace testing
}  // namespace bkhost
