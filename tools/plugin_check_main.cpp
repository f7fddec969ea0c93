// bk_plugin_check: loads a plug-in file through the emulated host, as the environment would, and
// prints the classes it registers, one name a line. Usage: bk_plugin_check PLUGIN
// Exits 0 when the library loaded, declared its interface version and registered without the
// host noticing anything; the release check runs it on the DLL unpacked from the zip.
#include <stdio.h>

#include <string>

#include "host/host.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s PLUGIN\n", argv[0]);
        return 2;
    }
    bkhost::HostOptions options;
    options.pluginPath = argv[1];
    bkhost::Host host(options);
    if (!host.pluginLoaded()) {
        fprintf(stderr, "bk_plugin_check: %s\n", host.loadError().c_str());
        return 1;
    }
    int status = 0;
    for (const bkhost::VersionDeclaration& declaration : host.versionDeclarations())
        fprintf(stderr, "bk_plugin_check: interface version %d\n", static_cast<int>(declaration.version));
    if (host.versionDeclarations().empty()) {
        fprintf(stderr, "bk_plugin_check: no interface version declared\n");
        status = 1;
    }
    for (const std::string& name : host.registeredClassNames()) printf("%s\n", name.c_str());
    for (const std::string& problem : host.problems()) {
        fprintf(stderr, "bk_plugin_check: the host noticed: %s\n", problem.c_str());
        status = 1;
    }
    return status;
}
