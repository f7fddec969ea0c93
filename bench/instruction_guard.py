#!/usr/bin/env python3
"""The instruction guard: the plug-in's own instructions per redraw pass of every look, counted
by callgrind, and the structural figures (heap calls and resolver lookups per pass, resolver
lookups of the whole run, and the calls of each GDI, USER and host routine per pass, by name,
from the call log of a second, native run of the same passes), against the committed baseline
bench/instruction_baseline.json.

    instruction_guard.py --passes-exe EXE [--valgrind VALGRIND] [--baseline FILE] [--xml FILE]
    instruction_guard.py --passes-exe EXE --update     # writes the baseline from this build

As a check of the native build (bk_add_check in bench/CMakeLists.txt) it writes its verdicts as
GoogleTest XML (--xml), InstructionGuard.OwnInstructionsPerPass and .Structure, which ./dev test
sums up with the others; a filter that selects neither is not run at all. VALGRIND defaults to
the one the check's registration found (BK_VALGRIND), else valgrind on PATH.

EXE is bk_guard_passes, which loads the optimised copy of the plug-in built beside it. The
counts are deterministic, so they hold on any machine however loaded. The check fails when a
look's own instructions grow by more than 2%, when a structural figure changes, or when a look
comes or goes, and names each. A GDI call adds only a few instructions inside the plug-in, so
the instruction count alone would let an extra GetSysColor or an extra pen through: the calls
per pass are compared exactly, and a change names the look and the routine. Lowering the
baseline after a gain, or raising it after a growth that is worth its cost, is a deliberate
step: run with --update and commit the new baseline with the change that moved it.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
import checks  # noqa: E402
from report import callgrind_own_instructions  # noqa: E402

GROWTH_ALLOWED = 0.02
PASSES = 10
UPDATE_COMMAND = "python3 bench/instruction_guard.py --update --passes-exe build/native/bench/guard/bk_guard_passes"
DEFAULT_BASELINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "instruction_baseline.json")


def measure(valgrind, exe, work):
    out_dir = os.path.join(work, "callgrind")
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    run = subprocess.run([valgrind, "--tool=callgrind", "--collect-atstart=no", "--compress-strings=no",
                          "--callgrind-out-file=" + os.path.join(out_dir, "out"), exe, str(PASSES)],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-4000:])
        raise SystemExit(f"instruction guard: {exe} under callgrind exited with {run.returncode}")
    own = callgrind_own_instructions(out_dir, PASSES)
    looks, structure = {}, {}
    for line in run.stdout.splitlines():
        fields = line.split("\t")
        if fields[0] == "resolver lookups":
            structure["resolverLookupsOfTheRun"] = int(fields[1])
        elif len(fields) == 4:
            name = fields[0]
            looks[name] = {"ownInstructionsPerPass": round(own.get(name, -1)),
                           "heapCallsPerPass": float(fields[2]), "resolverLookupsPerPass": float(fields[3])}
    for name, calls in calls_per_pass(exe).items():
        if name in looks:
            looks[name]["callsPerPass"] = calls
    return {"passes": PASSES, "looks": looks, "structure": structure}


def calls_per_pass(exe):
    """{look: {"gdi CreatePen": calls per pass, "host GetControlBounds": ...}} from the call log."""
    run = subprocess.run([exe, "--calls", str(PASSES)], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-4000:])
        raise SystemExit(f"instruction guard: {exe} --calls exited with {run.returncode}")
    calls = {}
    for line in run.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) == 4 and fields[1] == "calls":
            calls.setdefault(fields[0], {})[fields[2]] = float(fields[3])
    return calls


def compare_calls(name, was, is_):
    """One failure per routine whose calls per pass differ from the baseline's."""
    failures = []
    if not is_:
        return [f"{name}: calls per pass: none recorded"]
    for routine in sorted(set(was) | set(is_)):
        a, b = was.get(routine, 0), is_.get(routine, 0)
        if a != b:
            failures.append(f"{name}: calls of {routine} per pass changed from {a:g} to {b:g}")
    return failures


def compare(baseline, now):
    """The failures, one line each, and the notes (looks that became cheaper)."""
    failures, notes = [], []
    for name in sorted(set(baseline["looks"]) | set(now["looks"])):
        was, is_ = baseline["looks"].get(name), now["looks"].get(name)
        if was is None:
            failures.append(f"{name}: a look the baseline does not have")
            continue
        if is_ is None:
            failures.append(f"{name}: in the baseline but no longer measured")
            continue
        a, b = was["ownInstructionsPerPass"], is_["ownInstructionsPerPass"]
        if b < 0:
            failures.append(f"{name}: no instructions counted")
        elif b > a * (1 + GROWTH_ALLOWED):
            failures.append(f"{name}: own instructions per pass grew from {a} to {b} (+{(b - a) / a:.1%}, "
                            f"more than {GROWTH_ALLOWED:.0%})")
        elif b < a * (1 - GROWTH_ALLOWED):
            notes.append(f"{name}: own instructions per pass fell from {a} to {b} ({(b - a) / a:.1%})")
        for key, what in (("heapCallsPerPass", "heap calls per pass"),
                          ("resolverLookupsPerPass", "resolver lookups per pass")):
            if was[key] != is_[key]:
                failures.append(f"{name}: {what} changed from {was[key]:g} to {is_[key]:g}")
        failures += compare_calls(name, was.get("callsPerPass", {}), is_.get("callsPerPass", {}))
    for key, was in baseline["structure"].items():
        if now["structure"].get(key) != was:
            failures.append(f"{key}: changed from {was} to {now['structure'].get(key)}")
    return failures, notes


SUITE = "InstructionGuard"


def write_xml(path, cases):
    """cases: [(name, failure text or None)], the selected ones written as GoogleTest XML."""
    checks.write_results(path, [(SUITE + "." + name, failure) for name, failure in cases])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--passes-exe", required=True)
    p.add_argument("--valgrind", default=os.environ.get("BK_VALGRIND", "valgrind"))
    p.add_argument("--baseline", default=DEFAULT_BASELINE)
    p.add_argument("--work")
    p.add_argument("--update", action="store_true")
    p.add_argument("--xml")
    args = p.parse_args()
    valgrind = shutil.which(args.valgrind) or (args.valgrind if os.path.exists(args.valgrind) else None)
    if not valgrind:
        message = "valgrind not found; install it (Debian: valgrind) to run the guard"
        print("instruction guard:", message)
        if args.xml:
            write_xml(args.xml, [("Structure", message)])
        return 1
    work = args.work or tempfile.mkdtemp(prefix="bk_guard_")
    now = measure(valgrind, args.passes_exe, work)
    if args.update:
        with open(args.baseline, "w", encoding="utf-8") as f:
            json.dump(now, f, indent=1, sort_keys=True)
            f.write("\n")
        print(f"instruction guard: baseline written to {args.baseline} ({len(now['looks'])} looks)")
        return 0
    with open(args.baseline, encoding="utf-8") as f:
        baseline = json.load(f)
    failures, notes = compare(baseline, now)
    if args.xml:
        names = set(baseline["looks"]) | set(now["looks"])
        per_look = [f for f in failures if any(f.startswith(n + ":") for n in names)]
        structural = [f for f in failures
                      if f not in per_look or "heap calls" in f or "lookups" in f or ": calls" in f]
        growth = [f for f in per_look if f not in structural]
        write_xml(args.xml, [("OwnInstructionsPerPass", "; ".join(growth) or None),
                             ("Structure", "; ".join(structural) or None)])
    for name, v in sorted(now["looks"].items()):
        was = baseline["looks"].get(name, {}).get("ownInstructionsPerPass")
        print(f"{name:40s} {v['ownInstructionsPerPass']:6d} own instructions per pass (baseline {was}), "
              f"{v['heapCallsPerPass']:g} heap calls, {v['resolverLookupsPerPass']:g} lookups per pass")
    for n in notes:
        print("cheaper:", n, "(lower the baseline with --update in the same commit)")
    for f in failures:
        print("FAILED:", f)
    if failures:
        print(f"instruction guard: {len(failures)} change(s) against {args.baseline}; if intended, write a new "
              f"baseline with `{UPDATE_COMMAND}` and commit it with the change")
        return 1
    print(f"instruction guard: {len(now['looks'])} looks within {GROWTH_ALLOWED:.0%} of the baseline, structure unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main())
