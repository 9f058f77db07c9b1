#!/usr/bin/env python3
"""Mutation run over the judging's corner logic and the trace drawing.

Each mutation changes one place of the source in a scratch copy of the tree; the copy is
built and the headless tests run. A mutation that no test notices is a rule the tests do
not pin. Usage: tools/mutation/run.py [--scratch DIR] [--jobs N] [--keep]
Exit code 0 when every mutation fails a test, 1 when one survives, does not build or is
missing, 2 on a set-up error.

The run checks itself first: a mutation that changes nothing the program does must survive.
When it is killed, the tests fail whatever the change, and the run stops with a set-up error;
when it survives, the run shows that it notices and reports a survivor.

The thinning loops have bounds whose widening changes nothing (the model turns of the two
points next to each end are always 0, so comparing against them never drops a turn); only the
narrowing of each bound is a real mutation and stands in the list.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

# (file, original text, mutated text, which occurrence (1 = first), what it stands for)
MUTATIONS = [
    ("src/evaluation/compare.cpp",
     "matchCorners(Q, modelTurn, m, 60,", "matchCorners(Q, modelTurn, m, 50,", 1,
     "model corner threshold 60 -> 50"),
    ("src/evaluation/compare.cpp",
     "T, traceTurn, n, 60, S, K)", "T, traceTurn, n, 50, S, K)", 1,
     "partner threshold of a model corner 60 -> 50"),
    ("src/evaluation/compare.cpp",
     "matchCorners(T, traceTurn, n, 80,", "matchCorners(T, traceTurn, n, 90,", 1,
     "trace corner threshold 80 -> 90"),
    ("src/evaluation/compare.cpp",
     "matchCorners(T, traceTurn, n, 80,", "matchCorners(T, traceTurn, n, 70,", 1,
     "trace corner threshold 80 -> 70"),
    ("src/evaluation/compare.cpp",
     "Q, modelTurn, m, 30, S, K)", "Q, modelTurn, m, 40, S, K)", 1,
     "partner threshold of a trace corner 30 -> 40"),
    ("src/evaluation/compare.cpp",
     "Q, modelTurn, m, 30, S, K)", "Q, modelTurn, m, 20, S, K)", 1,
     "partner threshold of a trace corner 30 -> 20"),
    ("src/evaluation/compare.cpp",
     "for (int i = 2; i <= m - 4; ++i)", "for (int i = 3; i <= m - 4; ++i)", 1,
     "forward thinning starts at 3 instead of 2"),
    ("src/evaluation/compare.cpp",
     "for (int i = 2; i <= m - 4; ++i)", "for (int i = 2; i <= m - 5; ++i)", 1,
     "forward thinning ends at m - 5 instead of m - 4"),
    ("src/evaluation/compare.cpp",
     "for (int i = m - 3; i >= 3; --i)", "for (int i = m - 4; i >= 3; --i)", 1,
     "backward thinning starts at m - 4 instead of m - 3"),
    ("src/evaluation/compare.cpp",
     "for (int i = m - 3; i >= 3; --i)", "for (int i = m - 3; i >= 4; --i)", 1,
     "backward thinning ends at 4 instead of 3"),
    ("src/evaluation/capture.cpp",
     "if (e >= 0) {", "if (e > 0) {", 1,
     "line of cells: tie of the error term (e >= 0 -> e > 0)"),
    ("src/evaluation/accept.cpp",
     "delayMs(1500);", "delayMs(0);", 1,
     "angle notice shown for 0 ms instead of 1500"),
    ("src/exercises/exercise_common.cpp",
     "if (simplifiedMode == 0) break;", "if (simplifiedMode != 0) break;", 1,
     "meaning list: the entry marked * ends the list in the other mode"),
    ("src/exercises/meaning.cpp",
     "(inLesson >= 1 ? randomBelow(inLesson) : 0)",
     "(inLesson >= 1 ? randomBelow(kRecordsPerLesson) % inLesson : 0)", 1,
     "meaning exercise: first character drawn from a whole lesson's count"),
    ("src/drawing/canvas.cpp",
     "kSmoothingRunCells = 8;", "kSmoothingRunCells = 7;", 1,
     "smoothing run 8 -> 7"),
    ("src/drawing/canvas.cpp",
     "kSmoothingRunCells = 8;", "kSmoothingRunCells = 9;", 1,
     "smoothing run 8 -> 9"),
]

# Changes that leave the program's behaviour as it is, so no test can notice them.
SELF_CHECK = [
    ("src/platform/host/pointer_filter.cpp",
     "std::hypot(dx, dy)", "std::hypot(dy, dx)", 1,
     "self-check: the pointer's distance with its arguments swapped (the same number)"),
]


def run(cmd, cwd, log):
    with open(log, "ab") as out:
        return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode


def failed_tests(cmd, cwd, log):
    """Runs the tests; returns the names of those that failed (empty when all passed)."""
    result = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)
    with open(log, "a") as out:
        out.write(result.stdout + result.stderr)
    if result.returncode == 0:
        return []
    listed = result.stdout.split("The following tests FAILED:")[-1].splitlines()
    names = [line.split(" - ")[1].split(" (")[0].strip() for line in listed if " - " in line]
    return names or ["(the test run failed)"]


def replace_nth(text, old, new, n):
    start = -1
    for _ in range(n):
        start = text.find(old, start + 1)
        if start < 0:
            return None
    return text[:start] + new + text[start + len(old):]


def main():
    here = Path(__file__).resolve().parents[2]
    ap = argparse.ArgumentParser()
    ap.add_argument("--scratch", default="/tmp/hanvelo-mutation")
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("HANVELO_JOBS", "4")))
    ap.add_argument("--keep", action="store_true", help="keep the scratch copy afterwards")
    args = ap.parse_args()

    scratch = Path(args.scratch)
    tree, build, log = scratch / "tree", scratch / "build", scratch / "log.txt"
    scratch.mkdir(parents=True, exist_ok=True)
    if log.exists():
        log.unlink()

    # The scratch copy: the files git knows of, as they stand in the working tree.
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=here,
                           capture_output=True, check=True).stdout.decode().split("\0")
    if tree.exists():
        shutil.rmtree(tree)
    for f in filter(None, files):
        src = here / f
        if src.is_file() and not f.startswith("node_modules/"):
            dst = tree / f
            dst.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(src, dst)
    if (here / "node_modules").exists():
        (tree / "node_modules").symlink_to(here / "node_modules")

    build_cmd = ["cmake", "--build", str(build), "-j", str(args.jobs)]
    # The format check is left out: a mutated line may be laid out differently, and that must
    # not count as a test that noticed the change.
    test_cmd = ["ctest", "--test-dir", str(build), "-L", "headless", "-E", "^source_format$",
                "-j", str(args.jobs), "--timeout", "120"]
    if (run(["cmake", "-S", str(tree), "-B", str(build), "-DHANVELO_BUILD_BENCH=OFF"], tree, log)
            or run(build_cmd, tree, log)):
        print(f"set-up: the scratch copy does not build (see {log})")
        return 2
    if run(test_cmd, tree, log):
        print(f"set-up: the headless tests fail without any mutation (see {log})")
        return 2

    def attempt(mutation):
        """Applies one mutation, builds and tests; returns its verdict ("killed", "SURVIVED",
        "NO BUILD" or "MISSING") and the tests that failed."""
        path, old, new, nth, what = mutation
        target = tree / path
        original = target.read_text()
        mutated = replace_nth(original, old, new, nth)
        if mutated is None:
            print(f"MISSING   {path}: '{old}' not found -- {what}", flush=True)
            return "MISSING", []
        line = original[:original.find(old)].count("\n") + 1 if nth == 1 else "?"
        target.write_text(mutated)
        began = time.monotonic()
        failed = []
        try:
            if run(build_cmd, tree, log):
                verdict = "NO BUILD"
            else:
                failed = failed_tests(test_cmd, tree, log)
                verdict = "killed" if failed else "SURVIVED"
        finally:
            target.write_text(original)
            os.utime(target)
        by = ""
        if failed:
            by = f" by {failed[0]}" + (f" and {len(failed) - 1} more" if len(failed) > 1 else "")
        print(f"{verdict:9} {path}:{line}  {what}{by}  ({time.monotonic() - began:.0f} s)",
              flush=True)
        return verdict, failed

    for mutation in SELF_CHECK:
        verdict, _ = attempt(mutation)
        if verdict != "SURVIVED":
            print(f"set-up: the self-check's mutation must survive but was {verdict} (see {log})")
            return 2
    print(f"self-check: {len(SELF_CHECK)} of {len(SELF_CHECK)} harmless mutations survived, "
          f"as they must", flush=True)

    killed = sum(attempt(mutation)[0] == "killed" for mutation in MUTATIONS)
    survivors = len(MUTATIONS) - killed

    run(build_cmd, tree, log)
    print(f"{len(MUTATIONS)} mutations, {killed} killed, "
          f"{survivors} survived, did not build or missing")
    if not args.keep:
        shutil.rmtree(scratch)
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
