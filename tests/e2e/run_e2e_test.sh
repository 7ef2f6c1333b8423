#!/usr/bin/env bash
# The rerun rule of run_e2e.sh, through a stand-in for Wine that replays
# the logs of a first run and of a rerun: each case ends with the status
# the rule must give, and a rerun happens only where it must.
# Usage: run_e2e_test.sh RUN_E2E_SH
set -u
rule=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# The stand-in: its Nth start prints run N's log (with CR LF when the case
# asks for it, as Wine writes the test program's lines), records its
# arguments, and ends with run N's status.
cat >"$work/wine" <<'WINE'
#!/usr/bin/env bash
dir=$REPLAY_DIR
n=$(( $(cat "$dir/starts" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$dir/starts"
shift  # the test program
printf '%s\n' "$* filter=${GTEST_FILTER:-} shards=${GTEST_TOTAL_SHARDS:-}" \
  >"$dir/args$n"
if [ -f "$dir/crlf" ]; then sed 's/$/\r/' "$dir/log$n"; else cat "$dir/log$n"; fi
exit "$(cat "$dir/status$n")"
WINE
chmod +x "$work/wine"

# CASE NAME, WANT (the status run_e2e.sh must end with), RERUN (the filter
# the rerun must have, or "none"), then the first run's status and log and,
# where there is a rerun, its status and log, each log ending at a line
# "--".
replay() {
  local name=$1 want=$2 rerun=$3 dir="$work/$1"
  mkdir -p "$dir"
  shift 3
  [ "${1:-}" = crlf ] && { touch "$dir/crlf"; shift; }
  local n=0 line
  while read -r line; do
    if [ -z "${status_next+x}" ]; then
      n=$((n + 1)); echo "$line" >"$dir/status$n"; : >"$dir/log$n"
      status_next=0
    elif [ "$line" = "--" ]; then
      unset status_next
    else
      printf '%s\n' "$line" >>"$dir/log$n"
    fi
  done
  unset status_next
  REPLAY_DIR=$dir GTEST_TOTAL_SHARDS=8 bash "$rule" "$work/wine" tests.exe \
    --part-of-the-run >"$dir/out" 2>&1
  local got=$? ok=1
  [ "$(( got != 0 ))" = "$(( want != 0 ))" ] || ok=0
  if [ "$rerun" = none ]; then
    [ "$(cat "$dir/starts")" = 1 ] || ok=0
  else
    [ "$(cat "$dir/starts")" = 2 ] && \
      [ "$(cat "$dir/args2")" = "--part-of-the-run filter=$rerun shards=" ] ||
      ok=0
  fi
  if [ $ok = 1 ]; then
    passes=$((passes + 1)); echo "ok: $name"
  else
    failures=$((failures + 1))
    echo "FAILED: $name (status $got, want $want; starts $(cat "$dir/starts"))"
    sed 's/^/  | /' "$dir/out"
  fi
}

replay parameterized-failure-beside-spoiled-pass 1 none <<'LOG'
1
[1/2] A.Spoiled ... wine: failed to map the shared user data
ok
[2/2] P/S.Name/3 ... FAILED
  s.cc(3): Expected equality
2 tests: 1 passed, 1 failed, 0 skipped.
Failed: P/S.Name/3
Status 1: a test failed.
--
LOG

replay parameterized-failure-beside-spoiled-failure 1 none <<'LOG'
1
[1/2] A.Spoiled ... wine: failed to map the shared user data
FAILED
[2/2] P/S.Name/3 ... FAILED
2 tests: 0 passed, 2 failed, 0 skipped.
Failed: A.Spoiled
Failed: P/S.Name/3
Status 1: a test failed.
--
0
[1/1] A.Spoiled ... ok
--
LOG

replay spoiled-pass-clean-on-rerun 0 A.Spoiled <<'LOG'
0
[1/2] A.Spoiled ... wine: could not start a step: Can't recognize 'ipconfig'
ok
[2/2] A.Fine ... ok
2 tests: 2 passed, 0 failed, 0 skipped.
Status 0: every test passed or was skipped.
--
0
[1/1] A.Spoiled ... ok
--
LOG

# A message on a line of its own, after the test's line began.
replay spoiled-again-on-rerun 1 A.Spoiled <<'LOG'
0
[1/1] A.Spoiled ... 
wine: failed to map the shared user data
ok
--
0
[1/1] A.Spoiled ... wine: failed to map the shared user data
ok
--
LOG

replay crlf-spoiled-failure-clean-on-rerun 0 P/S.Name/3 crlf <<'LOG'
1
[ 9/10] P/S.Name/3 ... preloader: Warning: failed to reserve range
FAILED
10 tests: 9 passed, 1 failed, 0 skipped.
Failed: P/S.Name/3
--
0
[1/1] P/S.Name/3 ... ok
--
LOG

replay own-failure-beside-spoiled-one 1 none <<'LOG'
1
[1/2] A.Spoiled ... wine: failed to map the shared user data
FAILED
[2/2] A.Broken ... FAILED
Failed: A.Spoiled
Failed: A.Broken
--
0
[1/1] A.Spoiled ... ok
--
LOG

# Without any message of Wine's, the run ends as the test program did, not
# as the copy of its log did: a failing test, and a test program that
# ended with a failure and no test's word for it (a crash, say).
replay plain-failure 1 none <<'LOG'
1
[1/1] A.Broken ... FAILED
1 tests: 0 passed, 1 failed, 0 skipped.
Failed: A.Broken
--
LOG

replay program-failed-log-clean 1 none <<'LOG'
3
[1/1] A.Crashes ... 
--
LOG

replay plain-pass 0 none <<'LOG'
0
[1/1] A.Fine ... ok
--
LOG

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
