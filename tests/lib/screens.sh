# netmend's keys and one-line words as tests/lib/screens.h spells them,
# for the tests and the benchmark written in the shell: they live in that
# one place. Sourced, not run.

# Prints the text screens.h names NAME (kQuitAnswer, kNoLast, say); a name
# it no longer has ends the caller with a word.
screens_text() {  # NAME
  local value
  value=$(sed -n "s/^inline const std::string $1 = \"\([^\"]*\)\";\$/\1/p" \
    "$(dirname "${BASH_SOURCE[0]}")/screens.h")
  if [ -z "$value" ]; then
    echo "tests/lib/screens.h names no $1" >&2
    exit 1
  fi
  printf '%s' "$value"
}
