# The forced end and Ctrl+C (package_test.sh --forced-end, --ctrl-c): a
# disposable run, and every Wine process of the prefix killed the moment
# the etc folder is not as it was. The journal must be on disk by then,
# and folders of the run's own left in TEMP. Or Ctrl+C then, to the test
# program alone: the netmend it holds in the middle of a move is one that
# the Ctrl+C has not reached yet. Sourced by package_test.sh, on its
# Linux-free prefix (linux_free_prefix.sh); the plain run after it
# (one_run.sh) checks what it put back. Sets left: what the forced end
# left for the plain run to remove.

temp_dirs() { find "$drive_c/users" -maxdepth 5 -name 'netmend-test-*' 2>/dev/null | sort; }
ctrl_c() {
  local pid
  for pid in $(pgrep -f 'e2e_tests\.exe' || true); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null |
      grep -qxF "WINEPREFIX=$WINEPREFIX" && kill -INT "$pid" 2>/dev/null
  done
  return 0
}

forced_end() {
  end_a_disposable_run_midway
  if [ "$mode" = --ctrl-c ]; then ctrl_c_put_the_files_back; fi
  if [ $changed = no ]; then
    fail "the disposable run never changed the etc folder, so nothing was ended by force:"
    cat "$work/forced"
  fi
  [ -s "$journal" ] || fail "no journal on disk when the run was ended"
  left=$(temp_dirs)
  [ -n "$left" ] || [ "$mode" = --ctrl-c ] ||
    fail "the run ended by force left no folder in TEMP to remove"
  leave_what_the_plain_run_finds
}

# The run, ended by force (or given Ctrl+C) once the etc folder changed;
# changed says whether it did.
end_a_disposable_run_midway() {
  local hold= forced i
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
  "$linux_free_wineserver" -k 2>/dev/null || true
  wait "$forced" || true
}

# On Ctrl+C the etc folder is back at once, and the run says so.
ctrl_c_put_the_files_back() {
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
}

# What a run that kept its folders at the system drive's root (TEMP with
# a blank) left there, under an id that no process has. And one entry
# that the plain run cannot put back: a file in a folder that is not
# there. The rest goes back; the journal stays.
leave_what_the_plain_run_finds() {
  mkdir -p "$drive_c/netmend-test-4000000000-1/windows"
  left="$left $drive_c/netmend-test-4000000000-1"
  if [ "$mode" = --forced-end ] && [ -s "$journal" ]; then
    python3 - "$journal" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, "rb").read().split(b"\r\n")
lines.insert(1, b"file\tC:\\netmend-no-such-folder\\hosts\t20\t61\t")
open(path, "wb").write(b"\r\n".join(lines))
PY
  fi
  return 0
}
