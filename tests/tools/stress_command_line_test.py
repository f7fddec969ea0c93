"""bk_stress's command line, as ./dev soak and a printed replay line give it: a wrong argument
stops the program before any run, naming the argument; the whole range of a seed is taken."""
import os
import subprocess
import unittest


class StressCommandLine(unittest.TestCase):
    def setUp(self):
        self.program = os.environ.get('BK_STRESS_PROGRAM')
        if not self.program or not os.path.exists(self.program):
            self.skipTest('BK_STRESS_PROGRAM names no bk_stress (ctest sets it)')

    def run_stress(self, *arguments):
        done = subprocess.run([self.program, *arguments], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, timeout=120)
        return done.returncode, done.stdout

    def test_a_wrong_argument_stops_it_before_any_run(self):
        for arguments, said in [
                (['--seed', 'abc'], "--seed needs a whole number from 0 to 18446744073709551615, not 'abc'"),
                (['--operations', '-5'], '--operations needs a whole number from 0 to '),
                (['--time-budget', '1s'], "--time-budget needs a decimal number, not '1s'"),
                (['--operations', '10', '--shrink'], "unknown argument '--shrink'"),
                (['--no-shrink', 'yes'], "unknown argument 'yes'"),
                (['--run-seed', '3', '--length', '5', '--replay', '1,x'],
                 "--replay needs operation indices separated by commas, not '1,x'"),
                (['--withhold'], '--withhold needs a value')]:
            with self.subTest(arguments=arguments):
                status, out = self.run_stress(*arguments)
                self.assertEqual(status, 2, out)
                self.assertIn('bk_stress: ' + said, out)
                self.assertNotIn('operations in runs of', out)

    def test_the_largest_seed_is_taken_whole(self):
        status, out = self.run_stress('--operations', '2', '--run-length', '2', '--workers', '1',
                                      '--seed', '18446744073709551615')
        self.assertEqual(status, 0, out)
        self.assertIn('bk_stress: seed 18446744073709551615, 2 operations in runs of 2', out)


if __name__ == '__main__':
    unittest.main()
