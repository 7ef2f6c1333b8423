#!/usr/bin/env python3
"""Runs ctest for each preset and says what it does as it goes.

Usage: run_ctest.py [--side-by-side] [--jobs N] PRESET...

Each preset's ctest writes its whole output to build/ctest-PRESET.log. Here
a line is printed as each test ends (how many of how many are done, the
preset, the test, its result and seconds), a line naming what still runs
when nothing has ended for a while, a failed test's own output as ctest
gives it less the cases that passed or were skipped (the whole of it stays
in LastTest.log), and at the end a summary: the tests that failed, each
with its failed cases (the first failure of each: file, line, gtest's
expected and actual values or, for values of many lines, the first lines
that differ with a few lines around them) and Wine's message where Wine
spoiled a run; the cases
skipped that another part of the same kind of Windows ran, counted apart
from those not run at all, with their reasons; those run once more and
why; the checks on Wine's side, by Wine and entry; the slowest; and where the logs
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
# The end-to-end suite's count of the checks that took Wine's side, the
# Wine it ran on and each entry's: "N on Wine 8.0 (Entry n, ...)".
WINE_SIDE = re.compile(r"^%s (\d+)(?: on Wine (\S+))?(?: \((.*?)\))?\r?$"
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
        self.shown = {}  # preset: the failed test's lines not yet shown
        self.last_said = time.monotonic()

    def say(self, text):
        print(text, flush=True)
        self.last_said = time.monotonic()

    def line(self, preset, text):
        result = RESULT.match(text)
        if result:
            self.end_output(preset)
            _, _, test, said, seconds = result.groups()
            said = said.strip() or "Passed"
            self.running.pop((preset, test), None)
            self.done += 1
            self.results.append((preset, test, said, float(seconds)))
            self.say(f"[{self.done:>3}/{self.total}] {preset:<7} {test:<40}"
                     f" {said.lower():<8} {float(seconds):6.1f} s")
            if said != "Passed":
                self.showing.add(preset)
                self.shown[preset] = []
            return
        start = START.match(text)
        if start:
            self.end_output(preset)
            self.running[(preset, start.group(1))] = time.monotonic()
            return
        if text.startswith(("The following tests FAILED",
                            "Errors while running")):
            self.end_output(preset)
            return
        # A failed test's output, which ctest prints right after its
        # result, all at once: kept until it ends, then shown less its
        # passing cases.
        if preset in self.showing:
            self.shown[preset].append(text)

    def end_output(self, preset):
        """Shows the failed test's output that ends here, if any: its
        failures and every line that is no passing or skipped case."""
        if preset not in self.showing:
            return
        self.showing.discard(preset)
        kept, cases = failures_only(self.shown.pop(preset, []))
        kept, values = without_diffed_values(kept)
        for text in kept:
            self.say(f"        {text}")
        if cases or values:
            self.say(f"        ({cases} passing or skipped cases left out"
                     + (f", and {values} values that a diff shows"
                        if values else "")
                     + f": {os.path.relpath(last_test_log(preset), ROOT)}"
                     " has the whole output)")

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
            progress.end_output(preset)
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


# How much of a diff of two values of many lines the summary shows: the
# lines around the first difference, and of its removed and its added
# lines each at most this many.
DIFF_CONTEXT = 2
DIFF_LINES = 5


def cut(line):
    return line if len(line) <= 100 else line[:97] + "..."


def first_difference(diff):
    """The first lines that differ in gtest's diff of two values (its
    "@@" line, the context before, the removed and the added lines, the
    context after), from the first hunk's first run of changes."""
    hunk = []
    for line in diff:
        if line.startswith("@@") and hunk:
            break
        if line.startswith("@@") or hunk:
            hunk.append(line)
    body = hunk[1:]
    first = next((i for i, line in enumerate(body) if line[:1] in "-+"),
                 len(body))
    end = first
    while end < len(body) and body[end][:1] in "-+":
        end += 1
    rows = hunk[:1] + body[max(0, first - DIFF_CONTEXT):first]
    for sign, word in (("-", "removed"), ("+", "added")):
        changed = [line for line in body[first:end] if line[:1] == sign]
        rows += changed[:DIFF_LINES]
        if len(changed) > DIFF_LINES:
            rows.append(f"({len(changed) - DIFF_LINES} more {word} lines)")
    return rows + body[end:end + DIFF_CONTEXT]


def one_failure(where, message):
    """|where| and gtest's |message| in one line; where gtest gave a diff
    of the two values (values of many lines: a whole screen, say), that
    line names the values and the first lines that differ follow it, one a
    row, instead of the values' first characters, which they share."""
    if "With diff:" not in message:
        return where + " | ".join(cut(line.strip()) for line in message)
    at = message.index("With diff:")
    named = [line.strip() for line in message[:at]
             if not line.strip().startswith("Which is:")]
    rows = first_difference(message[at + 1:])
    return "\n".join(
        [where + " | ".join(cut(line) for line in named if line)
         + " | where they differ (-: the first, +: the second):"]
        + [" " * 6 + cut(row) for row in rows])


def first_failure(lines, start):
    """gtest's message after its "file:line: Failure" line at |start|:
    where, the expected and actual values or, for values of many lines,
    where they differ (one_failure)."""
    where = GTEST_FAILURE.match(lines[start])
    file = where.group(1).replace("\\", "/").rsplit("/", 1)[-1]
    message = []
    for line in lines[start + 1:]:
        # A diff's line of an empty line is a blank: its end is gtest's
        # empty line.
        if (not line if "With diff:" in message else not line.strip()) \
                or line.startswith("["):
            break
        message.append(line)
    return one_failure(f"{file}:{where.group(2)}: ", message)


# The first line of a failure that the end-to-end suite indents under a
# failed test: "  file(line): message".
SUITE_FAILURE = re.compile(r"^  ([^\s(][^:]*?\(\d+\)): (.*)$")


def suite_failure(lines, start):
    """The first failure the end-to-end suite indents under a failed test's
    line at |start|, as first_failure gives gtest's: "file(line): ..."."""
    found = SUITE_FAILURE.match(lines[start]) if start < len(lines) else None
    if not found:
        return "no failure line"
    message = [found.group(2)]
    for line in lines[start + 1:]:
        if not line.startswith("  ") or SUITE_FAILURE.match(line):
            break
        message.append(line[2:])
    while message and not message[-1].strip():
        message.pop()
    return one_failure(found.group(1) + ": ", message)


# A case the log of a failed test names that passed or was skipped, and
# gtest's own frame: what the output shown of a failed test leaves out.
GTEST_DONE = re.compile(r"^\[(?:       OK|  SKIPPED) \] (\S+)")
GTEST_FRAME = re.compile(r"^\[(?:----------|==========)\]")
PASSED_LINE = re.compile(r"^(?:ok: |\[ *\d+/\d+\] \S+ \.\.\. (?:ok|skipped: ))")


def failures_only(lines):
    """A failed test's output less its passing and skipped cases (gtest's
    from "[ RUN ]" to "[ OK ]" or "[ SKIPPED ]", the end-to-end suite's
    "... ok" and "... skipped" lines, the shell tests' "ok:" lines) and
    gtest's frame; with how many cases it left out."""
    kept, case, left_out = [], None, 0
    for text in lines:
        bare = text.rstrip("\r")
        found = GTEST_RUN.match(bare)
        if found:
            kept += case or []
            case, name = [text], found.group(1)
            continue
        if case is not None:
            case.append(text)
            done = GTEST_DONE.match(bare)
            if done and done.group(1) == name:
                left_out += 1
                case = None
            elif GTEST_FAILED.match(bare):
                kept += case
                case = None
            continue
        if PASSED_LINE.match(bare):
            left_out += 1
        elif not GTEST_FRAME.match(bare):
            kept.append(text)
    kept += case or []
    # The blank lines that stood between the cases left out.
    tidy = []
    for text in kept:
        if text.strip() or (tidy and tidy[-1].strip()):
            tidy.append(text)
    while tidy and not tidy[-1].strip():
        tidy.pop()
    return tidy, left_out


def without_diffed_values(lines):
    """|lines| less gtest's "Which is:" values of each failure that gives a
    diff of them (a whole screen on one line each), with how many it left
    out: the diff shows where they differ."""
    out, values, dropped = [], [], 0
    for text in lines:
        bare = text.rstrip("\r")
        if GTEST_FAILURE.match(bare) or SUITE_FAILURE.match(bare):
            values = []
        if bare.strip().startswith("Which is:"):
            values.append(len(out))
        elif bare.strip() == "With diff:":
            for at in values:
                out[at] = None
            dropped += len(values)
            values = []
        out.append(text)
    return [text for text in out if text is not None], dropped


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
    """The line of the checks that took Wine's side, for each Wine they ran
    on, by entry, over every test's first run (a rerun repeats some of
    them): "N on Wine 8.0 (Entry n, ...)", the Wines apart by "; "; None
    when no test counted them."""
    by_wine = {}  # Wine: [total, {entry: count}]
    for preset in presets:
        for text in sections(preset).values():
            found = WINE_SIDE.search(text)
            if not found:
                continue
            counted = by_wine.setdefault(found.group(2) or "", [0, {}])
            counted[0] += int(found.group(1))
            for item in filter(None, (found.group(3) or "").split(", ")):
                name, count = item.rsplit(" ", 1)
                counted[1][name] = counted[1].get(name, 0) + int(count)
    if not by_wine:
        return None
    lines = []
    # Oldest Wine first: by the numbers of its version.
    for wine, (total, by_entry) in sorted(
            by_wine.items(),
            key=lambda item: [int(n) for n in re.findall(r"\d+", item[0])]):
        names = ", ".join(f"{name} {count}"
                          for name, count in sorted(by_entry.items()))
        lines.append(f"{total}" + (f" on Wine {wine}" if wine else "")
                     + (f" ({names})" if names else ""))
    return f"{harness_word('wine_side')} " + "; ".join(lines)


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
