"""tools/mark_not_run.py: which of ctest's progress lines of a filtered run say "Not run"."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import mark_not_run  # noqa: E402

NO_CASE = '<testsuites tests="0"></testsuites>'
ONE_CASE = '<testsuites><testsuite name="S"><testcase name="c" status="run"/></testsuite></testsuites>'
SKIPPED_ONLY = ('<testsuites><testsuite name="S"><testcase name="c" status="run" result="skipped">'
                '<skipped/></testcase></testsuite></testsuites>')


class MarkNotRun(unittest.TestCase):
    def test_only_a_passed_program_without_a_run_case_is_marked(self):
        line = ' 3/14 Test  #4: %s ...................   %s    0.06 sec\n'
        table = [  # program, its results file (None: none written), ctest's word, marked
            ('platform_tests', NO_CASE, 'Passed', True),
            ('platform_tests', SKIPPED_ONLY, 'Passed', True),
            ('platform_tests', ONE_CASE, 'Passed', False),
            ('platform_tests', NO_CASE, '***Failed', False),
            ('platform_tests', None, 'Passed', False),
            ('platform_tests', '<testsuites', 'Passed', False),
            ('bk_stress_tests-2of3', NO_CASE, 'Passed', True),
        ]
        for program, results, word, is_marked in table:
            with self.subTest(program=program, results=results, word=word), tempfile.TemporaryDirectory() as d:
                if results is not None:
                    with open(os.path.join(d, program + '.xml'), 'w') as f:
                        f.write(results)
                given = line % (program, word)
                expected = line % (program, 'Not run (no case selected)') if is_marked else given
                self.assertEqual(mark_not_run.marked(given, d), expected)

    def test_other_lines_pass_unchanged(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, 'platform_tests.xml'), 'w') as f:
                f.write(NO_CASE)
            for given in ('      Start  4: platform_tests\n', '100% tests passed, 0 tests failed out of 14\n',
                          '[ RUN      ] platform_tests Passed\n'):
                self.assertEqual(mark_not_run.marked(given, d), given)


if __name__ == '__main__':
    unittest.main()
