#!/usr/bin/env bash
# The test package run as a Windows computer runs it, in a Wine prefix
# made for it with nothing of Linux behind it: no drive mapped to Linux's
# folders (the Z: drive is removed), an environment with no variable of
# the Linux side's, and tripwires under the real network tools' names in
# the system folders, preferred over Wine's own. The package is unzipped
# to C:\netmend-tests and run-tests.cmd runs its part of the suite (gtest's
# shard variables pass through). The run must pass, no tripwire may mark,
# the prefix's own etc folder must be the same afterwards, byte for byte
# and mark for mark, every test of the part must have run, the run must
# end with its count of checks on Wine's side, and the tests
# of the system's own Windows folder must be reported skipped with their
# reason. A test that Wine spoiled is run once more, as run_e2e.sh says.
# With --german, the prefix's interpreter answers as a German Windows'
# does (german_cmd.exe, see there), and must have answered.
# Usage: package_test.sh [--german GERMAN_CMD.exe] WINE PACKAGE.zip
#                        TRIPWIRE.exe RUN_E2E.sh
set -euo pipefail
german=
if [ "${1:-}" = --german ]; then
  german=$2
  shift 2
fi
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
    cp "$german" "$drive_c/windows/$dir/cmd.exe"
  done
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]\r\n"cmd.exe"="native,builtin"\r\n' \
    >"$drive_c/netmend-german.reg"
  "$wine" regedit /s 'C:\netmend-german.reg' </dev/null >/dev/null 2>&1
  rm -f "$drive_c/netmend-german.reg" "$drive_c/netmend-german.log"
}
[ -z "$german" ] || german_interpreter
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
  "$wine" "\$@" </dev/null
WRAPPER
chmod +x "$linux_free_wine"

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
tr -d '\r' <"$work/log" | grep -q "^checks on Wine's side: [0-9]" ||
  fail "the run did not count its checks on Wine's side"
tr -d '\r' <"$work/log" | awk '/^\[ RUN      \] / { print $4 }' | sort -u \
  >"$work/ran"
[ -s "$work/listed" ] || fail "the part lists no test"
if ! diff "$work/listed" "$work/ran" >"$work/lost"; then
  fail "the tests listed and the tests run differ:"
  cat "$work/lost"
fi
# Each test of the system's own folder, and each that needs Linux's
# chattr, that the part holds is skipped with its reason.
skips() {  # SUITE_PATTERN REASON
  while read -r test; do
    tr -d '\r' <"$work/log" | grep -q "^\[  SKIPPED \] $test " ||
      fail "$test was not reported skipped"
  done < <(grep -E "^($1)\." "$work/listed" || true)
  if grep -qE "^($1)\." "$work/listed"; then
    tr -d '\r' <"$work/log" | grep -qF "$2" ||
      fail "no reason given for the skipped tests of $1"
  fi
}
# The German interpreter answered the run's cls and pause.
if [ -n "$german" ]; then
  for line in cls pause; do
    tr -d '\r' <"$drive_c/netmend-german.log" 2>/dev/null | grep -qx "$line" ||
      fail "the German interpreter answered no $line"
  done
fi
skips 'SystemWindowsFolder|NativeTools' "run-tests.cmd --disposable runs it"
skips 'Unmovable' "which this Wine prefix does not reach"
[ "$failures" -eq 0 ]
