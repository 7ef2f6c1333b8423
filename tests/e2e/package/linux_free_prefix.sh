# The Linux-free prefix of package_test.sh and its tripwires: no drive but
# C:, the real network tools' names taken by tripwires, the package
# unzipped to C:\netmend-tests, a Wine that passes on nothing of Linux's,
# and what the checks compare after each run (the etc folder, the tools,
# what lies in TEMP, report.xml). Sourced by package_test.sh, whose
# globals (drive_c, work, mode, german, german_x64, tripwire, elevated,
# wine) it reads; make_the_prefix sets tools_before, etc_before,
# left_before, linux_free_wine, linux_free_wineserver and as_administrator.
tools=(ipconfig netsh nbtstat shutdown)
# The tool files of the system folders (made after the tripwires are in).
tool_files() {
  local dir tool
  for dir in system32 syswow64; do
    [ -d "$drive_c/windows/$dir" ] || continue
    for tool in "${tools[@]}"; do echo "$drive_c/windows/$dir/$tool.exe"; done
  done
}
unmovable() {  # +i or -i
  [ "$mode" = --unmovable-tools ] || return 0
  tool_files | xargs -r chattr "$1"
}

# No drive but C:, which lies in the prefix.
remove_other_drives() {
  local drive
  for drive in "$WINEPREFIX"/dosdevices/*:; do
    [ "$(basename "$drive")" = c: ] || rm -f "$drive"
  done
}

# A tripwire under each real network tool's name in the system folders,
# preferred over Wine's own.
plant_tripwires() {
  local dir tool
  for dir in system32 syswow64; do
    [ -d "$drive_c/windows/$dir" ] || continue
    for tool in "${tools[@]}"; do
      rm -f "$drive_c/windows/$dir/$tool.exe"
      cp "$tripwire" "$drive_c/windows/$dir/$tool.exe"
    done
  done
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]\r\n'
    for tool in "${tools[@]}"; do printf '"%s.exe"="native"\r\n' "$tool"; done
  } >"$drive_c/netmend-tripwires.reg"
  "$wine" regedit /s 'C:\netmend-tripwires.reg' </dev/null >/dev/null 2>&1
  rm -f "$drive_c/netmend-tripwires.reg"
  rm -rf "$drive_c/netmend-tripwire" "$drive_c/netmend-tests"
}

# The German interpreter as the system's cmd.exe of each system folder, the
# real one beside it in real\cmd.exe; Wine is told to take the file for
# cmd.exe, and its own program where the file is only Wine's placeholder
# (the real one's).
german_interpreter() {
  local dir
  for dir in system32 syswow64; do
    [ -d "$drive_c/windows/$dir" ] || continue
    if [ ! -e "$drive_c/windows/$dir/real/cmd.exe" ]; then
      mkdir -p "$drive_c/windows/$dir/real"
      mv "$drive_c/windows/$dir/cmd.exe" "$drive_c/windows/$dir/real/cmd.exe"
    fi
    rm -f "$drive_c/windows/$dir/cmd.exe"
    # The native folder of a 64-bit Windows holds the 64-bit interpreter.
    if [ "$dir" = system32 ] && [ -d "$drive_c/windows/syswow64" ]; then
      cp "$german_x64" "$drive_c/windows/$dir/cmd.exe"
    else
      cp "$german" "$drive_c/windows/$dir/cmd.exe"
    fi
  done
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]\r\n"cmd.exe"="native,builtin"\r\n' \
    >"$drive_c/netmend-german.reg"
  "$wine" regedit /s 'C:\netmend-german.reg' </dev/null >/dev/null 2>&1
  rm -f "$drive_c/netmend-german.reg" "$drive_c/netmend-german.log"
}

# The tools unmovable (--unmovable-tools), and Linux shows its mark on
# each.
make_the_tools_unmovable() {
  local tool
  unmovable +i
  [ "$mode" = --unmovable-tools ] || return 0
  while read -r tool; do
    lsattr -d "$tool" 2>/dev/null | cut -d' ' -f1 | grep -q i ||
      fail "$tool was not made unmovable"
  done < <(tool_files)
}

# The etc folder's files: name, mode, Wine's DOS attributes, content.
etc_state() {
  python3 - "$drive_c/windows/system32/drivers/etc" <<'PY'
import hashlib, os, sys
etc = sys.argv[1]
for name in sorted(os.listdir(etc)):
    path = os.path.join(etc, name)
    try:
        marks = os.getxattr(path, "user.DOSATTRIB").hex()
    except OSError:
        marks = "-"
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    print(name, oct(os.stat(path).st_mode), marks, digest)
PY
}
# Wine itself needs HOME and PATH, and a UTF-8 LC_CTYPE to give Linux a
# name for a file whose name is not ASCII (C:\Users\Jürgen); nothing else
# of Linux's goes in. The prefix's server is ended in that same
# environment: Debian's Wine keeps the server's socket under TMPDIR, which
# the package's Wine runs without, so a wineserver -k with the caller's
# TMPDIR would reach no server and end nothing.
write_linux_free() {  # PATH PROGRAM: PATH runs PROGRAM so
  cat >"$1" <<WRAPPER
#!/bin/sh
cd /
exec env -i HOME="\$HOME" PATH=/usr/bin:/bin LC_CTYPE=C.UTF-8 \\
  WINEPREFIX="$WINEPREFIX" \\
  WINEARCH="${WINEARCH:-}" WINEDEBUG="${WINEDEBUG:--all}" \\
  WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" \\
  \${GTEST_TOTAL_SHARDS:+GTEST_TOTAL_SHARDS=\$GTEST_TOTAL_SHARDS} \\
  \${GTEST_SHARD_INDEX:+GTEST_SHARD_INDEX=\$GTEST_SHARD_INDEX} \\
  \${GTEST_FILTER:+GTEST_FILTER=\$GTEST_FILTER} \\
  \${NETMEND_TESTS_HOLD_FOR_CTRL_C:+NETMEND_TESTS_HOLD_FOR_CTRL_C=\$NETMEND_TESTS_HOLD_FOR_CTRL_C} \\
  "$2" "\$@" </dev/null
WRAPPER
  chmod +x "$1"
}

# What lies in TEMP (every user's), at C:\'s root and beside the package;
# after each run it must be as before the first, but for the report.
leftovers() {
  local temp
  (
    set +o pipefail
    # The tripwires' marks and the German interpreter's log are the
    # check's own, looked at apart.
    ls -A1 "$drive_c" | grep -vxE 'netmend-tripwire|netmend-german\.log'
    ls -A1 "$drive_c/netmend-tests" | grep -vx 'report\.xml' |
      sed 's|^|netmend-tests/|'
    find "$drive_c/users" -maxdepth 4 -type d -iname temp 2>/dev/null |
      while read -r temp; do
        find "$temp" -mindepth 1 -maxdepth 1 -printf "${temp#"$drive_c"}/%f\n"
      done
    true
  ) | sort
}
nothing_left() {  # NAME: what the run NAME left
  local now
  now=$(leftovers)
  if [ "$now" != "$left_before" ]; then
    fail "$1 left behind: $(comm -13 <(echo "$left_before") <(echo "$now") | tr '\n' ' ')"
  fi
}

# report.xml as a reader takes it: the number of tests in it that took
# Wine's side of a check, and whatever a test named "Report.*" failed
# with; nothing when it is no XML.
read_report() {
  python3 - "$drive_c/netmend-tests/report.xml" <<'PY'
import sys
import xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except (ET.ParseError, OSError) as e:
    print("no XML:", e, file=sys.stderr)
    sys.exit(1)
print(sum(1 for c in root.iter("testcase")
          if any(p.get("name") == "wine_side" for p in c.iter("property"))))
for c in root.iter("testcase"):
    if c.get("classname") == "Report":
        for f in c.iter("failure"):
            print(f.get("message"))
PY
}

# The prefix as the run needs it, in this order.
make_the_prefix() {
  remove_other_drives
  plant_tripwires
  # What starts a program as an administrator, as the harness's own.
  cp "$elevated" "$drive_c/netmend-elevated.exe"
  as_administrator='C:\netmend-elevated.exe'
  [ -z "$german" ] || german_interpreter
  unzip -q "$package" -d "$drive_c/netmend-tests"
  tools_before=$(tool_files | xargs sha256sum)
  make_the_tools_unmovable
  etc_before=$(etc_state)
  linux_free_wine=$work/wine
  write_linux_free "$linux_free_wine" "$wine"
  linux_free_wineserver=$work/wineserver
  write_linux_free "$linux_free_wineserver" "$(command -v wineserver)"
  left_before=$(leftovers)
}
