#!/usr/bin/env bash
# Runs the end-to-end tests. A test during which Wine reported that it
# could not start a process (it could not lay out the new process's memory:
# Wine's fault under load, not netmend's; the message comes through
# WINEDEBUG=err+all, or from the harness when the interpreter could not
# start a tool) proves nothing, whether it failed or passed: it is run once
# more, and this is said. Any other failure, the same test failing again,
# or Wine failing again during it, fails the run.
# Usage: run_e2e.sh WINE PROGRAM ARGUMENTS...   (PROGRAM: the test program,
# or what runs it, such as the package's run-tests.cmd through cmd /c)
set -u
wine=$1
tests=$2
shift 2
# Linux's chattr, which some fault tests use, needs root: they skip without.
export NETMEND_UNIX_ROOT=$([ "$(id -u)" -eq 0 ] && echo 1 || echo 0)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
spoiled_by='wine: failed to map|preloader: Warning: failed to reserve|wine: could not load ntdll|wine: could not start a step'

# The tests that failed ("failed NAME") and those during which Wine's
# message came ("spoiled NAME"), from the log of one run: the test program
# starts each test's line with "[N/TOTAL] NAME ... ", a message that comes
# meanwhile follows on that line or the next ones, and its summary names
# each failed test on a line "Failed: NAME".
verdicts() {
  awk -v pattern="$spoiled_by" '
    { sub(/\r$/, "") }  # Wine writes the test program'"'"'s lines with CR LF
    /^\[ *[0-9]+\/[0-9]+\] [^ ]+ \.\.\./ {
      test = $0
      sub(/^\[ *[0-9]+\/[0-9]+\] /, "", test)
      sub(/ .*/, "", test)
    }
    $0 ~ pattern { print "message: " $0 > "/dev/stderr"; if (test != "") print "spoiled", test }
    # Any test name: Suite.Name, and Prefix/Suite.Name/3.
    /^Failed: [^ ]+$/ { print "failed", $2 }
  ' "$1" | sort -u
}

"$wine" "$tests" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
found=$(verdicts "$log")
failed=$(awk '$1 == "failed" { print $2 }' <<<"$found")
spoiled=$(awk '$1 == "spoiled" { print $2 }' <<<"$found")
[ -z "$spoiled" ] && exit "$status"
# A failure that Wine did not spoil is the test's own.
if [ -n "$(comm -23 <(sort <<<"$failed" | sed '/^$/d') <(sort <<<"$spoiled"))" ]; then
  exit 1
fi
[ "$status" -eq 0 ] || [ -n "$failed" ] || exit "$status"
again=$(paste -sd: - <<<"$spoiled")
echo
echo "Wine could not start a process during: $again; running it once more."
# By name alone: the part it came from would filter it out again. The
# filter goes by gtest's variable, which reaches the test program through
# whatever runs it.
env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX GTEST_FILTER="$again" \
  "$wine" "$tests" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -qE "$spoiled_by" "$log"; then
  echo "Wine could not start a process again during: $again."
  exit 1
fi
exit "$status"
