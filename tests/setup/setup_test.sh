#!/usr/bin/env bash
# scripts/setup.sh run as root opens nothing through a link that someone
# who can write build/ planted, and hands apt-get only package names, each
# as one word; scripts/run starts the program in the first kind's prefix;
# the servers of every kind's prefix end with the script; one run at a
# time holds the checkout's lock, which no program it starts inherits,
# and a lock held by what is no run of ours is named and refused; and a test
# prefix that an earlier, stopped run left with an unmovable file is made
# anew (tests/lib/wine_prefix.sh). The package tools, id, CMake and Wine
# are stand-ins that log what they were given; nothing is installed.
set -u
source "$(dirname "$0")/../lib/check.sh"
setup=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/checkout/scripts" "$work/checkout/build"
cp "$setup" "$work/checkout/scripts/setup.sh"
cp "$(dirname "$setup")/windows_kinds.txt" "$(dirname "$setup")/run" \
  "$(dirname "$setup")/packages.txt" "$work/checkout/scripts/"
# The etc folder's names come from the tests' screens.
mkdir -p "$work/checkout/tests/lib"
cp "$(dirname "$setup")/../tests/lib/screens.sh" \
  "$(dirname "$setup")/../tests/lib/screens.h" "$work/checkout/tests/lib/"
# The release is read from a stand-in of /etc/os-release, which each case
# writes (Debian 12's unless it says otherwise).
sed "s|/etc/os-release|$work/os-release|" "$(dirname "$setup")/packages.sh" \
  >"$work/checkout/scripts/packages.sh"
if ! grep -q "$work/os-release" "$work/checkout/scripts/packages.sh"; then
  echo "FAILED: scripts/packages.sh no longer reads /etc/os-release"
  exit 1
fi
release_is() {  # VERSION_ID, as Debian writes it
  printf 'PRETTY_NAME="Debian GNU/Linux"\nVERSION_ID="%s"\nID=debian\n' \
    "$1" >"$work/os-release"
}
release_is 12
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

# The names of scripts/packages.txt by release: where they differ, the
# release's own, never another's; where they do not, the same name.
installed_names() {
  sed -n 's/^apt-get install -y --no-install-recommends //p' "$work/ran" |
    tr ' ' '\n'
}
of_model() { installed_names | grep -c -- "^g++-mingw-w64-.*-$1\$"; }
for case in "12 win32 posix" "13 posix win32"; do
  read -r release own other <<<"$case"
  release_is "$release"
  run_setup
  check "on Debian $release it installs the $own thread model's compilers" \
    test "$(of_model "$own")" -eq 2
  check "on Debian $release none of the $other thread model's" \
    test "$(of_model "$other")" -eq 0
  check "on Debian $release the compiler-rt that every release names" \
    grep -qx libclang-rt-dev <(installed_names)
done
# A release the table does not know stops the set-up at once, naming the
# line that has no package for it: nothing is installed.
release_is 14
run_setup
check "an unknown release stops the set-up" test "$status" -ne 0
check "the refusal names the release and the line" \
  grep -q "names no package for Debian '14' in: 12:g++-mingw-w64-i686-win32" "$work/out"
check "nothing was installed for it" test ! -e "$work/ran"
release_is 12

run_setup STAND_IN_UID=1000
check "without root it only says what to run" \
  test "$status" -eq 1 -a ! -e "$work/ran"
check "the command it gives names the packages" \
  grep -q "apt-get install -y --no-install-recommends cmake make" "$work/out"
# Only "install ok installed" counts: a package removed with its files
# kept, half installed or never installed is missing.
cat >"$work/bin/dpkg-query" <<'STATUS'
#!/bin/sh
for p; do :; done
case $p in
  cmake) echo "deinstall ok config-files" ;;
  make) echo "install ok half-installed" ;;
  g++) echo "unknown ok not-installed" ;;
  *) echo "install ok installed" ;;
esac
STATUS
run_setup
check "removed, half-installed and unknown packages are missing" \
  grep -q "install -y --no-install-recommends cmake make g++$" "$work/ran"

# One run at a time in a checkout: a second waits for the first to end.
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
# The first holds the lock until the second has said that it waits (30 s
# at most), however long the second takes to get there on a loaded machine.
PATH="$work/bin:$PATH" bash -c \
  'source "$1" && lock_checkout && touch "$2/held" &&
   for _ in $(seq 300); do
     grep -q Waiting "$2/out" 2>/dev/null && break; sleep 0.1
   done && sleep 0.5 && touch "$2/first-ended"' \
  _ "$work/checkout/scripts/setup.sh" "$work" >/dev/null &
first=$!
for _ in $(seq 100); do [ -e "$work/held" ] && break; sleep 0.1; done
PATH="$work/bin:$PATH" bash -c \
  'source "$1" && lock_checkout && test -e "$2/first-ended" && echo after' \
  _ "$work/checkout/scripts/setup.sh" "$work" >"$work/out" 2>&1
wait "$first"
check "a second run says it waits for the first" \
  grep -q "Waiting for the other run" "$work/out"
check "and goes on only once the first has ended" grep -q "^after$" "$work/out"

# The lock is the script's alone: a program it starts that outlives it,
# as a Wine server may, keeps none of it, and the next run goes on at
# once.
PATH="$work/bin:$PATH" bash -c \
  'source "$1" && lock_checkout && { setsid sleep 30 </dev/null >/dev/null 2>&1 & }
   echo $! >"$2/outliving"' _ "$work/checkout/scripts/setup.sh" "$work"
PATH="$work/bin:$PATH" timeout 10 bash -c 'source "$1" && lock_checkout' _ \
  "$work/checkout/scripts/setup.sh" >"$work/out" 2>&1
status=$?
kill "$(cat "$work/outliving")" 2>/dev/null
check "a program the run started keeps no lock after it" \
  eval 'test "$status" -eq 0 && ! grep -q Waiting "$work/out"'
# A lock that no run of ours holds is named with what holds it, and not
# waited for.
(exec 8<"$work/checkout/build" && flock 8 && exec sleep 30) &
holder=$!
for _ in $(seq 50); do flock -n "$work/checkout/build" true || break; sleep 0.1; done
PATH="$work/bin:$PATH" timeout 10 bash -c 'source "$1" && lock_checkout' _ \
  "$work/checkout/scripts/setup.sh" >"$work/out" 2>&1
status=$?
kill "$holder"
check "a lock held by no run of ours is refused at once" test "$status" -eq 1
check "naming what holds it" \
  eval 'grep -q "build/ is locked by what is no run of" "$work/out" &&
    grep -qE "^  [0-9]+ sleep 30 $" "$work/out"'

# Wine and CMake: each logs the prefix it was given and its arguments.
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
for tool in wine wineserver wineboot cmake; do
  printf '#!/bin/sh\necho "WINEPREFIX=$WINEPREFIX %s $*" >>"%s"\n' \
    "$tool" "$work/ran" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
# The prefixes of the kinds of Windows, from their one table, the first
# kind's first.
mapfile -t prefixes < <(awk '!/^#/ && NF { print $3 }' \
  "$work/checkout/scripts/windows_kinds.txt")
rm -f "$work/ran"
PATH="$work/bin:$PATH" bash "$work/checkout/scripts/run" </dev/null \
  >"$work/out" 2>&1
check "scripts/run starts netmend in the first kind's prefix" \
  grep -qx "WINEPREFIX=$work/checkout/${prefixes[0]} wine build/win32/netmend.exe" \
  "$work/ran"
rm -f "$work/ran"
PATH="$work/bin:$PATH" bash -c 'source "$1" && start_wine all' _ \
  "$work/checkout/scripts/setup.sh" >"$work/out" 2>&1
for prefix in "${prefixes[@]}"; do
  check "the server of $prefix ends with the script" \
    grep -qx "WINEPREFIX=$work/checkout/$prefix wineserver -k" "$work/ran"
done

# Debian 13's Wine aborts whenever TMPDIR is set: with it the set-up
# unsets TMPDIR for the whole run; with Debian 12's it stays.
for case in "wine-10.0 (Debian 10.0~repack-6)|unset" "wine-8.0 (Debian 8.0~repack-4)|$work/own-tmp"; do
  version=${case%|*} expected=${case#*|}
  printf '#!/bin/sh\necho "%s"\n' "$version" >"$work/bin/wine"
  after=$(TMPDIR="$work/own-tmp" PATH="$work/bin:$PATH" bash -c \
    'source "$1" && echo "${TMPDIR-unset}"' _ "$work/checkout/scripts/setup.sh")
  check "with ${version%% *}, TMPDIR is $expected for the run" \
    test "$after" = "$expected"
done

# A test prefix made from a template, then left with an unmovable file in
# its etc folder, as a run stopped during the fault tests leaves it.
wine_prefix=$(dirname "$setup")/../tests/lib/wine_prefix.sh
template=$work/template
etc=drive_c/windows/system32/drivers/etc
mkdir -p "$template/$etc"
touch "$template/system.reg"
echo "template's" >"$template/$etc/hosts"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: a prefix left unmovable needs root (chattr +i)"
else
  PATH="$work/bin:$PATH" bash "$wine_prefix" start "$template" "$work/p"
  echo "a test's" >"$work/p/$etc/hosts"
  chattr +i "$work/p/$etc/hosts" "$work/p/$etc"
  PATH="$work/bin:$PATH" bash "$wine_prefix" start "$template" "$work/p" \
    >"$work/out" 2>&1
  check "a prefix left with an unmovable file is made anew" \
    test "$?" -eq 0 -a "$(cat "$work/p/$etc/hosts" 2>&1)" = "template's"
  chattr -R -i "$work/p" 2>/dev/null
fi
checks_done
