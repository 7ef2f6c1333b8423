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
# With --german, the prefix's interpreter answers as a German Windows'
# does (german_cmd.exe, see there), and must have answered. With --start
# LIMITED.exe, the same prefix sees instead how the package starts and
# refuses to (start_checks below).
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
source "$(dirname "$0")/../../lib/harness_words.sh"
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
# What starts a program as an administrator, as the harness's own.
cp "$elevated" "$drive_c/netmend-elevated.exe"
as_administrator='C:\netmend-elevated.exe'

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
# The tools are unmovable indeed: Linux shows its mark on each.
if [ "$mode" = --unmovable-tools ]; then
  while read -r tool; do
    lsattr -d "$tool" 2>/dev/null | cut -d' ' -f1 | grep -q i ||
      fail "$tool was not made unmovable"
  done < <(tool_files)
fi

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
# of Linux's goes in.
linux_free_wine=$work/wine
cat >"$linux_free_wine" <<WRAPPER
#!/bin/sh
cd /
exec env -i HOME="\$HOME" PATH=/usr/bin:/bin LC_CTYPE=C.UTF-8 \\
  WINEPREFIX="$WINEPREFIX" \\
  WINEARCH="${WINEARCH:-}" WINEDEBUG="${WINEDEBUG:--all}" \\
  WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" \\
  \${GTEST_TOTAL_SHARDS:+GTEST_TOTAL_SHARDS=\$GTEST_TOTAL_SHARDS} \\
  \${GTEST_SHARD_INDEX:+GTEST_SHARD_INDEX=\$GTEST_SHARD_INDEX} \\
  \${GTEST_FILTER:+GTEST_FILTER=\$GTEST_FILTER} \\
  \${NETMEND_TESTS_HOLD_FOR_CTRL_C:+NETMEND_TESTS_HOLD_FOR_CTRL_C=\$NETMEND_TESTS_HOLD_FOR_CTRL_C} \\
  "$wine" "\$@" </dev/null
WRAPPER
chmod +x "$linux_free_wine"

# What lies in TEMP (every user's), at C:\'s root and beside the package;
# after each run it must be as before the first, but for the report.
leftovers() {
  local temp
  (
    set +o pipefail
    # The tripwires' marks and the German interpreter's log are the
    # check's own, looked at apart.
    ls -A1 "$drive_c" | grep -vxE 'netmend-tripwire|netmend-german\.log'
    ls -A1 "$drive_c/netmend-tests" | grep -vx 'report\.xml' |
      sed 's|^|netmend-tests/|'
    find "$drive_c/users" -maxdepth 4 -type d -iname temp 2>/dev/null |
      while read -r temp; do
        find "$temp" -mindepth 1 -maxdepth 1 -printf "${temp#"$drive_c"}/%f\n"
      done
    true
  ) | sort
}
left_before=$(leftovers)
nothing_left() {  # NAME: what the run NAME left
  local now
  now=$(leftovers)
  if [ "$now" != "$left_before" ]; then
    fail "$1 left behind: $(comm -13 <(echo "$left_before") <(echo "$now") | tr '\n' ' ')"
  fi
}

# report.xml as a reader takes it: the number of tests in it that took
# Wine's side of a check, and whatever a test named "Report.*" failed
# with; nothing when it is no XML.
read_report() {
  python3 - "$drive_c/netmend-tests/report.xml" <<'PY'
import sys
import xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except (ET.ParseError, OSError) as e:
    print("no XML:", e, file=sys.stderr)
    sys.exit(1)
print(sum(1 for c in root.iter("testcase")
          if any(p.get("name") == "wine_side" for p in c.iter("property"))))
for c in root.iter("testcase"):
    if c.get("classname") == "Report":
        for f in c.iter("failure"):
            print(f.get("message"))
PY
}

# How the package starts, and how it refuses to: each refusal is one
# sentence and status 2 with nothing run (no test's line, no report), and
# says what to do; a report that cannot
# be written beside run-tests.cmd goes to TEMP, named.
start_checks() {
  local limited=$1 failures=0 out status
  fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
  cp "$limited" "$drive_c/limited.exe"
  left_before=$(leftovers)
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
  # Each from an administrator's token, whose linked token is the limited
  # one.
  run linked "$as_administrator" 'C:\limited.exe' cmd /c "$package_cmd"
  refused linked "$admin"
  nothing_left linked
  run deny-only "$as_administrator" 'C:\limited.exe' --deny-administrators \
    cmd /c "$package_cmd"
  refused deny-only "$admin"
  nothing_left deny-only
  # A misspelt argument: named, and the usage, which names --disposable.
  run misspelt "$as_administrator" cmd /c "$package_cmd" --disposible
  refused misspelt "the argument --disposible"
  grep -q '^Usage: run-tests.cmd' "$work/misspelt.txt" ||
    fail "misspelt: no usage"
  nothing_left misspelt
  # A disposable run from a folder it cannot write (as a CD is): its
  # journal cannot be kept, so it runs nothing (Linux's marks keep Wine
  # from writing there: chattr +i for root, else the folder's mode).
  if [ "$(id -u)" -eq 0 ]; then
    chattr +i "$drive_c/netmend-tests"
  else
    chmod a-w "$drive_c/netmend-tests"
  fi
  run no-journal "$as_administrator" cmd /c "$package_cmd" --disposable
  if [ "$(id -u)" -eq 0 ]; then
    chattr -i "$drive_c/netmend-tests"
  else
    chmod u+w "$drive_c/netmend-tests"
  fi
  refused no-journal "The journal of what a disposable run changes cannot be written"
  [ "$(grep -v '^wine: ' "$work/no-journal.txt" | grep -c .)" -eq 1 ] ||
    fail "no-journal: more than its one sentence"
  nothing_left no-journal
  # A failure that names a folder in the ANSI code page ("Jürgen" in
  # 1252): report.xml is still XML, with the name in it.
  GTEST_FILTER='Report.*' run ansi-failure "$as_administrator" \
    cmd /c "$package_cmd" \
    --gtest_also_run_disabled_tests
  [ "$status" -eq 1 ] || fail "ansi-failure: status $status, not 1"
  local message
  if ! message=$(read_report); then
    fail "ansi-failure: report.xml is no XML"
  elif ! grep -qF 'Jürgen' <<<"$message"; then
    fail "ansi-failure: no Jürgen in the report's failure: $message"
  fi
  nothing_left ansi-failure
  rm -f "$drive_c/netmend-tests/report.xml"
  # A second run while one runs: the first goes on and passes.
  rm -f "$work/first"
  GTEST_FILTER='Cuts.*' "$linux_free_wine" "$as_administrator" \
    cmd /c "$package_cmd" >"$work/first" 2>&1 &
  local first=$!
  for _ in $(seq 600); do
    grep -qE '^\[ *1/' "$work/first" && break
    sleep 0.1
  done
  run second "$as_administrator" cmd /c "$package_cmd"
  refused second "Another run of these tests is going on"
  grep -q '^Status ' "$work/first" &&
    fail "second: the first run had ended before the second one ended"
  local first_status=0
  wait "$first" || first_status=$?
  [ "$first_status" -eq 0 ] || fail "first: status $first_status"
  nothing_left "the first and the second run"
  rm -f "$drive_c/netmend-tests/report.xml"
  # A report that cannot be written: a folder has its name.
  mkdir "$drive_c/netmend-tests/report.xml"
  GTEST_FILTER='Menu.*' run unwritable "$as_administrator" cmd /c \
    "$package_cmd"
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
  # The report it named is the one file it left there.
  find "$drive_c/users" -iname netmend-tests-report.xml -delete
  nothing_left "unwritable, once its report is taken"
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
    /^  / && suite !~ /^DISABLED_/ && $1 !~ /^DISABLED_/ {
      if (n++ % total == shard) print suite $1 }' |
  sort >"$work/listed"

# The forced end: a disposable run, and every Wine process of the prefix
# killed the moment the etc folder is not as it was. The journal must be
# on disk by then, and folders of the run's own left in TEMP. Or Ctrl+C
# then, to the test program alone: the netmend it holds in the middle of a
# move is one that the Ctrl+C has not reached yet.
journal=$drive_c/netmend-tests/disposable-journal.txt
temp_dirs() { find "$drive_c/users" -maxdepth 5 -name 'netmend-test-*' 2>/dev/null | sort; }
ctrl_c() {
  local pid
  for pid in $(pgrep -f 'e2e_tests\.exe' || true); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null |
      grep -qxF "WINEPREFIX=$WINEPREFIX" && kill -INT "$pid" 2>/dev/null
  done
  return 0
}
if [ "$mode" = --forced-end ] || [ "$mode" = --ctrl-c ]; then
  hold=
  [ "$mode" = --ctrl-c ] && hold=1
  NETMEND_TESTS_HOLD_FOR_CTRL_C=$hold "$linux_free_wine" "$as_administrator" \
    cmd /c 'C:\netmend-tests\run-tests.cmd' --disposable \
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
  WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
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
    # The netmend it held went on and ended by itself before the files
    # went back.
    grep -q "^netmend-tests: stopped by Ctrl+C; programs of the tests that ended by themselves: [1-9][0-9]*, that had to be ended: 0\.$" \
      "$work/forced.clean" ||
      fail "the run given Ctrl+C did not wait for the netmend it held to end by itself"
    # The journal stays for the next run, which finds nothing to put back.
    [ -s "$journal" ] || fail "the run given Ctrl+C left no journal"
    mv "$journal" "$work/journal"
    nothing_left "the run given Ctrl+C"
    mv "$work/journal" "$journal"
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
  # And one entry that the plain run cannot put back: a file in a folder
  # that is not there. The rest goes back; the journal stays.
  if [ "$mode" = --forced-end ] && [ -s "$journal" ]; then
    python3 - "$journal" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, "rb").read().split(b"\r\n")
lines.insert(1, b"file\tC:\\netmend-no-such-folder\\hosts\t20\t61\t")
open(path, "wb").write(b"\r\n".join(lines))
PY
  fi
fi

# With the tools unmovable (or as a plain --disposable run, without
# root), the switch is given in capitals: Windows' programs take any case.
disposable=()
case $mode in --disposable|--unmovable-tools) disposable=("$switch") ;; esac
status=0
bash "$run_e2e" "$linux_free_wine" "$as_administrator" \
  cmd /c 'C:\netmend-tests\run-tests.cmd' "${disposable[@]}" |
  tee "$work/log" || status=$?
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
# The status it ended with: a failed run's failures are its own, with no
# second one here.
said_status='^Status 0: '
[ "$status" -eq 0 ] || said_status='^Status [1-9][0-9]*: '
grep -q "$said_status" "$work/clean" ||
  fail "the summary does not give the status"
grep -qE "^$(harness_word wine_side) [0-9]+ on Wine [0-9]" "$work/clean" ||
  fail "the summary does not count the checks on Wine's side on its Wine"
# The count is no smaller than the tests that took Wine's side, as the
# report names them, which is XML that a reader takes.
if ! took_wine_side=$(read_report | head -1); then
  fail "report.xml is no XML"
else
  counted=$(sed -n "s/^$(harness_word wine_side) \([0-9]*\).*/\1/p" "$work/clean" | head -1)
  [ "${counted:-0}" -ge "$took_wine_side" ] ||
    fail "the summary counts ${counted:-no} checks on Wine's side where $took_wine_side tests took it"
fi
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
  # A test that skips for a disposable run is of those suites, or no
  # disposable run would ever run it.
  while read -r test; do
    fail "$test skips for a disposable run, which runs only $systems_folder"
  done < <(grep -F "$(harness_word disposable_reason)" "$work/clean" |
           sed -nE 's/^Skipped: ([^ ]+): .*/\1/p' |
           grep -vE "^($systems_folder)\." || true)
fi
skips "$(harness_word unmovable_suites)" "$(harness_word unmovable_reason)"
# A disposable run puts its journal back at its end, says so, and leaves
# none.
if [ ${#disposable[@]} -gt 0 ]; then
  grep -q "^netmend-tests: the journal .* put back " "$work/clean" ||
    fail "the disposable run did not say that it put its journal back"
  [ ! -e "$journal" ] || fail "the disposable run left its journal"
fi
# After a run ended by force: the plain run put the journal back first
# (and said so) and removed what the forced end left.
if [ "$mode" = --forced-end ] || [ "$mode" = --ctrl-c ]; then
  grep -q "^netmend-tests: the journal .* put back " "$work/clean" ||
    fail "the plain run did not say that it put the journal back"
  [ "$mode" != --ctrl-c ] ||
    grep -q "^netmend-tests: the journal .* put back nothing" "$work/clean" ||
    fail "the plain run after Ctrl+C found something to put back"
  if [ "$mode" = --forced-end ]; then
    # The entry it could not put back is named, and keeps the journal.
    grep -q "^netmend-tests: the journal .* put back .*; it could not put back hosts\.$" "$work/clean" ||
      fail "the plain run did not name what it could not put back"
    if [ -e "$journal" ]; then
      rm -f "$journal"
    else
      fail "the journal went although the plain run could not put all of it back"
    fi
  fi
  [ ! -e "$journal" ] || fail "the journal is still there after the plain run"
  for dir in $left; do
    [ ! -e "$dir" ] || fail "the plain run left what the forced end left: $dir"
  done
fi
nothing_left "run-tests.cmd${disposable[*]:+ ${disposable[*]}}"
[ "$failures" -eq 0 ]
