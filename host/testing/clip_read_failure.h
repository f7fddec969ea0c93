// Makes the plug-in's GetClipRgn fail on a valid device context, as failGdiCreations makes its
// creations fail: while a FailingClipReads lives, every GetClipRgn of the plug-in (or only its
// first `reads`) answers -1 (an error) and writes nothing into the region. Win32: through the library's redirected import;
// natively through the stand-in's switch, which leaves the host's own calls alone (so the host's
// check of the device context after each callback still reads the real clip).
#pragma once

#include "host/host.h"
#include "host/testing/redirected_import.h"

namespace bkhost {
namespace testing {

class FailingClipReads {
public:
    static constexpr int everyRead = -1;
    explicit FailingClipReads(Host& host, int reads = everyRead);
    ~FailingClipReads();
    FailingClipReads(const FailingClipReads&) = delete;
    FailingClipReads& operator=(const FailingClipReads&) = delete;

    bool active() const;      // false when the import could not be redirected
    int failedReads() const;  // GetClipRgn calls on a context and a region, failed so far

private:
#if defined(_WIN32)
    RedirectedImport redirected_;
#endif
};

}  // namespace testing
}  // namespace bkhost
