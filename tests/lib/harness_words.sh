# Reads tests/lib/harness_words.txt for the shell scripts of the harness.
# Sourced, not run.

# Prints the text harness_words.txt gives NAME; a name it no longer has
# ends the caller with a word.
harness_word() {  # NAME
  local value
  value=$(sed -n "s/^$1=//p" "$(dirname "${BASH_SOURCE[0]}")/harness_words.txt")
  if [ -z "$value" ]; then
    echo "tests/lib/harness_words.txt names no $1" >&2
    exit 1
  fi
  printf '%s' "$value"
}
