#!/usr/bin/env bash
# Runs the end-to-end tests. A test during which Wine reported that it
# could not start a process (it could not lay out the new process's memory:
# Wine's fault, not netmend's, and rare with the layout below; the message
# comes through WINEDEBUG=err+all, or from the harness when the
# interpreter could not start a tool) proves nothing, whether it failed
# or passed: it is run once more, with Wine's message said, until a run
# of it is not spoiled, at most three times more. Any other failure, a
# failure in a run Wine did not spoil, or Wine spoiling every run, fails
# the run.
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
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/harness_words.sh"
spoiled_by=$(harness_word spoiled_by)
rerun_word=$(harness_word rerun)
gave_up_word=$(harness_word gave_up)

# The tests that failed ("failed NAME"), those during which Wine's
# message came ("spoiled NAME") and the first such message ("message
# TEXT"), from the log of one run: the test program starts each test's
# line with "[N/TOTAL] NAME ... ", a message that comes meanwhile follows
# on that line or the next ones, and its summary names each failed test
# on a line "Failed: NAME".
verdicts() {
  awk -v pattern="$spoiled_by" '
    { sub(/\r$/, "") }  # Wine writes the test program'"'"'s lines with CR LF
    /^\[ *[0-9]+\/[0-9]+\] [^ ]+ \.\.\./ {
      test = $0
      sub(/^\[ *[0-9]+\/[0-9]+\] /, "", test)
      sub(/ .*/, "", test)
    }
    match($0, pattern) {
      # The message from where Wine begins it, after the test'"'"'s line.
      if (!said++) print "message", substr($0, RSTART)
      if (test != "") print "spoiled", test
    }
    # Any test name: Suite.Name, and Prefix/Suite.Name/3.
    /^Failed: [^ ]+$/ { print "failed", $2 }
  ' "$1" | sort -u
}

# How many times a test that Wine spoiled is run once more, at most.
reruns=3

# Wine as Debian ships it has no preloader to keep Windows' addresses free
# before Linux lays out a new process: Linux puts the 64-bit loader's heap
# at random up to 1 GB above the loader (at 0x7d000000), now and then over
# 0x7ffe0000, where Wine then maps the shared user data, and the process
# dies ("failed to map the shared user data: c0000018"; docs/testing.md
# has the figures, under "Wine's start failures"). Without Linux's address randomization, which every
# process Wine starts inherits, the heap lies right above the loader.
fixed_layout=(setarch "$(uname -m)" -R)
"${fixed_layout[@]}" true 2>/dev/null || fixed_layout=()

"${fixed_layout[@]}" "$wine" "$tests" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
for ((run = 1; ; run++)); do
  found=$(verdicts "$log")
  failed=$(awk '$1 == "failed" { print $2 }' <<<"$found")
  spoiled=$(awk '$1 == "spoiled" { print $2 }' <<<"$found")
  message=$(sed -n 's/^message //p' <<<"$found" | head -1)
  [ -z "$spoiled" ] && exit "$status"
  # A failure that Wine did not spoil is the test's own.
  if [ -n "$(comm -23 <(sort <<<"$failed" | sed '/^$/d') <(sort <<<"$spoiled"))" ]; then
    exit 1
  fi
  [ "$status" -eq 0 ] || [ -n "$failed" ] || exit "$status"
  again=$(paste -sd: - <<<"$spoiled")
  echo
  if [ "$run" -gt "$reruns" ]; then
    echo "$gave_up_word $again ($run runs; $message)."
    exit 1
  fi
  echo "$rerun_word $again ($message);" \
       "running it once more, $run of $reruns."
  # By name alone: the part it came from would filter it out again. The
  # filter goes by gtest's variable, which reaches the test program
  # through whatever runs it.
  env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX GTEST_FILTER="$again" \
    "${fixed_layout[@]}" "$wine" "$tests" "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
done
