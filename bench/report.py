#!/usr/bin/env python3
"""Turns the benchmark results into tables, a machine-readable result and chart data.

    report.py --win32 W.jsonl [--native N.jsonl] [--gbench G.json] [--callgrind DIR --passes P]
              [--out FILE.md] [--json FILE.json] [--charts CHARTS.tsv]

W.jsonl and N.jsonl are written by bk_bench under Wine and natively (one JSON object a line),
G.json by bk_gbench (--benchmark_out), DIR holds callgrind's dumps of bk_bench_passes (one per
look, named after it), and --callgrind-host-calls those of bk_bench_passes --host-calls. The tables go to standard output and to FILE.md; FILE.json holds every
figure with its interval and verdict; CHARTS.tsv is what bk_charts draws.

A verdict is "met" only when the whole 95% interval of a ratio lies under its target, "missed"
when it lies wholly above, and "inconclusive" otherwise.

bench.json's meta also says how the machine was: the commit measured (BK_BENCH_COMMIT), the load
averages before and after the run (--load-before, --load-after, /proc/loadavg's text, and
--cores) and each target's calibration before and after. A busy machine makes the run "noisy":
a one-line warning, and --docs refuses to write the page (exit status 3). In a quiet run a look
whose verdict is "missed" fails (exit status 1), as a mismatch does.

    report.py --busy-now "LOADAVG" --cores N    # exit status 3 and the reason when already busy
"""
import argparse
import glob
import json
import os
import sys

OWN_TARGET = 1.05        # plug-in / prescribed floor
OWN_OBJECT = "bevelkit.so"
# A run is noisy when, besides the run itself, more than this share of the processors had work
# (the one-minute load average before or after), or when a calibration spreads or moves more.
BUSY_LOAD_SHARE = 0.25
CALIBRATION_SPREAD = 0.05
CALIBRATION_DRIFT = 0.05
# The run's own processes (the benchmark, and under Wine its server) add to the load it sees.
OWN_LOAD = 2


def read_jsonl(path):
    records = []
    if path and os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if line:
                    records.append(json.loads(line))
    return records


def of_kind(records, kind):
    return [r for r in records if r.get("kind") == kind]


def gbench_ratios(path):
    """(class, look) -> native plug-in / floor: the median over Google Benchmark's repetitions of
    each repetition's side-by-side ratio."""
    if not path or not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    ratios = {}
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name") != "median" or "ratio" not in b:
            continue
        cls, look = b.get("run_name", b["name"]).split("/", 1)
        ratios[(cls, look)] = b["ratio"]
    return ratios


def callgrind_instructions(directory, passes):
    """profile name -> (instructions per pass in the functions of bevelkit.so alone, instructions
    per pass in every function).

    A cost line right after a calls= line is the inclusive cost of that call and is skipped, so
    only each function's own instructions count, and a function counts for the object it lives in:
    the host's routines and the stand-in's GDI are other objects."""
    result = {}
    if not directory:
        return result
    files = [f for f in glob.glob(os.path.join(directory, "out.*")) if f.rsplit(".", 1)[1].isdigit()]
    for path in sorted(files, key=lambda p: int(p.rsplit(".", 1)[1])):
        trigger, obj, own, total, after_calls = None, None, 0, 0, False
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("desc: Trigger: Client Request: "):
                    trigger = line[len("desc: Trigger: Client Request: "):]
                elif line.startswith("ob="):
                    obj = line[3:]
                elif line.startswith("calls="):
                    after_calls = True
                elif line[:1].isdigit() or line[:1] in ("+", "-", "*"):
                    if after_calls:
                        after_calls = False
                        continue
                    fields = line.split()
                    if len(fields) >= 2:
                        total += int(fields[1])
                        if obj and obj.endswith("/" + OWN_OBJECT):
                            own += int(fields[1])
        if trigger:
            result[trigger] = (own / passes, total / passes)
    return result


def callgrind_own_instructions(directory, passes):
    """look name -> instructions per pass in the functions of bevelkit.so alone."""
    return {name: own for name, (own, _) in callgrind_instructions(directory, passes).items()}


def host_call_instructions(directory, calls):
    """call -> the routine's own instructions per call (bevelkit.so, called directly) and the
    instructions the emulated host adds per call (everything through the host less everything
    of the direct call)."""
    counted = callgrind_instructions(directory, calls)
    out = {}
    for name, (own, total) in counted.items():
        if not name.startswith("hostcall direct: "):
            continue
        call = name[len("hostcall direct: "):]
        through = counted.get("hostcall host: " + call)
        if through:
            out[call] = {"routineOwn": round(own, 1), "hostAdds": round(through[1] - total, 1)}
    return out


def load_average(text):
    """The one-, five- and fifteen-minute load averages of /proc/loadavg's text, or None."""
    try:
        return [float(x) for x in (text or "").split()[:3]] or None
    except ValueError:
        return None


def load_reasons(when, load, cores):
    if not load or not cores:
        return [f"no load average {when}"]
    if load[0] - OWN_LOAD > BUSY_LOAD_SHARE * cores:
        return [f"load average {load[0]:g} {when} on {cores} processors "
                f"(more than {BUSY_LOAD_SHARE:.0%} of them busy besides the run)"]
    return []


def noisy_reasons(run):
    """Why the run was noisy; empty for a quiet one."""
    reasons = load_reasons("before the run", run.get("loadBefore"), run.get("cores"))
    reasons += load_reasons("after the run", run.get("loadAfter"), run.get("cores"))
    for target, c in sorted(run.get("calibration", {}).items()):
        for when in ("before", "after"):
            if when in c and c[when]["spread"] > CALIBRATION_SPREAD:
                reasons.append(f"{target} calibration {when} spread {c[when]['spread']:.1%} "
                               f"(more than {CALIBRATION_SPREAD:.0%})")
        if "before" in c and "after" in c and c["before"]["median_ns"] > 0:
            drift = c["after"]["median_ns"] / c["before"]["median_ns"] - 1
            if abs(drift) > CALIBRATION_DRIFT:
                reasons.append(f"{target} calibration moved {drift:+.1%} between before and after "
                               f"(more than {CALIBRATION_DRIFT:.0%})")
    return reasons


def machine_text(run):
    def load(x):
        return " / ".join(f"{v:g}" for v in x) if x else "unknown"
    parts = [f"load average (1, 5, 15 minutes) {load(run['loadBefore'])} before the run and "
             f"{load(run['loadAfter'])} after it, on {run['cores'] or '?'} processors"]
    for target, c in sorted(run["calibration"].items()):
        name = "Wine" if target == "win32" else target
        parts.append(f"{name} calibration spread " +
                     ", ".join(f"{c[w]['spread']:.1%} {w}" for w in ("before", "after") if w in c))
    verdict_text = ("**noisy** (" + "; ".join(run["noisyBecause"]) + "): its verdicts show the machine as much as "
                    "the plug-in") if run["noisy"] else "quiet"
    return "; ".join(parts) + ". This run was " + verdict_text + "."


def verdict(low, high, target):
    if high < target:
        return "met"
    if low > target:
        return "missed"
    return "inconclusive"


def peer_word(low, high):
    if high < 1:
        return "wins"
    if low > 1:
        return "loses"
    return "level"


def interval(r, key):
    if key not in r:
        return None
    return {"median": r[key], "low": r[key + "_low"], "high": r[key + "_high"]}


def fmt_ratio(v, digits=3):
    if not v:
        return "–"
    return f"{v['median']:.{digits}f} ({v['low']:.{digits}f}–{v['high']:.{digits}f})"


def us(ns):
    return f"{ns / 1000:.2f}" if ns is not None else "–"


def look_entry(r, with_verdict=True):
    """One look of one target, as bench.json keeps it. Native figures time the stand-in, not the
    product: they are kept for information, without a verdict."""
    if r.get("status") != "measured":
        return {k: r.get(k) for k in ("status", "differing", "prescribedDiffering", "differingOnMarginCanvas",
                                      "prescribedDifferingOnMarginCanvas", "peerName", "peerSamePixels", "peerDiffering",
                                      "peer2Name", "peer2SamePixels", "peer2Differing", "callDifferences") if k in r}
    e = {"status": "measured", "batch": r["batch"], "repetitions": r["repetitions"],
         "heapCallsPerPass": r["heapCallsPerPass"],
         "times_ns": {k: r[k + "_ns"] for k in ("plugin", "hostRedraw", "bare", "prescribed", "peer", "peer2") if k + "_ns" in r},
         "ratios": {}}
    for key in ("plugin_prescribed", "prescribed_bare", "plugin_bare", "hostRedraw_plugin", "plugin_peer", "plugin_peer2"):
        v = interval(r, key)
        if v:
            e["ratios"][key] = v
    own = e["ratios"]["plugin_prescribed"]
    own["target"] = OWN_TARGET
    if with_verdict:
        own["verdict"] = verdict(own["low"], own["high"], OWN_TARGET)
    for key, name, same in (("plugin_peer", "peerName", "peerSamePixels"), ("plugin_peer2", "peer2Name", "peer2SamePixels")):
        if key in e["ratios"]:
            p = e["ratios"][key]
            p["result"] = peer_word(p["low"], p["high"])
            p["peer"] = r.get(name)
            p["samePixels"] = bool(r.get(same))
    return e


def write_chart_list(sweeps, path):
    """The charts bk_charts draws: (file, title, x label, y label, log x, log y, sweep, unit scale)."""
    charts = [
        ("bounds.png", "Redraw pass against the bounds (square)", "side in pixels", "microseconds per pass", 1, 1, "bounds", 1e-3),
        ("caption.png", "Bevel button pass against the caption's length", "caption bytes", "microseconds per pass", 1, 1,
         "caption", 1e-3),
        ("bevel.png", "Bevel button pass (100 x 100) against its rings", "rings (Bevel + 1)", "microseconds per pass", 1, 1,
         "bevel", 1e-3),
        ("picture.png", "Image well pass (260 x 260) against the picture", "picture side in pixels", "microseconds per pass",
         1, 1, "picture", 1e-3),
        ("receivers.png", "Action receivers: one press, and one change, against their number", "receivers registered",
         "microseconds per call", 1, 1, "receivers", 1e-3),
        ("rows.png", "Menu rows: one change against their number", "rows", "microseconds per call", 1, 1, "rows", 1e-3),
        ("bytes.png", "Heap bytes per menu row and per action receiver", "entries", "bytes per entry", 1, 0, "bytes", 1),
    ]
    lines = []
    for file, title, xl, yl, lx, ly, sweep, scale in charts:
        points = [s for s in sweeps if s["sweep"] == sweep]
        if not points:
            continue
        lines.append("\t".join(["chart", file, title, xl, yl, str(lx), str(ly)]))
        for series in dict.fromkeys(s["series"] for s in points):
            lines.append("\t".join(["series", series]))
            for s in points:
                if s["series"] == series:
                    lines.append("\t".join(["point", f"{s['x']:g}", f"{s['median'] * scale:g}",
                                            f"{s['low'] * scale:g}", f"{s['high'] * scale:g}"]))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return [c[0] for c in charts if any(s["sweep"] == c[6] for s in sweeps)]


def sweep_table(sweeps, sweep, unit="µs", scale=1e-3):
    points = [s for s in sweeps if s["sweep"] == sweep]
    if not points:
        return []
    xs = sorted({s["x"] for s in points})
    series = list(dict.fromkeys(s["series"] for s in points))
    lines = ["| " + " | ".join([sweep] + [f"{x:g}" for x in xs]) + " |", "|---" + "|---:" * len(xs) + "|"]
    for name in series:
        cells = [name]
        for x in xs:
            p = next((s for s in points if s["series"] == name and s["x"] == x), None)
            cells.append("–" if p is None else (f"{p['median'] * scale:.3g}" if unit != "bytes" else f"{p['median']:g}"))
        lines.append("| " + " | ".join(cells) + " |")
    return lines


def write_docs(path, tables, result):
    """The page: bench/performance.md.in with the run's tables in place of @TABLES@ and its date
    and commit in place of @RUN@."""
    template = os.path.join(os.path.dirname(os.path.abspath(__file__)), "performance.md.in")
    with open(template, encoding="utf-8") as f:
        page = f.read()
    m = result["meta"]["win32"] or result["meta"]["native"] or {}
    run = f"{m.get('date', '?')}, commit {result['meta']['run']['commit']}"
    for key, value in (("@RUN@", run), ("@REPETITIONS@", f"{m.get('repetitions', '?')}"),
                       ("@BATCH_MS@", f"{m.get('batchMilliseconds', 0):g}"), ("@TABLES@", tables)):
        page = page.replace(key, value)
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--win32")
    p.add_argument("--native")
    p.add_argument("--gbench")
    p.add_argument("--callgrind")
    p.add_argument("--passes", type=int, default=10)
    p.add_argument("--callgrind-host-calls", help="callgrind's dumps of bk_bench_passes --host-calls PASSES")
    p.add_argument("--out")
    p.add_argument("--json")
    p.add_argument("--charts")
    p.add_argument("--chart-dir", default="bench/charts", help="where bench.md finds the charts, relative to it")
    p.add_argument("--docs", help="docs/performance.md: written from its template with this run's tables")
    p.add_argument("--look-order", help="bk_bench_passes' output: the looks' table order, one name a line")
    p.add_argument("--load-before", help="/proc/loadavg's text before the run")
    p.add_argument("--load-after", help="/proc/loadavg's text after the timing")
    p.add_argument("--cores", type=int, help="the processors of the machine")
    p.add_argument("--busy-now", help="/proc/loadavg's text: only say whether the machine is busy now")
    args = p.parse_args()
    if args.busy_now is not None:
        reasons = load_reasons("now", load_average(args.busy_now), args.cores)
        for r in reasons:
            print(f"busy: {r}")
        return 3 if reasons else 0

    win = read_jsonl(args.win32)
    nat = read_jsonl(args.native)
    native_gbench = gbench_ratios(args.gbench)
    instructions = callgrind_own_instructions(args.callgrind, args.passes)
    call_instructions = host_call_instructions(args.callgrind_host_calls, args.passes)
    meta = {t: next((r for r in recs if r["kind"] == "meta"), None) for t, recs in (("win32", win), ("native", nat))}
    run = {"commit": os.environ.get("BK_BENCH_COMMIT", "unknown"), "cores": args.cores,
           "loadBefore": load_average(args.load_before), "loadAfter": load_average(args.load_after),
           "calibration": {t: {r["when"]: {"median_ns": r["median_ns"], "spread": r["spread"]}
                               for r in of_kind(recs, "calibration")}
                           for t, recs in (("win32", win), ("native", nat)) if of_kind(recs, "calibration")}}
    run["noisyBecause"] = noisy_reasons(run)
    run["noisy"] = bool(run["noisyBecause"])
    meta["run"] = run

    looks = []
    class_order = ["Separator", "Placard", "PopupArrow", "DisclosureTriangle", "LittleArrows", "ChasingArrows",
                   "ImageWell", "BevelButton"]
    seen = [(r["class"], r["look"]) for r in of_kind(win or nat, "look")]
    # The looks ran in a random order; the tables keep the order of the controls' table.
    order = sorted(seen, key=lambda k: class_order.index(k[0]) if k[0] in class_order else len(class_order))
    if args.look_order and os.path.exists(args.look_order):
        with open(args.look_order, encoding="utf-8", errors="replace") as f:
            names = [line.split("\t")[0] for line in f if "\t" in line and not line.startswith("==")]
        fixed = [tuple(n.split("/", 1)) for n in names if "/" in n]
        order = sorted(seen, key=lambda k: fixed.index(k) if k in fixed else len(fixed))
    by_target = {t: {(r["class"], r["look"]): r for r in of_kind(recs, "look")} for t, recs in (("win32", win), ("native", nat))}
    for key in order:
        entry = {"class": key[0], "look": key[1]}
        for t in ("win32", "native"):
            if key in by_target[t]:
                entry[t] = look_entry(by_target[t][key], with_verdict=(t == "win32"))
        if key in native_gbench:
            entry["nativeGoogleBenchmarkPluginBare"] = native_gbench[key]
        ir = instructions.get(f"{key[0]}/{key[1]}")
        if ir is not None:
            entry["ownInstructionsPerPass"] = ir
        looks.append(entry)

    host_calls = {}
    for t, recs in (("win32", win), ("native", nat)):
        host_calls[t] = []
        for r in of_kind(recs, "hostcall"):
            v = {"median": r["ratio"], "low": r["ratio_low"], "high": r["ratio_high"]}
            c = {"call": r["call"], "host_ns": r["host_ns"], "direct_ns": r["direct_ns"],
                 "hostOverhead_ns": r["host_ns"] - r["direct_ns"], "ratio": v}
            if r["call"] in call_instructions:
                c["instructions"] = call_instructions[r["call"]]
            host_calls[t].append(c)

    sweeps = {t: of_kind(recs, "sweep") for t, recs in (("win32", win), ("native", nat))}
    result = {
        "meta": meta,
        "targets": {"pluginOverPrescribedFloor": OWN_TARGET},
        "looks": looks,
        "hostCalls": host_calls,
        "sweeps": sweeps,
        "instances": of_kind(win or nat, "instance"),
        "bytes": of_kind(win or nat, "bytes"),
        "lookups": {t: of_kind(recs, "lookups") for t, recs in (("win32", win), ("native", nat))},
        "callCosts": of_kind(win, "cost"),
        "problems": {t: of_kind(recs, "problem") for t, recs in (("win32", win), ("native", nat))},
        "mismatches": {t: sum(1 for r in of_kind(recs, "look") if r.get("status") != "measured")
                       for t, recs in (("win32", win), ("native", nat)) if recs},
    }
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(result, f, indent=1)

    L = []
    m = meta["win32"] or meta["native"]
    if m:
        L.append(f"Measured {m['date']}, commit {run['commit']}; {m['repetitions']} repetitions of batches of at least "
                 f"{m['batchMilliseconds']:g} ms per routine, interleaved; intervals are 95% "
                 "(order statistics of the per-repetition ratios).")
        L.append("")
    L.append("The machine: " + machine_text(run))
    L.append("")
    L.append("### Against the floors and the peers, under Wine")
    L.append("")
    L.append("Plug-in: its redraw slot called directly with a graphics context made once; host redraw: the same pass "
             "as the host calls it (slot lookup, graphics context made and released, callback scope).")
    L.append("")
    L.append("| Control | Look | plug-in µs | bare µs | prescribed µs | plug-in / prescribed | ≤ 1.05 | prescribed / bare "
             "| plug-in / bare | host redraw / plug-in | peer µs | plug-in / peer (pixels) | native plug-in / prescribed (information) "
             "| own instr./pass | heap calls/pass |")
    L.append("|---|---|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    counts = {"win32": {}}
    not_met = []

    def peer_text(p):
        return f"{fmt_ratio(p, 2)} {p['result']} ({'same pixels' if p['samePixels'] else 'other pixels'})"

    for e in looks:
        w, n = e.get("win32"), e.get("native")
        cells = [e["class"], e["look"]]
        if w and w["status"] == "measured":
            t, r = w["times_ns"], w["ratios"]
            v = r["plugin_prescribed"]["verdict"]
            counts["win32"][v] = counts["win32"].get(v, 0) + 1
            if v != "met":
                not_met.append(f"{e['class']}/{e['look']} (Wine {v}, {fmt_ratio(r['plugin_prescribed'])})")
            peer, peer2 = r.get("plugin_peer"), r.get("plugin_peer2")
            peer_cell = peer_text(peer) if peer else "–"
            peer_time = us(t.get("peer"))
            if peer2:
                peer_cell += f"; {peer2['peer']}: {peer_text(peer2)}"
                peer_time += f"; {us(t.get('peer2'))}"
            cells += [us(t["plugin"]), us(t["bare"]), us(t["prescribed"]), fmt_ratio(r["plugin_prescribed"]),
                      v if v == "met" else f"**{v}**", fmt_ratio(r["prescribed_bare"]), fmt_ratio(r["plugin_bare"]),
                      fmt_ratio(r.get("hostRedraw_plugin")), peer_time, peer_cell]
        elif w:
            cells += [f"**{w['status']}**: {w.get('differing')} / {w.get('prescribedDiffering')} pixels differ from the floors"
                      + (f"; peer {w.get('peerDiffering')}" if "peerDiffering" in w else "")] + ["–"] * 9
            not_met.append(f"{e['class']}/{e['look']} (Wine {w['status']})")
        else:
            cells += ["not run"] + ["–"] * 9
        if n and n["status"] == "measured":
            cells.append(fmt_ratio(n["ratios"]["plugin_prescribed"]))
        elif n:
            cells.append(f"**{n['status']}**")
            not_met.append(f"{e['class']}/{e['look']} (native {n['status']})")
        else:
            cells.append("–")
        ir = e.get("ownInstructionsPerPass")
        cells.append(f"{ir:.0f}" if ir is not None else "–")
        cells.append(f"{(w or n or {}).get('heapCallsPerPass', '–')}")
        L.append("| " + " | ".join(cells) + " |")
    L.append("")
    if counts["win32"]:
        L.append("- Plug-in / prescribed floor, Wine: " +
                 ", ".join(f"{counts['win32'].get(k, 0)} {k}" for k in ("met", "inconclusive", "missed")) + ".")
    for t, name in (("win32", "Wine"), ("native", "native")):
        if t in result["mismatches"]:
            L.append(f"- Mismatches ({name}): {result['mismatches'][t]} (a floor, or a peer against its label, painting "
                     "other pixels; compared on the host's canvas and on one with a margin on every side"
                     + ("; natively also a prescribed floor making other calls than the plug-in's pass" if t == "native" else "")
                     + ").")
    L.append("- Native figures time the stand-in's GDI, not the product: for information, without verdicts.")
    peers = {}
    for e in looks:
        for key in ("plugin_peer", "plugin_peer2"):
            p = e.get("win32", {}).get("ratios", {}).get(key)
            if p:
                peers.setdefault(e["class"], set()).add(f"{p['peer']} ({'same pixels' if p['samePixels'] else 'other pixels'})")
    for cls, names in peers.items():
        L.append(f"- Peer of {cls}: " + "; ".join(sorted(names)) + ".")
    L.append("- Peer: the same look painted by the system's routines, under Wine only (the stand-in has none); "
             "\"wins\" when the whole interval of plug-in / peer is under 1, \"loses\" when it is above, else \"level\".")
    L.append("")

    L.append("### Method and property calls through the emulated host")
    L.append("")
    L.append("What the emulated host (host/) adds around each routine: its own lookups, checks and callback "
             "bookkeeping, not the plug-in's work and not what the real environment costs. No verdict. The "
             "instructions are callgrind's, native, per call: the routine's own in bevelkit.so, and all that a call "
             "through the host runs beyond a call straight to the routine.")
    L.append("")
    L.append("| Target | Call | routine directly ns | through the host ns | the host's overhead ns | ratio (95%) "
             "| routine's own instr. | host's instr. around it |")
    L.append("|---|---|---:|---:|---:|---:|---:|---:|")
    for t, name in (("win32", "Wine"), ("native", "native")):
        for c in host_calls[t]:
            ins = c.get("instructions")
            counts_text = f"{ins['routineOwn']:.0f} | {ins['hostAdds']:.0f}" if ins else "– | –"
            L.append(f"| {name} | {c['call']} | {c['direct_ns']:.0f} | {c['host_ns']:.0f} | {c['hostOverhead_ns']:.0f} | "
                     f"{fmt_ratio(c['ratio'], 2)} | {counts_text} |")
    L.append("")

    chart_files = write_chart_list(sweeps["win32"] or sweeps["native"], args.charts) if args.charts else []
    sw = sweeps["win32"] or sweeps["native"]
    if sw:
        L.append("### Sweeps (" + ("Wine" if sweeps["win32"] else "native") + "; medians)")
        L.append("")
        for sweep, unit in (("bounds", "µs"), ("caption", "µs"), ("bevel", "µs"), ("picture", "µs"),
                            ("receivers", "µs"), ("rows", "µs"), ("bytes", "bytes")):
            table = sweep_table(sw, sweep, unit)
            if table:
                L.append(f"{sweep}, {unit}:")
                L.append("")
                L += table
                L.append("")
        for f in chart_files:
            L.append(f"![{f}]({args.chart_dir}/{f})")
        L.append("")

    L.append("### Structural costs")
    L.append("")
    for r in result["instances"]:
        heap = f" + {r['heap']:g} heap bytes" if r.get("heapKnown") and r["heap"] else ""
        L.append(f"- {r['class']}: {r['record']} bytes of record per placed control{heap}.")
    for r in result["bytes"]:
        size = f"{r['bytes']:g} bytes" if r["bytes"] >= 0 else "bytes not measurable here"
        L.append(f"- {r['what']}: {size} in {r['blocks']:g} heap block(s).")
    for t, name in (("win32", "Wine"), ("native", "native")):
        for r in result["lookups"][t]:
            ok = "equal, as required" if r["lookups"] == r["distinctUsed"] == r["distinctAsked"] else "**NOT EQUAL**"
            L.append(f"- Resolver lookups over a whole session ({name}): {r['lookups']}; distinct host routines called: "
                     f"{r['distinctUsed']}; {ok}.")
        for r in result["problems"][t]:
            L.append(f"- Problem ({name}, {r['what']}): {r['text']}")
    if result["callCosts"]:
        L.append("")
        L.append("Single calls under Wine:")
        L.append("")
        L.append("| Call | µs |")
        L.append("|---|---:|")
        for r in result["callCosts"]:
            L.append(f"| {r['call']} | {r['ns'] / 1000:.2f} |")
    L.append("")
    L.append("Looks not shown within 1.05 of their prescribed floor: " + ("; ".join(not_met) if not_met else "none") + ".")
    text = "\n".join(L) + "\n"
    sys.stdout.write(text)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    status = 1 if any(result["mismatches"].values()) else 0
    if run["noisy"]:
        print("WARNING: a noisy run (" + "; ".join(run["noisyBecause"]) + "): no verdict of it says more than "
              "that the machine was busy", file=sys.stderr)
    elif counts["win32"].get("missed"):
        print(f"FAILED: {counts['win32']['missed']} look(s) missed plug-in / prescribed floor <= {OWN_TARGET} "
              "in a quiet run", file=sys.stderr)
        status = 1
    if args.docs:
        if run["noisy"]:
            print(f"refusing to write {args.docs}: the run was noisy (" + "; ".join(run["noisyBecause"]) +
                  "); run ./dev bench --write-docs again when the machine is quiet", file=sys.stderr)
            return 3
        write_docs(args.docs, text, result)
    return status


if __name__ == "__main__":
    sys.exit(main())
