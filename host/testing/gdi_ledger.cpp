#include "host/testing/gdi_ledger.h"

#if defined(_WIN32)
#include "host/testing/gdi_counting.h"
#else
#include "platform/testing.h"
#endif

namespace bkhost {
namespace testing {

#if defined(_WIN32)
bool watchGdiObjects(Host& host, bool keepTotals) { return gdi::install(host, keepTotals); }

std::string gdiLeftBehind() {
    // Built before the clearing, which also empties the set of live objects, so a leaked object is
    // reported once and not again by the next call.
    const std::string report = gdi::report();
    gdi::clearFindings();
    return report;
}

int liveGdiObjects() { return static_cast<int>(gdi::counting().live.size()); }

std::optional<GdiTotals> gdiTotals() {
    const gdi::Findings& f = gdi::counting().findings;
    return GdiTotals{f.created, f.deleted};
}
#else
bool watchGdiObjects(Host&, bool) {
    bkp_setCallLogger(nullptr, nullptr);
    return true;
}

std::string gdiLeftBehind() { return std::string(); }

int liveGdiObjects() { return bkp_liveObjectCount(0); }

std::optional<GdiTotals> gdiTotals() { return std::nullopt; }
#endif

}  // namespace testing
}  // namespace bkhost
