"""./dev test's command line: a word that is no target is refused before anything is built.
Each run uses a copy of dev in an empty folder, where a command line that is taken goes on to the
build and stops there (no presets): it can never start a test run from inside one."""
import os
import shutil
import subprocess
import tempfile
import unittest

DEV = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'dev')


class DevTestArguments(unittest.TestCase):
    def test_targets_and_filters_are_told_apart(self):
        refused = "unknown target '%s' (the targets: win32 native asan"
        table = [
            (['nosuchtarget'], 2, refused % 'nosuchtarget'),
            (['Win32'], 2, refused % 'Win32'),
            (['PlacardTest'], 2, refused % 'PlacardTest'),  # no case is named without its suite
            (['Win32', 'Placard*'], 2, refused % 'Win32'),
            (['native', 'A.*', 'B.*'], 2, 'expects at most a target and one filter'),
            (['native', 'Placard*'], 1, 'the build failed'),
            (['asan', '-Stress.*'], 1, 'the build failed'),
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


if __name__ == '__main__':
    unittest.main()
