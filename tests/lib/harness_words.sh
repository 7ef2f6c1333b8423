# Reads tests/lib/harness_words.txt for the shell scripts of the harness.
# Sourced, not run.

# Prints the text harness_words.txt gives NAME; a name it no longer has
# ends the caller with a word. The callers ask inside $(...), whose exit
# would end only that subshell and leave the caller with an empty word
# (which, as a pattern, matches every line): the script itself is ended.
harness_word() {  # NAME
  local value
  value=$(sed -n "s/^$1=//p" "$(dirname "${BASH_SOURCE[0]}")/harness_words.txt")
  if [ -z "$value" ]; then
    echo "tests/lib/harness_words.txt names no $1" >&2
    [ "$BASH_SUBSHELL" -eq 0 ] || kill -s TERM "$$"
    exit 1
  fi
  printf '%s' "$value"
}
