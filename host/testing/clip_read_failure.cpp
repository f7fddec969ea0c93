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
    : redirected_(host, "gdi32.dll", "GetClipRgn", reinterpret_cast<void*>(&failingGetClipRgn)) {
    failedClipReads = 0;
}

FailingClipReads::~FailingClipReads() = default;

bool FailingClipReads::active() const { return redirected_.previous() != nullptr; }

int FailingClipReads::failedReads() const { return failedClipReads; }
#else
FailingClipReads::FailingClipReads(Host&) { bkp_failClipReads(TRUE); }

FailingClipReads::~FailingClipReads() { bkp_failClipReads(FALSE); }

bool FailingClipReads::active() const { return true; }

int FailingClipReads::failedReads() const { return bkp_failedClipReads(); }
#endif

}  // namespace testing
}  // namespace bkhost
