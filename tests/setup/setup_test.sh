#!/usr/bin/env bash
# scripts/setup.sh run as root opens nothing through a link that someone
# who can write build/ planted, and hands apt-get only package names, each
# as one word. The package tools and id are stand-ins that log what they
# were given; nothing is installed.
set -u
source "$(dirname "$0")/../lib/check.sh"
setup=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/checkout/scripts" "$work/checkout/build"
cp "$setup" "$work/checkout/scripts/setup.sh"
for tool in dpkg apt-get; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$work/ran" >"$work/bin/$tool"
done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"  # nothing is installed
printf '#!/bin/sh\necho "${STAND_IN_UID:-0}"\n' >"$work/bin/id"
chmod +x "$work/bin/"*

# Sources the set-up as scripts/run does, then takes the checkout's lock;
# its output and status are kept.
run_setup() {  # [VAR=VALUE...]
  rm -f "$work/ran"
  env "$@" PATH="$work/bin:$PATH" bash -c \
    'source "$1" && lock_checkout' _ "$work/checkout/scripts/setup.sh" \
    >"$work/out" 2>&1
  status=$?
}
show_failure() { cat "$work/out"; cat "$work/ran" 2>/dev/null; }

# A file of someone else's that links under build/ point to.
echo "keep me" >"$work/victim"
ln -s "$work/victim" "$work/checkout/build/apt.log"
ln -s "$work/victim" "$work/checkout/build/.lock"
run_setup
check "it installs as root" test "$status" -eq 0
check "apt-get was handed the missing packages" \
  grep -q "^apt-get install -y --no-install-recommends cmake make " "$work/ran"
check "a file that links under build/ point to is left whole" \
  test "$(cat "$work/victim")" = "keep me"

run_setup NETMEND_EXTRA_PACKAGES="gdb strace"
check "extra packages go to apt-get, each as one word" \
  grep -q " osslsigncode gdb strace$" "$work/ran"

run_setup NETMEND_EXTRA_PACKAGES="gdb; touch $work/pwned"
check "a name with a ';' is refused" test "$status" -ne 0
check "the refusal names it" grep -q "'gdb;' is not a package name" "$work/out"
check "nothing ran for it" test ! -e "$work/ran" -a ! -e "$work/pwned"

run_setup STAND_IN_UID=1000
check "without root it only says what to run" \
  test "$status" -eq 1 -a ! -e "$work/ran"
check "the command it gives names the packages" \
  grep -q "apt-get install -y --no-install-recommends cmake make" "$work/out"
checks_done
