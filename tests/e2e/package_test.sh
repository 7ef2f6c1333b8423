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
# reason; the console must show the suite's lines and summary and no gtest
# banner or line a test expects on standard error. A test that Wine spoiled is run once more, as run_e2e.sh says.
# With --start LIMITED.exe, the same prefix sees instead how the package
# starts and refuses to (start_checks below).
# Usage: package_test.sh [--start LIMITED.exe] WINE PACKAGE.zip TRIPWIRE.exe
#                        RUN_E2E.sh
set -euo pipefail
start_with=
while [ $# -gt 0 ]; do
  case $1 in
    --start) start_with=$2; shift 2 ;;
    *) break ;;
  esac
done
wine=$1 package=$2 tripwire=$3 run_e2e=$4
: "${WINEPREFIX:?}"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No drive but C:, which lies in the prefix.
for drive in "$WINEPREFIX"/dosdevices/*:; do
  [ "$(basename "$drive")" = c: ] || rm -f "$drive"
done

tools=(ipconfig netsh nbtstat shutdown)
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
unzip -q "$package" -d "$drive_c/netmend-tests"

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

# Wine itself needs HOME and PATH; nothing else of Linux's goes in.
linux_free_wine=$work/wine
cat >"$linux_free_wine" <<WRAPPER
#!/bin/sh
cd /
exec env -i HOME="\$HOME" PATH=/usr/bin:/bin WINEPREFIX="$WINEPREFIX" \\
  WINEARCH="${WINEARCH:-}" WINEDEBUG="${WINEDEBUG:--all}" \\
  WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" \\
  \${GTEST_TOTAL_SHARDS:+GTEST_TOTAL_SHARDS=\$GTEST_TOTAL_SHARDS} \\
  \${GTEST_SHARD_INDEX:+GTEST_SHARD_INDEX=\$GTEST_SHARD_INDEX} \\
  \${GTEST_FILTER:+GTEST_FILTER=\$GTEST_FILTER} \\
  "$wine" "\$@" </dev/null
WRAPPER
chmod +x "$linux_free_wine"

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
status=0
bash "$run_e2e" "$linux_free_wine" cmd /c 'C:\netmend-tests\run-tests.cmd' |
  tee "$work/log" || status=$?

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
[ "$status" -eq 0 ] || fail "run-tests.cmd ended with status $status"
if [ -d "$drive_c/netmend-tripwire" ]; then
  fail "a real network tool was started:"
  cat "$drive_c/netmend-tripwire"/*
fi
[ "$(etc_state)" = "$etc_before" ] ||
  fail "the prefix's own etc folder changed: $(diff <(echo "$etc_before") <(etc_state))"
[ -s "$drive_c/netmend-tests/report.xml" ] || fail "no report.xml"
# What the person at the computer reads: no gtest banner with its Linux
# path, none of the lines a test expects a program to write on standard
# error (the report holds those), and a summary with the report and the
# status.
if tr -d '\r' <"$work/log" |
    grep -E '^Running main\(\) from|/usr/|^standard error of '; then
  fail "the console shows what is not the suite's"
fi
tr -d '\r' <"$work/log" |
  grep -qxF 'The report is C:\netmend-tests\report.xml.' ||
  fail "the summary does not name the report"
tr -d '\r' <"$work/log" | grep -q '^Status 0: ' ||
  fail "the summary does not give the status"
# The suite's line for each test: "[N/TOTAL] NAME ... ".
tr -d '\r' <"$work/log" |
  sed -nE 's/^\[ *[0-9]+\/[0-9]+\] ([^ ]+) \.\.\..*/\1/p' | sort -u \
  >"$work/ran"
[ -s "$work/listed" ] || fail "the part lists no test"
if ! diff "$work/listed" "$work/ran" >"$work/lost"; then
  fail "the tests listed and the tests run differ:"
  cat "$work/lost"
fi
# Each test of the system's own folder, and each that needs Linux's
# chattr, that the part holds is named skipped with its reason in the
# summary.
skips() {  # SUITE_PATTERN REASON
  while read -r test; do
    tr -d '\r' <"$work/log" | grep -F "Skipped: $test: " | grep -qF "$2" ||
      fail "$test was not reported skipped with its reason"
  done < <(grep -E "^($1)\." "$work/listed" || true)
}
skips 'SystemWindowsFolder|NativeTools' "run-tests.cmd --disposable runs it"
skips 'Unmovable' "which this Wine prefix does not reach"
[ "$failures" -eq 0 ]
