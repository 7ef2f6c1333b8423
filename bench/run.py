#!/usr/bin/env python3
"""What netmend adds to the commands it runs, measured under Wine.

Runs each pair side by side, in alternation, several times, and prints the
medians and their ratios:
  overhead  choices 4 and 2 with the stand-in tools, against the same command
            lines started one after another by a minimal launcher with the
            same interpreter;
  start     choice 5 with an interpreter that does nothing, against a
            trivial console program;
  memory    the peak working set of the same runs;
  size      of the shipped executable.
Usage: bench/run [REPEATS]   (after the win32 build; see bench/README.md)
"""
import os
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
HOSTS_FILES = ("hosts", "Originalhosts.bak", "Lasthosts.bak")

CHOICE4_LINES = ["cls", "ipconfig", "pause", "cls", "ipconfig", "pause"]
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

    def launch(self, mode, comspec, stdin, target):
        """One run; returns (seconds, peak bytes)."""
        self.reset_hosts()
        args = ["wine", os.path.join(BUILD, "bench_launcher.exe"), mode,
                comspec, self.file("stdin", stdin), target]
        done = subprocess.run(args, env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, check=True)
        micros, peak = done.stderr.split()[-2:]
        return int(micros) / 1e6, int(peak)


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 9
    bench = Bench()
    netmend = winpath(os.path.join(BUILD, "netmend.exe"))
    noop = winpath(os.path.join(BUILD, "bench_noop.exe"))
    trivial = winpath(os.path.join(BUILD, "bench_trivial.exe"))
    lines4 = bench.file("lines4", "\r\n".join(CHOICE4_LINES).encode())
    lines2 = bench.file("lines2", "\r\n".join(CHOICE2_LINES).encode())
    pairs = [
        ("overhead, choice 4",
         lambda: bench.launch("run", CMD, b"4\r\nab", netmend),
         lambda: bench.launch("lines", CMD, b"ab", lines4), 1.02),
        ("overhead, choice 2",
         lambda: bench.launch("run", CMD, b"2\r\n2\r\n", netmend),
         lambda: bench.launch("lines", CMD, b"", lines2), 1.02),
        ("start, choice 5",
         lambda: bench.launch("run", noop, b"5\r\n", netmend),
         lambda: bench.launch("run", noop, b"", trivial), 1.1),
    ]
    try:
        rows = []
        for name, ours, baseline, aim in pairs:
            times = ([], [])
            peaks = ([], [])
            for i in range(repeats):
                order = (0, 1) if i % 2 == 0 else (1, 0)
                for which in order:
                    seconds, peak = (ours, baseline)[which]()
                    times[which].append(seconds)
                    peaks[which].append(peak)
            t = [statistics.median(x) for x in times]
            m = [statistics.median(x) for x in peaks]
            rows.append((name, t[0], t[1], t[0] / t[1], aim,
                         m[0], m[1], m[0] / m[1]))
    finally:
        bench.reset_hosts()
        shutil.rmtree(bench.work, ignore_errors=True)

    print(f"netmend benchmark under Wine, {repeats} alternating runs each, "
          "medians")
    print()
    print(f"{'':20} {'netmend s':>10} {'baseline s':>10} {'ratio':>7} "
          f"{'aim':>5}   {'netmend KiB':>11} {'base KiB':>9} {'ratio':>6}")
    for name, a, b, r, aim, ma, mb, mr in rows:
        print(f"{name:20} {a:10.4f} {b:10.4f} {r:7.3f} {aim:5.2f}   "
              f"{ma / 1024:11.0f} {mb / 1024:9.0f} {mr:6.3f}")
    size = os.path.getsize(os.path.join(BUILD, "netmend.exe"))
    print()
    print(f"size of build/win32/netmend.exe: {size} bytes "
          f"({size / 1024:.1f} KiB; aim 256 KiB)")


if __name__ == "__main__":
    main()
