// bk_gbench: the redraw passes and their floors under Google Benchmark (native, over the
// stand-in). One benchmark per look, "Class/look": every iteration times a batch of plug-in
// passes and a batch of floor passes back to back, alternating which goes first, so the two
// are measured side by side; the counters plug-in_ns, floor_ns and ratio carry the result.
// Only looks whose two passes paint the same pixels are registered.
#include <stdio.h>

#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/looks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Passes per side in one iteration: enough that reading the clock costs little beside them.
constexpr int passesPerBatch = 8;

template <typename Pass>
double batchNanoseconds(Pass pass) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < passesPerBatch; ++i) pass();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

void sideBySide(benchmark::State& state, bkbench::PreparedLook& look) {
    double plugin = 0, floor = 0;
    bool pluginFirst = true;
    for (auto _ : state) {
        if (pluginFirst) {
            plugin += batchNanoseconds([&] { look.pluginPass(); });
            floor += batchNanoseconds([&] { look.floorPass(); });
        } else {
            floor += batchNanoseconds([&] { look.floorPass(); });
            plugin += batchNanoseconds([&] { look.pluginPass(); });
        }
        pluginFirst = !pluginFirst;
    }
    const double passes = static_cast<double>(state.iterations()) * passesPerBatch;
    state.counters["plug-in_ns"] = plugin / passes;
    state.counters["floor_ns"] = floor / passes;
    state.counters["ratio"] = floor > 0 ? plugin / floor : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<bkhost::Host> host = bkbench::makeLeanHost();
    if (!host->pluginLoaded()) {
        fprintf(stderr, "bk_gbench: %s\n", host->loadError().c_str());
        return 1;
    }
    std::vector<std::unique_ptr<bkbench::PreparedLook>> looks;
    for (const bkbench::LookRecipe& recipe : bkbench::lookTable(*host).looks) {
        looks.push_back(bkbench::prepare(*host, recipe));
        bkbench::PreparedLook* look = looks.back().get();
        if (!look->control || !look->floorsMatch()) {
            fprintf(stderr, "bk_gbench: %s skipped, %d pixels differ from the floor\n", look->name().c_str(),
                    look->bare.worst());
            continue;
        }
        benchmark::RegisterBenchmark(look->name().c_str(),
                                     [look](benchmark::State& state) { sideBySide(state, *look); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
