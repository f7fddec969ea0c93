"""What every check that is not a GoogleTest program shares with the others: which of its cases
./dev test's filter selects, its result file in GoogleTest's XML (which the summary of ./dev test
reads like every program's), and the Wine settings its Windows programs run with.

A check names its cases "Suite.Case". It is registered with bk_add_check, which runs it only
when the filter selects one of its cases; write_results then keeps the cases the filter selects,
so a partly selected check reports exactly those.
"""
import importlib
import os
import re
import sys
import xml.etree.ElementTree as ET

import gtest_filter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


DEBIAN_PACKAGES = '/usr/lib/python3/dist-packages'


def debian_module(name, package):
    """The module NAME of the Debian PACKAGE that ./dev installs, also when another Python is
    first on PATH (one of pyenv's, say), which does not look in Debian's folder; a pure-Python
    module works there as well. Stops with the package's name when it is not installed."""
    try:
        return importlib.import_module(name)
    except ImportError:
        if DEBIAN_PACKAGES not in sys.path and os.path.isdir(DEBIAN_PACKAGES):
            sys.path.append(DEBIAN_PACKAGES)
            try:
                return importlib.import_module(name)
            except ImportError:
                pass
    sys.exit('the Python module %s is missing (Debian package %s; ./dev installs it)' % (name, package))


def selector():
    """Whether ./dev test's filter (GTEST_FILTER) selects a full case name; all without one."""
    return gtest_filter.selector(os.environ.get('GTEST_FILTER'))


class Skipped(str):
    """A case's verdict when it did not run: why not."""


def unittest_verdicts(result):
    """{id of a test case: failure text or Skipped(reason)} of a unittest run's RESULT; a case
    that failed in a subTest fails as a whole, with the text of each failing subTest."""
    verdicts = {}
    for test, text in result.failures + result.errors:
        case = getattr(test, 'test_case', test)  # a subTest's own case
        verdicts[id(case)] = verdicts[id(case)] + '\n' + text if id(case) in verdicts else text
    for test, reason in result.skipped:
        verdicts.setdefault(id(getattr(test, 'test_case', test)), Skipped(reason))
    return verdicts


def failure_text(failures):
    """One case's verdict from its list of failure lines: None when it has none."""
    return '\n'.join(failures) if failures else None


# Characters XML 1.0 cannot hold, even escaped; a failure text that quotes a program's output
# (Wine's, valgrind's) may have them, and one of them would make the whole file unreadable.
NOT_XML = re.compile('[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]')


def write_results(path, results, seconds=0.0):
    """Writes RESULTS, [(full case name, failure text, Skipped(reason) or None when it passed)],
    as GoogleTest's XML, leaving out the cases the filter does not select; SECONDS, the time of the whole run, is shared among
    the cases. Nothing is written without a PATH."""
    if not path:
        return
    chosen = selector()
    results = [(name, failure) for name, failure in results if chosen(name)]
    suites = {}
    for name, failure in results:
        suite, _, case = name.partition('.')
        suites.setdefault(suite, []).append((case, failure))
    share = '%.1f' % (seconds / len(results) if results else 0.0)

    def counted(element, entries):
        element.set('tests', str(len(entries)))
        failed = [failure for _, failure in entries if failure and not isinstance(failure, Skipped)]
        element.set('failures', str(len(failed)))

    top = ET.Element('testsuites', name='AllTests')
    counted(top, results)
    for suite, cases in suites.items():
        element = ET.SubElement(top, 'testsuite', name=suite)
        counted(element, cases)
        for case, failure in cases:
            entry = ET.SubElement(element, 'testcase', name=case, classname=suite, status='run',
                                  result='completed', time=share)
            if isinstance(failure, Skipped):
                entry.set('result', 'skipped')
                ET.SubElement(entry, 'skipped', message=NOT_XML.sub('\ufffd', failure))
            elif failure:
                failure = NOT_XML.sub('\ufffd', failure)
                ET.SubElement(entry, 'failure', message=failure.split('\n', 1)[0]).text = failure
    tree = ET.ElementTree(top)
    ET.indent(tree)
    tree.write(path, encoding='UTF-8', xml_declaration=True)


def windows_path(path):
    """PATH as a Windows program sees it: off Windows, Wine shows the Unix root as drive Z:."""
    return path if os.name == 'nt' or not path.startswith('/') else 'Z:' + path


def wine_environment(prefix=None):
    """The environment a Windows program of the build runs in under Wine: ./dev's prefix (or
    PREFIX, for a program that must not share it), quiet, and no installer dialogs on a fresh
    prefix. What the caller's environment already sets is kept, except a PREFIX given here."""
    environment = dict(os.environ)
    if os.name == 'nt':
        return environment
    if prefix:
        environment['WINEPREFIX'] = prefix
    environment.setdefault('WINEPREFIX', os.path.join(ROOT, 'build', 'wineprefix'))
    environment.setdefault('WINEDEBUG', '-all')
    environment.setdefault('WINEDLLOVERRIDES', 'mscoree,mshtml=')
    os.makedirs(environment['WINEPREFIX'], exist_ok=True)
    return environment


def windows_command(program, *arguments):
    """The command line that runs a Windows PROGRAM here: itself on Windows, else under Wine."""
    return [program, *arguments] if os.name == 'nt' else ['wine', program, *arguments]
