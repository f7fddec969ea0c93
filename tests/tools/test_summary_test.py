#!/usr/bin/env python3
"""The end of ./dev test (tools/test_summary.py) on small build folders made up here."""
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import test_summary  # noqa: E402


def gtest_xml(cases):
    """cases: (suite, name, 'ok' | 'fail' | 'skip')."""
    out = ['<testsuites>']
    for suite in dict.fromkeys(s for s, _, _ in cases):
        out.append('<testsuite name="%s">' % suite)
        for s, name, verdict in cases:
            if s != suite:
                continue
            if verdict == 'fail':
                out.append('<testcase name="%s" status="run"><failure message="x"/></testcase>' % name)
            elif verdict == 'skip':
                out.append('<testcase name="%s" status="run" result="skipped"><skipped/></testcase>' % name)
            else:
                out.append('<testcase name="%s" status="run"/>' % name)
        out.append('</testsuite>')
    out.append('</testsuites>')
    return '\n'.join(out)


class Build:
    """A build folder: ctest's verdict per program and the programs' own results."""

    def __init__(self, root, target):
        self.dir = os.path.join(root, target)
        os.makedirs(os.path.join(self.dir, 'results'))
        self.programs = {}

    def program(self, name, cases=None, ctest_passed=None):
        """cases None: the program left no XML. ctest_passed defaults to 'no case failed'."""
        if cases is not None:
            with open(os.path.join(self.dir, 'results', name + '.xml'), 'w') as f:
                f.write(gtest_xml(cases))
        if ctest_passed is None:
            ctest_passed = cases is not None and all(v != 'fail' for _, _, v in cases)
        self.programs[name] = ctest_passed
        return self

    def not_run(self, name, output, skip_message='SKIP_RETURN_CODE=77'):
        """A program ctest did not run, as ctest writes it: skipped by its exit code, or not started."""
        self.programs[name] = '<skipped message="%s"/><system-out>%s\n</system-out>' % (skip_message, output)
        return self

    def finish(self):
        with open(os.path.join(self.dir, 'ctest-junit.xml'), 'w') as f:
            f.write('<testsuite>')
            for name, ok in self.programs.items():
                if isinstance(ok, str):
                    f.write('<testcase name="%s" status="notrun">%s</testcase>' % (name, ok))
                    continue
                f.write('<testcase name="%s" status="%s">%s</testcase>' %
                        (name, 'run' if ok else 'fail', '' if ok else '<failure message="Failed"/>'))
            f.write('</testsuite>')
        return self.dir


def summary(*args):
    out = io.StringIO()
    with redirect_stdout(out):
        status = test_summary.main(list(args))
    return status, out.getvalue().splitlines()


class TestSummary(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def test_a_green_run_names_nothing_and_ends_with_the_totals(self):
        a = Build(self.root, 'native').program('p', [('S', 'A', 'ok'), ('S', 'B', 'ok'), ('S', 'C', 'skip')]).finish()
        status, lines = summary('--log', 'L', 'native:' + a)
        self.assertEqual(status, 0)
        self.assertEqual(lines[-1], '2 passed, 0 failed')
        self.assertFalse(any('Failed' in line for line in lines), lines)

    def test_each_failed_test_is_named_once_with_every_target_it_failed_on(self):
        cases = [('S', 'A', 'fail'), ('S', 'B', 'ok'), ('P/T', 'C/0', 'fail')]
        w = Build(self.root, 'win32').program('p', cases).finish()
        n = Build(self.root, 'native').program('p', cases).finish()
        s = Build(self.root, 'asan').program('p', [('S', 'A', 'ok'), ('S', 'B', 'ok'), ('P/T', 'C/0', 'fail')]).finish()
        status, lines = summary('--log', '/x/test.log', 'win32:' + w, 'native:' + n, 'asan:' + s)
        self.assertEqual(status, 1)
        self.assertEqual(lines[-1], '4 passed, 5 failed')
        self.assertIn('/x/test.log', lines[0])
        named_a = [line for line in lines if 'S.A' in line]
        named_c = [line for line in lines if 'P/T.C/0' in line]
        self.assertEqual(len(named_a), 1, lines)
        self.assertEqual(len(named_c), 1, lines)
        self.assertTrue(named_a[0].endswith('[win32 native]'), named_a)
        self.assertTrue(named_c[0].endswith('[win32 native asan]'), named_c)
        self.assertFalse(any('S.B' in line for line in lines), lines)

    def test_a_program_that_failed_outside_its_cases_counts_once_under_its_own_name(self):
        b = Build(self.root, 'native')
        b.program('crashed', None).program('leaky', [('S', 'A', 'ok')], ctest_passed=False)
        b.program('fine', [('T', 'A', 'ok')])
        status, lines = summary('native:' + b.finish())
        self.assertEqual(status, 1)
        self.assertEqual(lines[-1], '2 passed, 2 failed')
        self.assertTrue(any(line.strip().startswith('crashed (no results') for line in lines), lines)
        self.assertTrue(any(line.strip().startswith('leaky (failed after') for line in lines), lines)
        self.assertFalse(any('fine' in line for line in lines), lines)

    def test_a_target_whose_ctest_left_nothing_is_a_failure(self):
        a = Build(self.root, 'native').program('p', [('S', 'A', 'ok')]).finish()
        status, lines = summary('native:' + a, 'asan:' + os.path.join(self.root, 'missing'))
        self.assertEqual(status, 1)
        self.assertEqual(lines[-1], '1 passed, 1 failed')
        self.assertTrue(any(line.endswith('[asan]') for line in lines), lines)

    def test_many_failures_stay_on_one_screen_and_still_name_every_test(self):
        cases = [('Suite%d' % (i % 3), 'Case%d/%d' % (i % 4, i), 'fail') for i in range(90)]
        a = Build(self.root, 'native').program('p', cases).finish()
        status, lines = summary('native:' + a)
        self.assertEqual(lines[-1], '0 passed, 90 failed')
        self.assertLessEqual(len(lines), test_summary.MAX_LINES + 2, lines)
        text = '\n'.join(lines)
        for i in range(90):
            self.assertRegex(text, r'Suite%d\.\{?[^\n]*Case%d/\{[^}]*\b%d\b' % (i % 3, i % 4, i))

    def test_a_filter_that_matches_nothing_is_said_and_fails(self):
        a = Build(self.root, 'native').program('p', []).finish()
        status, lines = summary('--filter', 'Nothing*', 'native:' + a)
        self.assertEqual(status, 1)
        self.assertIn("No test case matched the filter 'Nothing*': nothing it names was tested.", lines)
        self.assertEqual(lines[-1], '0 passed, 1 failed')

    def test_cases_run_outside_the_filter_do_not_make_it_match(self):
        # A check that ignores the filter passes its own cases: the filter still selected nothing.
        ignoring = [('Reproducible', 'SameBytes', 'ok'), ('TestSummary', 'test_x', 'ok')]
        for filter_text, selected in [('NoSuchSuite.*', False), ('Win32', False), ('TestSummary.*', True),
                                      ('-Reproducible.*', True), ('*.test_?', True), ('*-*', False)]:
            with self.subTest(filter=filter_text):
                root = os.path.join(self.root, filter_text.replace('*', 'x').replace('?', 'q'))
                a = Build(root, 'native').program('p', ignoring).finish()
                status, lines = summary('--filter=' + filter_text, 'native:' + a)
                self.assertEqual(status, 0 if selected else 1, lines)
                self.assertEqual(lines[-1], '2 passed, 0 failed' if selected else '2 passed, 1 failed')

    def test_a_program_that_could_not_run_is_named_with_its_reason(self):
        w = Build(self.root, 'win32').program('fine', [('S', 'A', 'ok')])
        w.not_run('e2e', 'cannot run: xdotool is not installed (not found on PATH)')
        w = w.finish()
        status, lines = summary('win32:' + w)
        self.assertEqual(status, 0, lines)
        self.assertIn('  e2e: cannot run: xdotool is not installed (not found on PATH)  [win32]', lines)
        self.assertEqual(lines[-1], '1 passed, 0 failed, 1 skipped')
        status, lines = summary('--not-run-fails', 'win32:' + w)
        self.assertEqual(status, 1, lines)
        self.assertEqual(lines[-1], '1 passed, 1 failed')

    def test_a_program_ctest_could_not_start_is_a_failure_not_a_skip(self):
        b = Build(self.root, 'native').program('fine', [('S', 'A', 'ok')])
        b.not_run('gone', 'Unable to find executable: /x/gone', skip_message='Unable to find executable')
        status, lines = summary('native:' + b.finish())
        self.assertEqual(status, 1, lines)
        self.assertEqual(lines[-1], '1 passed, 1 failed')
        self.assertFalse(any('Could not run' in line for line in lines), lines)


if __name__ == '__main__':
    unittest.main()
