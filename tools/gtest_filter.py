"""GoogleTest's filter language, for the checks that are not GoogleTest programs and for the
summary of ./dev test: "POSITIVE[-NEGATIVE]", each a ':'-separated list of patterns over the full
name "Suite.Case", with '*' for any text and '?' for one character. An empty positive part means
every case; a name is selected when a positive pattern matches it and no negative one does.
"""
import re


def _patterns(text):
    return [re.compile(''.join('.*' if c == '*' else '.' if c == '?' else re.escape(c) for c in p), re.S)
            for p in text.split(':') if p]


def selector(text):
    """A function telling whether the filter TEXT selects a full case name; None selects all."""
    if not text:
        return lambda name: True
    positive, _, negative = text.partition('-')
    take = _patterns(positive) or _patterns('*')
    drop = _patterns(negative)
    return lambda name: (any(p.fullmatch(name) for p in take) and
                         not any(p.fullmatch(name) for p in drop))
