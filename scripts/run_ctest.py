#!/usr/bin/env python3
"""Runs ctest for each preset and says what it does as it goes.

Usage: run_ctest.py [--side-by-side] [--jobs N] PRESET...

Each preset's ctest writes its whole output to build/ctest-PRESET.log. Here
a line is printed as each test ends (how many of how many are done, the
preset, the test, its result and seconds), a line naming what still runs
when nothing has ended for a while, a failed test's own output as ctest
gives it, and at the end a summary: the tests that failed, each with its
failed cases (the first failure of each: file, line and gtest's expected
and actual values) and Wine's message where Wine spoiled a run; the cases
skipped that another part of the same kind of Windows ran, counted apart
from those not run at all, with their reasons; those run once more and
why; the checks on Wine's side, by entry; the slowest; and where the logs
are. With --side-by-side the presets' ctest runs at once, else one
after another. Exit status 0 only when every preset's ctest ended with 0.
"""
import argparse
import os
import queue
import re
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
QUIET_SECONDS = 25  # the longest the run stays silent

# "12/66 Test #64: reproducible .......***Failed   43.59 sec"
RESULT = re.compile(
    r"^\s*(\d+)/(\d+) Test\s+#\d+: (\S+) \.*\s*(?:\*\*\*)?(.*?)\s+([\d.]+) sec")
START = re.compile(r"^\s*Start\s+\d+: (\S+)")
TOTAL = re.compile(r"^Total Tests: (\d+)")
# The sections of ctest's LastTest.log, one a test.
SECTION = re.compile(r"^\d+/\d+ Testing: (\S+)$", re.M)
# gtest's skip: "file:line: Skipped", the reason, "[  SKIPPED ] Suite.Test".
GTEST_SKIP = re.compile(
    r": Skipped\r?\n(.*?)\r?\n\[  SKIPPED \] (\S+)", re.S)
# The end-to-end suite's own summary: "Skipped: Suite.Test: the reason".
SUITE_SKIP = re.compile(r"^Skipped: (\S+): (.*?)\r?$", re.M)
SHELL_SKIP = re.compile(r"^skipped: (.*?)\r?$", re.M)


def harness_word(name):
    """The text tests/lib/harness_words.txt gives |name|: the words one
    program of the harness writes and another reads, written there once."""
    with open(os.path.join(ROOT, "tests", "lib", "harness_words.txt")) as f:
        for line in f:
            if line.startswith(name + "="):
                return line.rstrip("\n")[len(name) + 1:]
    sys.exit("tests/lib/harness_words.txt names no " + name)


# run_e2e.sh's words when Wine spoiled a run (with Wine's message): each
# time it runs a test once more, and when it gives up.
RERUN = re.compile(r"^(%s .*?)\r?$" % re.escape(harness_word("rerun")),
                   re.M)
GAVE_UP = re.compile(r"^(%s .*?)\r?$" % re.escape(harness_word("gave_up")),
                     re.M)
# The end-to-end suite's count of the checks that took Wine's side, with
# each entry's: "N (Entry n, ...)".
WINE_SIDE = re.compile(r"^%s (\d+)(?: \((.*?)\))?\r?$"
                       % re.escape(harness_word("wine_side")), re.M)


def log_path(preset):
    return os.path.join(ROOT, "build", f"ctest-{preset}.log")


def last_test_log(preset):
    return os.path.join(ROOT, "build", preset, "Testing", "Temporary",
                        "LastTest.log")


def count_tests(preset):
    listed = subprocess.run(["ctest", "--preset", preset, "-N"],
                            cwd=ROOT, capture_output=True, text=True)
    for line in listed.stdout.splitlines():
        found = TOTAL.match(line)
        if found:
            return int(found.group(1))
    return 0


class Progress:
    def __init__(self, presets):
        self.total = sum(count_tests(p) for p in presets)
        self.done = 0
        self.results = []  # (preset, test, result, seconds)
        self.running = {}  # (preset, test): when it started
        # The presets whose failed test's output follows. Each preset's
        # lines come in their order, but the presets' lines interleave:
        # another preset's line ends nothing of this one's.
        self.showing = set()
        self.last_said = time.monotonic()

    def say(self, text):
        print(text, flush=True)
        self.last_said = time.monotonic()

    def line(self, preset, text):
        result = RESULT.match(text)
        if result:
            _, _, test, said, seconds = result.groups()
            said = said.strip() or "Passed"
            self.running.pop((preset, test), None)
            self.done += 1
            self.results.append((preset, test, said, float(seconds)))
            self.say(f"[{self.done:>3}/{self.total}] {preset:<7} {test:<40}"
                     f" {said.lower():<8} {float(seconds):6.1f} s")
            if said != "Passed":
                self.showing.add(preset)
            else:
                self.showing.discard(preset)
            return
        start = START.match(text)
        if start:
            self.running[(preset, start.group(1))] = time.monotonic()
            self.showing.discard(preset)
            return
        # A failed test's output, which ctest prints right after its result.
        if preset in self.showing and not text.startswith(
                ("The following tests FAILED", "Errors while running")):
            self.say(f"        {text}")

    def quiet(self):
        if time.monotonic() - self.last_said < QUIET_SECONDS:
            return
        now = time.monotonic()
        longest = sorted(self.running.items(), key=lambda item: item[1])[:4]
        names = ", ".join(f"{preset} {test} ({now - began:.0f} s)"
                          for (preset, test), began in longest)
        more = len(self.running) - len(longest)
        self.say(f"        still running: {names or 'ctest'}"
                 + (f" and {more} more" if more > 0 else ""))


def run_preset(preset, jobs, lines):
    with open(log_path(preset), "w") as log:
        ctest = subprocess.Popen(
            ["ctest", "--preset", preset, "-j", str(jobs)], cwd=ROOT,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
            errors="replace")
        for text in ctest.stdout:
            log.write(text)
            log.flush()
            lines.put((preset, text.rstrip("\n")))
        status = ctest.wait()
    lines.put((preset, None))
    return status


def run(presets, jobs, progress, statuses):
    lines = queue.Queue()

    def run_one(preset):
        statuses[preset] = run_preset(preset, jobs, lines)

    threads = [threading.Thread(target=run_one, args=(p,)) for p in presets]
    for thread in threads:
        thread.start()
    ended = 0
    while ended < len(presets):
        try:
            preset, text = lines.get(timeout=1)
        except queue.Empty:
            progress.quiet()
            continue
        if text is None:
            ended += 1
        else:
            progress.line(preset, text)
        progress.quiet()
    for thread in threads:
        thread.join()


def sections(preset):
    try:
        with open(last_test_log(preset), errors="replace") as log:
            text = log.read()
    except OSError:
        return {}
    found = {}
    marks = list(SECTION.finditer(text))
    for i, mark in enumerate(marks):
        end = marks[i + 1].start() if i + 1 < len(marks) else len(text)
        found[mark.group(1)] = text[mark.end():end]
    return found


# A test's own marks in gtest's output, and a shell test's failed check.
GTEST_RUN = re.compile(r"^\[ RUN      \] (\S+)", re.M)
GTEST_OK = re.compile(r"^\[       OK \] (\S+)")
# "[  FAILED  ] Suite.Name (3 ms)", "[  FAILED  ] P/S.Name/3, where ..."
# as the test ends, not the list gtest repeats at the end.
GTEST_FAILED = re.compile(r"^\[  FAILED  \] ([^\s,]+),? .*\(\d+ ms\)$")
# "C:\\src\\faults_test.cc:123: Failure", gtest's message on the next lines.
GTEST_FAILURE = re.compile(r"^(.*?):(\d+): Failure$")
SHELL_FAILED = re.compile(r"^FAILED: (.*)$")


# The end-to-end suite's own lines: "[12/38] Suite.Name ... ok" as a test
# ends, "... FAILED" with each failure indented under it, and its summary's
# "Skipped: Suite.Name: reason".
SUITE_LINE = re.compile(r"^\[ *\d+/\d+\] (\S+) \.\.\. (.*)$")
SUITE_OK = re.compile(r"^\[ *\d+/\d+\] (\S+) \.\.\. ok\r?$", re.M)


def skips_in(text):
    """Each skipped case of a test's output with its reason, as gtest's own
    printer or the end-to-end suite's says it."""
    return ([(name, reason) for reason, name in GTEST_SKIP.findall(text)]
            + SUITE_SKIP.findall(text))


def kinds():
    """The names of the kinds of Windows, the first kind's first: a test
    on another kind ends with _NAME (scripts/windows_kinds.txt)."""
    with open(os.path.join(ROOT, "scripts", "windows_kinds.txt")) as table:
        return [line.split()[0] for line in table
                if line.strip() and not line.startswith("#")]


def kind_of(test, names):
    return next((k for k in names[1:] if test.endswith("_" + k)), names[0])


def first_failure(lines, start):
    """gtest's message after its "file:line: Failure" line at |start|, in
    one line: where, the expected and actual values and, where gtest gives
    a diff of them, its first removed and added lines."""
    where = GTEST_FAILURE.match(lines[start])
    file = where.group(1).replace("\\", "/").rsplit("/", 1)[-1]
    message = []
    diff = {}
    for line in lines[start + 1:]:
        if not line.strip() or line.startswith("["):
            break
        if line == "With diff:" or diff:
            if line[:1] in "-+" and line[:1] not in diff:
                diff[line[:1]] = line
            diff.setdefault("With diff:", "diff:")
            continue
        message.append(line.strip())
    message += [diff[k] for k in ("With diff:", "-", "+") if k in diff]
    return f"{file}:{where.group(2)}: " + " | ".join(
        line if len(line) <= 100 else line[:97] + "..." for line in message)


def suite_failure(lines, start):
    """The first failure the end-to-end suite indents under a failed test's
    line at |start|, in one line: "file(line): message | ..."."""
    message = []
    for line in lines[start:]:
        if not line.startswith("  ") or (message and line.startswith("  ")
                                          and not line.startswith("    ")
                                          and "(" in line.split(":")[0]):
            break
        message.append(line.strip())
    return " | ".join(line if len(line) <= 100 else line[:97] + "..."
                      for line in message if line) or "no failure line"


def failed_cases(text):
    """The cases a failed test's output says failed, as they last ran, each
    with its first failure; a shell test's failed checks."""
    lines = text.replace("\r", "").split("\n")
    verdicts = {}  # case: its first failure, or None once it passed
    current = None
    firsts = {}
    for i, line in enumerate(lines):
        found = SUITE_LINE.match(line)
        if found:
            name, said = found.groups()
            if said.startswith("ok") or said.startswith("skipped"):
                verdicts[name] = None
            elif said.startswith("FAILED"):
                verdicts[name] = suite_failure(lines, i + 1)
            continue
        found = GTEST_RUN.match(line)
        if found:
            current = found.group(1)
            firsts.pop(current, None)
            continue
        if GTEST_FAILURE.match(line) and current and current not in firsts:
            firsts[current] = first_failure(lines, i)
            continue
        found = GTEST_OK.match(line)
        if found:
            verdicts[found.group(1)] = None
            continue
        found = GTEST_FAILED.match(line)
        if found:
            name = found.group(1)
            verdicts[name] = firsts.get(name, "no failure line")
            continue
        found = SHELL_FAILED.match(line)
        if found:
            verdicts[found.group(0)] = ""
    return [f"{case}: {first}" if first else case
            for case, first in verdicts.items() if first is not None]


def wine_side(presets):
    """The line of the checks that took Wine's side, by entry, over every
    test's first run (a rerun repeats some of them); None when no test
    counted them."""
    total, by_entry, said = 0, {}, False
    for preset in presets:
        for text in sections(preset).values():
            found = WINE_SIDE.search(text)
            if not found:
                continue
            said = True
            total += int(found.group(1))
            for item in filter(None, (found.group(2) or "").split(", ")):
                name, count = item.rsplit(" ", 1)
                by_entry[name] = by_entry.get(name, 0) + int(count)
    if not said:
        return None
    names = ", ".join(f"{name} {count}"
                      for name, count in sorted(by_entry.items()))
    return (f"{harness_word('wine_side')} {total}"
            + (f" ({names})" if names else ""))


def summary(presets, progress, statuses):
    print("\n== summary")
    failed = [r for r in progress.results
              if r[2] != "Passed" and not r[2].startswith("Skipped")]
    not_run = [f"{p} {t}: skipped by ctest" for p, t, r, _ in
               progress.results if r.startswith("Skipped")]
    run_elsewhere = {}  # (preset, test, the test that runs them): cases
    reruns = []
    details = {}  # (preset, test): the lines under a failed test's row
    names = kinds()
    for preset in presets:
        found = sections(preset)
        # The cases each test ran, from its own log: gtest's word that
        # it started each one and did not skip it.
        ran = {test: (set(GTEST_RUN.findall(text))
                      - {name for _, name in skips_in(text)})
               | set(SUITE_OK.findall(text))
               for test, text in found.items()}
        for test, text in found.items():
            for name, reason in skips_in(text):
                runner = next(
                    (other for other in found if other != test
                     and name in ran[other]
                     and kind_of(other, names) == kind_of(test, names)),
                    None)
                if runner:
                    run_elsewhere.setdefault((preset, test, runner),
                                             []).append(name)
                else:
                    not_run.append(f"{preset} {test}: {name}:"
                                   f" {reason.strip()}")
            for reason in SHELL_SKIP.findall(text):
                not_run.append(f"{preset} {test}: {reason}")
            said = RERUN.findall(text)
            reruns += [f"{preset} {test}: {line}" for line in said]
            details[(preset, test)] = (failed_cases(text),
                                       said + GAVE_UP.findall(text))
    for preset in presets:
        if statuses.get(preset, 1) != 0 and not any(
                r[0] == preset for r in failed):
            failed.append((preset, "(ctest itself)",
                           f"status {statuses.get(preset)}", 0.0))
    failed_rows = []
    for p, t, r, _ in failed:
        failed_rows.append(f"{p} {t}: {r.lower()}")
        cases, spoiled = details.get((p, t), ([], []))
        failed_rows += [f"  {case}" for case in cases]
        failed_rows += [f"  {said}" for said in spoiled]
    elsewhere = sum(len(cases) for cases in run_elsewhere.values())
    print(f"{len(progress.results)} tests ended, {len(failed)} failed;"
          f" skipped here, run by another part: {elsewhere};"
          f" not run at all: {len(not_run)};"
          f" run once more: {len(reruns)}")
    for title, rows in (
            ("failed", failed_rows),
            ("skipped here, run by another part",
             [f"{p} {t}: {', '.join(cases)} (run by {runner})"
              for (p, t, runner), cases in run_elsewhere.items()]),
            ("not run at all (with the reason)", not_run),
            ("run once more (and why)", reruns)):
        if rows:
            print(f"{title}:")
            for row in rows:
                print(f"  {row}")
    said = wine_side(presets)
    if said:
        print(said)
    slowest = sorted(progress.results, key=lambda r: -r[3])[:5]
    print("slowest: " + ", ".join(f"{p} {t} {s:.0f} s"
                                  for p, t, _, s in slowest))
    print("logs: " + ", ".join(os.path.relpath(log_path(p), ROOT)
                               for p in presets)
          + "; each test's whole output in build/PRESET/Testing/Temporary/"
            "LastTest.log")


def main():
    # Ctrl+C ends the run as it ends each ctest: at once, with no
    # traceback of the wait it came in.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    parser = argparse.ArgumentParser()
    parser.add_argument("--side-by-side", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("presets", nargs="+")
    options = parser.parse_args()
    progress = Progress(options.presets)
    statuses = {}
    if options.side_by_side:
        names = options.presets
        listed = " and ".join([", ".join(names[:-1]), names[-1]]
                              if len(names) > 1 else names)
        print(f"== tests of {listed}, side by side", flush=True)
        run(options.presets, options.jobs, progress, statuses)
    else:
        for preset in options.presets:
            print(f"== tests: {preset}", flush=True)
            run([preset], options.jobs, progress, statuses)
    summary(options.presets, progress, statuses)
    return 0 if all(statuses.get(p, 1) == 0 for p in options.presets) else 1


if __name__ == "__main__":
    sys.exit(main())
