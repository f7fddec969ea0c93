"""./dev test's command line: a word that is no target is refused before anything is built.
Each run uses a copy of dev in an empty folder, where a command line that is taken goes on to the
build and stops there (no presets): it can never start a test run from inside one."""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import textwrap
import unittest

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
DEV = os.path.join(TOP, 'dev')


class DevTestArguments(unittest.TestCase):
    def test_targets_and_filters_are_told_apart(self):
        refused = "unknown target '%s' (the targets: win32 native asan"
        table = [
            (['nosuchtarget'], 2, refused % 'nosuchtarget'),
            (['Win32'], 2, refused % 'Win32'),
            (['PlacardTest'], 2, refused % 'PlacardTest'),  # no case is named without its suite
            (['Win32', 'Placard*'], 2, refused % 'Win32'),
            (['native', 'A.*', 'B.*'], 2, 'expects targets and at most one filter'),
            (['native', 'asan', 'Placard*', 'native'], 2, 'expects targets and at most one filter'),
            (['native', 'Placard*'], 1, 'the build failed'),
            (['asan', '-Stress.*'], 1, 'the build failed'),
            (['native', 'asan'], 1, 'the build failed: native asan'),
            (['asan', 'native', 'Placard*'], 1, 'the build failed: native asan'),  # in the order of a full run
        ]
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(DEV, folder)
            for args, status, said in table:
                with self.subTest(args=args):
                    env = {k: v for k, v in os.environ.items() if k not in ('GTEST_FILTER', 'CI')}
                    done = subprocess.run([os.path.join(folder, 'dev'), 'test'] + args, env=env, text=True,
                                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                    self.assertEqual(done.returncode, status, done.stdout)
                    self.assertIn(said, done.stdout)
                    self.assertEqual(os.path.exists(os.path.join(folder, 'build', 'test.log')), False)


class DevCommandArguments(unittest.TestCase):
    def test_a_command_without_arguments_refuses_one(self):
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(DEV, folder)
            for command in (['build', 'now'], ['dist', 'now']):
                with self.subTest(command=command):
                    done = subprocess.run([os.path.join(folder, 'dev')] + command, text=True, stdin=subprocess.DEVNULL,
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                    self.assertEqual(done.returncode, 2, done.stdout)
                    self.assertIn('./dev %s: takes no arguments' % command[0], done.stdout)
                    self.assertEqual(os.listdir(folder), ['dev'])


# Stand-ins for cmake and ctest on PATH: the build is taken as done, and ctest runs one real
# program, the native conformance test, in the environment dev gives a native run.
FAKE_CMAKE = textwrap.dedent('''\
    #!/bin/sh
    if [ "$1" = --preset ]; then mkdir -p "build/$2" && touch "build/$2/build.ninja"; fi
    ''')
FAKE_CTEST = textwrap.dedent('''\
    #!/bin/sh
    while [ $# -gt 0 ]; do [ "$1" = --output-junit ] && junit=$2; shift; done
    failure=""
    "$BK_CONFORMANCE_PROGRAM" --gtest_output=xml:results/conformance_test.xml || failure="<failure/>"
    echo "<testsuite><testcase name=\\"conformance_test\\" status=\\"run\\">$failure</testcase></testsuite>" >"$junit"
    ''')


class DevTestOneTarget(unittest.TestCase):
    @unittest.skipUnless(os.environ.get('BK_CONFORMANCE_PROGRAM'), 'run by ./dev test (BK_CONFORMANCE_PROGRAM)')
    def test_a_native_run_from_a_fresh_build_folder_needs_no_wine_drawing(self):
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(DEV, folder)
            os.mkdir(os.path.join(folder, 'tools'))
            for script in ('test_summary.py', 'gtest_filter.py'):
                shutil.copy(os.path.join(TOP, 'tools', script), os.path.join(folder, 'tools'))
            bin_dir = os.path.join(folder, 'bin')
            os.mkdir(bin_dir)
            for name, text in (('cmake', FAKE_CMAKE), ('ctest', FAKE_CTEST)):
                with open(os.path.join(bin_dir, name), 'w') as f:
                    f.write(text)
                os.chmod(os.path.join(bin_dir, name), 0o755)
            env = {k: v for k, v in os.environ.items()
                   if k not in ('GTEST_FILTER', 'CI', 'BK_WINE_CONFORMANCE_DUMP', 'BK_TEST_VERBOSE')}
            env['PATH'] = bin_dir + os.pathsep + env['PATH']
            done = subprocess.run([os.path.join(folder, 'dev'), 'test', 'native'], env=env, text=True,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            with open(os.path.join(folder, 'build', 'native', 'test.log')) as f:
                log = f.read()
            self.assertEqual(done.returncode, 0, done.stdout + log)
            self.assertRegex(done.stdout.splitlines()[-1], r'^[1-9][0-9]* passed, 0 failed$')


class DevTestUnderLoad(unittest.TestCase):
    def test_the_busy_processes_end_with_the_run(self):
        # A build that fails at once, and a run whose tests are under way when dev alone is
        # told to stop (its test programs, a sleep here, get no signal; the group is ended
        # below, after the check).
        hanging_ctest = '#!/bin/sh\nexec sleep 60\n'
        for how, ctest in (('the build fails', None), ('terminated', hanging_ctest)):
            with self.subTest(how=how), tempfile.TemporaryDirectory() as folder:
                shutil.copy(DEV, folder)
                env = {k: v for k, v in os.environ.items() if k not in ('GTEST_FILTER', 'CI')}
                if ctest:
                    os.mkdir(os.path.join(folder, 'bin'))
                    for name, text in (('cmake', FAKE_CMAKE), ('ctest', ctest)):
                        with open(os.path.join(folder, 'bin', name), 'w') as f:
                            f.write(text)
                        os.chmod(os.path.join(folder, 'bin', name), 0o755)
                    env['PATH'] = os.path.join(folder, 'bin') + os.pathsep + env['PATH']
                dev = subprocess.Popen([os.path.join(folder, 'dev'), 'test', '--under-load', 'native', 'X.*'],
                                       env=env, text=True, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, start_new_session=True)
                try:
                    said = ''
                    for line in dev.stdout:  # to its end, or until dev is told to stop
                        said += line
                        if 'testing native' in line and ctest:
                            dev.terminate()
                            break
                    dev.wait(timeout=60)
                    self.assertNotEqual(dev.returncode, 0, said)
                    busy = re.search(r'busy processes, one per core: \d+ \(([\d ]+)\)', said)
                    self.assertIsNotNone(busy, said)
                    pids = [int(p) for p in busy.group(1).split()]
                    self.assertEqual(len(pids), len(os.sched_getaffinity(0)))
                    self.assertEqual([p for p in pids if os.path.exists('/proc/%d' % p)], [], said)
                finally:
                    try:
                        os.killpg(dev.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass

if __name__ == '__main__':
    unittest.main()
