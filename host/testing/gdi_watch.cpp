#include "host/testing/gdi_watch.h"

#if defined(_WIN32)
#include "host/testing/gdi_counting.h"
#else
#include "platform/testing.h"
#endif

namespace bkhost {
namespace testing {

#if defined(_WIN32)
bool watchGdiObjects(Host& host) { return gdi::install(host); }

std::string takeGdiFindings() {
    std::string report = gdi::report();
    gdi::clearFindings();
    return report;
}
#else
bool watchGdiObjects(Host&) {
    bkp_setCallLogger(nullptr, nullptr);
    return true;
}

std::string takeGdiFindings() { return std::string(); }
#endif

}  // namespace testing
}  // namespace bkhost
