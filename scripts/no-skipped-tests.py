#!/usr/bin/env python3
"""Fails when CTest skipped a test, naming each one with what it said: a
test that cannot run here says why, and the test commands never pass over
it in silence. ZELMORAN_ALLOW_SKIPS=1 lets a run with skips pass, for
someone who knows what they are doing without.

Usage: no-skipped-tests.py RESULTS.xml (from ctest --output-junit)
"""

import os
import sys
import xml.etree.ElementTree as ElementTree


def main(path):
    skipped = []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        if case.find("skipped") is not None:
            said = (case.findtext("system-out") or "").strip().splitlines()
            # The script's "skipped: ..." or Qt Test's "SKIP   : ...".
            why = [line.strip() for line in said if "skip" in line.lower()] or said[-1:]
            skipped.append(f"{case.get('name')}: {why[-1] if why else 'no reason given'}")
    if not skipped:
        return 0
    allowed = os.environ.get("ZELMORAN_ALLOW_SKIPS") == "1"
    print(f"{len(skipped)} test{'s' if len(skipped) > 1 else ''} skipped"
          f"{' (allowed by ZELMORAN_ALLOW_SKIPS=1)' if allowed else ''}:")
    for line in skipped:
        print("  " + line)
    if not allowed:
        print("Install what they name (scripts/install-deps.sh test installs everything), "
              "or set ZELMORAN_ALLOW_SKIPS=1 to pass without them.")
    return 0 if allowed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
