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
#include <stdio.h>
#include <stdlib.h>

#include <valgrind/callgrind.h>

#include "bench/looks.h"

namespace {

constexpr int warmUpPasses = 3;

// Kept out of line so the collected stretch is exactly the passes.
__attribute__((noinline)) void measuredPasses(bkbench::PreparedLook& look, int passes) {
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < passes; ++i) look.pluginPass();
    CALLGRIND_TOGGLE_COLLECT;
}

}  // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? atoi(argv[1]) : 10;
    const std::string filter = argc > 2 ? argv[2] : "";
    std::unique_ptr<bkhost::Host> host = bkbench::makeLeanHost();
    if (!host->pluginLoaded()) {
        fprintf(stderr, "bk_bench_passes: %s\n", host->loadError().c_str());
        return 1;
    }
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
    printf("resolver lookups\t%zu\n", host->resolverLog().size());
    return 0;
}
