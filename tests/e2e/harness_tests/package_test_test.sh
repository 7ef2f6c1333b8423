#!/usr/bin/env bash
# The package check's own guards (package_test.sh), each seen to bite:
# through a stand-in for Wine that plays a run of the package in a prefix
# of files, each case a run that passes or one that breaks one rule (a
# failing test, a tripwire started, the etc folder or a system tool
# changed, a summary without its count of checks on Wine's side, without
# the Wine it counted them on, or with one smaller than the report's, a
# report that is no XML, a test skipping for a disposable run outside the
# suites one runs, a file or folder left in TEMP, at C:\'s root or beside
# the package; in the modes: the German interpreter silent, the tools not
# made unmovable, a disposable run that keeps its journal, no journal on
# disk at the forced end, a journal removed that could not all be put
# back, a Ctrl+C that did not wait for netmend, a plain run after Ctrl+C
# that found something to put back); a failing test is its only failure.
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
shift 3  # cmd /c run-tests.cmd
hosts=$drive_c/windows/system32/drivers/etc/hosts
journal=$drive_c/netmend-tests/disposable-journal.txt
journal_line() {
  printf 'netmend-tests: the journal C:\\netmend-tests\\disposable-journal.txt put back %s\r\n' "$1"
}
disposable=
case "$*" in *--disposable*|*--DISPOSABLE*) disposable=yes ;; esac
# The run that is ended: it changes the etc folder and waits for its end.
if [ -n "$disposable" ] && [ ! -e "$WINEPREFIX/ended" ]; then
  case $case_ in
  forced*)
    touch "$WINEPREFIX/ended"
    mkdir -p "$drive_c/users/me/Temp/netmend-test-7-1"
    [ "$case_" = forced-no-journal ] ||
      printf 'netmend-tests journal\r\nend\r\n' >"$journal"
    printf '# a test line\r\n' >>"$hosts"
    echo $$ >>"$WINEPREFIX/pids"
    exec sleep 60 ;;
  ctrl-c*)
    touch "$WINEPREFIX/ended"
    printf 'netmend-tests journal\r\nend\r\n' >"$journal"
    cp "$hosts" "$WINEPREFIX/hosts.before"
    export case_ hosts journal WINEPREFIX
    printf '# a test line\r\n' >>"$hosts"
    # A program of its own, under the test program's name, that takes
    # SIGINT as Wine does (a job in the background ignores it otherwise).
    exec -a e2e_tests.exe python3 -c '
import os, shutil, signal, sys, time
def stopped(*_):
    waited = os.environ["case_"] != "ctrl-c-no-wait"
    print("netmend-tests: stopped by Ctrl+C; programs of the tests that "
          "ended by themselves: %d, that had to be ended: %d.\r"
          % ((1, 0) if waited else (0, 1)))
    shutil.copy(os.environ["WINEPREFIX"] + "/hosts.before",
                os.environ["hosts"])
    print("netmend-tests: the journal C:\\netmend-tests\\"
          "disposable-journal.txt put back hosts.\r", flush=True)
    sys.exit(0)
signal.signal(signal.SIGINT, stopped)
time.sleep(60)' ;;
  esac
fi
# A plain run after the end: it puts the journal back.
if [ -e "$WINEPREFIX/ended" ]; then
  case $case_ in
  forced*)
    journal_line 'hosts; it could not put back hosts.'
    printf '127.0.0.1       localhost' >"$hosts"
    rm -rf "$drive_c/users/me/Temp/netmend-test-7-1" \
      "$drive_c/netmend-test-4000000000-1"
    [ "$case_" = forced-journal-removed ] && rm -f "$journal" ;;
  ctrl-c*)
    if [ "$case_" = ctrl-c-late ]; then
      journal_line 'hosts.'
    else
      journal_line 'nothing, as nothing had changed.'
    fi
    rm -rf "$journal" "$drive_c/netmend-test-4000000000-1" ;;
  esac
fi
if [ "$case_" = not-xml ]; then
  printf '<testsuites><testcase name="C:\\Users\\J\xfcrgen"/></testsuites>' \
    >"$drive_c/netmend-tests/report.xml"
else
  printf '<testsuites><testsuite name="A"><testcase name="One" classname="A"><properties><property name="wine_side" value="SystemRootForced"/></properties></testcase></testsuite></testsuites>' \
    >"$drive_c/netmend-tests/report.xml"
fi
case $case_ in
german) printf 'cls\r\npause\r\n' >"$drive_c/netmend-german.log" ;;
german-silent) printf 'cls\r\n' >"$drive_c/netmend-german.log" ;;
left-in-temp) mkdir -p "$drive_c/users/me/AppData/Local/Temp/жmega" ;;
left-at-the-root) mkdir -p "$drive_c/netmend-test-12-1" ;;
left-beside) : >"$journal.new" ;;
esac
if [ -n "$disposable" ]; then
  printf '[1/2] SystemWindowsFolder.Two ... ok\r\n'
else
  printf '[1/2] SystemWindowsFolder.Two ... skipped: run-tests.cmd --disposable runs it\r\n'
fi
if [ "$case_" = long-log ]; then
  for ((i = 0; i < 6000; i++)); do
    printf 'a line of the suite that says nothing, about fifty bytes long\r\n'
  done
fi
printf '[2/2] A.One ... '
summary() {  # STATUS LINE
  [ -n "$disposable" ] ||
    printf 'Skipped: SystemWindowsFolder.Two: run-tests.cmd --disposable runs it\r\n'
  [ "$case_" = outside-suites ] &&
    printf 'Skipped: A.One: run-tests.cmd --disposable runs it\r\n'
  case $case_ in
  uncounted) ;;
  no-wine-named) printf "checks on Wine's side: 1 (SystemRootForced 1)\r\n" ;;
  counted-zero) printf "checks on Wine's side: 0 on Wine 10.0\r\n" ;;
  *) printf "checks on Wine's side: 1 on Wine 10.0 (SystemRootForced 1)\r\n" ;;
  esac
  if [ -n "$disposable" ]; then
    journal_line 'nothing, as nothing had changed.'
    [ "$case_" = journal-kept ] || rm -f "$journal"
  fi
  printf 'The report is C:\\netmend-tests\\report.xml.\r\n'
  printf '%s\r\n' "$1"
}
case $case_ in
fails) printf 'FAILED\r\n'; summary 'Status 1: a test failed.'; exit 1 ;;
tripwire) mkdir -p "$drive_c/netmend-tripwire"
          echo 'ipconfig /release' >"$drive_c/netmend-tripwire/ipconfig.exe.txt" ;;
etc) printf '# one more line\r\n' >>"$hosts" ;;
tool) echo 'a stand-in' >"$drive_c/windows/system32/ipconfig.exe" ;;
journal-kept) printf 'netmend-tests journal\r\nend\r\n' >"$journal" ;;
esac
printf 'ok\r\n'
summary 'Status 0: every test passed or was skipped.'
exit 0
WINE
chmod +x "$work/wine"
# What ends every Wine process of a prefix: here the runs the stand-in
# noted.
mkdir "$work/bin"
cat >"$work/bin/wineserver" <<'SERVER'
#!/usr/bin/env bash
[ -f "$WINEPREFIX/pids" ] && xargs -r kill <"$WINEPREFIX/pids" 2>/dev/null
rm -f "$WINEPREFIX/pids"
exit 0
SERVER
# A chattr that makes nothing unmovable, for the case that needs one.
mkdir "$work/fake-chattr"
printf '#!/bin/sh\nexit 0\n' >"$work/fake-chattr/chattr"
chmod +x "$work/bin/wineserver" "$work/fake-chattr/chattr"
echo 'a tripwire' >"$work/tripwire.exe"
echo 'the launcher' >"$work/elevated.exe"
echo 'a German interpreter' >"$work/german.exe"
printf '@echo off\r\n' >"$work/run-tests.cmd"
(cd "$work" && python3 -c '
import zipfile
with zipfile.ZipFile("package.zip", "w") as z:
    z.write("run-tests.cmd")')

# CASE WANT [OPTIONS...] [MODE]: the check must pass (0) or fail (1) for
# that run. FAKE_CHATTR=1: with the chattr that does nothing.
case_() {
  local name=$1 want=$2 prefix="$work/$1"
  shift 2
  local options=() mode=
  case ${1:-} in --german) options=(--german "$work/german.exe" "$work/german.exe"); shift ;; esac
  mode=${1:-}
  mkdir -p "$prefix/drive_c/windows/system32/drivers/etc" \
    "$prefix/drive_c/users/me/AppData/Local/Temp"
  printf 'a cmd.exe' >"$prefix/drive_c/windows/system32/cmd.exe"
  printf '127.0.0.1       localhost' \
    >"$prefix/drive_c/windows/system32/drivers/etc/hosts"
  echo "$name" >"$prefix/case"
  local path=$work/bin:$PATH
  [ -z "${FAKE_CHATTR:-}" ] || path=$work/fake-chattr:$path
  PATH=$path NETMEND_LINUX_SIDE=1 WINEPREFIX=$prefix bash "$check" \
    "${options[@]}" "$work/wine" "$work/package.zip" "$work/tripwire.exe" \
    "$work/elevated.exe" "$run_e2e" $mode >"$prefix/out" 2>&1
  local got=$?
  if [ "$(( got != 0 ))" = "$want" ]; then
    echo "ok: $name"
  else
    failures=$((failures + 1))
    echo "FAILED: $name (status $got, want $([ "$want" = 0 ] && echo 0 || echo "not 0"))"
    sed "s/^/  | /" "$prefix/out" | tail -20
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
case_ counted-zero 1
case_ not-xml 1
case_ left-in-temp 1
case_ left-at-the-root 1
case_ left-beside 1
case_ german 0 --german
case_ german-silent 1 --german
case_ disposable 0 --disposable
case_ journal-kept 1 --disposable
case_ forced 0 --forced-end
case_ forced-no-journal 1 --forced-end
case_ forced-journal-removed 1 --forced-end
case_ ctrl-c 0 --ctrl-c
case_ ctrl-c-no-wait 1 --ctrl-c
case_ ctrl-c-late 1 --ctrl-c
# A failed run's own failure, and no second one about its status line.
if grep -q "the summary does not give the status" "$work/fails/out" ||
   ! grep -q "run-tests.cmd ended with status 1" "$work/fails/out"; then
  failures=$((failures + 1))
  echo "FAILED: fails: its own failure alone"
  sed 's/^/  | /' "$work/fails/out" | tail -20
else
  echo "ok: fails: its own failure alone"
fi
# Linux's mark needs root, and a file system that keeps it.
probe=$work/probe
: >"$probe"
if [ "$(id -u)" -eq 0 ] && chattr +i "$probe" 2>/dev/null; then
  chattr -i "$probe"
  case_ unmovable 0 --unmovable-tools
  FAKE_CHATTR=1 case_ unmovable-not-made 1 --unmovable-tools
else
  echo "skipped: unmovable, unmovable-not-made (chattr +i needs root and a file system that keeps it)"
fi

[ "$failures" -eq 0 ]
