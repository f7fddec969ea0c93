#include "host/testing/clip_read_failure.h"

#if !defined(_WIN32)
#include "platform/testing.h"
#endif

namespace bkhost {
namespace testing {

#if defined(_WIN32)
namespace {

int failedClipReads = 0;

int WINAPI failingGetClipRgn(HDC dc, HRGN region) {
    if (dc && region) ++failedClipReads;
    return -1;
}

}  // namespace

FailingClipReads::FailingClipReads(Host& host)
    : host_(host), previous_(host.redirectImport("gdi32.dll", "GetClipRgn", reinterpret_cast<void*>(&failingGetClipRgn))),
      active_(previous_ != nullptr) {
    failedClipReads = 0;
}

FailingClipReads::~FailingClipReads() {
    if (previous_) host_.redirectImport("gdi32.dll", "GetClipRgn", previous_);
}

int FailingClipReads::failedReads() const { return failedClipReads; }
#else
FailingClipReads::FailingClipReads(Host& host) : host_(host), previous_(nullptr), active_(true) {
    bkp_failClipReads(TRUE);
}

FailingClipReads::~FailingClipReads() { bkp_failClipReads(FALSE); }

int FailingClipReads::failedReads() const { return bkp_failedClipReads(); }
#endif

}  // namespace testing
}  // namespace bkhost
