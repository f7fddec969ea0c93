#!/usr/bin/env python3
"""The tooling's own tests: every *_test.py beside this file, as one test program of ./dev test.

    run_tests.py [--xml RESULT.xml]

Obeys GTEST_FILTER like the GoogleTest programs (full names "Class.test_name") and writes its
verdicts as GoogleTest XML, which the summary of ./dev test reads like every other program's.
"""
import glob
import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
import checks  # noqa: E402


def cases():
    """[(suite, name, test)] of every test method in the *_test.py files, in file order."""
    found = []
    for path in sorted(glob.glob(os.path.join(HERE, '*_test.py'))):
        module = __import__(os.path.splitext(os.path.basename(path))[0])
        for test in unittest.defaultTestLoader.loadTestsFromModule(module):
            for case in test:
                found.append((type(case).__name__, case._testMethodName, case))
    return found


def main(argv):
    if argv not in ([], ) and not (len(argv) == 2 and argv[0] == '--xml'):
        print(__doc__, file=sys.stderr)
        return 2
    selected = checks.selector()
    chosen = [c for c in cases() if selected('%s.%s' % (c[0], c[1]))]
    result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite(t for _, _, t in chosen))
    if argv:
        verdicts = checks.unittest_verdicts(result)
        checks.write_results(argv[1], [('%s.%s' % (suite, name), verdicts.get(id(test)))
                                       for suite, name, test in chosen])
    return 0 if result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
