# How the package starts, and how it refuses to (package_test.sh --start):
# each refusal is one sentence and status 2 with nothing run (no test's
# line, no report), and says what to do; a report that cannot be written
# beside run-tests.cmd goes to TEMP, named. Sourced by package_test.sh,
# on its Linux-free prefix (linux_free_prefix.sh).
package_cmd='C:\netmend-tests\run-tests.cmd'

start_checks() {  # LIMITED.exe
  local limited=$1 failures=0 status
  fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
  cp "$limited" "$drive_c/limited.exe"
  left_before=$(leftovers)
  not_elevated
  misspelt_argument
  no_journal
  failure_naming_an_ansi_folder
  second_run_while_one_runs
  unwritable_report
  rm -f "$drive_c/limited.exe"
  [ "$failures" -eq 0 ]
}

run() {  # NAME COMMAND...: the output in $work/NAME, the status in $status
  local name=$1 started
  shift
  started=$(date +%s)
  status=0
  "$linux_free_wine" "$@" >"$work/$name" 2>&1 || status=$?
  tr -d '\r' <"$work/$name" >"$work/$name.txt"
  echo "--- $name: status $status, $(( $(date +%s) - started )) s"
  cat "$work/$name.txt"
}
refused() {  # NAME SENTENCE: status 2, that one sentence, nothing run
  [ "$status" -eq 2 ] || fail "$1: status $status, not 2"
  grep -qF -- "$2" "$work/$1.txt" || fail "$1: no word of \"$2\""
  ! grep -qE '^\[ *[0-9]+/[0-9]+\] ' "$work/$1.txt" || fail "$1: tests ran"
  [ ! -e "$drive_c/netmend-tests/report.xml" ] || fail "$1: a report"
}

# Not elevated, as User Account Control starts a Command Prompt; and with
# the Administrators group made deny-only, which is what XP shows. Each
# from an administrator's token, whose linked token is the limited one.
not_elevated() {
  local admin='open the Command Prompt with "Run as administrator"'
  run linked "$as_administrator" 'C:\limited.exe' cmd /c "$package_cmd"
  refused linked "$admin"
  nothing_left linked
  run deny-only "$as_administrator" 'C:\limited.exe' --deny-administrators \
    cmd /c "$package_cmd"
  refused deny-only "$admin"
  nothing_left deny-only
}

# A misspelt argument: named, and the usage, which names --disposable.
misspelt_argument() {
  run misspelt "$as_administrator" cmd /c "$package_cmd" --disposible
  refused misspelt "the argument --disposible"
  grep -q '^Usage: run-tests.cmd' "$work/misspelt.txt" ||
    fail "misspelt: no usage"
  nothing_left misspelt
}

# A disposable run from a folder it cannot write (as a CD is): its journal
# cannot be kept, so it runs nothing (Linux's marks keep Wine from writing
# there: chattr +i for root, else the folder's mode).
no_journal() {
  if [ "$(id -u)" -eq 0 ]; then
    chattr +i "$drive_c/netmend-tests"
  else
    chmod a-w "$drive_c/netmend-tests"
  fi
  run no-journal "$as_administrator" cmd /c "$package_cmd" --disposable
  if [ "$(id -u)" -eq 0 ]; then
    chattr -i "$drive_c/netmend-tests"
  else
    chmod u+w "$drive_c/netmend-tests"
  fi
  refused no-journal "The journal of what a disposable run changes cannot be written"
  [ "$(grep -v '^wine: ' "$work/no-journal.txt" | grep -c .)" -eq 1 ] ||
    fail "no-journal: more than its one sentence"
  nothing_left no-journal
}

# A failure that names a folder in the ANSI code page ("Jürgen" in 1252):
# report.xml is still XML, with the name in it.
failure_naming_an_ansi_folder() {
  local message
  GTEST_FILTER='Report.*' run ansi-failure "$as_administrator" \
    cmd /c "$package_cmd" \
    --gtest_also_run_disabled_tests
  [ "$status" -eq 1 ] || fail "ansi-failure: status $status, not 1"
  if ! message=$(read_report); then
    fail "ansi-failure: report.xml is no XML"
  elif ! grep -qF 'Jürgen' <<<"$message"; then
    fail "ansi-failure: no Jürgen in the report's failure: $message"
  fi
  nothing_left ansi-failure
  rm -f "$drive_c/netmend-tests/report.xml"
}

# A second run while one runs: the first goes on and passes.
second_run_while_one_runs() {
  rm -f "$work/first"
  GTEST_FILTER='Cuts.*' "$linux_free_wine" "$as_administrator" \
    cmd /c "$package_cmd" >"$work/first" 2>&1 &
  local first=$!
  for _ in $(seq 600); do
    grep -qE '^\[ *1/' "$work/first" && break
    sleep 0.1
  done
  run second "$as_administrator" cmd /c "$package_cmd"
  refused second "Another run of these tests is going on"
  grep -q '^Status ' "$work/first" &&
    fail "second: the first run had ended before the second one ended"
  local first_status=0
  wait "$first" || first_status=$?
  [ "$first_status" -eq 0 ] || fail "first: status $first_status"
  nothing_left "the first and the second run"
  rm -f "$drive_c/netmend-tests/report.xml"
}

# A report that cannot be written: a folder has its name.
unwritable_report() {
  mkdir "$drive_c/netmend-tests/report.xml"
  GTEST_FILTER='Menu.*' run unwritable "$as_administrator" cmd /c \
    "$package_cmd"
  rmdir "$drive_c/netmend-tests/report.xml"
  [ "$status" -eq 0 ] || fail "unwritable: status $status"
  local instead
  instead=$(sed -n 's/^The report cannot be written to .*, so it goes to \(.*\)\.$/\1/p' \
    "$work/unwritable.txt")
  [ -n "$instead" ] || fail "unwritable: no sentence naming the report's place"
  case $instead in
    *'\netmend-tests-report.xml') ;;
    *) fail "unwritable: the report goes to $instead" ;;
  esac
  grep -qF "The report is $instead." "$work/unwritable.txt" ||
    fail "unwritable: the summary does not name $instead"
  [ -n "$(find "$drive_c/users" -iname netmend-tests-report.xml -size +0)" ] ||
    fail "unwritable: no report in TEMP"
  # The report it named is the one file it left there.
  find "$drive_c/users" -iname netmend-tests-report.xml -delete
  nothing_left "unwritable, once its report is taken"
}
