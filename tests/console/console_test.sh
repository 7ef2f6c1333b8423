#!/usr/bin/env bash
# netmend in a real terminal under Wine: tmux types the keys and reads the
# screen, so that the console side of the program is what is checked.
# Usage: console_test.sh BUILD_DIR BITS VERSION   (the win32 or win64
# build directory, 32 or 64 for the kind of program it builds, and the
# version its banner shows)
set -u
build=$(cd "$1" && pwd)
bits=$2
version=$3
: "${WINEPREFIX:?}"
# Every program this test starts carries its mark, so that the watchdog's
# test knows them from any other test's.
export NETMEND_CONSOLE_TEST=$$
export TERM=${TERM:-xterm}
etc="$WINEPREFIX/drive_c/windows/system32/drivers/etc"
work=$(mktemp -d)
log="$work/tools.log"
sock="netmend-console-$$"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/screens.sh"
quit=$(screens_text kQuitAnswer)
troubleshoot=$(screens_text kTroubleshootAnswer)
hosts_reset=$(screens_text kHostsResetAnswer)
restore_choice=$(screens_text kRestoreAnswer)
no_last=$(screens_text kNoLast)
no_original=$(screens_text kNoOriginal)

# The tmux server lives on by itself: it must not keep the checkout's lock
# (fd 9, taken by scripts/test) or any of ctest's pipes.
tmux_() { tmux -L "$sock" "$@" 9>&-; }

# Puts the etc folder's three files back as they were, content and
# attributes; ends the tmux server first, and on a prefix of the test's
# own its Wine server, which ends every program still running there. Also
# run by the watchdog below, with the folders and the etc folder's names
# (screens.h) as arguments.
restore_etc='
  tmux -L "$1" kill-server 2>/dev/null
  [ "${NETMEND_OWN_PREFIX:-}" = 1 ] && wineserver -k 2>/dev/null
  [ -d "$3" ] || exit 0  # cleaned up already
  for f in $4; do
    chmod u+w "$2/$f" 2>/dev/null
    rm -rf "${2:?}/$f"
    [ -e "$3/etc/$f" ] && cp -a "$3/etc/$f" "$2/$f"
  done
  rm -rf "$3"'
etc_file_names=$(screens_text kEtcFileNames) || exit 1
cleanup() {
  bash -c "$restore_etc" cleanup "$sock" "$etc" "$work" "$etc_file_names" 9>&-
}
mkdir "$work/etc"
for f in hosts Originalhosts.bak Lasthosts.bak; do
  [ -e "$etc/$f" ] && cp -a "$etc/$f" "$work/etc/$f"
done
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
# ctest ends a test past its time limit with SIGKILL, which no trap sees: a
# watchdog outside this script's process tree does the same clean-up, and
# so ends the netmend and Wine processes in the tmux server, once this
# script is gone.
setsid -f bash -c "while kill -0 $$ 2>/dev/null; do sleep 1; done
                   $restore_etc" watchdog "$sock" "$etc" "$work" \
  "$etc_file_names" \
  </dev/null >/dev/null 2>&1 9>&-

# Each copy of netmend runs in a tmux session of its own: "netmend", and
# "second" for a second copy. PANE is one of them, "netmend" if not given.
screen() { tmux_ capture-pane -p -t "${1:-netmend}" 2>/dev/null; }

# Waits up to 30 seconds for TEXT to be on the screen.
wait_for() {  # TEXT [PANE]
  local text=$1 i
  for i in $(seq 300); do
    screen "${2:-netmend}" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}

# Waits for TEXT, then for Wine's console to have put the terminal into
# raw mode, which it does when the program first reads: keys typed before
# that would be taken by the terminal as a cooked line, and their Enter
# handed on as Ctrl+J, which ends no line.
wait_ready() {  # TEXT [PANE]
  local tty i
  wait_for "$1" "${2:-netmend}" || return 1
  tty=$(tmux_ display -p -t "${2:-netmend}" '#{pane_tty}')
  for i in $(seq 300); do
    stty -F "$tty" -a 2>/dev/null | grep -q -- '-icanon' && return 0
    sleep 0.1
  done
  return 1
}

show_failure() {
  echo "--- screen:"
  screen | sed '/^$/d'
  echo "--- tools: $( { tr -d '\r' | tr '\n' ';'; } <"$log" 2>/dev/null)"
}

# Runs COMMAND in a new 100x40 terminal session PANE, with the stand-in
# tools first on PATH; the shell in it shows the exit status when the
# program ends.
launch() {  # PANE COMMAND
  tmux_ new-session -d -s "$1" -x 100 -y 40 \
    "cd '$build' && WINEPATH='$(winepath -w "$build/standins")' \
     NETMEND_TOOL_LOG='$(winepath -w "$log")' $2; \
     echo \"EXIT=\$?\"; sleep 600"
}

# Starts netmend afresh, alone in the "netmend" session. It has the
# console to itself, as in a window of its own, unless "in_cmd" is given:
# then it runs inside Wine's cmd, which shares it. Any other argument is
# added to the command line (a redirection, say).
start() {
  local run="wine netmend.exe"
  if [ "${1:-}" = in_cmd ]; then
    run="wine cmd /c netmend.exe"
  elif [ -n "${1:-}" ]; then
    run="wine netmend.exe $1"
  fi
  tmux_ kill-server 2>/dev/null
  rm -f "$log"
  launch netmend "$run"
}

not_on_screen() { ! screen "${2:-netmend}" | grep -qF -- "$1"; }  # TEXT [PANE]
still_waiting() { sleep 2; not_on_screen "EXIT=" "${1:-netmend}"; }  # [PANE]
tools_have() { grep -qF -- "$1" "$log" 2>/dev/null; }
tools_lack() { ! tools_have "$1"; }
lacks_text() { ! grep -qF -- "$1" "$2"; }

# 1. The banner and the menu are on the screen before a key is typed.
start
check "menu shows before any key" wait_ready "Type the number then press [Enter] to choose:"
check "banner shows" wait_for "Ver. $version Designed for Windows XP -=Vornak=-"

# 2. "2 1" at the menu: choice 2 runs, and its restart question waits, since
#    the rest of the typed line was dropped before the first command ran.
tmux_ send-keys -t netmend "$hosts_reset 1" Enter
check "choice 2 reaches its restart question" wait_for "2. Restart later"
check "the restart question waits for a new answer" still_waiting
check "no restart from the dropped rest of the line" tools_lack "shutdown"
check "cls cleared the banner" not_on_screen "Ver. $version"
tmux_ send-keys -t netmend "2" Enter
check "answering 2 ends the program with 0" wait_for "EXIT=0"
check "no restart after 2" tools_lack "shutdown"

# The same line from a file answers the restart question too.
rm -f "$log"
printf '2 1\r\n' >"$work/answers"
(cd "$build" && WINEPATH="$(winepath -w "$build/standins")" \
  NETMEND_TOOL_LOG="$(winepath -w "$log")" wine netmend.exe <"$work/answers" >/dev/null 2>&1)
status=$?
check "from a file, 2 1 restarts" tools_have "shutdown -t 10 -r -c"
check "from a file, the program ends with 0" test "$status" -eq 0

# 3. Choice 4: cls clears the screen, pause waits for a key each time.
start
wait_ready "Type the number then press [Enter] to choose:"
tmux_ send-keys -t netmend "$troubleshoot" Enter
check "pause shows its prompt" wait_for "Press any key to continue"
check "cls cleared the menu" not_on_screen "$quit. Quit"
check "pause waits for a key" still_waiting
check "the advice waits behind the first pause" not_on_screen "Read all instructions"
tmux_ send-keys -t netmend " "
check "after a key the advice shows" wait_for "Read all instructions before taking action."
check "the second pause waits" still_waiting
tmux_ send-keys -t netmend " "
check "the last key ends the program with 0" wait_for "EXIT=0"

# 4. Quit ends at once, with status 0, when the question is answered.
start
wait_ready "Type the number then press [Enter] to choose:"
tmux_ send-keys -t netmend "9" Enter
check "an answer out of range is asked for again" still_waiting
tmux_ send-keys -t netmend "$quit" Enter
check "quit ends the program with 0" wait_for "EXIT=0"

# 5. Choice 3 in a console of its own holds its result until a key is
#    pressed; inside a shell's console it ends at once.
#    Wine starts a 64-bit program from a terminal through its start.exe,
#    which stays on the console, so only the 32-bit build (the one we ship)
#    can have a console to itself here.
# Starts netmend (as start does) and answers ANSWER to choice 3. With its
# output in a file nothing shows: only the terminal's raw mode is waited
# for, and the keys wait in the console until they are read.
restore() {  # ANSWER [start's argument]
  local answer=$1 prompt="Type the number then press [Enter] to choose:"
  local menu="3. Quit"
  shift
  case "${1:-}" in ">"*) prompt="" menu="" ;; esac
  start "$@"
  wait_ready "$prompt"
  tmux_ send-keys -t netmend "$restore_choice" Enter
  wait_for "$menu"
  tmux_ send-keys -t netmend "$answer" Enter
}

rm -f "$etc/Lasthosts.bak" "$etc/Originalhosts.bak"
if [ "$bits" = 32 ]; then
  restore 2
  check "own console: the result shows" wait_for "$no_last"
  check "own console: pause shows its prompt" wait_for "Press any key to continue"
  check "own console: pause waits for a key" still_waiting
  tmux_ send-keys -t netmend " "
  check "own console: the key ends the program with 0" wait_for "EXIT=0"

  restore 1
  check "own console, answer 1: the result shows" \
    wait_for "$no_original"
  check "own console, answer 1: pause waits for a key" still_waiting
  check "own console, answer 1: pause shows its prompt" \
    wait_for "Press any key to continue"
  tmux_ send-keys -t netmend " "
  check "own console, answer 1: the key ends it with 0" wait_for "EXIT=0"

  restore 3
  check "own console, quit: ends with 0 at once" wait_for "EXIT=0"
  check "own console, quit: no pause" not_on_screen "Press any key to continue"

  # A second copy, in a console of its own, while the first waits at its
  # restore menu: its word stays until a key is pressed, and it changes
  # nothing.
  start
  wait_ready "Type the number then press [Enter] to choose:"
  tmux_ send-keys -t netmend "$restore_choice" Enter
  wait_for "3. Quit"
  rm -f "$log"
  launch second "wine netmend.exe"
  wait_ready "Type the number then press [Enter] to choose:" second
  tmux_ send-keys -t second "$hosts_reset" Enter
  check "second copy: says another copy is running" \
    wait_for "netmend is already running: finish it first." second
  check "second copy: pause shows its prompt" \
    wait_for "Press any key to continue" second
  check "second copy: waits for a key" still_waiting second
  tmux_ send-keys -t second " "
  check "second copy: the key ends it with 3" wait_for "EXIT=3" second
  check "second copy: no tool ran" tools_lack "ipconfig"
  check "second copy: no hosts file made" test ! -e "$etc/Originalhosts.bak"
  tmux_ send-keys -t netmend "3" Enter
  check "first copy: quits with 0 after the second" wait_for "EXIT=0"

  # Answers from a file: the pause would take its key from the file.
  printf '%s\r\n2\r\n' "$restore_choice" >"$work/restore-answers"
  start "<'$work/restore-answers'"
  check "answers from a file: ends with 0 at once" wait_for "EXIT=0"
  check "answers from a file: the result shows" \
    wait_for "$no_last"
  check "answers from a file: no pause" \
    not_on_screen "Press any key to continue"

  # Output to a file: a pause there would wait unseen.
  restore 2 ">'$work/restore-output'"
  check "output to a file: ends with 0 at once" wait_for "EXIT=0"
  check "output to a file: the result is in the file" \
    grep -qF "$no_last" "$work/restore-output"
  check "output to a file: no pause prompt in it" \
    lacks_text "Press any key to continue" "$work/restore-output"
else
  echo "skipped: own console (a 64-bit program shares its console with start.exe under Wine)"
fi

restore 2 in_cmd
check "shared console: the program ends with 0 at once" wait_for "EXIT=0"
check "shared console: no pause" not_on_screen "Press any key to continue"
check "shared console: the result shows" wait_for "$no_last"

checks_done
