// bk_reference: writes the BASIC reference of the plug-in beside it (docs/reference.md).
// Usage: bk_reference [OUTPUT.md]; without an argument the text goes to standard output.
#include <stdio.h>

#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "host/host.h"
#include "tools/reference.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        fprintf(stderr, "usage: %s [OUTPUT.md]\n", argv[0]);
        return 2;
    }
    bkhost::HostOptions hostOptions;
    hostOptions.distinctSysColours = false;  // drawn in the system's own colours
    bkhost::Host host(hostOptions);
    if (!host.pluginLoaded()) {
        fprintf(stderr, "bk_reference: %s\n", host.loadError().c_str());
        return 1;
    }
    bktools::configureReferenceHost(host);
    const std::string text = bktools::basicReference(host);
    for (const std::string& problem : host.problems())
        fprintf(stderr, "bk_reference: the host noticed: %s\n", problem.c_str());

#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);  // the reference has Unix line ends on every system
#endif
    FILE* out = argc == 2 ? fopen(argv[1], "wb") : stdout;
    if (!out) {
        fprintf(stderr, "bk_reference: cannot write %s\n", argv[1]);
        return 1;
    }
    const bool written = fwrite(text.data(), 1, text.size(), out) == text.size();
    if (argc == 2 && fclose(out) != 0) return 1;
    return written ? 0 : 1;
}
