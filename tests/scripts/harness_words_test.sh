#!/usr/bin/env bash
# The words of tests/lib/harness_words.txt are written there alone: no
# program or script of the harness spells one again (its tests may, to see
# that a rewording reaches both sides), and each is read where it is used.
set -u
source "$(dirname "$0")/../lib/check.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
words=$root/tests/lib/harness_words.txt
# The harness itself, not its tests' fixtures.
sides=("$root/scripts/run_ctest.py" "$root/tests/e2e/run_e2e.sh"
       "$root/tests/e2e/package_test.sh" "$root/tests/CMakeLists.txt"
       "$root/tests/e2e/CMakeLists.txt")
sides+=("$root"/tests/e2e/*.cc "$root"/tests/e2e/*.h)

spelled_again() {  # TEXT: the files of the harness that hold it
  grep -lF -- "$1" "${sides[@]}" || true
}
read_by() {  # NAME: the files that ask for it by name
  grep -lE -- "harness_word(_| |\\(\")$1\\b" "${sides[@]}" || true
}
show_failure() { :; }
while IFS='=' read -r name value; do
  case $name in '#'* | '') continue ;; esac
  # A suite's name is also its code's; its words only here.
  case $name in *_suites) ;; *)
    check "\"$value\" is spelled in harness_words.txt alone" \
      test -z "$(spelled_again "$value")" ;;
  esac
  check "$name is read where it is used" test -n "$(read_by "$name")"
done <"$words"
checks_done
