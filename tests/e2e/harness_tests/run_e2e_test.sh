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
# arguments and Linux's personality flags, and ends with run N's status.
cat >"$work/wine" <<'WINE'
#!/usr/bin/env bash
dir=$REPLAY_DIR
n=$(( $(cat "$dir/starts" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$dir/starts"
shift  # the test program
printf '%s\n' "$* filter=${GTEST_FILTER:-} shards=${GTEST_TOTAL_SHARDS:-}" \
  >"$dir/args$n"
cat /proc/self/personality >"$dir/personality$n"
if [ -f "$dir/crlf" ]; then sed 's/$/\r/' "$dir/log$n"; else cat "$dir/log$n"; fi
exit "$(cat "$dir/status$n")"
WINE
chmod +x "$work/wine"

# CASE NAME, WANT (the status run_e2e.sh must end with), RERUN (the filter
# every rerun must have, or "none"), STARTS (how many runs in all), then
# the first run's status and log and each rerun's, each log ending at a
# line "--". Each rerun must be said, with its number and Wine's message,
# and every run must have Linux's address randomization off.
replay() {
  local name=$1 want=$2 rerun=$3 starts=$4 dir="$work/$1"
  mkdir -p "$dir"
  shift 4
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
  [ "$(cat "$dir/starts")" = "$starts" ] || ok=0
  local k
  # Every run without Linux's address randomization (ADDR_NO_RANDOMIZE).
  for ((k = 1; k <= starts; k++)); do
    (( 0x$(cat "$dir/personality$k") & 0x0040000 )) || ok=0
  done
  for ((k = 2; k <= starts; k++)); do
    [ "$(cat "$dir/args$k")" = "--part-of-the-run filter=$rerun shards=" ] &&
      grep -q "^Wine could not start a process during: $rerun (.*$(
        sed -n '/wine: \|preloader: /{s/\r$//;s/.*\(wine: \|preloader: \)/\1/;p;q}' "$dir/log$((k - 1))"
        ));.* once more, $((k - 1)) of 3\.$" "$dir/out" || ok=0
  done
  if [ $ok = 1 ]; then
    passes=$((passes + 1)); echo "ok: $name"
  else
    failures=$((failures + 1))
    echo "FAILED: $name (status $got, want $want; starts $(cat "$dir/starts"))"
    sed 's/^/  | /' "$dir/out"
  fi
}

replay parameterized-failure-beside-spoiled-pass 1 none 1 <<'LOG'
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

replay parameterized-failure-beside-spoiled-failure 1 none 1 <<'LOG'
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

replay spoiled-pass-clean-on-rerun 0 A.Spoiled 2 <<'LOG'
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

# A message on a line of its own, after the test's line began; run again
# until a run is not spoiled, three times more at most; a failure in a
# rerun that Wine did not spoil is the test's own.
replay spoiled-twice-clean-on-the-third-run 0 A.Spoiled 3 <<'LOG'
0
[1/1] A.Spoiled ... 
wine: failed to map the shared user data
ok
--
1
[1/1] A.Spoiled ... wine: could not start a step: Can't recognize 'ipconfig'
FAILED
Failed: A.Spoiled
--
0
[1/1] A.Spoiled ... ok
--
LOG

replay spoiled-on-every-run 1 A.Spoiled 4 <<'LOG'
0
[1/1] A.Spoiled ... wine: failed to map the shared user data
ok
--
0
[1/1] A.Spoiled ... wine: failed to map the shared user data
ok
--
0
[1/1] A.Spoiled ... wine: failed to map the shared user data
ok
--
0
[1/1] A.Spoiled ... wine: failed to map the shared user data
ok
--
LOG
if grep -q "^Wine spoiled every run of: A.Spoiled (4 runs; wine: failed to map" \
  "$work/spoiled-on-every-run/out"; then
  passes=$((passes + 1)); echo "ok: giving up is said, with Wine's message"
else
  failures=$((failures + 1)); echo "FAILED: giving up is said, with Wine's message"
fi

replay own-failure-in-a-clean-rerun 1 A.Spoiled 2 <<'LOG'
0
[1/1] A.Spoiled ... wine: failed to map the shared user data
ok
--
1
[1/1] A.Spoiled ... FAILED
Failed: A.Spoiled
--
LOG

replay crlf-spoiled-failure-clean-on-rerun 0 P/S.Name/3 2 crlf <<'LOG'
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

replay own-failure-beside-spoiled-one 1 none 1 <<'LOG'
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
replay plain-failure 1 none 1 <<'LOG'
1
[1/1] A.Broken ... FAILED
1 tests: 0 passed, 1 failed, 0 skipped.
Failed: A.Broken
--
LOG

replay program-failed-log-clean 1 none 1 <<'LOG'
3
[1/1] A.Crashes ... 
--
LOG

replay plain-pass 0 none 1 <<'LOG'
0
[1/1] A.Fine ... ok
--
LOG

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
