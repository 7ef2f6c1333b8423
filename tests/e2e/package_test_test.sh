#!/usr/bin/env bash
# The package check's own guards (package_test.sh), each seen to bite:
# through a stand-in for Wine that plays a run of the package in a prefix
# of files, each case a run that passes or one that breaks one rule (a
# failing test, a tripwire started, the etc folder or a system tool
# changed, a summary without its count of checks on Wine's side or
# without the Wine it counted them on, a test skipping for a disposable
# run outside the suites one runs); a failing test is its only failure.
# The stand-in plays a Wine that gives a program started plainly a
# limited token (Wine 10): the suite refuses unless the package was
# started through the launcher that asks for an administrator. Every
# case also sees whether a variable of the Linux side came through to it,
# and fails if so. A log with the skip at its head and
# much after it must pass too (no writer in a pipe ended by grep -q).
# Usage: package_test_test.sh PACKAGE_TEST_SH RUN_E2E_SH
set -u
check=$1 run_e2e=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The stand-in: the prefix's file "case" says what the run does. Only
# WINEPREFIX, HOME, PATH and Wine's own variables come through to a
# program of the package.
cat >"$work/wine" <<'WINE'
#!/usr/bin/env bash
[ "$1" = regedit ] && exit 0
if [ -n "${NETMEND_LINUX_SIDE:-}" ]; then
  echo "a variable of the Linux side came through"
  exit 1
fi
case_=$(cat "$WINEPREFIX/case")
drive_c=$WINEPREFIX/drive_c
if [ "$1" = 'C:\netmend-elevated.exe' ] && [ -f "$drive_c/netmend-elevated.exe" ]; then
  elevated=yes
  shift
fi
if [ "$1" != cmd ]; then  # e2e_tests.exe --gtest_list_tests
  printf 'A.\r\n  One\r\nSystemWindowsFolder.\r\n  Two\r\n'
  exit 0
fi
if [ -z "${elevated:-}" ]; then
  printf 'These tests must run as administrator: open the Command Prompt with "Run as administrator" and start run-tests.cmd again.\r\n'
  exit 2
fi
echo '<testsuites/>' >"$drive_c/netmend-tests/report.xml"
printf '[1/2] SystemWindowsFolder.Two ... skipped: run-tests.cmd --disposable runs it\r\n'
if [ "$case_" = long-log ]; then
  for ((i = 0; i < 6000; i++)); do
    printf 'a line of the suite that says nothing, about fifty bytes long\r\n'
  done
fi
printf '[2/2] A.One ... '
summary() {  # STATUS LINE
  printf 'Skipped: SystemWindowsFolder.Two: run-tests.cmd --disposable runs it\r\n'
  [ "$case_" = outside-suites ] &&
    printf 'Skipped: A.One: run-tests.cmd --disposable runs it\r\n'
  case $case_ in
  uncounted) ;;
  no-wine-named) printf "checks on Wine's side: 1 (SystemRootForced 1)\r\n" ;;
  *) printf "checks on Wine's side: 1 on Wine 10.0 (SystemRootForced 1)\r\n" ;;
  esac
  printf 'The report is C:\\netmend-tests\\report.xml.\r\n'
  printf '%s\r\n' "$1"
}
case $case_ in
fails) printf 'FAILED\r\n'; summary 'Status 1: a test failed.'; exit 1 ;;
tripwire) mkdir -p "$drive_c/netmend-tripwire"
          echo 'ipconfig /release' >"$drive_c/netmend-tripwire/ipconfig.exe.txt" ;;
etc) printf '# one more line\r\n' >>"$drive_c/windows/system32/drivers/etc/hosts" ;;
tool) echo 'a stand-in' >"$drive_c/windows/system32/ipconfig.exe" ;;
esac
printf 'ok\r\n'
summary 'Status 0: every test passed or was skipped.'
exit 0
WINE
chmod +x "$work/wine"
echo 'a tripwire' >"$work/tripwire.exe"
echo 'the launcher' >"$work/elevated.exe"
printf '@echo off\r\n' >"$work/run-tests.cmd"
(cd "$work" && python3 -c '
import zipfile
with zipfile.ZipFile("package.zip", "w") as z:
    z.write("run-tests.cmd")')

# CASE WANT: the check must pass (0) or fail (1) for that run.
case_() {
  local name=$1 want=$2 prefix="$work/$1"
  mkdir -p "$prefix/drive_c/windows/system32/drivers/etc"
  printf '127.0.0.1       localhost' \
    >"$prefix/drive_c/windows/system32/drivers/etc/hosts"
  echo "$name" >"$prefix/case"
  NETMEND_LINUX_SIDE=1 WINEPREFIX=$prefix bash "$check" "$work/wine" \
    "$work/package.zip" "$work/tripwire.exe" "$work/elevated.exe" "$run_e2e" \
    >"$prefix/out" 2>&1
  local got=$?
  if [ "$(( got != 0 ))" = "$want" ]; then
    echo "ok: $name"
  else
    failures=$((failures + 1))
    echo "FAILED: $name (status $got, want $([ "$want" = 0 ] && echo 0 || echo "not 0"))"
    sed 's/^/  | /' "$prefix/out" | tail -20
  fi
}

case_ passes 0
case_ long-log 0
case_ fails 1
case_ tripwire 1
case_ etc 1
case_ tool 1
case_ uncounted 1
case_ no-wine-named 1
case_ outside-suites 1
# A failed run's own failure, and no second one about its status line.
if grep -q "the summary does not give the status" "$work/fails/out" ||
   ! grep -q "run-tests.cmd ended with status 1" "$work/fails/out"; then
  failures=$((failures + 1))
  echo "FAILED: fails: its own failure alone"
  sed 's/^/  | /' "$work/fails/out" | tail -20
else
  echo "ok: fails: its own failure alone"
fi

[ "$failures" -eq 0 ]
