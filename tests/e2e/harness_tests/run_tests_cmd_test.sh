#!/usr/bin/env bash
# run-tests.cmd's own rules, with a stand-in for the suite beside it
# (fake_suite.exe as e2e_tests.exe), through Wine's cmd: it ends with the
# suite's status, and hands the suite its arguments as they were given
# (the suite reads --disposable itself), with nothing taken for disposable
# from whatever the environment held before.
# Usage: run_tests_cmd_test.sh WINE RUN_TESTS_CMD FAKE_SUITE_EXE
set -u
wine=$1 script=$2 fake=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$script" "$work/run-tests.cmd"
cp "$fake" "$work/e2e_tests.exe"
failures=0

# CASE STATUS DISPOSABLE_BEFORE WANT_STATUS WANT_ARGUMENTS ARGUMENTS...
# WANT_ARGUMENTS: what the suite's command line ends with after its
# report's switch.
case_() {
  local name=$1 status=$2 before=$3 want_status=$4 want_arguments=$5
  shift 5
  local out got
  out=$(cd "$work" && FAKE_SUITE_STATUS=$status NETMEND_DISPOSABLE=$before \
        WINEDEBUG=-all "$wine" cmd /c run-tests.cmd "$@" </dev/null 2>&1)
  got=$?
  out=$(tr -d '\r' <<<"$out")
  if [ "$got" = "$want_status" ] && grep -qx "disposable=" <<<"$out" &&
     grep -q "report\.xml\"$want_arguments *\$" <<<"$out"; then
    echo "ok: $name"
  else
    failures=$((failures + 1))
    echo "FAILED: $name (status $got, want $want_status; want the arguments '$want_arguments' and nothing disposable from before)"
    sed 's/^/  | /' <<<"$out"
  fi
}

case_ passing-suite 0 "" 0 ""
case_ failing-suite 1 "" 1 ""
case_ suite-status-kept 3 "" 3 ""
case_ disposable 0 "" 0 " --disposable" --disposable
case_ disposable-any-case 0 "" 0 " --DISPOSABLE" --DISPOSABLE
case_ not-disposable-from-before 0 1 0 ""
case_ disposable-fails 1 "" 1 " --disposable" --disposable
case_ every-argument 0 "" 0 " --disposable --gtest_filter=A.*" \
  --disposable --gtest_filter=A.*

[ "$failures" -eq 0 ]
