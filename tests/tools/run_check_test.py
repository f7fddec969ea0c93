"""tools/run-check, the wrapper of the checks that are not GoogleTest programs, run as ctest runs
it, with small shell commands as the checks."""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

RUN_CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'run-check')
CASE = 'Release.ZipIsComplete'


def xml(*names):
    cases = ''.join('<testsuite name="%s"><testcase name="%s" status="run"/></testsuite>' % tuple(n.split('.'))
                    for n in names)
    return '<testsuites>%s</testsuites>' % cases


class RunCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.ran = os.path.join(self.dir, 'ran')
        self.result = os.path.join(self.dir, 'zip.xml')

    def tearDown(self):
        self.tmp.cleanup()

    def run_check(self, options, script, filter_text=None, path=None):
        """The check: a shell script that notes it ran, then does SCRIPT."""
        env = {k: v for k, v in os.environ.items() if k != 'GTEST_FILTER'}
        if filter_text is not None:
            env['GTEST_FILTER'] = filter_text
        if path is not None:
            env['PATH'] = path
        command = ['/bin/sh', '-c', 'echo yes > "%s"; %s' % (self.ran, script)]
        done = subprocess.run([sys.executable, RUN_CHECK, '--name', 'zip', '--results', self.dir] + options +
                              ['--'] + command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return done.returncode, done.stdout, os.path.exists(self.ran)

    def test_a_check_runs_only_when_the_filter_selects_one_of_its_cases(self):
        writes = "echo '%s' > '%s'" % (xml(CASE), self.result)
        for filter_text, runs in [(None, True), ('', True), ('Release.*', True), ('*Zip*', True),
                                  ('Other.Case', True), ('-Release.*', True), ('PlacardTest.*', False),
                                  ('Release.*-*Complete', False), ('-Release.*:Other.*', False)]:
            with self.subTest(filter=filter_text):
                if os.path.exists(self.ran):
                    os.remove(self.ran)
                status, out, ran = self.run_check(['--case', CASE, '--case', 'Other.Case'], writes, filter_text)
                self.assertEqual(status, 0, out)
                self.assertEqual(ran, runs, out)
                with open(self.result) as f:
                    self.assertEqual('ZipIsComplete' in f.read(), runs)  # else an empty result
                if not runs:
                    self.assertIn('selects none of its cases', out)

    def test_the_checks_exit_status_is_its_verdict(self):
        for script, expected in [('exit 0', 0), ('exit 3', 3), ('exit 77', 1)]:  # 77 would read as a skip
            with self.subTest(script=script):
                self.assertEqual(self.run_check([], script)[0], expected)

    def test_a_case_it_did_not_declare_fails_the_check(self):
        status, out, _ = self.run_check(['--case', CASE], "echo '%s' > '%s'" % (xml(CASE, 'Release.Renamed'), self.result))
        self.assertEqual(status, 1)
        self.assertIn('Release.Renamed', out)

    def test_a_tool_it_needs_is_looked_for_when_it_runs(self):
        bin_dir = os.path.join(self.dir, 'bin')
        os.mkdir(bin_dir)
        path = bin_dir + os.pathsep + os.environ['PATH']
        status, out, ran = self.run_check(['--needs', 'bk-fake-tool'], 'exit 0', path=path)
        self.assertEqual((status, ran), (77, False), out)
        self.assertIn('cannot run: bk-fake-tool is not installed', out)
        tool = os.path.join(bin_dir, 'bk-fake-tool')  # installed after the build was configured
        with open(tool, 'w') as f:
            f.write('#!/bin/sh\n')
        os.chmod(tool, stat.S_IRWXU)
        status, out, ran = self.run_check(['--needs', 'bk-fake-tool'], 'test "$BK_BK_FAKE_TOOL" = "%s"' % tool,
                                          path=path)
        self.assertEqual((status, ran), (0, True), out)


if __name__ == '__main__':
    unittest.main()
