#!/usr/bin/env python3
"""The include rule of the program's rooms and of the tests' own.

The program's: src/front/ over src/repair/ over the rooms by what they keep
(hosts, person, commands) over src/system/; a file includes only its own
room and those below (README.md, "Where each rule lives"). Of the rooms
that keep something, commands stands on person (the console it writes to,
the input it hands on); hosts and person stand on system alone.

The tests': a fake or a unit test includes its own folder's files,
tests/lib/ and the program; the end-to-end cases (tests/e2e/cases/) their
own room and, of the harness, its front header harness/harness.h alone;
the harness and its own tests the harness; the helper programs the tests
start (tests/e2e/resources/), and bench/'s, the system room alone; the
release checks the harness's front header.

Every quoted include of every .cc and .h under src/, tests/ and bench/ is
held to its folder's line of RULES; a folder with no line is a fault too,
so that a new room says what it may include. Run over ROOT, and over
copies of it with one fault planted in each, which must be named.
Usage: include_rule_test.py ROOT
"""
import os
import re
import shutil
import sys
import tempfile

PROGRAM = ["front", "repair", "commands", "hosts", "person", "system"]
# A folder: what its files may include. "ROOM/" any header of that room,
# "ROOM/FILE" that header alone, "own" a bare name of the file's folder,
# "lib" a bare name of tests/lib/.
RULES = {
    "src/front": ["front/", "repair/", "commands/", "hosts/", "person/",
                  "system/"],
    "src/repair": ["repair/", "commands/", "hosts/", "person/", "system/"],
    "src/commands": ["commands/", "person/", "system/"],
    "src/hosts": ["hosts/", "system/"],
    "src/person": ["person/", "system/"],
    "src/system": ["system/"],
    "tests/lib": ["own"] + [room + "/" for room in PROGRAM],
    "tests/unit": ["own", "lib"] + [room + "/" for room in PROGRAM],
    "tests/fuzz": ["lib"] + [room + "/" for room in PROGRAM],
    "tests/e2e/cases": ["cases/", "harness/harness.h", "lib"]
                       + [room + "/" for room in PROGRAM],
    "tests/e2e/harness": ["harness/", "lib"] + [room + "/" for room in PROGRAM],
    "tests/e2e/harness/wine": ["harness/", "lib"]
                              + [room + "/" for room in PROGRAM],
    "tests/e2e/harness_tests": ["harness/", "lib"]
                               + [room + "/" for room in PROGRAM],
    "tests/e2e/resources": ["system/"],
    "tests/release": ["harness/harness.h", "lib"]
                     + [room + "/" for room in PROGRAM],
    "bench": ["system/"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(root):
    for top in ("src", "tests", "bench"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".cc", ".h")):
                    yield os.path.join(folder, name)


def kind(root, path, included):
    """What |included| is, as RULES names it, for the file |path|."""
    if "/" in included:
        room, _, name = included.partition("/")
        return room + "/", included
    if os.path.exists(os.path.join(os.path.dirname(path), included)):
        return "own", None
    if os.path.exists(os.path.join(root, "tests", "lib", included)):
        return "lib", None
    return None, None


def faults(root):
    found = []
    for path in sources(root):
        folder = os.path.relpath(os.path.dirname(path), root)
        allowed = RULES.get(folder)
        relative = os.path.relpath(path, root)
        if allowed is None:
            found.append(f"{relative}: its folder {folder} has no rule")
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            room, exact = kind(root, path, included)
            if room in allowed or (exact is not None and exact in allowed):
                continue
            found.append(f"{relative} includes {included}, which {folder} "
                         "may not")
    return found


# One fault each: (file, a line to add to it, the words it must be named by).
PLANTED = [
    ("src/system/files.cc", '#include "hosts/hosts_store.h"',
     "src/system/files.cc includes hosts/hosts_store.h"),
    ("src/hosts/hosts_store.cc", '#include "person/console.h"',
     "src/hosts/hosts_store.cc includes person/console.h"),
    ("src/repair/restore_hosts.cc", '#include "front/menu.h"',
     "src/repair/restore_hosts.cc includes front/menu.h"),
    ("tests/e2e/cases/menu_test.cc", '#include "harness/wine/wine.h"',
     "tests/e2e/cases/menu_test.cc includes harness/wine/wine.h"),
    ("tests/e2e/harness/wine/wine.cc", '#include "cases/texts.h"',
     "tests/e2e/harness/wine/wine.cc includes cases/texts.h"),
    ("tests/e2e/resources/standin.cc", '#include "harness/harness.h"',
     "tests/e2e/resources/standin.cc includes harness/harness.h"),
    ("tests/e2e/cases/menu_test.cc", '#include "fake_files.h"',
     "tests/e2e/cases/menu_test.cc includes fake_files.h"),
    ("tests/e2e/new_room/new_test.cc", "",
     "tests/e2e/new_room/new_test.cc: its folder tests/e2e/new_room has "
     "no rule"),
]


def main():
    root = os.path.abspath(sys.argv[1])
    failed = 0
    found = faults(root)
    for fault in found:
        print("FAILED:", fault)
    failed += bool(found)
    if not found:
        print("ok: every include keeps to its room's rule")
    for path, line, words in PLANTED:
        with tempfile.TemporaryDirectory() as work:
            for top in ("src", "tests", "bench"):
                shutil.copytree(os.path.join(root, top),
                                os.path.join(work, top),
                                ignore=shutil.ignore_patterns("corpus"))
            target = os.path.join(work, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "a") as f:
                f.write(line + "\n")
            seen = faults(work)
            if any(fault.startswith(words) for fault in seen):
                print(f"ok: planted, named: {words}")
            else:
                print(f"FAILED: planted, not named: {words}; saw {seen}")
                failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
