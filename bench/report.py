#!/usr/bin/env python3
"""Turns the benchmark results into one Markdown table.

    report.py --win32 W.tsv [--native N.tsv] [--gbench G.json] [--callgrind DIR --passes P] [--out FILE]

W.tsv and N.tsv are written by bk_bench under Wine and natively, G.json by bk_gbench
(--benchmark_out), DIR holds callgrind's dumps of bk_bench_passes (one per look, named after
it). The table goes to standard output and to FILE.
"""
import argparse
import glob
import json
import os
import sys

FLOOR_TARGET = 1.10
PEER_TARGET = 1.00
OWN_OBJECT = "bevelkit.so"


def read_tsv(path):
    records = []
    if path and os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                records.append(line.rstrip("\n").split("\t"))
    return records


def looks_of(records):
    """(class, look) -> record fields, in the order measured."""
    out = {}
    for r in records:
        if r[0] == "look":
            out[(r[1], r[2])] = r[3:]
    return out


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


def callgrind_own_instructions(directory, passes):
    """look name -> instructions per pass in the functions of bevelkit.so alone.

    A cost line right after a calls= line is the inclusive cost of that call and is skipped, so
    only each function's own instructions count, and a function counts for the object it lives in:
    the host's routines and the stand-in's GDI are other objects."""
    result = {}
    if not directory:
        return result
    files = [f for f in glob.glob(os.path.join(directory, "out.*")) if f.rsplit(".", 1)[1].isdigit()]
    for path in sorted(files, key=lambda p: int(p.rsplit(".", 1)[1])):
        trigger, obj, own, after_calls = None, None, 0, False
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
                    if len(fields) >= 2 and obj and obj.endswith("/" + OWN_OBJECT):
                        own += int(fields[1])
        if trigger:
            result[trigger] = own / passes
    return result


def fmt_us(ns):
    return f"{float(ns) / 1000:.2f}"


def verdict(ratio, target):
    return "met" if ratio <= target else "**MISSED**"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--win32")
    p.add_argument("--native")
    p.add_argument("--gbench")
    p.add_argument("--callgrind")
    p.add_argument("--passes", type=int, default=10)
    p.add_argument("--out")
    args = p.parse_args()

    win = read_tsv(args.win32)
    nat = read_tsv(args.native)
    win_looks, nat_looks = looks_of(win), looks_of(nat)
    measuring = {(r[1], r[2]): r[3:] for r in win if r[0] == "measuring"}
    native_ratio = gbench_ratios(args.gbench)
    instructions = callgrind_own_instructions(args.callgrind, args.passes)
    bytes_per_class = {r[1]: r[2:] for r in (win or nat) if r[0] == "class"}

    order = list(win_looks) or list(nat_looks)
    lines = []
    meta = next((r for r in win if r[0] == "meta"), None) or next((r for r in nat if r[0] == "meta"), None)
    if meta:
        lines.append(f"Measured {meta[2]}; {meta[3]} repetitions of batches of at least {meta[4]} ms per side.")
        lines.append("")
    lines.append("| Control | Look | Wine: plug-in µs | Wine: reference µs | Wine ratio (quartiles) | Target | Result "
                 "| Native ratio (stand-in) | Own instructions/pass | Heap calls/pass | Bytes/control |")
    lines.append("|---|---|---:|---:|---:|---:|---|---:|---:|---:|---:|")
    missed = []
    seen_class = set()
    for key in order:
        cls, look = key
        w = win_looks.get(key)
        n = nat_looks.get(key)
        cells = [cls, look]
        if w and w[0] == "measured":
            ratio = float(w[3])
            result = verdict(ratio, FLOOR_TARGET)
            m = measuring.get(key)
            if m and m[0] == "measured":
                result += f"; {float(m[3]):.3f} against a floor that also measures the caption"
            cells += [fmt_us(w[1]), fmt_us(w[2]) + " (floor)", f"{ratio:.3f} ({float(w[4]):.2f}–{float(w[5]):.2f})",
                      f"≤ {FLOOR_TARGET:.2f}", result]
            if ratio > FLOOR_TARGET:
                missed.append(f"{cls}/{look} against its floor: {ratio:.3f}")
            heap = w[7]
        elif w and w[0] == "mismatch":
            cells += ["–", "–", f"pixels differ from the floor: {w[1]}", f"≤ {FLOOR_TARGET:.2f}", "**MISMATCH**"]
            missed.append(f"{cls}/{look}: {w[1]} pixels differ from its floor")
            heap = w[3]
        elif w:
            cells += ["–", "–", "not registered", "", ""]
            heap = "–"
        else:
            cells += ["–", "–", "not run", "", ""]
            heap = n[7] if n and n[0] == "measured" else "–"
        r = native_ratio.get(key)
        cells.append(f"{r:.3f}" if r is not None else "–")
        ir = instructions.get(f"{cls}/{look}")
        cells.append(f"{ir:.0f}" if ir is not None else "–")
        cells.append(heap)
        if cls not in seen_class and cls in bytes_per_class:
            b = bytes_per_class[cls]
            extra = f" + {b[1]} on the heap" if b[1] not in ("0", "-1") else ""
            cells.append(f"{b[0]}{extra}")
            seen_class.add(cls)
        else:
            cells.append("")
        lines.append("| " + " | ".join(cells) + " |")

    for r in win:
        if r[0] != "peer":
            continue
        ratio = float(r[5])
        floor_ratio = float(r[11])
        lines.append(f"| BevelButton vs system push button | {r[1]}, peer's {r[2]} | {fmt_us(r[3])} | "
                     f"{fmt_us(r[4])} (peer) | {ratio:.3f} ({float(r[6]):.2f}–{float(r[7]):.2f}) | "
                     f"≤ {PEER_TARGET:.2f} | {verdict(ratio, PEER_TARGET)} | floor/peer {floor_ratio:.3f} | | | |")
        if ratio > PEER_TARGET:
            missed.append(f"BevelButton {r[1]} against the system push button ({r[2]}): {ratio:.3f}, "
                          f"its floor alone {floor_ratio:.3f}")

    lines.append("")
    heap_records = win_looks or nat_looks
    allocating = [f"{c}/{l} ({v[7]})" for (c, l), v in heap_records.items() if v[0] == "measured" and float(v[7]) != 0]
    short_captions_allocating = [a for a in allocating if "caption 256 bytes" not in a]
    lines.append("- Heap calls per draw pass, target 0 for captions up to 255 bytes: " +
                 ("met" if not short_captions_allocating else "**MISSED** by " + ", ".join(short_captions_allocating)) +
                 ("; " + ", ".join(a for a in allocating if a not in short_captions_allocating) + " (longer caption)"
                  if len(allocating) > len(short_captions_allocating) else "") + ".")
    if short_captions_allocating:
        missed.append("heap calls per pass: " + ", ".join(short_captions_allocating))
    lines.append("- Bytes per placed control: the record the host reserves (column Bytes/control), plus, for a "
                 "BevelButton, the plug-in's heap blocks:")
    for r in (win or nat):
        if r[0] == "bytes":
            size = f"{float(r[2]):g} bytes" if float(r[2]) >= 0 else "bytes not measurable here"
            lines.append(f"  - {r[1]}: {size} in {float(r[3]):g} heap block(s)")
    for source, records in (("Wine", win), ("native", nat)):
        for r in records:
            if r[0] == "lookups":
                total, distinct, used = int(r[1]), int(r[2]), int(r[3])
                ok = "equal, as required" if total == used == distinct else "**NOT EQUAL**"
                lines.append(f"- Resolver lookups over a whole session ({source}): {total}; distinct host routines "
                             f"called: {used}; {ok}." + (f" Asked but never called: {r[5]}." if len(r) > 5 and r[5] else ""))
                if total != used:
                    missed.append(f"resolver lookups ({source}): {total} for {used} routines")
            elif r[0] == "problem":
                lines.append(f"- Problem ({source}, {r[1]}): {r[2]}")
                missed.append(f"{source} {r[1]}: {r[2]}")
    costs = [r for r in win if r[0] == "cost"]
    if costs:
        lines.append("")
        lines.append("Single calls under Wine (the profile of what a bevel button pass adds):")
        lines.append("")
        lines.append("| Call | µs |")
        lines.append("|---|---:|")
        for r in costs:
            lines.append(f"| {r[1]} | {fmt_us(r[2])} |")
    lines.append("")
    lines.append("Targets missed: " + ("; ".join(missed) if missed else "none") + ".")
    text = "\n".join(lines) + "\n"
    sys.stdout.write(text)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
