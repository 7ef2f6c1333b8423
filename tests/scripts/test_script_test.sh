#!/usr/bin/env bash
# scripts/test's own rules, run in a copy of the scripts with stand-ins for
# nproc, the package query, Wine, CMake and ctest: its status is 1 when a
# preset's tests fail, whether the presets run side by side (4 cores or
# more) or one after another (2 and 3); it fails when the tests changed
# the developer's hosts files; it prints a line as each test ends and a
# summary with each skipped test's reason and each rerun.
set -u
source "$(dirname "$0")/../lib/check.sh"
scripts=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checkout=$work/checkout
mkdir -p "$work/bin" "$checkout/build"
cp -r "$scripts" "$checkout/scripts"

stand_in() {  # NAME BODY
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stand_in nproc 'echo "$STAND_IN_CORES"'
stand_in dpkg-query "echo 'install ok installed'"
for tool in wine wineserver wineboot; do
  stand_in "$tool" 'exit 0'
done
stand_in cmake 'exit 0'
# npm: installs the linter, logs that it did, and fails when told to.
stand_in npm '
echo "npm $* in ${PWD#"$CHECKOUT/"}" >>"$CHECKOUT/npm-ran"
mkdir -p node_modules
exit "${STAND_IN_NPM_STATUS:-0}"'
# ctest: two tests a preset; the preset STAND_IN_FAILING fails its second.
# Its LastTest.log holds a gtest skip and a rerun, as the real ones do.
stand_in ctest '
preset=$2
if [ "$3" = -N ]; then echo "Total Tests: 2"; exit 0; fi
if [ -n "${STAND_IN_CHANGE:-}" ]; then echo changed >>"$STAND_IN_CHANGE"; fi
log=build/$preset/Testing/Temporary
mkdir -p "$log"
printf "%s\n" "1/2 Testing: unit" "[ RUN      ] Faults.X" \
  "faults_test.cc:9: Skipped" "needs root (chattr +i)" \
  "[  SKIPPED ] Faults.X (1 ms)" "2/2 Testing: e2e_part0" \
  "[1/1] Own.W ... skipped: it needs this computer" \
  "Skipped: Own.W: it needs this computer" \
  "Wine could not start a process during: Y.Z; running it once more." \
  >"$log/LastTest.log"
echo "      Start 1: unit"
echo "1/2 Test #1: unit .............   Passed    0.50 sec"
echo "      Start 2: e2e_part0"
if [ "$preset" = "${STAND_IN_FAILING:-}" ]; then
  echo "2/2 Test #2: e2e_part0 ........***Failed    1.25 sec"
  echo "the failing output of $preset"
  exit 8
fi
echo "2/2 Test #2: e2e_part0 ........   Passed    1.25 sec"'

for prefix in wineprefix wineprefix32; do
  etc=$checkout/build/$prefix/drive_c/windows/system32/drivers/etc
  mkdir -p "$etc"
  touch "$checkout/build/$prefix/system.reg"
  printf '127.0.0.1 localhost\r\n' >"$etc/hosts"
done
developers_hosts=$checkout/build/wineprefix32/drive_c/windows/system32/drivers/etc/hosts

run_test() {  # VAR=VALUE...
  env "$@" CHECKOUT="$checkout" PATH="$work/bin:$PATH" "$checkout/scripts/test" \
    </dev/null >"$work/out" 2>&1
  status=$?
}
show_failure() { cat "$work/out"; }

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
  grep -qE '^\[  6/6\] win64 +e2e_part0 +passed +1\.2 s$' "$work/out"
check "the summary names each skipped test with its reason" \
  grep -q "native unit: Faults.X: needs root (chattr +i)" "$work/out"
check "and each skip that the end-to-end suite names" \
  grep -q "win32 e2e_part0: Own.W: it needs this computer" "$work/out"
check "the summary names each rerun and why" \
  grep -q "win32 e2e_part0: Wine could not start a process during: Y.Z" \
  "$work/out"
check "the summary says where the logs are" \
  grep -q "logs: build/ctest-native.log" "$work/out"

run_test STAND_IN_CORES=4 STAND_IN_CHANGE="$developers_hosts"
check "a changed hosts file of the developer's fails the run" \
  test "$status" -eq 1
check "and it is named" grep -q "FAILED: the tests changed the hosts" \
  "$work/out"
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
checks_done
