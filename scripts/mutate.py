#!/usr/bin/env python3
"""Put small faults into the code one at a time and see whether the tests notice.

    scripts/mutate.py core/number_conversions.cpp window/boxes/output_box.cpp

Each fault is one change on one line: a comparison flipped, && swapped for ||,
a ! dropped, + for -, a constant moved by one (or a decimal by ten times), true
for false, or a statement emptied. After each, the tests with the label of the
file's folder (core/ -> ctest -L core) are rebuilt incrementally with a preset
(ci unless told) and run; the file is restored whatever happens. A fault that builds and passes every
test survives and is printed with its line: kill it with a test, or explain why
no user could see it.
"""

import argparse
import json
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Binary operators are written with a blank on each side, which tells them
# from template brackets, shifts and arrows.
SWAPS = [(" <= ", " < "), (" < ", " <= "), (" >= ", " > "), (" > ", " >= "),
         (" == ", " != "), (" != ", " == "), (" && ", " || "), (" || ", " && "),
         (" + ", " - "), (" - ", " + "), ("++", "--"), ("--", "++")]
WORDS = [("true", "false"), ("false", "true")]
INTEGER = re.compile(r"(?<![\w.'])\d+(?![\w.'])")
DECIMAL = re.compile(r"(?<![\w.])\d+\.\d+(?![\w.])")
NOT = re.compile(r"!(?=[\w(])")


def masked(line):
    """The line with string and character literals and comments blanked out."""
    out, quote, i = [], None, 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                out.append("  ")
                i += 2
                continue
            if c == quote:
                quote = None
            out.append(c if quote is None else " ")
        elif c in "\"'" and not (c == "'" and i and line[i - 1].isdigit()):
            quote = c
            out.append(c)
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out).ljust(len(line))


def mutants(lines):
    """(line index, mutated line, what changed) for every fault of the file."""
    previous = ""
    for n, line in enumerate(lines):
        code = masked(line)
        stripped = code.strip()
        if not stripped or stripped.startswith("#"):
            continue
        swaps = [(re.escape(old), new) for old, new in SWAPS]
        swaps += [(rf"\b{old}\b", new) for old, new in WORDS]
        for pattern, new in swaps:
            for m in re.finditer(pattern, code):
                yield n, line[:m.start()] + new + line[m.end():], f"{m.group().strip()} -> {new.strip()}"
        for m in NOT.finditer(code):
            yield n, line[:m.start()] + line[m.end():], "drop !"
        for m in DECIMAL.finditer(code):
            value = float(m.group())
            for changed in sorted({value * 10, value / 10} - {value}):
                yield n, line[:m.start()] + repr(changed) + line[m.end():], f"{m.group()} -> {changed!r}"
        for m in INTEGER.finditer(code):
            value = int(m.group())
            for changed in sorted({value + 1, max(value - 1, 0)} - {value}):
                yield n, line[:m.start()] + str(changed) + line[m.end():], f"{value} -> {changed}"
        # A whole statement on one line, after the end of another or a block's start.
        if (stripped.endswith(";") and code.count("(") == code.count(")")
                and not stripped.startswith(("case ", "}"))
                and previous.rstrip().endswith((";", "{", "}", ")", "else"))):
            indent = line[:len(line) - len(line.lstrip())]
            yield n, indent + "{}", "statement emptied"
        previous = code


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def targets_of(preset, label, junit):
    listed = json.loads(run(["ctest", "--preset", preset, *junit, "-L", label,
                             "--show-only=json-v1"], cwd=ROOT).stdout)
    return sorted({Path(t["command"][0]).name for t in listed["tests"] if "command" in t})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+", help="source files, relative to the repository")
    parser.add_argument("--preset", default="ci", help="a configured and built preset")
    parser.add_argument("--lines", help="only these lines of each file, as FIRST-LAST")
    parser.add_argument("--list", action="store_true", help="list the faults, run nothing")
    parser.add_argument("--jobs", type=int, help="at most this many jobs for each build and test run")
    args = parser.parse_args()
    first, last = map(int, args.lines.split("-")) if args.lines else (1, 10**9)

    # A mutant's results are no test run's: they stay out of the preset's
    # results file, which CTest would write even for --show-only.
    with tempfile.TemporaryDirectory() as scratch:
        return run_mutants(args, first, last,
                           ["--output-junit", str(Path(scratch) / "results.xml")])


def run_mutants(args, first, last, junit):
    counts = {"killed": 0, "survived": 0, "does not build": 0}
    survivors = []
    for name in args.files:
        path = ROOT / name
        label = Path(name).parts[0]
        original = path.read_text()
        lines = original.split("\n")
        faults = [f for f in mutants(lines) if first <= f[0] + 1 <= last]
        if args.list:
            for n, _, what in faults:
                print(f"{name}:{n + 1}: {what}")
            continue
        targets = targets_of(args.preset, label, junit)
        jobs = ["-j", str(args.jobs)] if args.jobs else []
        started = time.monotonic()
        try:
            for i, (n, mutated, what) in enumerate(faults, 1):
                path.write_text("\n".join(lines[:n] + [mutated] + lines[n + 1:]))
                if run(["cmake", "--build", "--preset", args.preset, *jobs, "--target", *targets],
                       cwd=ROOT).returncode:
                    outcome = "does not build"
                elif run(["ctest", "--preset", args.preset, *jobs, *junit, "-L", label,
                          "--timeout", "20", "--stop-on-failure"], cwd=ROOT).returncode:
                    outcome = "killed"
                else:
                    outcome = "survived"
                    survivors.append(f"{name}:{n + 1}: {what}\n    {mutated.strip()}")
                counts[outcome] += 1
                print(f"[{i}/{len(faults)}] {outcome:>14}  {name}:{n + 1}: {what}", flush=True)
        finally:
            path.write_text(original)
        run(["cmake", "--build", "--preset", args.preset, *jobs, "--target", *targets], cwd=ROOT)
        print(f"{name}: {len(faults)} faults in {time.monotonic() - started:.0f} s", flush=True)

    if not args.list:
        print("\nSurvivors:\n" + "\n".join(survivors) if survivors else "\nNo survivors.")
        built = counts["killed"] + counts["survived"]
        print(f"\n{built} mutants built: {counts['killed']} killed, {counts['survived']} survived; "
              f"{counts['does not build']} did not build")
    return 0


if __name__ == "__main__":
    sys.exit(main())
