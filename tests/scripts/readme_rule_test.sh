#!/usr/bin/env bash
# The readme_txt check itself, over small files: it passes a README.txt
# of CR LF lines up to 78 columns with its title underlined, and fails one
# with a 79-column line, one with a line that ends in LF alone, one whose
# underline is short, those whose title names another version (one that
# begins with this one's among them), and one that quotes another default
# hosts line than the program's, or none.
set -u
source "$(dirname "$0")/../lib/check.sh"
readme_test=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
columns() { printf '%*s' "$1" '' | tr ' ' x; }

line='127.0.0.1       localhost'
# Writes a README.txt of the given lines, each ended by CR LF, and one
# that quotes the default line.
readme() {  # LINE...
  printf '%s\r\n' "$@" "  the default line (\"$line\")" >"$work/README.txt"
}
passes() {
  bash "$readme_test" "$work/README.txt" 1.5.1 "$line" >"$work/out" 2>&1
}
fails() { ! passes; }
show_failure() { cat "$work/out"; }

readme "netmend 1.5.1 - repair" "======================" "" "  $(columns 76)"
check "a file by the rules passes, a 78-column line in it" passes
readme "netmend 1.5.1 - repair" "======================" "" "  $(columns 77)"
check "a 79-column line fails it" fails
readme "netmend 1.5.1 - repair" "======================" "" "text"
printf 'a line ending in LF alone\n' >>"$work/README.txt"
check "a line ending in LF alone fails it" fails
readme "netmend 1.5.1 - repair" "=====================" "" "text"
check "a short underline fails it" fails
for title in "netmend 1.5 - repair" "netmend 1.5.10 - repair" \
             "netmend 1.5.1.2 - repair" "netmend 1.5.1- repair"; do
  readme "$title" "$(printf '%*s' ${#title} '' | tr ' ' '=')" "" "text"
  check "the title '$title' fails it" fails
done
readme "netmend 1.5.1 - repair" "======================" "" \
  '  or "127.0.0.1 localhost" elsewhere'
check "another default line quoted fails it" fails
printf '%s\r\n' "netmend 1.5.1 - repair" "======================" "" text \
  >"$work/README.txt"
check "no default line quoted fails it" fails
checks_done
