// A whole session on the emulated host of host/: every look of the catalogue drawn, then every
// class placed, its properties, methods, mouse, idle and redraw routines used, then destroyed. It counts the resolver lookups of a
// fresh copy of the library against the distinct host routines the library called.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace bkbench {

struct SessionCounts {
    bool ran = false;
    int lookups = 0;                  // names asked of the resolver, repeats included
    std::set<std::string> looked;     // distinct names asked
    std::set<std::string> used;       // distinct host routines the library called
    std::vector<std::string> problems;  // what the emulated host found wrong
};

SessionCounts runSession();

}  // namespace bkbench
