"""tools/gtest_filter.py against GoogleTest itself: for each filter, the cases a real test program
lists must be exactly those the matcher selects among all of its cases."""
import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import gtest_filter  # noqa: E402

# Each one a rule of the language: wildcards, lists, the negative part, parameterised names.
FILTERS = ['*', 'Origins/*', '*.*Raised*', 'ProbeHost.*:LittleArrowsTest.*', '*/at_minus30_minus12',
           '-*Origins*', 'LittleArrows*-*Wrap*:*Sixteen*', '?robeHost.*', '*at_?_?', 'Placard',
           'NoSuchSuite.*', ':ProbeHost.*:', '*-', '-', '*Test.*Disabled*']


def listed(program, filter_text):
    env = dict(os.environ, GTEST_FILTER=filter_text) if filter_text is not None else os.environ
    out = subprocess.run([program, '--gtest_list_tests'], env=env, stdout=subprocess.PIPE, text=True,
                         check=True).stdout
    names, suite = [], None
    for line in out.splitlines():
        if not line.strip() or line.startswith('Running main()'):
            continue
        if line.startswith(' '):
            names.append(suite + line.split()[0])
        else:
            suite = line.split()[0]
    return names


class GtestFilter(unittest.TestCase):
    def test_the_matcher_selects_what_googletest_runs(self):
        program = os.environ.get('BK_GTEST_PROGRAM')
        if not program:
            self.skipTest('BK_GTEST_PROGRAM names no GoogleTest program (ctest sets it)')
        env_filter = os.environ.pop('GTEST_FILTER', None)  # the run's own filter must not narrow the list
        try:
            every = listed(program, None)
            self.assertGreater(len(every), 100)
            for filter_text in FILTERS:
                with self.subTest(filter=filter_text):
                    selects = gtest_filter.selector(filter_text)
                    self.assertEqual([n for n in every if selects(n)], listed(program, filter_text))
        finally:
            if env_filter is not None:
                os.environ['GTEST_FILTER'] = env_filter

    def test_no_filter_selects_everything(self):
        for text in (None, ''):
            self.assertTrue(gtest_filter.selector(text)('Any.Case/3'))


if __name__ == '__main__':
    unittest.main()
