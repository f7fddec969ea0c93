#!/usr/bin/env python3
"""The end of ./dev test: every failed test once, with the targets it failed on, then the totals.

    test_summary.py [--log FILE] [--filter TEXT] [--not-run-fails] TARGET:BUILD_DIR...

Each build folder holds ctest-junit.xml (ctest's verdict per test program) and results/, the
GoogleTest XML each program wrote. A program that left no XML behind (a crash, a hang) or that
failed although all its cases passed (a leak found at exit) counts as one failed test under its
own name. A program that could not run (a tool it needs is missing: ctest skipped it) is listed
with its reason and counted as skipped, or as failed with --not-run-fails. With --filter, a run
in which no case the filter selects was run fails, whatever ran besides. The last line is
"N passed, M failed" (", K skipped" when K > 0); the exit status is 1 when M > 0.
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gtest_filter  # noqa: E402

MAX_LINES = 30  # of the failure list, so the summary stays on one screen


def skipped(case):
    return case.get('status') == 'notrun' or case.get('result') == 'skipped' or case.find('skipped') is not None


def not_run_reason(case):
    """Why ctest skipped a program that could not run, or None when it ran (or failed to start)."""
    if case.get('status') != 'notrun':
        return None
    skip = case.find('skipped')
    if skip is None or not (skip.get('message') or '').startswith('SKIP_RETURN_CODE'):
        return None  # e.g. "Unable to find executable": a failure, not a skip
    lines = [line.strip() for line in (case.findtext('system-out') or '').splitlines() if line.strip()]
    said = [line for line in lines if line.startswith('cannot run:')]
    return (said or lines or ['(it gave no reason)'])[-1]


def ctest_programs(build_dir):
    """{program name: True (passed) | False (failed) | 'reason' (could not run)}, or None when
    ctest left no verdict."""
    path = os.path.join(build_dir, 'ctest-junit.xml')
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return None
    programs = {}
    for case in root.iter('testcase'):
        reason = not_run_reason(case)
        programs[case.get('name')] = reason if reason is not None else (
            case.get('status') in ('run', 'passed') and case.find('failure') is None)
    return programs


def gtest_cases(xml_path):
    """([passed full names], [failed full names]) of one GoogleTest XML file; raises on an
    unreadable one."""
    root = ET.parse(xml_path).getroot()
    passed, failed = [], []
    for suite in root.iter('testsuite'):
        for case in suite.iter('testcase'):
            if skipped(case):
                continue
            name = '%s.%s' % (suite.get('name'), case.get('name'))
            (failed if case.find('failure') is not None or case.find('error') is not None else passed).append(name)
    return passed, failed


def collect(targets, selected=None):
    """Totals, {failed test: [targets]}, {program that could not run: (reason, [targets])} and the
    number of run cases that SELECTED (a full name test; default all) selects, over every
    TARGET:BUILD_DIR."""
    selected = selected or (lambda name: True)
    passed = failed = chosen = 0
    where = {}
    not_run = {}

    def fail(name, target):
        where.setdefault(name, [])
        if target not in where[name]:
            where[name].append(target)

    for target, build_dir in targets:
        programs = ctest_programs(build_dir)
        if programs is None:
            failed += 1
            fail('(ctest left no results: the run did not finish)', target)
            continue
        for program, ctest_passed in programs.items():
            if isinstance(ctest_passed, str):
                not_run.setdefault(program, (ctest_passed, []))[1].append(target)
                continue
            xml_path = os.path.join(build_dir, 'results', program + '.xml')
            if not os.path.exists(xml_path):
                failed += 1
                fail('%s (no results: it crashed, hung or did not start)' % program, target)
                continue
            try:
                p, f = gtest_cases(xml_path)
            except ET.ParseError:
                failed += 1
                fail('%s (unreadable results)' % program, target)
                continue
            passed += len(p)
            failed += len(f)
            chosen += sum(1 for name in p + f if selected(name))
            for name in f:
                fail(name, target)
            if not ctest_passed and not f:
                failed += 1
                fail('%s (failed after its cases passed, e.g. a leak found at exit)' % program, target)
    return passed, failed, where, not_run, chosen


def by_suite(names):
    """Lines "Suite.{A, B/0, B/1}" for many failures of one suite; parameter indices folded."""
    suites = {}
    for name in names:
        suite, _, case = name.partition('.')
        suites.setdefault(suite, []).append(case)
    lines = []
    for suite, cases in suites.items():
        folded = {}
        for case in cases:
            m = re.fullmatch(r'(.*)/(\d+)', case)
            key, index = (m.group(1), m.group(2)) if m else (case, None)
            folded.setdefault(key, [])
            if index is not None:
                folded[key].append(index)
        parts = [k if not ix else '%s/{%s}' % (k, ','.join(ix)) for k, ix in folded.items()]
        lines.append(suite + ('.' + parts[0] if len(parts) == 1 else '.{' + ', '.join(parts) + '}'))
    return lines


def failure_lines(where, all_targets):
    order = {t: i for i, t in enumerate(all_targets)}
    groups = {}
    for name, targets in where.items():
        groups.setdefault(tuple(sorted(targets, key=order.get)), []).append(name)
    plain = [(n, t) for t, names in groups.items() for n in names]
    if len(plain) > MAX_LINES:
        plain = [(line, t) for t, names in groups.items() for line in by_suite(names)]
    width = min(max(len(n) for n, _ in plain), 70)
    lines = ['  %-*s  [%s]' % (width, n, ' '.join(t)) for n, t in plain]
    if len(lines) > MAX_LINES:
        rest = len(lines) - (MAX_LINES - 1)
        lines = lines[:MAX_LINES - 1] + ['  ... and %d more lines of failed tests: see the log' % rest]
    return lines


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument('--log')
    parser.add_argument('--filter')
    parser.add_argument('--not-run-fails', action='store_true',
                        help='a program that could not run counts as failed (CI)')
    parser.add_argument('targets', nargs='+', help='TARGET:BUILD_DIR')
    args = parser.parse_args(argv)
    targets = [tuple(t.split(':', 1)) for t in args.targets]
    order = [t for t, _ in targets]
    passed, failed, where, not_run, chosen = collect(targets, gtest_filter.selector(args.filter))
    if not_run:
        print('Could not run:')
        for program, (reason, on) in not_run.items():
            print('  %s: %s  [%s]' % (program, reason, ' '.join(sorted(on, key=order.index))))
    skipped_programs = sum(len(on) for _, on in not_run.values())
    if args.not_run_fails:
        failed += skipped_programs
        skipped_programs = 0
    if where:
        print('Failed tests%s:' % (' (full log: %s)' % args.log if args.log else ''))
        print('\n'.join(failure_lines(where, order)))
    elif args.log:
        print('Full log: %s' % args.log)
    if args.filter and chosen == 0:
        print('No test case matched the filter %r: nothing it names was tested.' % args.filter)
        failed += 1
    print('%d passed, %d failed%s' % (passed, failed, ', %d skipped' % skipped_programs if skipped_programs else ''))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
