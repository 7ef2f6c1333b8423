#!/usr/bin/env python3
"""What netmend adds to the commands it runs, measured under Wine.

Runs each pair side by side, in alternation, several times, and prints the
medians and their ratios:
  overhead  choices 4 and 2 with the stand-in tools, against the same command
            lines started one after another by a minimal launcher with the
            same interpreter, itself started as netmend is;
  start     choice 5 with an interpreter that does nothing, against a
            trivial console program;
  held      choice 2 with the hosts file held open by another program for
            the whole run, against choice 2 without;
  memory    the peak working set of the same runs;
  size      of the shipped executable.
Usage: bench/run [REPEATS]   (after the win32 build; see bench/README.md)
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "win32")
PREFIX = os.environ["WINEPREFIX"]
ETC = os.path.join(PREFIX, "drive_c", "windows", "system32", "drivers", "etc")
CMD = "C:\\windows\\system32\\cmd.exe"


def screens_text(name):
    """The text tests/lib/screens.h names, as bytes: netmend's keys."""
    with open(os.path.join(ROOT, "tests", "lib", "screens.h")) as f:
        found = re.search(r'^inline const std::string %s = "([^"]*)";$' % name,
                          f.read(), re.M)
    if not found:
        sys.exit("tests/lib/screens.h names no " + name)
    return found.group(1).encode()


QUIT = screens_text("kQuitAnswer")
HOSTS_RESET = screens_text("kHostsResetAnswer")
TROUBLESHOOT = screens_text("kTroubleshootAnswer")
# Every name netmend may write in the etc folder.
HOSTS_FILES = screens_text("kEtcFileNames").decode().split()

# The main menu's "cls" comes first, then the procedure's own commands.
CHOICE4_LINES = ["cls", "cls", "ipconfig", "pause", "cls", "ipconfig", "pause"]
CHOICE2_LINES = [
    "cls", "cls", "ipconfig /release", "netsh interface ip delete arpcache",
    "ipconfig /flushdns",
    "attrib -H -R %SystemRoot%\\system32\\drivers\\etc\\hosts",
    "attrib +R %SystemRoot%\\system32\\drivers\\etc\\hosts",
    "netsh winsock reset", "netsh int ip reset %SystemRoot%\\r.log",
    "del /f /q %SystemRoot%\\r.log", "cls",
]


def winpath(path):
    return subprocess.check_output(["winepath", "-w", path], text=True).strip()


class Bench:
    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="netmend-bench-")
        self.env = dict(os.environ)
        # The stand-in tools come first on the PATH Wine gives its programs.
        self.env["WINEPATH"] = winpath(os.path.join(BUILD, "standins"))
        self.env.pop("NETMEND_TOOL_LOG", None)
        self.saved_hosts = open(os.path.join(ETC, "hosts"), "rb").read()

    def file(self, name, data):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(data)
        return winpath(path)

    def reset_hosts(self):
        for name in HOSTS_FILES:
            path = os.path.join(ETC, name)
            if os.path.exists(path):
                os.chmod(path, 0o644)
                os.remove(path)
        with open(os.path.join(ETC, "hosts"), "wb") as f:
            f.write(self.saved_hosts)

    def launch(self, mode, comspec, stdin, target, memory=False, extra=(),
               hold=None):
        """One run, with the file |hold| (a Windows path) kept open by the
        launcher throughout; returns (seconds, peak bytes)."""
        if memory and mode == "run":
            mode = "run-memory"
        self.reset_hosts()
        args = ["wine", os.path.join(BUILD, "bench_launcher.exe"), mode,
                comspec, self.file("stdin", stdin), target, *extra]
        env = dict(self.env)
        if hold:
            env["BENCH_HOLD"] = hold
        done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, check=True)
        micros, peak = done.stderr.split()[-2:]
        return int(micros) / 1e6, int(peak)


def measure(ours, baseline, repeats, memory):
    """Medians of (ours, baseline), run in alternation."""
    values = ([], [])
    for i in range(repeats):
        for which in ((0, 1) if i % 2 == 0 else (1, 0)):
            seconds, peak = (ours, baseline)[which](memory)
            values[which].append(peak if memory else seconds)
    return [statistics.median(v) for v in values]


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 9
    bench = Bench()
    netmend = winpath(os.path.join(BUILD, "netmend.exe"))
    noop = winpath(os.path.join(BUILD, "bench_noop.exe"))
    trivial = winpath(os.path.join(BUILD, "bench_trivial.exe"))
    lines4 = bench.file("lines4", "\r\n".join(CHOICE4_LINES).encode())
    lines2 = bench.file("lines2", "\r\n".join(CHOICE2_LINES).encode())
    lines5 = bench.file("lines5", b"cls")
    launcher = winpath(os.path.join(BUILD, "bench_launcher.exe"))
    run = bench.launch

    def minimal(stdin, lines, memory):
        # The minimal launcher, started as netmend is: its time holds its own
        # process start too, and its peak is its own.
        return run("run", CMD, stdin, launcher, memory,
                   ("lines", CMD, bench.file("stdin-minimal", stdin), lines))

    pairs = [
        ("overhead, choice 4", 1.02,
         lambda m: run("run", CMD, TROUBLESHOOT + b"\r\nab", netmend, m),
         lambda m: minimal(b"ab", lines4, m)),
        ("overhead, choice 2", 1.02,
         lambda m: run("run", CMD, HOSTS_RESET + b"\r\n2\r\n", netmend, m),
         lambda m: minimal(b"", lines2, m)),
        ("start, choice 5", 1.1,
         lambda m: run("run", noop, QUIT + b"\r\n", netmend, m),
         lambda m: run("run", noop, b"", trivial, m)),
        # Choice 5 starts its "cls" as a process of its own: the same trivial
        # program plus one command started the least costly way.
        ("start, vs +1 command", 1.1,
         lambda m: run("run", noop, QUIT + b"\r\n", netmend, m),
         lambda m: tuple(a + b for a, b in zip(
             run("run", noop, b"", trivial, m),
             run("lines", noop, b"", lines5) if not m else (0, 0)))),
        # A hosts file that another program keeps open: the look into it is
        # tried again for about two seconds, its move once more, and then it
        # is left.
        ("held hosts, choice 2", None,
         lambda m: run("run", CMD, HOSTS_RESET + b"\r\n2\r\n", netmend, m,
                       hold="C:\\windows\\system32\\drivers\\etc\\hosts"),
         lambda m: run("run", CMD, HOSTS_RESET + b"\r\n2\r\n", netmend, m)),
    ]
    try:
        rows = []
        for name, aim, ours, baseline in pairs:
            # A row takes from seconds to a minute: say which one runs.
            print(f"measuring {name} ...", file=sys.stderr, flush=True)
            t = measure(ours, baseline, repeats, memory=False)
            m = measure(ours, baseline, repeats, memory=True)
            rows.append((name, aim, t, m))
    finally:
        bench.reset_hosts()
        shutil.rmtree(bench.work, ignore_errors=True)

    print(f"netmend benchmark under Wine: {repeats} alternating runs of each, "
          "medians; peak working set in KiB (aim 1.10)")
    print()
    print(f"{'':22}{'netmend s':>10}{'baseline s':>11}{'ratio':>7}{'aim':>6}"
          f"{'netmend KiB':>13}{'base KiB':>10}{'ratio':>7}")
    for name, aim, t, m in rows:
        aim_text = f"{aim:6.2f}" if aim else f"{'-':>6}"
        print(f"{name:22}{t[0]:10.4f}{t[1]:11.4f}{t[0] / t[1]:7.3f}{aim_text}"
              f"{m[0] / 1024:13.0f}{m[1] / 1024:10.0f}{m[0] / m[1]:7.3f}")
    size = os.path.getsize(os.path.join(BUILD, "netmend.exe"))
    print()
    print(f"size of build/win32/netmend.exe: {size} bytes "
          f"({size / 1024:.1f} KiB; aim 256 KiB)")


if __name__ == "__main__":
    main()
