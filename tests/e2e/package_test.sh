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
# (the tripwires) must be byte for byte as they were. A test that Wine spoiled is run once more, as run_e2e.sh says.
# With --german, the prefix's interpreter answers as a German Windows'
# does (german_cmd.exe, see there), and must have answered. With --start
# LIMITED.exe, the same prefix sees instead how the package starts and
# refuses to (start_checks below).
# Usage: package_test.sh [--german GERMAN_CMD_X86.exe GERMAN_CMD_X64.exe]
#                        [--start LIMITED.exe]
#                        WINE PACKAGE.zip TRIPWIRE.exe RUN_E2E.sh [MODE]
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
#                      Wine hands to the console's handlers, to the test
#                      program and netmend): the etc folder is back at
#                      once, and the plain run after it finds nothing to
#                      put back
set -euo pipefail
source "$(dirname "$0")/../lib/harness_words.sh"
german= german_x64= start_with=
while [ $# -gt 0 ]; do
  case $1 in
    --german) german=$2 german_x64=$3; shift 3 ;;
    --start) start_with=$2; shift 2 ;;
    *) break ;;
  esac
done
wine=$1 package=$2 tripwire=$3 run_e2e=$4 mode=${5:-}
: "${WINEPREFIX:?}"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d)
tools=(ipconfig netsh nbtstat shutdown)
# The tool files of the system folders (made after the tripwires are in).
tool_files() {
  local dir tool
  for dir in system32 syswow64; do
    [ -d "$drive_c/windows/$dir" ] || continue
    for tool in "${tools[@]}"; do echo "$drive_c/windows/$dir/$tool.exe"; done
  done
}
unmovable() {  # +i or -i
  [ "$mode" = --unmovable-tools ] || return 0
  tool_files | xargs -r chattr "$1"
}
trap 'unmovable -i || true; rm -rf "$work"' EXIT
case $mode in
""|--disposable|--forced-end|--ctrl-c) ;;
--unmovable-tools)
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: tools that cannot be moved (Linux's chattr +i needs root; CI runs it): run as --disposable"
    mode=--disposable
  fi ;;
*) echo "unknown mode: $mode" >&2; exit 2 ;;
esac

# No drive but C:, which lies in the prefix.
for drive in "$WINEPREFIX"/dosdevices/*:; do
  [ "$(basename "$drive")" = c: ] || rm -f "$drive"
done

for dir in system32 syswow64; do
  [ -d "$drive_c/windows/$dir" ] || continue
  for tool in "${tools[@]}"; do
    rm -f "$drive_c/windows/$dir/$tool.exe"
    cp "$tripwire" "$drive_c/windows/$dir/$tool.exe"
  done
done
{
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]\r\n'
  for tool in "${tools[@]}"; do printf '"%s.exe"="native"\r\n' "$tool"; done
} >"$drive_c/netmend-tripwires.reg"
"$wine" regedit /s 'C:\netmend-tripwires.reg' </dev/null >/dev/null 2>&1
rm -f "$drive_c/netmend-tripwires.reg"
rm -rf "$drive_c/netmend-tripwire" "$drive_c/netmend-tests"

# The German interpreter as the system's cmd.exe of each system folder, the
# real one beside it in real\cmd.exe; Wine is told to take the file for
# cmd.exe, and its own program where the file is only Wine's placeholder
# (the real one's).
german_interpreter() {
  for dir in system32 syswow64; do
    [ -d "$drive_c/windows/$dir" ] || continue
    if [ ! -e "$drive_c/windows/$dir/real/cmd.exe" ]; then
      mkdir -p "$drive_c/windows/$dir/real"
      mv "$drive_c/windows/$dir/cmd.exe" "$drive_c/windows/$dir/real/cmd.exe"
    fi
    rm -f "$drive_c/windows/$dir/cmd.exe"
    # The native folder of a 64-bit Windows holds the 64-bit interpreter.
    if [ "$dir" = system32 ] && [ -d "$drive_c/windows/syswow64" ]; then
      cp "$german_x64" "$drive_c/windows/$dir/cmd.exe"
    else
      cp "$german" "$drive_c/windows/$dir/cmd.exe"
    fi
  done
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]\r\n"cmd.exe"="native,builtin"\r\n' \
    >"$drive_c/netmend-german.reg"
  "$wine" regedit /s 'C:\netmend-german.reg' </dev/null >/dev/null 2>&1
  rm -f "$drive_c/netmend-german.reg" "$drive_c/netmend-german.log"
}
[ -z "$german" ] || german_interpreter
unzip -q "$package" -d "$drive_c/netmend-tests"
tools_before=$(tool_files | xargs sha256sum)
unmovable +i

# The etc folder's files: name, mode, Wine's DOS attributes, content.
etc_state() {
  python3 - "$drive_c/windows/system32/drivers/etc" <<'PY'
import hashlib, os, sys
etc = sys.argv[1]
for name in sorted(os.listdir(etc)):
    path = os.path.join(etc, name)
    try:
        marks = os.getxattr(path, "user.DOSATTRIB").hex()
    except OSError:
        marks = "-"
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    print(name, oct(os.stat(path).st_mode), marks, digest)
PY
}
etc_before=$(etc_state)

# Wine itself needs HOME and PATH, and a UTF-8 LC_CTYPE to give Linux a
# name for a file whose name is not ASCII (C:\Users\Jürgen); nothing else
# of Linux's goes in. The prefix's server is ended in that same
# environment: Debian's Wine keeps the server's socket under TMPDIR, which
# the package's Wine runs without, so a wineserver -k with the caller's
# TMPDIR would reach no server and end nothing.
linux_free() {  # WRAPPER PROGRAM: WRAPPER runs PROGRAM so
  cat >"$1" <<WRAPPER
#!/bin/sh
cd /
exec env -i HOME="\$HOME" PATH=/usr/bin:/bin LC_CTYPE=C.UTF-8 \\
  WINEPREFIX="$WINEPREFIX" \\
  WINEARCH="${WINEARCH:-}" WINEDEBUG="${WINEDEBUG:--all}" \\
  WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" \\
  \${GTEST_TOTAL_SHARDS:+GTEST_TOTAL_SHARDS=\$GTEST_TOTAL_SHARDS} \\
  \${GTEST_SHARD_INDEX:+GTEST_SHARD_INDEX=\$GTEST_SHARD_INDEX} \\
  \${GTEST_FILTER:+GTEST_FILTER=\$GTEST_FILTER} \\
  "$2" "\$@" </dev/null
WRAPPER
  chmod +x "$1"
}
linux_free_wine=$work/wine
linux_free "$linux_free_wine" "$wine"
linux_free_wineserver=$work/wineserver
linux_free "$linux_free_wineserver" "$(command -v wineserver)"

# How the package starts, and how it refuses to: each refusal is one
# sentence and status 2 with nothing run (no test's line, no report), and
# says what to do; a report that cannot
# be written beside run-tests.cmd goes to TEMP, named.
start_checks() {
  local limited=$1 failures=0 out status
  fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
  cp "$limited" "$drive_c/limited.exe"
  run() {  # NAME COMMAND...: the output in $work/NAME, the status in $status
    local name=$1 started
    shift
    started=$(date +%s)
    status=0
    "$linux_free_wine" "$@" >"$work/$name" 2>&1 || status=$?
    tr -d '\r' <"$work/$name" >"$work/$name.txt"
    echo "--- $name: status $status, $(( $(date +%s) - started )) s"
    cat "$work/$name.txt"
  }
  refused() {  # NAME SENTENCE: status 2, that one sentence, nothing run
    [ "$status" -eq 2 ] || fail "$1: status $status, not 2"
    grep -qF -- "$2" "$work/$1.txt" || fail "$1: no word of \"$2\""
    ! grep -qE '^\[ *[0-9]+/[0-9]+\] ' "$work/$1.txt" || fail "$1: tests ran"
    [ ! -e "$drive_c/netmend-tests/report.xml" ] || fail "$1: a report"
  }
  local package_cmd='C:\netmend-tests\run-tests.cmd' admin
  admin='open the Command Prompt with "Run as administrator"'
  # Not elevated, as User Account Control starts a Command Prompt; and
  # with the Administrators group made deny-only, which is what XP shows.
  run linked 'C:\limited.exe' cmd /c "$package_cmd"
  refused linked "$admin"
  run deny-only 'C:\limited.exe' --deny-administrators cmd /c "$package_cmd"
  refused deny-only "$admin"
  # A misspelt argument: the usage, which names --disposable.
  run misspelt cmd /c "$package_cmd" --disposible
  refused misspelt "--disposable"
  grep -q '^Usage: run-tests.cmd' "$work/misspelt.txt" ||
    fail "misspelt: no usage"
  # A second run while one runs: the first goes on and passes.
  rm -f "$work/first"
  GTEST_FILTER='Cuts.*' "$linux_free_wine" cmd /c "$package_cmd" \
    >"$work/first" 2>&1 &
  local first=$!
  for _ in $(seq 600); do
    grep -qE '^\[ *1/' "$work/first" && break
    sleep 0.1
  done
  run second cmd /c "$package_cmd"
  refused second "Another run of these tests is going on"
  grep -q '^Status ' "$work/first" &&
    fail "second: the first run had ended before the second one ended"
  local first_status=0
  wait "$first" || first_status=$?
  [ "$first_status" -eq 0 ] || fail "first: status $first_status"
  rm -f "$drive_c/netmend-tests/report.xml"
  # A report that cannot be written: a folder has its name.
  mkdir "$drive_c/netmend-tests/report.xml"
  GTEST_FILTER='Menu.*' run unwritable cmd /c "$package_cmd"
  rmdir "$drive_c/netmend-tests/report.xml"
  [ "$status" -eq 0 ] || fail "unwritable: status $status"
  local instead
  instead=$(sed -n 's/^The report cannot be written to .*, so it goes to \(.*\)\.$/\1/p' \
    "$work/unwritable.txt")
  [ -n "$instead" ] || fail "unwritable: no sentence naming the report's place"
  case $instead in
    *'\netmend-tests-report.xml') ;;
    *) fail "unwritable: the report goes to $instead" ;;
  esac
  grep -qF "The report is $instead." "$work/unwritable.txt" ||
    fail "unwritable: the summary does not name $instead"
  [ -n "$(find "$drive_c/users" -iname netmend-tests-report.xml -size +0)" ] ||
    fail "unwritable: no report in TEMP"
  rm -f "$drive_c/limited.exe"
  [ "$failures" -eq 0 ]
}
if [ -n "$start_with" ]; then
  start_checks "$start_with"
  exit
fi

# The part's tests: gtest lists them all, in the order it deals them out
# to the shards, one by one.
"$linux_free_wine" 'C:\netmend-tests\e2e_tests.exe' --gtest_list_tests |
  tr -d '\r' |
  awk -v total="${GTEST_TOTAL_SHARDS:-1}" -v shard="${GTEST_SHARD_INDEX:-0}" '
    /^[^ ]/ { suite = $1 }
    /^  / { if (n++ % total == shard) print suite $1 }' |
  sort >"$work/listed"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The forced end: a disposable run, and every Wine process of the prefix
# killed the moment the etc folder is not as it was. The journal must be
# on disk by then, and folders of the run's own left in TEMP. Or Ctrl+C
# then, to the test program and netmend, as a console gives it to all
# of its programs, found by their prefix.
journal=$drive_c/netmend-tests/disposable-journal.txt
temp_dirs() { find "$drive_c/users" -maxdepth 5 -name 'netmend-test-*' 2>/dev/null | sort; }
ctrl_c() {
  local pid
  for pid in $(pgrep -f 'e2e_tests\.exe|netmend\.exe' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
      grep -qxF "WINEPREFIX=$WINEPREFIX" && kill -INT "$pid" 2>/dev/null
  done
  return 0
}
if [ "$mode" = --forced-end ] || [ "$mode" = --ctrl-c ]; then
  "$linux_free_wine" cmd /c 'C:\netmend-tests\run-tests.cmd' --disposable \
    >"$work/forced" 2>&1 &
  forced=$!
  changed=no
  for ((i = 0; i < 1200; i++)); do
    if [ "$(etc_state)" != "$etc_before" ]; then changed=yes; break; fi
    kill -0 "$forced" 2>/dev/null || break
    sleep 0.05
  done
  if [ "$mode" = --ctrl-c ]; then
    ctrl_c
    for ((i = 0; i < 300; i++)); do
      kill -0 "$forced" 2>/dev/null || break
      sleep 0.1
    done
  fi
  "$linux_free_wineserver" -k 2>/dev/null || true
  wait "$forced" || true
  if [ "$mode" = --ctrl-c ]; then
    [ "$(etc_state)" = "$etc_before" ] ||
      fail "the etc folder was not put back on Ctrl+C: $(diff <(echo "$etc_before") <(etc_state))"
    tr -d '\r' <"$work/forced" >"$work/forced.clean"
    # It may follow a test's line that its result never ended.
    if ! grep -q "netmend-tests: the journal .* put back " "$work/forced.clean"; then
      fail "the run given Ctrl+C did not say that it put the journal back:"
      tail -20 "$work/forced.clean"
    fi
  fi
  if [ $changed = no ]; then
    fail "the disposable run never changed the etc folder, so nothing was ended by force:"
    cat "$work/forced"
  fi
  [ -s "$journal" ] || fail "no journal on disk when the run was ended"
  left=$(temp_dirs)
  [ -n "$left" ] || [ "$mode" = --ctrl-c ] ||
    fail "the run ended by force left no folder in TEMP to remove"
  # What a run that kept its folders at the system drive's root (TEMP with
  # a blank) left there, under an id that no process has.
  mkdir -p "$drive_c/netmend-test-4000000000-1/windows"
  left="$left $drive_c/netmend-test-4000000000-1"
fi

disposable=()
case $mode in --disposable|--unmovable-tools) disposable=(--disposable) ;; esac
status=0
bash "$run_e2e" "$linux_free_wine" cmd /c 'C:\netmend-tests\run-tests.cmd' \
  "${disposable[@]}" | tee "$work/log" || status=$?
[ "$status" -eq 0 ] || fail "run-tests.cmd ended with status $status"
if [ -d "$drive_c/netmend-tripwire" ]; then
  fail "a real network tool was started:"
  cat "$drive_c/netmend-tripwire"/*
fi
[ "$(etc_state)" = "$etc_before" ] ||
  fail "the prefix's own etc folder changed: $(diff <(echo "$etc_before") <(etc_state))"
unmovable -i
[ "$(tool_files | xargs sha256sum)" = "$tools_before" ] ||
  fail "the system folders' tools changed: $(diff <(echo "$tools_before") <(tool_files | xargs sha256sum))"
[ -s "$drive_c/netmend-tests/report.xml" ] || fail "no report.xml"
# The log without Wine's CR, once: a grep -q that stops reading early
# must not end a writer in a pipe (SIGPIPE, a failure under pipefail).
tr -d '\r' <"$work/log" >"$work/clean"
# What the person at the computer reads: no gtest banner with its Linux
# path, none of the lines a test expects a program to write on standard
# error (the report holds those), and a summary with the report and the
# status.
if grep -E '^Running main\(\) from|/usr/|^standard error of ' "$work/clean"; then
  fail "the console shows what is not the suite's"
fi
grep -qxF 'The report is C:\netmend-tests\report.xml.' "$work/clean" ||
  fail "the summary does not name the report"
grep -q '^Status 0: ' "$work/clean" ||
  fail "the summary does not give the status"
grep -q "^$(harness_word wine_side) [0-9]" "$work/clean" ||
  fail "the summary does not count the checks on Wine's side"
# The suite's line for each test: "[N/TOTAL] NAME ... ".
sed -nE 's/^\[ *[0-9]+\/[0-9]+\] ([^ ]+) \.\.\..*/\1/p' "$work/clean" |
  sort -u >"$work/ran"
[ -s "$work/listed" ] || fail "the part lists no test"
if ! diff "$work/listed" "$work/ran" >"$work/lost"; then
  fail "the tests listed and the tests run differ:"
  cat "$work/lost"
fi
# Each test of the system's own folder, and each that needs Linux's
# chattr, that the part holds is named skipped with its reason in the
# summary; in a disposable run those of the system's own folder pass.
skips() {  # SUITE_PATTERN REASON
  while read -r test; do
    grep -F "Skipped: $test: " "$work/clean" | grep -F "$2" >/dev/null ||
      fail "$test was not reported skipped with its reason"
  done < <(grep -E "^($1)\." "$work/listed" || true)
}
# The German interpreter answered the run's cls and pause.
if [ -n "$german" ]; then
  for line in cls pause; do
    tr -d '\r' <"$drive_c/netmend-german.log" 2>/dev/null | grep -qx "$line" ||
      fail "the German interpreter answered no $line"
  done
fi
passes() {  # SUITE_PATTERN
  while read -r test; do
    grep -qE "^\[ *[0-9]+/[0-9]+\] $test \.\.\. ok$" "$work/clean" ||
      fail "$test did not pass"
  done < <(grep -E "^($1)\." "$work/listed" || true)
}
systems_folder=$(harness_word disposable_suites)
if [ ${#disposable[@]} -gt 0 ]; then
  passes "$systems_folder"
  grep -qE "^($systems_folder)\." "$work/listed" ||
    fail "a disposable run without a test of the system's own folder"
else
  skips "$systems_folder" "$(harness_word disposable_reason)"
fi
skips "$(harness_word unmovable_suites)" "$(harness_word unmovable_reason)"
# After a run ended by force: the plain run put the journal back first
# (and said so) and removed what the forced end left.
if [ "$mode" = --forced-end ] || [ "$mode" = --ctrl-c ]; then
  grep -q "^netmend-tests: the journal .* put back " "$work/clean" ||
    fail "the plain run did not say that it put the journal back"
  [ "$mode" != --ctrl-c ] ||
    grep -q "^netmend-tests: the journal .* put back nothing" "$work/clean" ||
    fail "the plain run after Ctrl+C found something to put back"
  [ ! -e "$journal" ] || fail "the journal is still there after the plain run"
  for dir in $left; do
    [ ! -e "$dir" ] || fail "the plain run left what the forced end left: $dir"
  done
fi
[ "$failures" -eq 0 ]
