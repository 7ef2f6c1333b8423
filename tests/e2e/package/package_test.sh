#!/usr/bin/env bash
# The test package run as a Windows computer runs it, in a Wine prefix
# made for it with nothing of Linux behind it: no drive mapped to Linux's
# folders (the Z: drive is removed), an environment with no variable of
# the Linux side's, and tripwires under the real network tools' names in
# the system folders, preferred over Wine's own. The package is unzipped
# to C:\netmend-tests and run-tests.cmd runs its part of the suite (gtest's
# shard variables pass through). The run must pass, no tripwire may mark,
# the prefix's own etc folder must be the same afterwards, byte for byte
# and mark for mark, every test of the part must have run, and the tests
# of the system's own Windows folder must be reported skipped with their
# reason; the console must show the suite's lines and summary (with its
# count of the checks on Wine's side) and no gtest banner or line a test
# expects on standard error. The tools under the system folders' names
# (the tripwires) must be byte for byte as they were. After every run it
# makes, no file or folder of the run's own may be left in TEMP, at C:\'s
# root or beside the package (but the report), and report.xml must be
# XML that a reader takes. A test that Wine spoiled is run once more, as
# run_e2e.sh says.
# The package is started as an administrator starts it: through
# ELEVATED.exe, whose manifest asks for one (elevated.cc), copied to C:\
# for the run, as from a Command Prompt opened "as administrator": a Wine
# that gives a program started plainly a limited token (Wine 10, as
# Windows does from a Command Prompt not opened so) would see the package
# refuse.
# Its jobs lie beside it, each a script of functions: the prefix and its
# tripwires (linux_free_prefix.sh), the start checks (start_checks.sh),
# the forced end and Ctrl+C (forced_end.sh), one run and its checks
# (one_run.sh).
# With --german, the prefix's interpreter answers as a German Windows'
# does (german_cmd.exe, see there), and must have answered. With --start
# LIMITED.exe, the same prefix sees instead how the package starts and
# refuses to (start_checks.sh).
# Usage: package_test.sh [--german GERMAN_CMD_X86.exe GERMAN_CMD_X64.exe]
#                        [--start LIMITED.exe]
#                        WINE PACKAGE.zip TRIPWIRE.exe ELEVATED.exe
#                        RUN_E2E.sh [MODE]
# MODE, for the tests of the system's own folder:
#   --disposable       run-tests.cmd --disposable: they run and pass, and
#                      the etc folder is back as it was afterwards
#   --unmovable-tools  the same, with the tools unmovable (Linux's
#                      chattr +i, as Windows Resource Protection keeps
#                      system32's tools), which needs root: without, it
#                      says so and runs as --disposable
#   --forced-end       a run-tests.cmd --disposable ended by force (every
#                      Wine process of the prefix killed) the moment the
#                      etc folder changed, then one plain run: the etc
#                      folder is back as it was, by the journal
#   --ctrl-c           the same run given Ctrl+C instead (SIGINT, which
#                      Wine hands to the console's handlers) while a
#                      test holds a netmend that it has not reached in
#                      the middle of a reset (NETMEND_TESTS_HOLD_FOR_CTRL_C):
#                      the etc folder is back at once, netmend ended by
#                      itself first, and the plain run after it finds
#                      nothing to put back
# In the disposable modes the journal is gone after the run, which said
# that it put it back; after a forced end a journal that names what it
# cannot put back stays, and says so.
set -euo pipefail
here=$(dirname "$0")
source "$here/../../lib/harness_words.sh"
source "$here/linux_free_prefix.sh"
source "$here/start_checks.sh"
source "$here/forced_end.sh"
source "$here/one_run.sh"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
german= german_x64= start_with= switch=--disposable
while [ $# -gt 0 ]; do
  case $1 in
    --german) german=$2 german_x64=$3; shift 3 ;;
    --start) start_with=$2; shift 2 ;;
    *) break ;;
  esac
done
wine=$1 package=$2 tripwire=$3 elevated=$4 run_e2e=$5 mode=${6:-}
: "${WINEPREFIX:?}"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d)
journal=$drive_c/netmend-tests/disposable-journal.txt
left=
trap 'unmovable -i || true; rm -rf "$work" "$drive_c/netmend-elevated.exe"' EXIT
case $mode in
""|--disposable|--forced-end|--ctrl-c) ;;
--unmovable-tools)
  switch=--DISPOSABLE
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: tools that cannot be moved (Linux's chattr +i needs root; CI runs it): run as --disposable"
    mode=--disposable
  fi ;;
*) echo "unknown mode: $mode" >&2; exit 2 ;;
esac

make_the_prefix
if [ -n "$start_with" ]; then
  start_checks "$start_with"
  exit
fi
list_the_part
if [ "$mode" = --forced-end ] || [ "$mode" = --ctrl-c ]; then
  forced_end
fi
one_run
[ "$failures" -eq 0 ]
