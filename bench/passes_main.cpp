// bk_bench_passes: redraw passes of every control and look for callgrind (native only).
//
//   valgrind --tool=callgrind --collect-atstart=no bk_bench_passes [PASSES] [FILTER]
//
// For each look it places and sets up the control and runs a few passes to warm up outside the
// measurement, then collects exactly PASSES redraw passes and dumps them as one profile named
// after the look ("Client Request: BevelButton/normal"). bench/report.py adds up, per profile,
// the instructions of the functions of bevelkit.so alone; the host's routines (host/, linked
// into this program) and the stand-in's GDI live in other objects and are left out. Without
// valgrind it just runs.
//
// Standard output has a line per look: its name, the passes, the plug-in's heap calls and the
// resolver lookups during those passes (both per pass), tab-separated, after one line with the
// resolver lookups of the whole run.
//
//   bk_bench_passes --calls [PASSES] [FILTER]
//
// runs the same passes on a host that keeps its call log (the host routines, the events and,
// through the stand-in, every GDI and USER call of the plug-in) and prints, per look, a line
// "look, calls, kind name, calls per pass" for each routine the passes called. The log changes
// nothing the plug-in sees, so these figures belong to the same passes as the counts above.
//
//   valgrind --tool=callgrind --collect-atstart=no bk_bench_passes --host-calls [CALLS]
//
// collects, for each method and property call that bk_bench times, exactly CALLS calls straight
// to the plug-in's routine ("Client Request: hostcall direct: NAME") and CALLS through the host
// ("hostcall host: NAME"), after a line "hostcall, NAME, CALLS" each: the routine's own
// instructions and what the emulated host adds around them.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>

#include <valgrind/callgrind.h>

#include "bench/host_calls.h"
#include "bench/looks.h"
#include "tools/command_line.h"

namespace {

constexpr int warmUpPasses = 3;

// Kept out of line so the collected stretch is exactly the calls.
__attribute__((noinline)) void measuredCalls(const std::function<void()>& call, int calls) {
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < calls; ++i) call();
    CALLGRIND_TOGGLE_COLLECT;
}

int countHostCalls(bkhost::Host& host, int calls) {
    const bkbench::HostCallSet set(host);
    if (set.calls().empty()) {
        fprintf(stderr, "bk_bench_passes: no bevel button to call\n");
        return 1;
    }
    for (const bkbench::HostCall& c : set.calls()) {
        for (int i = 0; i < warmUpPasses; ++i) {
            c.direct();
            c.throughHost();
        }
        printf("hostcall\t%s\t%d\n", c.call.c_str(), calls);
        // Named, so that each text outlives the client request that reads it.
        const std::string direct = "hostcall direct: " + c.call, throughHost = "hostcall host: " + c.call;
        measuredCalls(c.direct, calls);
        CALLGRIND_DUMP_STATS_AT(direct.c_str());
        measuredCalls(c.throughHost, calls);
        CALLGRIND_DUMP_STATS_AT(throughHost.c_str());
    }
    return 0;
}

// Kept out of line so the collected stretch is exactly the passes.
__attribute__((noinline)) void measuredPasses(bkbench::PreparedLook& look, int passes) {
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < passes; ++i) look.pluginPass();
    CALLGRIND_TOGGLE_COLLECT;
}

const char* kindName(bkhost::CallKind kind) {
    switch (kind) {
        case bkhost::CallKind::hostRoutine: return "host";
        case bkhost::CallKind::event: return "event";
        case bkhost::CallKind::receiver: return "receiver";
        case bkhost::CallKind::gdi: return "gdi";
    }
    return "?";
}

void printCallsPerPass(const std::string& look, const std::vector<bkhost::CallRecord>& log, int passes) {
    std::map<std::string, int> calls;
    for (const bkhost::CallRecord& call : log) ++calls[std::string(kindName(call.kind)) + " " + call.name];
    for (const auto& [routine, count] : calls)
        printf("%s\tcalls\t%s\t%g\n", look.c_str(), routine.c_str(), static_cast<double>(count) / passes);
}

}  // namespace

int main(int argc, char** argv) {
    const bool callsMode = argc > 1 && strcmp(argv[1], "--calls") == 0;
    const bool hostCallsMode = argc > 1 && strcmp(argv[1], "--host-calls") == 0;
    if (callsMode || hostCallsMode) {
        --argc;
        ++argv;
    }
    int passes = 10;
    if (argc > 1 && (!bkcli::CommandLine::readInteger(argv[1], &passes).empty() || passes < 1)) {
        fprintf(stderr, "bk_bench_passes: PASSES needs a whole number of at least 1, not '%s'\n"
                        "usage: bk_bench_passes [--calls|--host-calls] [PASSES [FILTER]]\n", argv[1]);
        return 2;
    }
    const std::string filter = argc > 2 ? argv[2] : "";
    std::unique_ptr<bkhost::Host> host = bkbench::makeLeanHost(callsMode);
    if (!host->pluginLoaded()) {
        fprintf(stderr, "bk_bench_passes: %s\n", host->loadError().c_str());
        return 1;
    }
    if (hostCallsMode) return countHostCalls(*host, passes);
    const bkbench::LookTable table = bkbench::lookTable(*host);
    for (const bkbench::LookRecipe& recipe : table.looks) {
        const std::string name = recipe.className + "/" + recipe.look;
        if (!filter.empty() && name.find(filter) == std::string::npos) continue;
        std::unique_ptr<bkbench::PreparedLook> look = bkbench::prepare(*host, recipe);
        if (!look->control) {
            fprintf(stderr, "bk_bench_passes: %s could not be placed\n", name.c_str());
            continue;
        }
        for (int i = 0; i < warmUpPasses; ++i) look->pluginPass();
        if (callsMode) {
            host->clearLog();
            for (int i = 0; i < passes; ++i) look->pluginPass();
            printCallsPerPass(name, host->log(), passes);
            look->direct.reset();
            host->destroy(look->control);
            continue;
        }
        const int32_t allocationsBefore = host->allocationCount();
        const size_t lookupsBefore = host->resolverLog().size();
        measuredPasses(*look, passes);
        CALLGRIND_DUMP_STATS_AT(name.c_str());
        printf("%s\t%d\t%g\t%g\n", name.c_str(), passes,
               static_cast<double>(host->allocationCount() - allocationsBefore) / passes,
               static_cast<double>(host->resolverLog().size() - lookupsBefore) / passes);
        look->direct.reset();
        host->destroy(look->control);
    }
    if (!callsMode) printf("resolver lookups\t%zu\n", host->resolverLog().size());
    return 0;
}
