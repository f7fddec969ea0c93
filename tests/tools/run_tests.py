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
from xml.sax.saxutils import quoteattr

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
import gtest_filter  # noqa: E402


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
    selected = gtest_filter.selector(os.environ.get('GTEST_FILTER'))
    chosen = [c for c in cases() if selected('%s.%s' % (c[0], c[1]))]
    result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite(t for _, _, t in chosen))
    if argv:
        failed = {id(t) for t, _ in result.failures + result.errors}
        out = ['<?xml version="1.0" encoding="UTF-8"?>', '<testsuites>']
        for suite in dict.fromkeys(s for s, _, _ in chosen):
            out.append('<testsuite name=%s>' % quoteattr(suite))
            for s, name, test in chosen:
                if s == suite:
                    body = '<failure message="see the output"/>' if id(test) in failed else ''
                    out.append('<testcase name=%s status="run">%s</testcase>' % (quoteattr(name), body))
            out.append('</testsuite>')
        out.append('</testsuites>')
        with open(argv[1], 'w') as f:
            f.write('\n'.join(out) + '\n')
    return 0 if result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
