#!/usr/bin/env bash
# README.txt as the package holds it: CR LF line ends, no line over 78
# columns, a title that names the version VERSION of the zip, and its
# underline as long as the title; where it quotes the default hosts line,
# it quotes DEFAULT_LINE, the program's (when given).
# Usage: readme_test.sh README.TXT VERSION [DEFAULT_LINE]
set -u
source "$(dirname "$0")/../lib/check.sh"
readme=$1
version=$2
default_line=${3:-}

lines_over_78() {
  tr -d '\r' <"$readme" | awk 'length($0) > 78 { print FNR ": " $0 }'
}
show_failure() { lines_over_78; }

check "every line ends in CR LF" \
  test "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")"
check "no line over 78 columns" test -z "$(lines_over_78)"
title=$(sed -n 1p "$readme" | tr -d '\r')
check "the title names the zip's version" \
  test "${title#"netmend $version "}" != "$title"
underline=$(sed -n 2p "$readme" | tr -d '\r')
check "the underline is as long as the title" \
  test "$underline" = "$(printf '%*s' ${#title} '' | tr ' ' '=')"
# Each quoted line with the loopback address is the program's line.
quoted_lines() {
  tr -d '\r' <"$readme" | tr '\n' ' ' | grep -o '"127\.0\.0\.1[^"]*"' || true
}
if [ -n "$default_line" ]; then
  check "the default line is quoted, as the program writes it" \
    test -n "$(quoted_lines)" -a -z "$(quoted_lines | grep -vxF "\"$default_line\"")"
fi
checks_done
