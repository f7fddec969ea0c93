// Draws the conformance figures on this system's GDI and writes every result to a file:
//   bk_conformance_dump OUTPUT
// Under Wine the file is the reference that the stand-in is compared with.
#include <stdio.h>

#include "tests/platform/conformance_cases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: bk_conformance_dump OUTPUT\n");
        return 2;
    }
    const std::vector<bkconf::CaseResult> results = bkconf::runConformanceCases();
    if (!bkconf::writeDump(argv[1], results)) {
        fprintf(stderr, "bk_conformance_dump: cannot write %s\n", argv[1]);
        return 1;
    }
    printf("%u cases written to %s\n", static_cast<unsigned>(results.size()), argv[1]);
    return 0;
}
