#!/usr/bin/env bash
# The words of tests/lib/harness_words.txt are written there alone: no
# program or script of the harness spells one again (its tests may, to see
# that a rewording reaches both sides), and each is read where it is used;
# harness_words.sh ends its caller on a name the file does not have.
set -u
source "$(dirname "$0")/../lib/check.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
words=$root/tests/lib/harness_words.txt
# The harness itself, not its tests' fixtures.
sides=("$root/scripts/run_ctest.py" "$root"/tests/e2e/package/*.sh
       "$root/tests/CMakeLists.txt" "$root/tests/e2e/CMakeLists.txt")
sides+=("$root"/tests/e2e/*/*.cc "$root"/tests/e2e/*/*.h
       "$root"/tests/e2e/*/*/*.cc "$root"/tests/e2e/*/*/*.h)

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

# harness_words.sh as its callers use it, inside $(...): a known name
# gives its text; a name it does not have ends the caller with a word,
# under set -u alone (run_e2e.sh) and under set -e, in a command's
# argument (package_test.sh), before the caller goes on with an empty one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
show_failure() { cat "$work/out"; }
caller() {  # OPTIONS LINE
  printf 'set %s\nsource "%s"\n%s\necho "went on with [$word]"\n' \
    "$1" "$root/tests/lib/harness_words.sh" "$2" >"$work/caller.sh"
  # (Bash says "Terminated" of a script so ended: not of the test.)
  { bash "$work/caller.sh" >"$work/out" 2>&1; } 2>/dev/null
}
ended() {
  [ "$1" -ne 0 ] && grep -qx "tests/lib/harness_words.txt names no no_such" \
    "$work/out" && ! grep -q "went on" "$work/out"
}
caller -u 'word=$(harness_word rerun)'
check "a known name gives its text" \
  grep -qxF "went on with [$(sed -n 's/^rerun=//p' "$words")]" "$work/out"
caller -u 'word=$(harness_word no_such)'
check "a name it does not have ends a caller under set -u" ended $?
caller -euo\ pipefail 'word=x; echo a | grep -q "^$(harness_word no_such) "'
check "and one under set -e, asking in a command's argument" ended $?
checks_done
