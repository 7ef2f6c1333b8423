#!/usr/bin/env bash
# Runs the end-to-end tests. A test that failed while Wine itself reported
# that it could not start a process (it could not lay out the new process's
# memory: Wine's fault under load, not netmend's; the message comes through
# WINEDEBUG=err+all) is run once more, and this is said. Any other failure,
# or the same test failing again, fails the run.
# Usage: run_e2e.sh WINE E2E_TESTS.EXE GTEST_ARGUMENTS...
set -u
wine=$1
tests=$2
shift 2
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$wine" "$tests" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && exit 0

# The failed tests, each with "wine" when Wine's message came during it.
verdicts=$(awk '
  /^\[ RUN      \] / { test = $4; spoiled = 0 }
  /wine: failed to map|preloader: Warning: failed to reserve|wine: could not load ntdll/ {
    spoiled = 1; print "message: " $0 > "/dev/stderr" }
  /^\[  FAILED  \] [A-Za-z0-9_]+\.[A-Za-z0-9_]+ \(/ {
    if (!(($4) in seen)) { seen[$4] = 1; print $4, (spoiled ? "wine" : "own") } }
' "$log")
if [ -z "$verdicts" ] || grep -q " own$" <<<"$verdicts"; then
  exit "$status"
fi
again=$(cut -d' ' -f1 <<<"$verdicts" | paste -sd: -)
echo
echo "Wine could not start a process during: $again; running it once more."
"$wine" "$tests" --gtest_filter="$again"
