// bk_bench: the benchmarks with the project's own harness (the one that runs under Wine).
//
//   bk_bench [--out FILE] [--filter TEXT] [--repetitions N] [--batch-ms X]
//
// For every control and look it compares one pass of the plug-in with its floor on fresh
// canvases, then times the two side by side; under Wine it also times the bevel button against
// the system's way of painting a push button. It counts the plug-in's heap calls per pass, the
// bytes each placed control costs, and the resolver lookups of a whole session. Results go to
// FILE as tab-separated records (bench/report.py turns them into the table); a summary goes to
// standard output.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "bench/call_costs.h"
#include "bench/looks.h"
#include "bench/peer.h"
#include "bench/session.h"
#include "bench/timing.h"
#include "host/host.h"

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
    std::string out = std::string("bench-") + targetName + ".tsv";
    std::string filter;
    TimingOptions timing;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--out") o.out = value;
        else if (flag == "--filter") o.filter = value;
        else if (flag == "--repetitions") o.timing.repetitions = atoi(value.c_str());
        else if (flag == "--batch-ms") o.timing.batchMilliseconds = atof(value.c_str());
        else fprintf(stderr, "bk_bench: unknown option %s\n", flag.c_str());
    }
    return o;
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

// The plug-in against a floor that also asks for the font's metrics and the caption's width in
// every pass: what remains is what the plug-in adds beyond the calls its layout needs.
void measureAgainstMeasuringFloor(const Options& options, FILE* out, PreparedLook& look) {
    const Bounds b = look.bounds();
    bkhost::ReferenceCanvas canvas(b.left, b.top, b.right, b.bottom);
    std::unique_ptr<Floor> floor = look.recipe.measuringFloor(b, canvas.dc());
    floor->paint(canvas.dc());
    const int differing = look.control->pixels().differingFrom(canvas.pixels());
    if (differing != 0) {
        fprintf(out, "measuring\t%s\t%s\tmismatch\t%d\n", look.recipe.className.c_str(), look.recipe.look.c_str(), differing);
        return;
    }
    const PairedTiming t = timePaired([&] { look.pluginPass(); }, [&] { floor->paint(canvas.dc()); }, options.timing);
    fprintf(out, "measuring\t%s\t%s\tmeasured\t%.1f\t%.1f\t%.4f\t%.4f\t%.4f\n", look.recipe.className.c_str(),
            look.recipe.look.c_str(), t.aNanoseconds, t.bNanoseconds, t.ratio, t.ratioLow, t.ratioHigh);
    printf("%-40s   against the floor that also measures: ratio %.3f\n", look.name().c_str(), t.ratio);
}

void measureLooks(Host& host, const LookTable& table, const Options& options, FILE* out,
                  std::vector<std::unique_ptr<PreparedLook>>& looks) {
    for (const LookRecipe& recipe : table.looks) {
        const std::string name = recipe.className + "/" + recipe.look;
        if (!options.filter.empty() && name.find(options.filter) == std::string::npos) continue;
        looks.push_back(prepare(host, recipe));
        PreparedLook& look = *looks.back();
        if (!look.control) {
            fprintf(out, "look\t%s\t%s\tunregistered\n", recipe.className.c_str(), recipe.look.c_str());
            printf("%-40s not registered\n", name.c_str());
            continue;
        }
        const double allocations = allocationsPerPass(host, look);
        if (look.differing != 0 || look.painted == 0) {
            fprintf(out, "look\t%s\t%s\tmismatch\t%d\t%d\t%g\n", recipe.className.c_str(), recipe.look.c_str(), look.differing,
                    look.painted, allocations);
            printf("%-40s MISMATCH: %d pixels differ from the floor (%d painted)\n", name.c_str(), look.differing,
                   look.painted);
            continue;
        }
        const PairedTiming t = timePaired([&] { look.pluginPass(); }, [&] { look.floorPass(); }, options.timing);
        fprintf(out, "look\t%s\t%s\tmeasured\t%.1f\t%.1f\t%.4f\t%.4f\t%.4f\t%d\t%g\t%d\n", recipe.className.c_str(),
                recipe.look.c_str(), t.aNanoseconds, t.bNanoseconds, t.ratio, t.ratioLow, t.ratioHigh, t.batch,
                allocations, look.painted);
        printf("%-40s plug-in %9.0f ns  floor %9.0f ns  ratio %.3f  (%.3f..%.3f)  heap calls/pass %g\n", name.c_str(),
               t.aNanoseconds, t.bNanoseconds, t.ratio, t.ratioLow, t.ratioHigh, allocations);
        if (recipe.measuringFloor) measureAgainstMeasuringFloor(options, out, look);
        fflush(stdout);
    }
}

#if defined(_WIN32)
// The bevel button's normal and pressed passes against the system's push button of the same
// size, caption and font; the floor against the same peer says what the drawing rules alone cost.
void measurePeer(const Options& options, FILE* out, std::vector<std::unique_ptr<PreparedLook>>& looks) {
    for (const char* lookName : {"normal", "pressed"}) {
        PreparedLook* look = nullptr;
        for (auto& l : looks)
            if (l->control && l->recipe.className == "BevelButton" && l->recipe.look == lookName) look = l.get();
        if (!look || look->differing != 0) continue;
        const Bounds b = look->bounds();
        for (bool fontPerPass : {false, true}) {
            const bool pressed = std::string(lookName) == "pressed";
            bkhost::ReferenceCanvas canvas(b.left, b.top, b.right, b.bottom);
            PeerButton peer(b, defaultCaption, defaultFont, 12, pressed, fontPerPass);
            const auto peerPass = [&] { peer.paint(canvas.dc()); };
            const PairedTiming t = timePaired([&] { look->pluginPass(); }, peerPass, options.timing);
            const PairedTiming f = timePaired([&] { look->floorPass(); }, peerPass, options.timing);
            const char* variant = fontPerPass ? "font made per pass" : "font made once";
            fprintf(out, "peer\t%s\t%s\t%.1f\t%.1f\t%.4f\t%.4f\t%.4f\t%d\t%.1f\t%.1f\t%.4f\n", lookName, variant,
                    t.aNanoseconds, t.bNanoseconds, t.ratio, t.ratioLow, t.ratioHigh, t.batch, f.aNanoseconds,
                    f.bNanoseconds, f.ratio);
            printf("peer %-8s %-20s plug-in %7.0f ns  DrawFrameControl+DrawTextA %7.0f ns  ratio %.3f  (floor/peer %.3f)\n",
                   lookName, variant, t.aNanoseconds, t.bNanoseconds, t.ratio, f.ratio);
        }
    }
}
#endif

void reportCallCosts(const Options& options, FILE* out) {
    for (const CallCost& c : measureCallCosts(options.timing)) {
        fprintf(out, "cost\t%s\t%.1f\n", c.call.c_str(), c.nanoseconds);
        printf("cost %-60s %8.0f ns\n", c.call.c_str(), c.nanoseconds);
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
        fprintf(out, "class\t%s\t%d\t%lld\t%d\n", className.c_str(), c->dataSize(),
                static_cast<long long>(before.liveBytes < 0 ? -1 : after.liveBytes - before.liveBytes),
                after.liveBlocks - before.liveBlocks);
        if (className != "BevelButton") {
            host.destroy(c);
            continue;
        }
        constexpr int count = 16;
        const Word text = host.makeString("Row");
        HeapCounts start = heapOf(host);
        for (int i = 0; i < count; ++i) c->callMethod("AddRow", {text});
        HeapCounts end = heapOf(host);
        fprintf(out, "bytes\tmenu row\t%g\t%g\n",
                start.liveBytes < 0 ? -1.0 : static_cast<double>(end.liveBytes - start.liveBytes) / count,
                static_cast<double>(end.liveBlocks - start.liveBlocks) / count);
        std::vector<Word> receivers;
        start = heapOf(host);
        for (int i = 0; i < count; ++i) {
            receivers.push_back(host.makeReceiver("receiver " + std::to_string(i), true));
            c->callMethod("addActionNotificationReceiver", {receivers.back()});
        }
        end = heapOf(host);
        fprintf(out, "bytes\taction receiver\t%g\t%g\n",
                start.liveBytes < 0 ? -1.0 : static_cast<double>(end.liveBytes - start.liveBytes) / count,
                static_cast<double>(end.liveBlocks - start.liveBlocks) / count);
        host.destroy(c);
        for (Word r : receivers) {
            host.release(r);
            if (!host.released(r))
                fprintf(out, "problem\treferences\ta receiver has %d references after destruct\n", host.refs(r));
        }
        host.release(text);
        const HeapCounts left = heapOf(host);
        fprintf(out, "bytes\tleft after destruct\t%lld\t%d\n",
                static_cast<long long>(before.liveBytes < 0 ? -1 : left.liveBytes - before.liveBytes),
                left.liveBlocks - before.liveBlocks);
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

void reportSession(FILE* out) {
    const SessionCounts s = runSession();
    std::string names;
    for (const std::string& n : s.used) names += (names.empty() ? "" : ",") + n;
    std::string extra;
    for (const std::string& n : s.looked)
        if (!s.used.count(n)) extra += (extra.empty() ? "" : ",") + n;
    fprintf(out, "lookups\t%d\t%d\t%d\t%s\t%s\n", s.lookups, static_cast<int>(s.looked.size()),
            static_cast<int>(s.used.size()), names.c_str(), extra.c_str());
    printf("session: %d resolver lookups, %d distinct names asked, %d distinct host routines called%s\n", s.lookups,
           static_cast<int>(s.looked.size()), static_cast<int>(s.used.size()),
           s.lookups == static_cast<int>(s.used.size()) ? "" : "  <- NOT EQUAL");
    for (const std::string& p : s.problems) {
        fprintf(out, "problem\tsession\t%s\n", p.c_str());
        printf("  host problem: %s\n", p.c_str());
    }
}

}  // namespace
}  // namespace bkbench

int main(int argc, char** argv) {
    using namespace bkbench;
    const Options options = parse(argc, argv);
    FILE* out = fopen(options.out.c_str(), "w");
    if (!out) {
        fprintf(stderr, "bk_bench: cannot write %s\n", options.out.c_str());
        return 1;
    }
    const time_t now = time(nullptr);
    char date[32];
    strftime(date, sizeof date, "%Y-%m-%d %H:%M", gmtime(&now));
    fprintf(out, "meta\t%s\t%s UTC\t%d\t%g\n", targetName, date, options.timing.repetitions,
            options.timing.batchMilliseconds);
    {
        std::unique_ptr<Host> host = makeLeanHost();
        if (!host->pluginLoaded()) {
            fprintf(stderr, "bk_bench: %s\n", host->loadError().c_str());
            return 1;
        }
        const LookTable table = lookTable(*host);
        std::vector<std::unique_ptr<PreparedLook>> looks;
        measureLooks(*host, table, options, out, looks);
#if defined(_WIN32)
        measurePeer(options, out, looks);
#endif
        for (auto& look : looks)
            if (look->control) host->destroy(look->control);
        measureBytes(*host, out);
        for (const std::string& problem : leftOver(*host, table)) {
            fprintf(out, "problem\treferences\t%s\n", problem.c_str());
            printf("unbalanced: %s\n", problem.c_str());
        }
    }
    if (options.filter.empty()) {
        reportCallCosts(options, out);
        reportSession(out);
    }
    fclose(out);
    // A fault found on the way (pixels that differ, references left over) is a result like any
    // other: it is in the records and in the table, and the run still ends normally.
    printf("results written to %s\n", options.out.c_str());
    return 0;
}
