# One run of the part on the Linux-free prefix (package_test.sh), and
# its checks: it passed, no tripwire marked, the etc folder and the tools
# are as they were, the console shows the suite's lines and summary, every
# test of the part ran, those of the system's own folder and of Linux's
# chattr skipped or passed as the run's kind says, the journal was put
# back, and nothing was left. Sourced by package_test.sh; reads mode,
# switch, journal and left (forced_end.sh).

# The part's tests: gtest lists them all, in the order it deals them out
# to the shards, one by one.
list_the_part() {
  "$linux_free_wine" 'C:\netmend-tests\e2e_tests.exe' --gtest_list_tests |
    tr -d '\r' |
    awk -v total="${GTEST_TOTAL_SHARDS:-1}" -v shard="${GTEST_SHARD_INDEX:-0}" '
      /^[^ ]/ { suite = $1 }
      /^  / && suite !~ /^DISABLED_/ && $1 !~ /^DISABLED_/ {
        if (n++ % total == shard) print suite $1 }' |
    sort >"$work/listed"
}

# With the tools unmovable (or as a plain --disposable run, without
# root), the switch is given in capitals: Windows' programs take any case.
run_the_part() {
  disposable=()
  case $mode in --disposable|--unmovable-tools) disposable=("$switch") ;; esac
  status=0
  bash "$run_e2e" "$linux_free_wine" "$as_administrator" \
    cmd /c 'C:\netmend-tests\run-tests.cmd' "${disposable[@]}" |
    tee "$work/log" || status=$?
  [ "$status" -eq 0 ] || fail "run-tests.cmd ended with status $status"
}

# The run passed, started no real network tool, and left the etc folder
# and the tools as they were, and a report.
what_the_run_changed() {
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
}

# What the person at the computer reads: no gtest banner with its Linux
# path, none of the lines a test expects a program to write on standard
# error (the report holds those), and a summary with the report and the
# status.
what_the_console_shows() {
  local took_wine_side counted said_status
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
}

# The suite's line for each test: "[N/TOTAL] NAME ... ".
every_test_of_the_part_ran() {
  sed -nE 's/^\[ *[0-9]+\/[0-9]+\] ([^ ]+) \.\.\..*/\1/p' "$work/clean" |
    sort -u >"$work/ran"
  [ -s "$work/listed" ] || fail "the part lists no test"
  if ! diff "$work/listed" "$work/ran" >"$work/lost"; then
    fail "the tests listed and the tests run differ:"
    cat "$work/lost"
  fi
}

# Each test of the system's own folder, and each that needs Linux's
# chattr, that the part holds is named skipped with its reason in the
# summary; in a disposable run those of the system's own folder pass.
skips() {  # SUITE_PATTERN REASON
  while read -r test; do
    grep -F "Skipped: $test: " "$work/clean" | grep -F "$2" >/dev/null ||
      fail "$test was not reported skipped with its reason"
  done < <(grep -E "^($1)\." "$work/listed" || true)
}

passes() {  # SUITE_PATTERN
  while read -r test; do
    grep -qE "^\[ *[0-9]+/[0-9]+\] $test \.\.\. ok$" "$work/clean" ||
      fail "$test did not pass"
  done < <(grep -E "^($1)\." "$work/listed" || true)
}

# The German interpreter answered the run's cls and pause.
the_german_interpreter_answered() {
  local line
  if [ -n "$german" ]; then
    for line in cls pause; do
      tr -d '\r' <"$drive_c/netmend-german.log" 2>/dev/null | grep -qx "$line" ||
        fail "the German interpreter answered no $line"
    done
  fi
}

# The system's own folder's tests pass in a disposable run and are
# skipped, with their reason, elsewhere; those of Linux's chattr are
# skipped with theirs.
which_tests_ran_where() {
  local systems_folder test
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
}

# A disposable run puts its journal back at its end, says so, and leaves
# none.
the_journal_went_back() {
  if [ ${#disposable[@]} -gt 0 ]; then
    grep -q "^netmend-tests: the journal .* put back " "$work/clean" ||
      fail "the disposable run did not say that it put its journal back"
    [ ! -e "$journal" ] || fail "the disposable run left its journal"
  fi
}

# After a run ended by force: the plain run put the journal back first
# (and said so) and removed what the forced end left.
the_plain_run_put_back_the_forced_end() {
  local dir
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
}

one_run() {
  run_the_part
  what_the_run_changed
  # The log without Wine's CR, once: a grep -q that stops reading early
  # must not end a writer in a pipe (SIGPIPE, a failure under pipefail).
  tr -d '\r' <"$work/log" >"$work/clean"
  what_the_console_shows
  every_test_of_the_part_ran
  the_german_interpreter_answered
  which_tests_ran_where
  the_journal_went_back
  the_plain_run_put_back_the_forced_end
  nothing_left "run-tests.cmd${disposable[*]:+ ${disposable[*]}}"
}
