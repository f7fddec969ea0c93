/*
 * Makes GetClipRgn answer with an error. On Windows a replacement routine works from counters
 * shared by the whole file, which the constructor resets, so a second object made while the first
 * lives would overwrite its count. Elsewhere the platform's own switch does the failing and
 * counting.
 */
#include "host/testing/clip_read_failure.h"

#if !defined(_WIN32)
#include "platform/testing.h"
#endif

namespace bkhost {
namespace testing {

#if defined(_WIN32)
namespace {

int failedClipReads = 0;
int clipReadsToFail = 0;  // FailingClipReads::everyRead: every one
void* realGetClipRgn = nullptr;

int WINAPI failingGetClipRgn(HDC dc, HRGN region) {
    // With reads = 2 the counter goes 2, 1, 0, and the third call reaches the real routine. A
    // negative counter is never decremented, so it never runs out.
    if (clipReadsToFail == 0) return reinterpret_cast<int(WINAPI*)(HDC, HRGN)>(realGetClipRgn)(dc, region);
    if (clipReadsToFail > 0) --clipReadsToFail;
    if (dc && region) ++failedClipReads;
    return -1;
}

}  // namespace

FailingClipReads::FailingClipReads(Host& host, int reads)
    : redirected_(host, "gdi32.dll", "GetClipRgn", reinterpret_cast<void*>(&failingGetClipRgn)) {
    failedClipReads = 0;
    clipReadsToFail = reads < 0 ? everyRead : reads;
    realGetClipRgn = redirected_.previous();
}

FailingClipReads::~FailingClipReads() = default;

bool FailingClipReads::active() const { return redirected_.previous() != nullptr; }

int FailingClipReads::failedReads() const { return failedClipReads; }
#else
FailingClipReads::FailingClipReads(Host&, int reads) { bkp_failClipReads(reads < 0 ? everyRead : reads); }

FailingClipReads::~FailingClipReads() { bkp_failClipReads(0); }

bool FailingClipReads::active() const { return true; }

int FailingClipReads::failedReads() const { return bkp_failedClipReads(); }
#endif

}  // namespace testing
}  // namespace bkhost
