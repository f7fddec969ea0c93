// bk_playground: the interactive playground.
// Usage: bk_playground [--log FILE] [--dump FILE] [--plugin DLL] [--select CLASS [--set NAME=VALUE]...]...
//                      [--screenshot FILE]
// --plugin hosts another plug-in instead of the bevelkit.dll beside the program.
// The log file receives every line the window's log shows; the dump file receives the client
// area as a PNG whenever another program sends the window playgroundDumpMessage. Both can also
// be given as the environment variables BK_PLAYGROUND_LOG and BK_PLAYGROUND_DUMP. --screenshot
// writes the client area as a PNG once the window is shown and drawn, and then closes it.
// --select picks the first control of the class and each --set after it sets a property as its
// editor would (text, a number, True or False, an enumeration's number or name, a sample
// picture's name or none; Left, Top, Width and Height place it); a class, property or value it
// cannot take ends the program with a message naming it and exit status 1.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "host/host.h"
#include "tools/command_line.h"
#include "tools/playground.h"
#include "tools/playground_log.h"
#include "tools/playground_protocol.h"

namespace {

std::string environment(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

void complain(bktools::PlaygroundLog& log, bool interactive, const std::string& text) {
    fprintf(stderr, "bk_playground: %s\n", text.c_str());
    log.line("failed: " + text);
    if (interactive) MessageBoxA(nullptr, text.c_str(), "bevelkit playground", MB_OK | MB_ICONERROR);
}

}  // namespace

int main(int argc, char** argv) {
    bktools::PlaygroundOptions options;
    std::string pluginPath;
    options.logPath = environment(bktools::playgroundLogVariable);
    options.dumpPath = environment(bktools::playgroundDumpVariable);
    bkcli::CommandLine line(argv[0],
                            "[--log FILE] [--dump FILE] [--plugin DLL] [--select CLASS [--set NAME=VALUE]...]... "
                            "[--screenshot FILE]");
    line.option("--log", &options.logPath)
        .option("--dump", &options.dumpPath)
        .option("--screenshot", &options.screenshotPath)
        .option("--plugin", &pluginPath)
        .option("--select",
                [&options](const char* className) {
                    options.selections.push_back({className, {}});
                    return std::string();
                })
        .option("--set", [&options](const char* setting) -> std::string {
            if (options.selections.empty()) return "--set comes after the --select of its control";
            const char* equals = strchr(setting, '=');
            if (!equals) return std::string("'") + setting + "' is not NAME=VALUE";
            options.selections.back().settings.emplace_back(std::string(setting, equals), std::string(equals + 1));
            return std::string();
        });
    if (!line.parse(argc, argv)) return 2;
    // Run by a program (with a log file, or for a screenshot), the playground must never wait
    // for someone to click OK.
    const bool interactive = options.logPath.empty() && options.screenshotPath.empty();

    bktools::PlaygroundLog log(options.logPath);
    if (log.fileFailed()) fprintf(stderr, "bk_playground: cannot write the log %s\n", options.logPath.c_str());
    bkhost::HostOptions hostOptions;
    hostOptions.distinctSysColours = false;  // drawn in the system's own colours
    hostOptions.pluginPath = pluginPath;
    bkhost::Host host(hostOptions);
    if (!host.pluginLoaded()) {
        complain(log, interactive, "the plug-in did not load: " + host.loadError());
        return 1;
    }
    int status = 0;
    {
        bktools::Playground playground(host, log, options);
        std::string error;
        if (!playground.open(GetModuleHandleA(nullptr), SW_SHOWNORMAL, error)) {
            complain(log, interactive, error);
            status = 1;
        } else if (!playground.applySelections(error)) {
            complain(log, interactive, error);
            playground.close();
            status = 1;
        } else {
            if (!options.screenshotPath.empty() && !playground.screenshot(options.screenshotPath)) {
                complain(log, interactive, "cannot write the screenshot " + options.screenshotPath);
                status = 1;
            }
            MSG message;
            while (GetMessageA(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
    }
    host.destroyAll();
    for (const std::string& problem : host.problems()) log.line("problem: " + problem);
    log.line("closed");
    return status;
}
