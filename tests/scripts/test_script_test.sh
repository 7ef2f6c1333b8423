#!/usr/bin/env bash
# scripts/test's own rules, run in a copy of the scripts with stand-ins for
# nproc, the package query, Wine, CMake and ctest: its status is 1 when a
# preset's tests fail, whether the presets run side by side (4 cores or
# more) or one after another (2 and 3), and so is run_ctest.py's own, and
# scripts/test's stays 1 when run_ctest.py says 0 though ctest's log of a
# preset says a test failed; it fails when the tests changed
# the developer's hosts files, and so does bench/run when the benchmark
# did; it prints a line as each test ends, a failed test's output, a word
# in a quiet spell, and a summary with each failed case and its message,
# each skip counted as run by another part or not run at all, each rerun
# with Wine's message, and the checks on Wine's side.
set -u
source "$(dirname "$0")/../lib/check.sh"
scripts=$1

work=$(mktemp -d)
checkout=$work/checkout
mkdir -p "$work/bin" "$checkout/build"
cp -r "$scripts" "$checkout/scripts"
# The words run_ctest.py reads of the harness's, and the etc folder's names
# that the set-up reads of the screens.
mkdir -p "$checkout/tests/lib"
cp "$scripts/../tests/lib/harness_words.txt" "$scripts/../tests/lib/screens.sh" \
  "$scripts/../tests/lib/screens.h" "$checkout/tests/lib/"

stand_in() {  # NAME BODY
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stand_in nproc 'echo "$STAND_IN_CORES"'
stand_in dpkg-query "echo 'install ok installed'"
for tool in wine wineboot; do
  stand_in "$tool" 'exit 0'
done
# wineserver: with STAND_IN_SERVERS, -p starts a server of the prefix's
# that lives on apart from the run (its own session, as Wine's does) and
# notes its pid there; -k ends it, -w waits for it.
stand_in wineserver '
[ -n "${STAND_IN_SERVERS:-}" ] || exit 0
pid=$WINEPREFIX/server.pid
case $1 in
  -p*) mkdir -p "$WINEPREFIX"
       setsid sleep 300 </dev/null >/dev/null 2>&1 &
       echo $! >"$pid"; echo $! >>"$STAND_IN_SERVERS" ;;
  -k) [ -e "$pid" ] && kill "$(cat "$pid")" 2>/dev/null ;;
  -w) while [ -e "$pid" ] &&
            case $(ps -o stat= -p "$(cat "$pid")") in ""|Z*) false ;; esac; do
        sleep 0.1
      done ;;
esac
exit 0'
servers_up() {  # the stand-in servers still running (an ended one may
  local pid    # wait for its reaping a while)
  for pid in $(cat "$work/servers" 2>/dev/null); do
    case $(ps -o stat= -p "$pid") in ""|Z*) ;; *) echo "$pid" ;; esac
  done
}
trap 'kill $(servers_up) 2>/dev/null; rm -rf "$work"' EXIT
stand_in cmake 'echo "$*" >>"$STAND_IN_CMAKE_LOG"'
# npm: installs the linter, logs that it did, and fails when told to.
stand_in npm '
echo "npm $* in ${PWD#"$CHECKOUT/"}" >>"$CHECKOUT/npm-ran"
mkdir -p node_modules
exit "${STAND_IN_NPM_STATUS:-0}"'
# ctest: four tests a preset; the preset STAND_IN_FAILING fails its second.
# Its LastTest.log holds what the real ones do: a gtest skip that nothing
# runs, one that e2e_disposable runs and one that it does not (another
# kind's), a skip the end-to-end suite names in its own lines, a rerun with
# Wine's message, the suite's count of checks on Wine's side before and
# after it (on Wine 8.0, but in win64 on Wine 10.0, as if the preset had
# run on another Debian), and in the failing preset a failed case with
# gtest's message.
stand_in ctest '
preset=$2
wine=8.0
[ "$preset" = win64 ] && wine=10.0
if [ "$3" = -N ]; then echo "Total Tests: 4"; exit 0; fi
# With STAND_IN_HANG: a part starts its prefix'\''s server, as
# tests/lib/wine_prefix.sh does, says so in that file, and runs on.
if [ -n "${STAND_IN_HANG:-}" ]; then
  export WINEPREFIX=$PWD/build/$preset/prefixes/e2e_part0
  wineserver -p30
  # And a process of the prefix that no server holds (as Wine leaves one
  # it forked and that never started what it was to), in a session of
  # its own too.
  setsid sleep 300 </dev/null >/dev/null 2>&1 &
  echo $! >>"$STAND_IN_SERVERS"
  touch "$STAND_IN_HANG"
  sleep 20
fi
if [ -n "${STAND_IN_CHANGE:-}" ]; then echo changed >>"$STAND_IN_CHANGE"; fi
if [ -n "${STAND_IN_CHMOD:-}" ]; then chmod 600 "$STAND_IN_CHMOD"; fi
log=build/$preset/Testing/Temporary
mkdir -p "$log"
skip() { printf "%s\r\n" "[ RUN      ] $1" "x_test.cc:5: Skipped" "$2" \
  "[  SKIPPED ] $1 (0 ms)"; }
{
  printf "%s\n" "1/4 Testing: unit" "[ RUN      ] Faults.X" \
    "faults_test.cc:9: Skipped" "needs root (chattr +i)" \
    "[  SKIPPED ] Faults.X (1 ms)" "2/4 Testing: e2e_part0"
  skip Sys.A "run-tests.cmd --disposable runs it"
  printf "%s\r\n" "[1/1] Own.W ... skipped: it needs this computer" \
    "Skipped: Own.W: it needs this computer"
  if [ "$preset" = "${STAND_IN_FAILING:-}" ]; then
    # Two screens that share a banner longer than a summary line, and
    # differ further down; the end-to-end suite says the same of its own.
    banner=$(printf "%0120d" 0)
    printf "%s\r\n" "[ RUN      ] Faults.Held" \
      "/src/tests/e2e/faults_test.cc:123: Failure" \
      "Expected equality of these values:" "  files()" \
      "    Which is: \"$banner\\nkept\\n\\ncurrent\\nend\"" "  expected" \
      "    Which is: \"$banner\\nkept\\n\\nfirst\\nend\"" \
      "With diff:" "@@ -1,5 +1,5 @@" " $banner" " kept" " " "-current" \
      "+first" " end" "" "[  FAILED  ] Faults.Held (5 ms)"
    printf "%s\r\n" "[1/1] Choice2.Screen ... FAILED" \
      "  hosts_test.cc(45): Expected equality of these values:" \
      "    run.output" "      Which is: \"$banner\\r\\nyours\"" \
      "    reset_screen()" "      Which is: \"$banner\\r\\nmine\"" \
      "  With diff:" "  @@ -1,2 +1,2 @@" "   $banner\\r" "  -yours" "  +mine" \
      "  hosts_test.cc(46): Value of: moved"
  fi
  printf "%s\r\n" "[ RUN      ] Y.Z" "wine: failed to map the shared user data" \
    "[       OK ] Y.Z (3 ms)" \
    "checks on Wine'\''s side: 2 on Wine $wine (ReadOnlyReplaced 1, SystemRootForced 1)"
  echo
  echo "Wine could not start a process during: Y.Z (wine: failed to map the shared user data); running it once more, 1 of 3."
  printf "%s\r\n" "[ RUN      ] Y.Z" "[       OK ] Y.Z (3 ms)" \
    "checks on Wine'\''s side: 1 on Wine $wine (SystemRootForced 1)"
  echo "3/4 Testing: e2e_disposable"
  printf "%s\r\n" "[ RUN      ] Sys.A" "[       OK ] Sys.A (1 ms)"
  echo "4/4 Testing: e2e_part0_32bit_windows"
  skip Sys.A "run-tests.cmd --disposable runs it"
} >"$log/LastTest.log"
echo "      Start 1: unit"
echo "1/4 Test #1: unit .............   Passed    0.50 sec"
echo "      Start 2: e2e_part0"
status=0
if [ "$preset" = "${STAND_IN_FAILING:-}" ]; then
  echo "2/4 Test #2: e2e_part0 ........***Failed    1.25 sec"
  echo "the failing output of $preset"
  printf "%s\n" "[==========] Running 2 tests" "[ RUN      ] Pass.Me" \
    "a line of a passing case" "[       OK ] Pass.Me (1 ms)" \
    "" "[ RUN      ] Fail.Me" "x.cc:1: Failure" "the failure of Fail.Me" \
    "x.cc:2: Failure" "Expected equality of these values:" "  got" \
    "    Which is: \"a\\nb\"" "  want" "    Which is: \"a\\nc\"" \
    "With diff:" "@@ -1,2 +1,2 @@" " a" "-b" "+c" "" \
    "[  FAILED  ] Fail.Me (1 ms)" "" "" "[1/2] Suite.Passed ... ok" \
    "[2/2] Suite.Failed ... FAILED" "  x.cc(2): the failure of Suite.Failed" \
    "ok: a passing check"
  status=8
else
  echo "2/4 Test #2: e2e_part0 ........   Passed    1.25 sec"
fi
echo "      Start 3: e2e_disposable"
echo "3/4 Test #3: e2e_disposable ...   Passed    0.50 sec"
echo "      Start 4: e2e_part0_32bit_windows"
echo "4/4 Test #4: e2e_part0_32bit_windows   Passed    1.25 sec"
echo
if [ "$status" -eq 0 ]; then
  echo "100% tests passed, 0 tests failed out of 4"
else
  echo "75% tests passed, 1 tests failed out of 4"
fi
exit $status'

for prefix in wineprefix wineprefix32; do
  etc=$checkout/build/$prefix/drive_c/windows/system32/drivers/etc
  mkdir -p "$etc"
  touch "$checkout/build/$prefix/system.reg"
  for name in hosts Originalhosts.bak Lasthosts.bak; do
    printf '127.0.0.1 localhost\r\n' >"$etc/$name"
  done
done
etc_of() { echo "$checkout/build/$1/drive_c/windows/system32/drivers/etc"; }

run_test() {  # VAR=VALUE...
  rm -f "$work/cmake.log"
  env STAND_IN_CMAKE_LOG="$work/cmake.log" "$@" CHECKOUT="$checkout" \
    PATH="$work/bin:$PATH" "$checkout/scripts/test" </dev/null >"$work/out" 2>&1
  status=$?
}
# The lines of the summary's part TITLE.
part() {  # TITLE
  awk -v title="$1:" '$0 == title { on = 1; next } /^[^ ]/ { on = 0 } on' \
    "$work/out"
}
has() {  # TITLE LINE
  part "$1" | grep -qxF -- "$2"
}
show_failure() { cat "$work/out"; }

# run_ctest.py's progress, line by line as ctest's lines come: a failed
# test's output is shown whatever the other presets print between its
# lines, and ends where its own preset's next test starts; a word that
# tests still run only after a quiet spell.
progress() {  # CASE
  python3 - "$checkout/scripts" "$1" >"$work/out" 2>&1 <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import run_ctest
run_ctest.count_tests = lambda preset: 2
progress = run_ctest.Progress(["native", "win32"])
if sys.argv[2] == "interleaved":
    for preset, text in [
            ("win32", "      Start 2: e2e_part0"),
            ("win32", "2/2 Test #2: e2e_part0 ....***Failed    1.25 sec"),
            ("native", "      Start 2: unit"),
            ("win32", "the failing output of win32"),
            ("native", "a line of native's"),
            ("win32", "      Start 3: e2e_part1"),
            ("win32", "after win32's next start")]:
        progress.line(preset, text)
else:
    progress.line("win32", "      Start 2: e2e_part0")
    progress.quiet()
    print("-- a quiet spell")
    progress.last_said -= run_ctest.QUIET_SECONDS + 1
    progress.quiet()
PY
}
progress interleaved
check "a failed test's output is shown past another preset's start" \
  grep -qx "        the failing output of win32" "$work/out"
check "and no other preset's line with it, nor its own after its next start" \
  eval '! grep -q "a line of native.s\|after win32.s next start" "$work/out"'
progress quiet
check "still running said only after a quiet spell" \
  eval '[ "$(sed -n 1p "$work/out")" = "-- a quiet spell" ] &&
    sed -n 2p "$work/out" | grep -q "still running: win32 e2e_part0 ("'

# run_ctest.py's own status, which scripts/test's check of ctest's logs
# would hide: 1 when one preset failed and another passed, side by side
# or one after another.
for side_by_side in "" --side-by-side; do
  (cd "$checkout" && env STAND_IN_FAILING=win32 PATH="$work/bin:$PATH" \
     python3 scripts/run_ctest.py $side_by_side --jobs 2 native win32 \
     </dev/null >"$work/out" 2>&1)
  check "run_ctest.py ${side_by_side:-one preset after another}, win32\
 failing and native passing: status 1" test $? -eq 1
done
# scripts/test asks each preset's ctest log for ctest's own verdict too:
# a run_ctest.py that said success (a slip in it, which would hide the
# failure of its own test above) still fails the run.
cp "$checkout/scripts/run_ctest.py" "$work/run_ctest.py"
sed -i 's/^    sys.exit(main())$/    main()/' "$checkout/scripts/run_ctest.py"
check "the slip planted in a copy of run_ctest.py" \
  grep -qx "    main()" "$checkout/scripts/run_ctest.py"
run_test STAND_IN_CORES=4 STAND_IN_FAILING=win32
check "run_ctest.py ending with 0 though win32 failed: status 1" \
  test "$status" -eq 1
check "naming the preset whose tests failed" \
  grep -qx "FAILED: not every test of win32 passed (build/ctest-win32.log)" \
  "$work/out"
cp "$work/run_ctest.py" "$checkout/scripts/run_ctest.py"

for cores in 2 3 4; do
  run_test STAND_IN_CORES=$cores
  check "$cores cores, every preset passing: status 0" test "$status" -eq 0
  run_test STAND_IN_CORES=$cores STAND_IN_FAILING=win32
  check "$cores cores, win32 failing: status 1" test "$status" -eq 1
  check "$cores cores: the failing test's output is shown" \
    grep -q "the failing output of win32" "$work/out"
done
check "the presets side by side on 4 cores" \
  grep -q "tests of native, win32 and win64, side by side" "$work/out"

run_test STAND_IN_CORES=2
check "a line as each test ends, with how many of how many" \
  grep -qE '^\[ 12/12\] win64 +e2e_part0_32bit_windows +passed +1\.2 s$' \
  "$work/out"
check "no word that tests still run while they end" \
  eval '! grep -q "still running" "$work/out"'
check "the summary counts the skips run elsewhere apart from the others" \
  grep -q "12 tests ended, 0 failed; skipped here, run by another part: 3;\
 not run at all: 9; run once more: 3$" "$work/out"
check "a skip that another part runs is named with that part" \
  has "skipped here, run by another part" \
  "  win32 e2e_part0: Sys.A (run by e2e_disposable)"
check "a skip that nothing runs is named with its reason" \
  has "not run at all (with the reason)" \
  "  native unit: Faults.X: needs root (chattr +i)"
check "and each skip that the end-to-end suite names in its own lines" \
  has "not run at all (with the reason)" \
  "  win32 e2e_part0: Own.W: it needs this computer"
check "a part of another kind of Windows runs none of this kind's skips" \
  has "not run at all (with the reason)" \
  "  win32 e2e_part0_32bit_windows: Sys.A: run-tests.cmd --disposable runs it"
check "the summary names each rerun with Wine's message" \
  has "run once more (and why)" "  win32 e2e_part0: Wine could not start a\
 process during: Y.Z (wine: failed to map the shared user data); running it\
 once more, 1 of 3."
check "the summary counts the checks on Wine's side of each first run, by Wine" \
  grep -qx "checks on Wine's side: 4 on Wine 8.0 (ReadOnlyReplaced 2,\
 SystemRootForced 2); 2 on Wine 10.0 (ReadOnlyReplaced 1, SystemRootForced 1)" \
  "$work/out"
check "the summary says where the logs are" \
  grep -q "logs: build/ctest-native.log" "$work/out"
check "only the Windows builds are told how many end-to-end parts" \
  test "$(grep -c NETMEND_E2E_PARTS "$work/cmake.log")" -eq 2 -a \
  "$(grep -c "^--preset native$" "$work/cmake.log")" -eq 1

run_test STAND_IN_CORES=2 STAND_IN_FAILING=win32
check "a failed test's output shows its failed cases with their messages" \
  eval 'grep -qx "        the failure of Fail.Me" "$work/out" &&
    grep -qx "        \[2/2\] Suite.Failed ... FAILED" "$work/out" &&
    grep -qx "          x.cc(2): the failure of Suite.Failed" "$work/out"'
check "and a diff of two values, not the values" \
  eval 'grep -qx "        -b" "$work/out" && ! grep -q "Which is" "$work/out"'
check "and none of the cases that passed, nor the blank lines between them" \
  eval '! grep -q "Pass.Me\|a line of a passing case\|Suite.Passed\|a passing check\|\[====" \
    "$work/out" && ! awk "/^ *\$/ && blank { found = 1 } { blank = /^ *\$/ }
      END { exit !found }" "$work/out"'
check "and says where its whole output is" \
  grep -qx "        (3 passing or skipped cases left out, and 2 values that a\
 diff shows: build/win32/Testing/Temporary/LastTest.log has the whole output)" \
  "$work/out"
check "a failed part's row names its failed case with gtest's message" \
  has failed "    Faults.Held: faults_test.cc:123: Expected equality of\
 these values: | files() | expected | where they differ (-: the first, +:\
 the second):"
# The rows under a failed case of the summary, from its line on.
rows_of() {  # CASE
  part failed | sed -n "/^    $1:/,/^    [^ ]/p" | sed '$d'
}
check "and the lines where two screens differ, with the lines around them" \
  eval '[ "$(rows_of Faults.Held | sed 1d)" = "$(printf "%s\n" \
    "      @@ -1,5 +1,5 @@" "       kept" "       " "      -current" \
    "      +first" "       end")" ]'
check "not the first characters of the screens, which they share" \
  eval '! rows_of Faults.Held | grep -q "Which is\|00000"'
check "and so for a case of the end-to-end suite" \
  eval '[ "$(rows_of Choice2.Screen)" = "$(printf "%s\n" \
    "    Choice2.Screen: hosts_test.cc(45): Expected equality of these\
 values: | run.output | reset_screen() | where they differ (-: the first, +:\
 the second):" "      @@ -1,2 +1,2 @@" \
    "       $(printf "%096d" 0)..." "      -yours" "      +mine")" ]'
check "and the message of Wine's that spoiled a run of it" \
  has failed "    Wine could not start a process during: Y.Z (wine: failed\
 to map the shared user data); running it once more, 1 of 3."

# The developer's hosts files, each of the three names in either prefix,
# changed in content or in mode, fail the run.
for row in "content wineprefix32 hosts" \
           "content wineprefix32 Originalhosts.bak" \
           "content wineprefix Lasthosts.bak" "mode wineprefix hosts"; do
  read -r how prefix name <<<"$row"
  change=STAND_IN_CHANGE
  [ "$how" = mode ] && change=STAND_IN_CHMOD
  run_test STAND_IN_CORES=4 "$change=$(etc_of "$prefix")/$name"
  check "$prefix's $name changed in $how: the run fails, naming it" \
    eval 'test "$status" -eq 1 &&
      grep -q "FAILED: the tests changed the hosts" "$work/out"'
done

# Ctrl+C, as a terminal gives it to the run's process group while a part's
# server is up: the run ends, and with it every server it started, the
# part's and the kinds', and every process left of the part's prefix.
# (A job of its own, as a terminal's foreground job is: without job
# control, a command put in the background ignores SIGINT.)
rm -f "$work/servers" "$work/hanging"
set -m
env STAND_IN_CMAKE_LOG="$work/cmake.log" STAND_IN_CORES=2 \
  STAND_IN_SERVERS="$work/servers" STAND_IN_HANG="$work/hanging" \
  CHECKOUT="$checkout" PATH="$work/bin:$PATH" \
  "$checkout/scripts/test" </dev/null >"$work/out" 2>&1 &
run=$!
set +m
for _ in $(seq 100); do [ -e "$work/hanging" ] && break; sleep 0.1; done
check "a part's server and a process of its prefix were up" \
  test -e "$work/hanging" -a "$(servers_up | wc -l)" -eq 4
kill -INT -- -"$run"
wait "$run"
check "Ctrl+C ends the run" test "$?" -ne 0
check "and with it every server and process of its prefixes" \
  test -z "$(servers_up)"

# bench/run's own check of those files, with a stand-in for the
# benchmark that changes what it is told to.
mkdir -p "$checkout/tests/lib"
cp -r "$scripts/../bench" "$checkout/bench"
cp "$scripts/../tests/lib/wine_prefix.sh" "$checkout/tests/lib/"
cat >"$checkout/bench/run.py" <<'PY'
import os
open(os.environ["STAND_IN_BENCH_RAN"], "w").close()
with open(os.environ["STAND_IN_BENCH_CHANGE"], "a") as changed:
    changed.write("changed\n")
PY
run_bench() {  # FILE_IT_CHANGES
  rm -f "$work/bench-ran"
  env STAND_IN_CMAKE_LOG="$work/cmake.log" STAND_IN_BENCH_CHANGE="$1" \
    STAND_IN_BENCH_RAN="$work/bench-ran" PATH="$work/bin:$PATH" \
    "$checkout/bench/run" </dev/null >"$work/out" 2>&1
  status=$?
}
run_bench "$(etc_of bench-prefix)/hosts"
check "the benchmark's changes to its own prefix pass" \
  test "$status" -eq 0 -a -e "$work/bench-ran"
run_bench "$(etc_of wineprefix)/Lasthosts.bak"
check "the benchmark changing the developer's hosts files fails, naming it" \
  eval 'test "$status" -eq 1 -a -e "$work/bench-ran" &&
    grep -q "FAILED: the benchmark changed the hosts files" "$work/out"'
# The linter: installed by the first run, by no later one while its
# lockfile stays as it is, again once it changed or an install failed.
npm_runs() { grep -c "^npm ci in build/lint$" "$checkout/npm-ran"; }
show_failure() { cat "$work/out"; cat "$checkout/npm-ran"; }
check "the linter is installed once for all the runs" test "$(npm_runs)" -eq 1
echo '{}' >>"$checkout/scripts/lint/package-lock.json"
run_test STAND_IN_CORES=2 STAND_IN_NPM_STATUS=1
check "a changed lockfile installs it again" test "$(npm_runs)" -eq 2
check "a failed install fails the run" test "$status" -eq 1
check "and says so" grep -q "Installing the linter failed" "$work/out"
run_test STAND_IN_CORES=2
check "the next run installs it again" test "$(npm_runs)" -eq 3
run_test STAND_IN_CORES=2
check "and then no more" test "$(npm_runs)" -eq 3

# The package's forced end (tests/e2e/package_test.sh --forced-end) with
# TMPDIR set to a folder of its own, and without: a stand-in Wine keeps
# the mark of its server under TMPDIR, as Debian's keeps its socket, and
# its forced run waits until that server is ended (wineserver -k), else
# finishes by itself and takes its journal with it. The package's Wine
# runs with an emptied environment: its server must be ended in that one.
wine_bin=$work/wine-bin
mkdir -p "$wine_bin"
cat >"$wine_bin/wine" <<'WINE'
#!/usr/bin/env bash
server="${TMPDIR:-/tmp}/stand-in-wineserver${WINEPREFIX//\//_}"
c=$WINEPREFIX/drive_c etc=$WINEPREFIX/drive_c/windows/system32/drivers/etc
journal=$c/netmend-tests/disposable-journal.txt
temp=$c/users/person/Temp/netmend-test-1-1
case "$*" in
  regedit*) ;;
  *--gtest_list_tests*) printf 'SystemWindowsFolder.\n  Resets\n' ;;
  *"run-tests.cmd --disposable")
    echo "hosts" >"$journal" && mkdir -p "$temp" && echo changed >"$etc/hosts"
    sleep 5 &
    echo "$$ $!" >"$server"
    wait
    echo original >"$etc/hosts" && rm -rf "$journal" "$temp" "$server" ;;
  *run-tests.cmd)
    if [ -e "$journal" ]; then
      # What the real journal does with an entry it cannot put back (the
      # check adds one): it names it, and the journal stays.
      echo original >"$etc/hosts"
      if grep -q netmend-no-such-folder "$journal"; then
        echo "netmend-tests: the journal $journal put back hosts; it could not put back hosts."
      else
        rm -f "$journal"
        echo "netmend-tests: the journal $journal put back hosts."
      fi
    fi
    rm -rf "$temp" "$c"/netmend-test-*
    echo "[1/1] SystemWindowsFolder.Resets ... skipped"
    echo "Skipped: SystemWindowsFolder.Resets: $DISPOSABLE_REASON"
    echo "$WINE_SIDE 0 on Wine 8.0"
    echo 'The report is C:\netmend-tests\report.xml.'
    echo "Status 0: every test passed"
    echo "<testsuites/>" >"$c/netmend-tests/report.xml" ;;
  *) exit 1 ;;
esac
WINE
cat >"$wine_bin/wineserver" <<'SERVER'
#!/usr/bin/env bash
server="${TMPDIR:-/tmp}/stand-in-wineserver${WINEPREFIX//\//_}"
if [ "$1" = -k ] && [ -e "$server" ]; then
  kill -KILL $(cat "$server") 2>/dev/null
  rm -f "$server"
fi
exit 0
SERVER
printf '#!/bin/sh\nexec "$@"\n' >"$wine_bin/run_e2e.sh"
chmod +x "$wine_bin"/*
# The harness's words the stand-in writes, in the wrapper's emptied
# environment too (it is built into the stand-in).
source "$scripts/../tests/lib/harness_words.sh"
sed -i "2i DISPOSABLE_REASON='$(harness_word disposable_reason)'\\
WINE_SIDE=\"$(harness_word wine_side)\"" "$wine_bin/wine"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w").writestr("run-tests.cmd", "")' \
  "$work/package.zip"
forced_end() {  # [TMPDIR=FOLDER]
  local prefix=$work/package-prefix
  rm -rf "$prefix"
  mkdir -p "$prefix/drive_c/windows/system32/drivers/etc" \
    "$prefix/drive_c/users/person/Temp"
  echo original >"$prefix/drive_c/windows/system32/drivers/etc/hosts"
  env -u TMPDIR "$@" WINEPREFIX="$prefix" PATH="$wine_bin:$PATH" \
    bash "$scripts/../tests/e2e/package/package_test.sh" "$wine_bin/wine" \
    "$work/package.zip" "$wine_bin/wine" "$wine_bin/wine" \
    "$wine_bin/run_e2e.sh" \
    --forced-end </dev/null >"$work/out" 2>&1
  status=$?
}
show_failure() { cat "$work/out"; }
forced_end
check "the forced end passes with no TMPDIR" test "$status" -eq 0
mkdir "$work/own-tmp"
forced_end TMPDIR="$work/own-tmp"
check "the forced end passes with TMPDIR set to a folder of its own" \
  test "$status" -eq 0
check "and ends the server it started, none left" \
  eval '! ls /tmp/stand-in-wineserver"${work//\//_}"* "$work/own-tmp"/* 2>/dev/null'
checks_done
