#!/usr/bin/env python3
"""The end of ./dev test: every failed test once, with the targets it failed on, then the totals.

    test_summary.py [--log FILE] [--filter TEXT] TARGET:BUILD_DIR...

Each build folder holds ctest-junit.xml (ctest's verdict per test program) and results/, the
GoogleTest XML each program wrote. A program that left no XML behind (a crash, a hang) or that
failed although all its cases passed (a leak found at exit) counts as one failed test under its
own name. The last line is "N passed, M failed"; the exit status is 1 when M > 0.
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

MAX_LINES = 30  # of the failure list, so the summary stays on one screen


def skipped(case):
    return case.get('status') == 'notrun' or case.get('result') == 'skipped' or case.find('skipped') is not None


def ctest_programs(build_dir):
    """{program name: True when ctest saw it pass}, or None when ctest left no verdict."""
    path = os.path.join(build_dir, 'ctest-junit.xml')
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return None
    programs = {}
    for case in root.iter('testcase'):
        programs[case.get('name')] = case.get('status') in ('run', 'passed') and case.find('failure') is None
    return programs


def gtest_cases(xml_path):
    """(passed, [failed full names]) of one GoogleTest XML file; raises on an unreadable one."""
    root = ET.parse(xml_path).getroot()
    passed, failed = 0, []
    for suite in root.iter('testsuite'):
        for case in suite.iter('testcase'):
            if skipped(case):
                continue
            if case.find('failure') is not None or case.find('error') is not None:
                failed.append('%s.%s' % (suite.get('name'), case.get('name')))
            else:
                passed += 1
    return passed, failed


def collect(targets):
    """Totals and {failed test: [targets]} over every TARGET:BUILD_DIR."""
    passed = failed = 0
    where = {}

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
            passed += p
            failed += len(f)
            for name in f:
                fail(name, target)
            if not ctest_passed and not f:
                failed += 1
                fail('%s (failed after its cases passed, e.g. a leak found at exit)' % program, target)
    return passed, failed, where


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
    parser.add_argument('targets', nargs='+', help='TARGET:BUILD_DIR')
    args = parser.parse_args(argv)
    targets = [tuple(t.split(':', 1)) for t in args.targets]
    passed, failed, where = collect(targets)
    if where:
        print('Failed tests%s:' % (' (full log: %s)' % args.log if args.log else ''))
        print('\n'.join(failure_lines(where, [t for t, _ in targets])))
    elif args.log:
        print('Full log: %s' % args.log)
    if args.filter and passed + failed == 0:
        print('No test matched the filter %r.' % args.filter)
        failed = 1
    print('%d passed, %d failed' % (passed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
