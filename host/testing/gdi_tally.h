// Counting the pens, brushes and regions the plug-in makes and deletes in one pass: on Windows
// through its redirected imports (gdi_counting.h), natively from the stand-in's call log (whose
// strictness checks run as well).
#pragma once

#include "host/host.h"

namespace bkhost {
namespace testing {

struct GdiCounts {
    int pens = 0, brushes = 0, regions = 0;
    int leftAlive = 0;       // made during the pass and not deleted
    int strayDeletions = 0;  // DeleteObject of something the pass did not make (a stock object)
};

// On Windows it points the library's imports at the counting wrappers; one at a time.
class GdiTally {
public:
    explicit GdiTally(Host& host);
    ~GdiTally();
    GdiTally(const GdiTally&) = delete;
    GdiTally& operator=(const GdiTally&) = delete;

    void start();  // starts a new pass; clears the host's call log
    GdiCounts counts() const;

private:
    Host& host_;
};

}  // namespace testing
}  // namespace bkhost
