#!/usr/bin/env bash
# scripts/test-debian13's own rules, in a copy of the scripts with
# stand-ins for id, debootstrap, chroot, unshare, mount and findmnt: it
# makes the Debian 13 root with the set-up's packages for release 13, once,
# and again only when that list changes or the last making failed (the
# stamp is written last); it removes no root that something is mounted
# in; it refuses without root; and the run inside gets the checkout, its
# own build folder over build/, /proc, /sys and /dev, no TMPDIR (whatever
# the caller's), and scripts/test or the command given.
set -u
source "$(dirname "$0")/../lib/check.sh"
scripts=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checkout=$work/checkout
mkdir -p "$work/bin" "$checkout/build"
cp -r "$scripts" "$checkout/scripts"
system=$checkout/build/debian13/root

stand_in() {  # NAME BODY
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stand_in id 'echo "${STAND_IN_UID:-0}"'
# debootstrap makes a root with the file the run binds the bundle onto;
# it fails when told to.
stand_in debootstrap '
echo "debootstrap $*" >>"$STAND_IN_LOG"
[ -z "${STAND_IN_DEBOOTSTRAP_FAILS:-}" ] || exit 1
for target; do :; done
target=$3
mkdir -p "$target/etc/ssl/certs" "$target/proc" "$target/sys" "$target/dev"'
# chroot: what it runs there.
stand_in chroot 'echo "chroot ${*:2}" >>"$STAND_IN_LOG"'
# unshare runs its command (a mount namespace is not made), mount logs.
stand_in unshare '
while [ "$1" != -- ]; do shift; done
shift
exec "$@"'
stand_in mount 'for a; do :; done; echo "mount $a" >>"$STAND_IN_LOG"'
stand_in findmnt 'printf "%s\n" ${STAND_IN_MOUNTED:-}'

run() {  # [VAR=VALUE...] [-- COMMAND...]
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  rm -f "$work/log"
  env STAND_IN_LOG="$work/log" TMPDIR="$work" "${vars[@]}" \
    PATH="$work/bin:$PATH" "$checkout/scripts/test-debian13" "$@" \
    </dev/null >"$work/out" 2>&1
  status=$?
  touch "$work/log"
}
made() { grep -q "^debootstrap --variant=minbase trixie $system " "$work/log"; }
show_failure() { cat "$work/out" "$work/log"; }

run STAND_IN_UID=1000
check "without root it refuses" test "$status" -eq 1 -a ! -s "$work/log"
check "and says to run it as root" grep -q "run it as root" "$work/out"

run
check "the first run makes the root" made
check "with the posix thread model's compilers, as Debian 13's set-up" \
  grep -q "^chroot env DEBIAN_FRONTEND=noninteractive apt-get install .* g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix .* git$" \
  "$work/log"
check "and runs scripts/test in the checkout there" \
  grep -q "^chroot env -u TMPDIR .* bash -c .* $checkout scripts/test$" \
  "$work/log"
check "with no TMPDIR, though the caller has one" \
  grep -q "^chroot env -u TMPDIR " "$work/log"
for target in "$system$checkout" "$system$checkout/build" "$system/proc" \
              "$system/sys" "$system/dev"; do
  check "${target#"$system"} is mounted" grep -qx "mount $target" "$work/log"
done
check "the checkout's build/ inside is a folder of the root's run" \
  test -d "$checkout/build/debian13/build"

run -- bash -c true
check "a second run keeps the root" eval '! made'
check "and runs the command given" \
  grep -q "^chroot env -u TMPDIR .* $checkout bash -c true$" "$work/log"

echo "tcpdump" >>"$checkout/scripts/packages.txt"
run STAND_IN_MOUNTED="$system/proc"
check "a root with something mounted in it is not removed" \
  test "$status" -eq 1 -a -d "$system" && eval '! made'
check "and it says so" grep -q "Something is mounted under" "$work/out"

run STAND_IN_DEBOOTSTRAP_FAILS=1
check "a changed list makes the root again" made
check "a failed making fails the run" test "$status" -eq 1
check "and names its log" grep -q "see build/debian13/make.log" "$work/out"
run
check "the run after a failed making makes it again" made
check "and then passes" test "$status" -eq 0
run
check "and the next keeps it" eval '! made'
checks_done
