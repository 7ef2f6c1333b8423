# The checks of the shell tests, sourced by each. "check NAME COMMAND..."
# runs COMMAND and says "ok: NAME" or "FAILED: NAME"; a test that defines
# show_failure has it called after each failure, to show what it saw.
# "checks_done" says how many passed and failed, and returns 0 only when
# none failed.
failures=0
passes=0

check() {  # NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
    echo "ok: $name"
  else
    failures=$((failures + 1))
    echo "FAILED: $name"
    if declare -F show_failure >/dev/null; then
      show_failure
    fi
  fi
}

checks_done() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
