#!/usr/bin/env python3
"""ctest's progress lines with the truth about a filtered run: a program that passed without
running a single case (the filter selects none of them) is shown as not run.

    mark_not_run.py RESULTS_DIR < ctest output > the same output

A line "N/M Test #K: NAME .... Passed  T sec" becomes "... Not run (no case selected)  T sec"
when RESULTS_DIR/NAME.xml holds no case that ran; every other line passes through unchanged.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_summary import gtest_cases  # noqa: E402

PASSED_LINE = re.compile(r'^(\s*\d+/\d+ Test +#\d+: (\S+) \.*\s+)Passed(\s)')


def ran_no_case(results_dir, program):
    try:
        passed, failed = gtest_cases(os.path.join(results_dir, program + '.xml'))
    except (OSError, ET.ParseError):
        return False  # the summary tells what became of it
    return not passed and not failed


def marked(line, results_dir):
    found = PASSED_LINE.match(line)
    if not found or not ran_no_case(results_dir, found.group(2)):
        return line
    return found.group(1) + 'Not run (no case selected)' + line[found.end(1) + len('Passed'):]


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    for line in sys.stdin:
        sys.stdout.write(marked(line, argv[0]))
        sys.stdout.flush()
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
