#!/usr/bin/env bash
# A console test ended by ctest's time limit (SIGKILL, which no trap sees)
# leaves nothing behind: its watchdog ends its tmux server, and with it
# the netmend and Wine processes there, and puts the etc folder back.
# Usage: watchdog_test.sh CONSOLE_TEST BUILD_DIR BITS VERSION
set -u
console_test=$1
: "${WINEPREFIX:?}"
etc="$WINEPREFIX/drive_c/windows/system32/drivers/etc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

snapshot() {
  (cd "$etc" && ls -l --time-style=+ && cat hosts Originalhosts.bak Lasthosts.bak 2>/dev/null)
}
snapshot >"$work/before"
show_failure() { diff <(snapshot) "$work/before"; }

# The console test's first steps run choice 2, which backs up the hosts
# file: it is ended right after that, with the etc folder changed.
bash "$console_test" "$2" "$3" "$4" >"$work/out" 2>&1 &
test_pid=$!
for _ in $(seq 600); do
  [ -e "$etc/Originalhosts.bak" ] && break
  sleep 0.1
done
check "the console test changed the etc folder" test -e "$etc/Originalhosts.bak"
kill -KILL "$test_pid"
wait "$test_pid" 2>/dev/null

server_gone() { ! tmux -L "netmend-console-$test_pid" list-sessions >/dev/null 2>&1; }
etc_back() { snapshot | cmp -s - "$work/before"; }
# No netmend that the console test started runs any more (one left would
# hold its turn and the hosts files); the console test marks its own.
netmend_gone() {
  local pid
  for pid in $(pgrep -f 'netmend\.exe'); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" |
      grep -qxF "NETMEND_CONSOLE_TEST=$test_pid" && return 1
  done
  return 0
}
settled() { server_gone && etc_back && netmend_gone; }
for _ in $(seq 200); do
  settled && break
  sleep 0.1
done
check "its tmux server is gone" server_gone
check "its etc folder is as it was" etc_back
check "no netmend of its is left running" netmend_gone
checks_done
