// bk_bench: the benchmarks with the project's own harness (the one that runs under Wine).
//
//   bk_bench [--out FILE] [--filter TEXT] [--repetitions N] [--batch-ms X] [--quick] [--no-sweeps] [--seed S]
//
// For every control and look it compares one pass of the plug-in with its two floors and its
// peers on fresh canvases of two kinds (the host's, and one with a margin on every side), then
// times the plug-in's redraw slot called directly, the host's whole redraw call, both floors and
// (under Wine) the peers interleaved in one set, in a random order in every repetition and with
// the looks in a random order. A floor that paints other pixels than the plug-in, or a peer that
// paints other pixels than its label says, is a mismatch: counted, recorded, and the exit status
// is 1. Natively so is a prescribed floor that makes other calls than the plug-in's pass
// (bench/floor_calls.h).
// It times method and property calls through the host against the routines called directly,
// counts the plug-in's heap calls per pass, the bytes each placed control costs and the
// resolver lookups of a whole session, and runs the sweeps (sweeps.h). Results go to FILE as
// JSON lines (bench/report.py turns them into the tables); a summary goes to standard output.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "bench/call_costs.h"
#include "bench/floor_calls.h"
#include "bench/host_calls.h"
#include "bench/json_lines.h"
#include "bench/looks.h"
#include "bench/peer.h"
#include "bench/session.h"
#include "bench/sweeps.h"
#include "bench/timing.h"
#include "host/host.h"
#include "tools/command_line.h"

namespace bkbench {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;

#if defined(_WIN32)
constexpr const char* targetName = "win32";
#else
constexpr const char* targetName = "native";
#endif

constexpr int allocationPasses = 20;

struct Options {
    std::string out = std::string("bench-") + targetName + ".jsonl";
    std::string filter;
    TimingOptions timing;
    bool quick = false;   // shorter sweeps
    bool sweeps = true;   // the sweeps run with an empty filter
    unsigned seed = static_cast<unsigned>(time(nullptr));  // of the random orders
};

// False, after saying why, on an argument it does not take.
bool parse(int argc, char** argv, Options* o) {
    bool noSweeps = false;
    bkcli::CommandLine line("bk_bench",
                            "[--out FILE] [--filter TEXT] [--repetitions N] [--batch-ms X] [--quick] [--no-sweeps] "
                            "[--seed S]");
    line.option("--out", &o->out)
        .option("--filter", &o->filter)
        .option("--repetitions", &o->timing.repetitions)
        .option("--batch-ms", &o->timing.batchMilliseconds)
        .flag("--quick", &o->quick)
        .flag("--no-sweeps", &noSweeps)
        .option("--seed", &o->seed);
    if (!line.parse(argc, argv)) return false;
    o->sweeps = !noSweeps;
    return true;
}

// The plug-in's heap as the host sees it through its heap routines.
struct HeapCounts {
    int32_t calls = 0;       // HeapAlloc calls of the plug-in
    int64_t liveBytes = -1;  // bytes requested and not yet freed; -1 where the target cannot tell
    int32_t liveBlocks = 0;
};

HeapCounts heapOf(const Host& host) {
    return HeapCounts{host.allocationCount(), host.liveAllocatedBytes(), host.liveAllocations()};
}

double allocationsPerPass(Host& host, PreparedLook& look) {
    const int32_t before = host.allocationCount();
    for (int i = 0; i < allocationPasses; ++i) look.pluginPass();
    return static_cast<double>(host.allocationCount() - before) / allocationPasses;
}

// One look: the plug-in's own pass, the host's redraw, both floors and the peers timed
// interleaved in one set.
void measureLook(const Options& options, FILE* out, PreparedLook& look, double allocations) {
    enum { plugin = 0, host = 1, bare = 2, prescribed = 3 };
    std::vector<std::function<void()>> routines = {[&] { look.pluginPass(); }, [&] { look.hostRedraw(); },
                                                   [&] { look.floorPass(); }, [&] { look.prescribedPass(); }};
    const size_t peer = routines.size();
    if (look.peer) routines.push_back([&] { look.peerPass(); });
    const size_t secondPeer = routines.size();
    if (look.secondPeer) routines.push_back([&] { look.secondPeerPass(); });
    const InterleavedTiming t = timeInterleaved(routines, options.timing);
    JsonRecord r("look");
    r.add("class", look.recipe.className).add("look", look.recipe.look).add("status", "measured").add("batch", t.batch)
        .add("repetitions", options.timing.repetitions).add("heapCallsPerPass", allocations).add("painted", look.painted);
    auto time = [&](const char* key, size_t i) {
        const Interval v = t.time(i);
        r.add((std::string(key) + "_ns").c_str(), v.median);
        return v;
    };
    auto ratio = [&](const char* key, size_t a, size_t b) {
        const Interval v = t.ratio(a, b);
        r.add(key, v.median).add((std::string(key) + "_low").c_str(), v.low).add((std::string(key) + "_high").c_str(), v.high);
        return v;
    };
    time("plugin", plugin);
    time("hostRedraw", host);
    time("bare", bare);
    time("prescribed", prescribed);
    const Interval own = ratio("plugin_prescribed", plugin, prescribed);
    const Interval rules = ratio("prescribed_bare", prescribed, bare);
    const Interval whole = ratio("plugin_bare", plugin, bare);
    const Interval wrapper = ratio("hostRedraw_plugin", host, plugin);
    Interval vsPeer;
    if (look.peer) {
        time("peer", peer);
        r.add("peerName", look.recipe.peerName).add("peerSamePixels", look.recipe.peerSamePixels ? 1 : 0)
            .add("peerDiffering", look.peerCheck.worst());
        vsPeer = ratio("plugin_peer", plugin, peer);
    }
    if (look.secondPeer) {
        time("peer2", secondPeer);
        r.add("peer2Name", look.recipe.secondPeerName).add("peer2SamePixels", look.recipe.secondPeerSamePixels ? 1 : 0)
            .add("peer2Differing", look.secondPeerCheck.worst());
        ratio("plugin_peer2", plugin, secondPeer);
    }
    r.write(out);
    printf("%-40s plug-in %8.0f ns | /prescribed %.3f (%.3f..%.3f) | prescribed/bare %.3f | /bare %.3f | host redraw/plug-in %.3f",
           look.name().c_str(), t.time(plugin).median, own.median, own.low, own.high, rules.median, whole.median,
           wrapper.median);
    if (look.peer) printf(" | /peer %.2f (%.2f..%.2f)", vsPeer.median, vsPeer.low, vsPeer.high);
    printf("\n");
    fflush(stdout);
}

// Every look in a random order; returns the number of mismatches.
int measureLooks(Host& host, const LookTable& table, const Options& options, FILE* out,
                 std::vector<std::unique_ptr<PreparedLook>>& looks) {
    int mismatches = 0;
    for (size_t index : randomOrder(table.looks.size())) {
        const LookRecipe& recipe = table.looks[index];
        const std::string name = recipe.className + "/" + recipe.look;
        if (!options.filter.empty() && name.find(options.filter) == std::string::npos) continue;
        looks.push_back(prepare(host, recipe));
        PreparedLook& look = *looks.back();
        if (!look.control) {
            JsonRecord("look").add("class", recipe.className).add("look", recipe.look).add("status", "unregistered").write(out);
            printf("%-40s not registered\n", name.c_str());
            ++mismatches;
            continue;
        }
        const double allocations = allocationsPerPass(host, look);
#if !defined(_WIN32)
        const std::vector<std::string> callDifferences = floorCallDifferences(look);
        if (look.matches() && !callDifferences.empty()) {
            ++mismatches;
            JsonRecord m("look");
            m.add("class", recipe.className).add("look", recipe.look).add("status", "mismatch")
                .add("callDifferences", static_cast<int>(callDifferences.size())).write(out);
            printf("%-40s MISMATCH: the prescribed floor makes other calls than the plug-in's pass\n", name.c_str());
            for (const std::string& difference : callDifferences) printf("    %s\n", difference.c_str());
            continue;
        }
#endif
        if (!look.matches()) {
            ++mismatches;
            JsonRecord m("look");
            m.add("class", recipe.className).add("look", recipe.look).add("status", "mismatch")
                .add("differing", look.bare.worst()).add("prescribedDiffering", look.prescribedCheck.worst())
                .add("differingOnMarginCanvas", look.bare.marginCanvas)
                .add("prescribedDifferingOnMarginCanvas", look.prescribedCheck.marginCanvas).add("painted", look.painted);
            if (look.peer)
                m.add("peerName", recipe.peerName).add("peerSamePixels", recipe.peerSamePixels ? 1 : 0)
                    .add("peerDiffering", look.peerCheck.worst());
            if (look.secondPeer)
                m.add("peer2Name", recipe.secondPeerName).add("peer2SamePixels", recipe.secondPeerSamePixels ? 1 : 0)
                    .add("peer2Differing", look.secondPeerCheck.worst());
            m.write(out);
            printf("%-40s MISMATCH: %d pixels differ from the bare floor, %d from the prescribed (%d painted)", name.c_str(),
                   look.bare.worst(), look.prescribedCheck.worst(), look.painted);
            if (!look.peerAsLabelled())
                printf("; the peer %s paints %s (%d pixels differ)", recipe.peerName.c_str(),
                       recipe.peerSamePixels ? "other pixels than the plug-in, labelled the same" : "the plug-in's pixels, labelled other",
                       look.peerCheck.worst());
            if (!look.secondPeerAsLabelled())
                printf("; the peer %s paints %s (%d pixels differ)", recipe.secondPeerName.c_str(),
                       recipe.secondPeerSamePixels ? "other pixels than the plug-in, labelled the same" : "the plug-in's pixels, labelled other",
                       look.secondPeerCheck.worst());
            printf("\n");
            continue;
        }
        measureLook(options, out, look, allocations);
    }
    return mismatches;
}

void reportCallCosts(const Options& options, FILE* out) {
    for (const CallCost& c : measureCallCosts(options.timing)) {
        JsonRecord("cost").add("call", c.call).add("ns", c.nanoseconds).write(out);
        printf("cost %-60s %8.0f ns\n", c.call.c_str(), c.nanoseconds);
    }
}

// A method or property call through the host against the plug-in's routine called directly.
void reportHostCalls(Host& host, const Options& options, FILE* out) {
    for (const HostCallCost& c : measureHostCalls(host, options.timing)) {
        const PairedTiming& t = c.timing;
        JsonRecord("hostcall").add("call", c.call).add("host_ns", t.aNanoseconds).add("direct_ns", t.bNanoseconds)
            .add("ratio", t.ratio).add("ratio_low", t.ratioLow).add("ratio_high", t.ratioHigh).write(out);
        printf("host call %-46s through the host %8.0f ns  directly %8.0f ns  ratio %.2f (%.2f..%.2f)\n", c.call.c_str(),
               t.aNanoseconds, t.bNanoseconds, t.ratio, t.ratioLow, t.ratioHigh);
    }
}

// Bytes each placed control costs: the record the host reserves plus what the plug-in allocates
// for it; for the bevel button also per menu row and per action receiver.
void measureBytes(Host& host, FILE* out) {
    for (const std::string& className : host.registeredClassNames()) {
        const HeapCounts before = heapOf(host);
        Control* c = host.place(className, lookLeft, lookTop, lookLeft + 20, lookTop + 20);
        const HeapCounts after = heapOf(host);
        if (!c) continue;
        JsonRecord("class").add("class", className).add("record", c->dataSize())
            .add("heapBytes", static_cast<long long>(before.liveBytes < 0 ? -1 : after.liveBytes - before.liveBytes))
            .add("heapBlocks", after.liveBlocks - before.liveBlocks).write(out);
        if (className != "BevelButton") {
            host.destroy(c);
            continue;
        }
        constexpr int count = 16;
        const Word text = host.makeString("Row");
        HeapCounts start = heapOf(host);
        for (int i = 0; i < count; ++i) c->callMethod("AddRow", {text});
        HeapCounts end = heapOf(host);
        JsonRecord("bytes").add("what", "menu row")
            .add("bytes", start.liveBytes < 0 ? -1.0 : static_cast<double>(end.liveBytes - start.liveBytes) / count)
            .add("blocks", static_cast<double>(end.liveBlocks - start.liveBlocks) / count).write(out);
        std::vector<Word> receivers;
        start = heapOf(host);
        for (int i = 0; i < count; ++i) {
            receivers.push_back(host.makeReceiver("receiver " + std::to_string(i), true));
            c->callMethod("addActionNotificationReceiver", {receivers.back()});
        }
        end = heapOf(host);
        JsonRecord("bytes").add("what", "action receiver")
            .add("bytes", start.liveBytes < 0 ? -1.0 : static_cast<double>(end.liveBytes - start.liveBytes) / count)
            .add("blocks", static_cast<double>(end.liveBlocks - start.liveBlocks) / count).write(out);
        host.destroy(c);
        for (Word r : receivers) {
            host.release(r);
            if (!host.released(r))
                JsonRecord("problem").add("what", "references")
                    .add("text", "a receiver has " + std::to_string(host.refs(r)) + " references after destruct").write(out);
        }
        host.release(text);
        const HeapCounts left = heapOf(host);
        JsonRecord("bytes").add("what", "left after destruct")
            .add("bytes", static_cast<long long>(before.liveBytes < 0 ? -1 : left.liveBytes - before.liveBytes))
            .add("blocks", left.liveBlocks - before.liveBlocks).write(out);
    }
}

// What the run should have left behind once every control is gone: no string with references,
// the table's own reference on each picture and no description lock, no graphics context the
// plug-in did not release, nothing the host found wrong on the way.
std::vector<std::string> leftOver(Host& host, const LookTable& table) {
    std::vector<std::string> out;
    for (Word s : host.liveStrings())
        out.push_back("string \"" + host.text(s).substr(0, 24) + "\" has " + std::to_string(host.refs(s)) + " references");
    for (Word p : table.pictures) {
        if (host.refs(p) != 1 || host.descriptionLocks(p) != 0)
            out.push_back("a picture has " + std::to_string(host.refs(p)) + " references and " +
                          std::to_string(host.descriptionLocks(p)) + " description locks");
        host.release(p);
    }
    if (host.outstandingGraphics() != 0)
        out.push_back(std::to_string(host.outstandingGraphics()) + " graphics contexts not released");
    for (const std::string& problem : host.problems()) out.push_back("host: " + problem);
    return out;
}

// The calibration before the looks and after everything: bench/report.py calls a run noisy when
// either spreads widely or the two differ.
void reportCalibration(const Options& options, FILE* out, const char* when) {
    const Calibration c = calibrate(options.timing);
    JsonRecord("calibration").add("when", when).add("median_ns", c.medianNanoseconds).add("spread", c.spread).write(out);
    printf("calibration %s: %.0f ns, spread %.1f%%\n", when, c.medianNanoseconds, 100 * c.spread);
}

void reportSession(FILE* out) {
    const SessionCounts s = runSession();
    std::string names;
    for (const std::string& n : s.used) names += (names.empty() ? "" : ",") + n;
    std::string extra;
    for (const std::string& n : s.looked)
        if (!s.used.count(n)) extra += (extra.empty() ? "" : ",") + n;
    JsonRecord("lookups").add("lookups", s.lookups).add("distinctAsked", static_cast<int>(s.looked.size()))
        .add("distinctUsed", static_cast<int>(s.used.size())).add("used", names).add("askedNotUsed", extra).write(out);
    printf("session: %d resolver lookups, %d distinct names asked, %d distinct host routines called%s\n", s.lookups,
           static_cast<int>(s.looked.size()), static_cast<int>(s.used.size()),
           s.lookups == static_cast<int>(s.used.size()) ? "" : "  <- NOT EQUAL");
    for (const std::string& p : s.problems) {
        JsonRecord("problem").add("what", "session").add("text", p).write(out);
        printf("  host problem: %s\n", p.c_str());
    }
}

}  // namespace
}  // namespace bkbench

int main(int argc, char** argv) {
    using namespace bkbench;
    Options options;
    if (!parse(argc, argv, &options)) return 2;
    FILE* out = fopen(options.out.c_str(), "w");
    if (!out) {
        fprintf(stderr, "bk_bench: cannot write %s\n", options.out.c_str());
        return 1;
    }
    const time_t now = time(nullptr);
    char date[32];
    strftime(date, sizeof date, "%Y-%m-%d %H:%M", gmtime(&now));
    seedOrders(options.seed);
    int mismatches = 0;
    JsonRecord("meta").add("target", targetName).add("seed", std::to_string(options.seed)).add("date", std::string(date) + " UTC")
        .add("repetitions", options.timing.repetitions).add("batchMilliseconds", options.timing.batchMilliseconds)
        .add("quick", options.quick ? 1 : 0).write(out);
    reportCalibration(options, out, "before");
    {
        std::unique_ptr<Host> host = makeLeanHost();
        if (!host->pluginLoaded()) {
            fprintf(stderr, "bk_bench: %s\n", host->loadError().c_str());
            return 1;
        }
        const LookTable table = lookTable(*host);
        std::vector<std::unique_ptr<PreparedLook>> looks;
        mismatches = measureLooks(*host, table, options, out, looks);
        JsonRecord("mismatches").add("count", mismatches).write(out);
        for (auto& look : looks) {
            look->direct.reset();
            if (look->control) host->destroy(look->control);
        }
        measureBytes(*host, out);
        if (options.filter.empty() || options.filter == "hostcall") reportHostCalls(*host, options, out);
        if (options.filter.empty() && options.sweeps) runSweeps(*host, options.timing, out, options.quick);
        for (const std::string& problem : leftOver(*host, table)) {
            JsonRecord("problem").add("what", "references").add("text", problem).write(out);
            printf("unbalanced: %s\n", problem.c_str());
        }
    }
    if (options.filter.empty()) {
        reportCallCosts(options, out);
        reportSession(out);
    }
    reportCalibration(options, out, "after");
    fclose(out);
    // Every other result is written first; then a look whose floor or peer paints other pixels
    // than it claims fails the run.
    printf("results written to %s\n", options.out.c_str());
    if (mismatches)
        printf("%d look(s) mismatched: their floor or peer paints other pixels, or makes other calls, than it claims\n",
               mismatches);
    return mismatches ? 1 : 0;
}
