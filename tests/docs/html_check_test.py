#!/usr/bin/env python3
"""The page check itself, on two small pages with one fault of each kind it looks for: each
fault must be named, or a check that passes everything would pass the real pages too.

Usage: html_check_test.py [--xml FILE]   (GoogleTest-style XML of one case per fault)
The XML holds the cases HtmlCheckFixture.* that GTEST_FILTER selects.
"""
import argparse
import base64
import io
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "check-html-pages")
sys.path.insert(0, os.path.join(ROOT, "tools"))
import checks  # noqa: E402

png_module = checks.debian_module("png", "python3-png")

# A 1 x 1 PNG: one picture that decodes, so the undecodable one is the only picture fault there.
GOOD_PNG = ("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYGAAAAAEAAH2FzhVAAAAAElFTkSuQmCC")


def png(width, height):
    """An opaque grey RGB picture, its pixels stored uncompressed, so cutting bytes off its end
    takes its last rows away."""
    out = io.BytesIO()
    png_module.Writer(width, height, greyscale=False, compression=0).write(out, [[0x80] * (3 * width)] * height)
    return out.getvalue()


ENDS_EARLY = base64.b64encode(png(16, 16)[:-12 - 4 - 4 - 3 * 16 * 2]).decode()  # IEND, CRC, Adler, 2 rows
SCALED = base64.b64encode(png(16, 16)).decode()
FILLER = "<p>" + "A paragraph of the page, long enough to show on its screenshot. " * 20 + "</p>\n"

GUIDE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>guide</title></head><body>
<h1>Guide</h1><nav class="toc"><a href="#one">One</a></nav>
<h2 id="one">One</h2>%s
<img src="data:image/png;base64,%s" alt="decodes">
<img src="data:image/png;base64,%s" alt="no image">
<img src="data:image/png;base64,%s" alt="ends early">
<img src="data:image/png;base64,%s" alt="drawn smaller" style="width: 11px">
<a href="#nowhere">an anchor without a target</a>
<a href="missing.html">a page that is not there</a>
<a href="reference.html#nosuch">a section the other page lacks</a>
<a href="reference.html#placard">a section the other page has</a>
</body></html>
""" % (FILLER, GOOD_PNG, base64.b64encode(b"these bytes are no picture").decode(), ENDS_EARLY, SCALED)

REFERENCE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>reference</title></head><body>
<h1>Reference</h1>%s<img src="pictures/placard.png" alt="not embedded">
<h2 id="placard">Placard</h2>%s
</body></html>
""" % (FILLER * 3, FILLER)

# (case, text the check must print for it)
FAULTS = [
    ("UndecodablePicture", "user-guide.html: picture data:image/png;base64,dGhlc2UgYnl0ZXMgYX... does not decode to its last row (0 x 0)"),
    ("PictureEndingEarly", "user-guide.html: picture data:image/png;base64,%s... does not decode to its last row (16 x 16)"
     % ENDS_EARLY[:18]),
    ("PictureDrawnScaled", "user-guide.html: picture data:image/png;base64,%s... is drawn at 11 x 11, not at its "
     "own 16 x 16" % SCALED[:18]),
    ("AnchorWithoutTarget", "user-guide.html: the link #nowhere leads to no element of the page"),
    ("LinkToAMissingPage", "user-guide.html: the link missing.html leads to no file beside the page"),
    ("LinkToAMissingSection", "user-guide.html: the link reference.html#nosuch leads to no element of reference.html"),
    ("PictureNotEmbedded", "reference.html: picture pictures/placard.png is not embedded"),
    ("PictureNotFound", "reference.html: picture pictures/placard.png... does not decode to its last row (0 x 0)"),
    ("NoTableOfContents", "reference.html: no table of contents"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--xml")
    args = parser.parse_args()
    selected = checks.selector()
    start = time.time()
    with tempfile.TemporaryDirectory(prefix="bevelkit-page-fixture-") as folder:
        for name, text in (("user-guide.html", GUIDE), ("reference.html", REFERENCE)):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        environment = {k: v for k, v in os.environ.items() if k != "GTEST_FILTER"}  # the fixture's own filter
        done = subprocess.run([sys.executable, CHECK, folder], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, timeout=600, env=environment)
    output = done.stdout
    results = []
    for case, text in FAULTS:
        failure = None
        if done.returncode != 1:
            failure = "the check exited %d, not 1" % done.returncode
        elif text not in output:
            failure = "the check did not say: %s" % text
        results.append((case, failure))
    extra = [line for line in output.splitlines()
             if line.startswith(("user-guide.html", "reference.html")) and not any(t in line for _, t in FAULTS)]
    results.append(("NothingElseReported", "reported besides the faults: %s" % extra if extra else None))
    results = [(case, failure) for case, failure in results
               if selected("HtmlCheckFixture." + case)]

    seconds = time.time() - start
    for case, failure in results:
        print("%s %s%s" % ("FAILED" if failure else "OK    ", case, ": " + failure if failure else ""))
    failed = sum(1 for _, f in results if f)
    if failed:
        print("the check's whole output:\n" + output)
    checks.write_results(args.xml, [("HtmlCheckFixture." + case, f) for case, f in results], seconds)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
