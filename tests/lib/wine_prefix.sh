#!/usr/bin/env bash
# A Wine prefix of one ctest part's own, so that parts that change a
# Windows folder's files run side by side, and the prefix a developer
# uses with scripts/run keeps its files.
#   wine_prefix.sh start TEMPLATE PREFIX   make PREFIX anew from TEMPLATE,
#                                          start its server
#   wine_prefix.sh stop PREFIX             end its server
# The copy is of hard links, made in a moment and taking no room, but for
# what is written in place and would change the template through a link:
# the registry files, which Wine rewrites, the etc folder and the Windows
# folder's ini files, which the tests and Wine write. Every other file
# the tests change they move aside or add, never write into.
set -eu
stop() { WINEPREFIX=$1 wineserver -k 2>/dev/null || true; }

case $1 in
start)
  template=$2 prefix=$3
  stop "$prefix"
  # A run stopped while a fault test kept a file of this prefix unmovable
  # (Linux's chattr +i, as root: the tools of package_test.sh
  # --unmovable-tools, the fault tests' files in TEMP) left the flag on,
  # and the file cannot go until it is cleared. Links are not followed.
  if ! rm -rf "$prefix" 2>/dev/null; then
    chattr -R -i "$prefix" 2>/dev/null || true
    rm -rf "$prefix"
  fi
  mkdir -p "$(dirname "$prefix")"
  cp -al "$template" "$prefix"
  etc=drive_c/windows/system32/drivers/etc
  for path in "$template"/*.reg "$template"/drive_c/windows/*.ini \
              "$template/$etc"; do
    [ -e "$path" ] || continue
    copy="$prefix/${path#"$template"/}"
    rm -rf "$copy"
    cp -a "$path" "$copy"
  done
  # The server and Wine's background services, which start with its first
  # program, keep the handles they were given open: given /dev/null, they
  # do not hold the pipe ctest reads until it ends, which would keep this
  # step from ending until the server does. The server stays up between
  # the part's programs and ends 30 s after the last one.
  WINEPREFIX=$prefix wineserver -p30 </dev/null >/dev/null 2>&1
  WINEPREFIX=$prefix wine cmd /c exit </dev/null >/dev/null 2>&1
  ;;
stop)
  stop "$2"
  ;;
*)
  echo "usage: $0 start TEMPLATE PREFIX | stop PREFIX" >&2
  exit 2
  ;;
esac
