#include "host/testing/clip_read_failure.h"

#if !defined(_WIN32)
#include "platform/testing.h"
#endif

namespace bkhost {
namespace testing {

#if defined(_WIN32)
namespace {

int failedClipReads = 0;

int WINAPI failingGetClipRgn(HDC, HRGN) {
    ++failedClipReads;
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

// The stand-in logs each of the plug-in's calls with its answer (while the host records calls).
int FailingClipReads::failedReads() const {
    int failed = 0;
    for (const CallRecord& call : host_.log())
        if (call.name == "GetClipRgn" && call.args.find("-> -1") != std::string::npos) ++failed;
    return failed;
}
#endif

}  // namespace testing
}  // namespace bkhost
