"""tools/checks.py: the result files the checks write, read back by the summary of ./dev test,
and the environment their Windows programs get."""
import io
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from unittest import mock

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import checks  # noqa: E402
import test_summary  # noqa: E402

RESULTS = [('Pages.Guide', None), ('Pages.Reference', 'no table of contents'), ('Zip.Complete', None),
           ('Zip.Tested', 'bevelkit.dll is not the tested one\nits SHA-256 differs'),
           ('Zip.Signed', checks.Skipped('no signing tool'))]


class WriteResults(unittest.TestCase):
    def written(self, results, filter_text=None):
        """The file write_results makes under FILTER_TEXT, read as the summary reads it."""
        environment = {k: v for k, v in os.environ.items() if k != 'GTEST_FILTER'}
        if filter_text is not None:
            environment['GTEST_FILTER'] = filter_text
        with tempfile.TemporaryDirectory() as folder, mock.patch.dict(os.environ, environment, clear=True):
            path = os.path.join(folder, 'check.xml')
            checks.write_results(path, results, seconds=2.0)
            return test_summary.gtest_cases(path), ET.parse(path).getroot()

    def test_the_summary_reads_each_selected_case_with_its_verdict(self):
        for filter_text, kept in [(None, [name for name, _ in RESULTS]),
                                  ('Zip.*', ['Zip.Complete', 'Zip.Tested', 'Zip.Signed']),
                                  ('-*.Reference:Zip.Complete', ['Pages.Guide', 'Zip.Tested', 'Zip.Signed']),
                                  ('Other.*', [])]:
            with self.subTest(filter=filter_text):
                (passed, failed), root = self.written(RESULTS, filter_text)
                self.assertEqual(passed, [n for n, f in RESULTS if n in kept and not f])
                self.assertEqual(failed, [n for n, f in RESULTS
                                          if n in kept and f and not isinstance(f, checks.Skipped)])
                self.assertEqual((root.get('tests'), root.get('failures')),
                                 (str(len(kept)), str(len(failed))))
                skipped = [case.find('skipped').get('message') for case in root.iter('testcase')
                           if case.find('skipped') is not None]
                self.assertEqual(skipped, ['no signing tool'] if 'Zip.Signed' in kept else [])

    def test_a_failure_keeps_its_whole_text_whatever_characters_it_holds(self):
        for text, kept in [('a <b> & "c" \'d\' ]]>', 'a <b> & "c" \'d\' ]]>'),
                           ('first line\nsecond line', 'first line\nsecond line'),
                           ('wine said \x1b[31mred\x1b[0m\x00', 'wine said \ufffd[31mred\ufffd[0m\ufffd'),
                           ('caf\u00e9 \u2713', 'caf\u00e9 \u2713')]:
            with self.subTest(text=text):
                (_, failed), root = self.written([('Zip.Tested', text)])
                self.assertEqual(failed, ['Zip.Tested'])
                failure = root.find('testsuite/testcase/failure')
                self.assertEqual(failure.text, kept)
                self.assertEqual(failure.get('message'), kept.split('\n')[0])


class UnittestVerdicts(unittest.TestCase):
    def test_a_case_fails_when_one_of_its_subtests_fails_and_a_skip_stays_a_skip(self):
        class Cases(unittest.TestCase):
            def test_passes(self):
                for value in (1, 2):
                    with self.subTest(value=value):
                        self.assertTrue(value)

            def test_second_subtest_fails(self):
                for value in (1, 0, 3, 0):
                    with self.subTest(value=value):
                        self.assertTrue(value, 'value %d' % value)

            def test_raises(self):
                raise OSError('no such file')

            def test_skips(self):
                self.skipTest('no browser')

        tests = {name: Cases(name) for name in ('test_passes', 'test_second_subtest_fails', 'test_raises',
                                                'test_skips')}
        result = unittest.TextTestRunner(stream=io.StringIO()).run(unittest.TestSuite(tests.values()))
        verdicts = checks.unittest_verdicts(result)
        self.assertNotIn(id(tests['test_passes']), verdicts)
        failed = verdicts[id(tests['test_second_subtest_fails'])]
        self.assertEqual(failed.count('AssertionError: 0 is not true : value 0'), 2)
        self.assertIn('OSError: no such file', verdicts[id(tests['test_raises'])])
        self.assertEqual(verdicts[id(tests['test_skips'])], checks.Skipped('no browser'))
        self.assertIsInstance(verdicts[id(tests['test_skips'])], checks.Skipped)
        self.assertEqual(len(verdicts), 3)


class WineEnvironment(unittest.TestCase):
    def test_the_callers_settings_stay_and_a_prefix_of_its_own_replaces_the_shared_one(self):
        if os.name == 'nt':
            self.skipTest('no Wine on Windows')
        with tempfile.TemporaryDirectory() as folder:
            mine, shared = os.path.join(folder, 'mine'), os.path.join(folder, 'shared')
            with mock.patch.dict(os.environ, {'WINEPREFIX': shared, 'WINEDEBUG': '+relay'}):
                kept = checks.wine_environment()
                own = checks.wine_environment(mine)
            self.assertEqual((kept['WINEPREFIX'], kept['WINEDEBUG']), (shared, '+relay'))
            self.assertEqual((own['WINEPREFIX'], own['WINEDEBUG']), (mine, '+relay'))
            self.assertEqual(own['WINEDLLOVERRIDES'], 'mscoree,mshtml=')
            self.assertTrue(os.path.isdir(mine))
        self.assertEqual(checks.windows_path('/work/x.png'), 'Z:/work/x.png')
        self.assertEqual(checks.windows_path('3'), '3')


if __name__ == '__main__':
    unittest.main()
