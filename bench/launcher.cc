// The benchmark's launcher, a Windows program. Each mode prints "<elapsed
// microseconds> <peak working set bytes>" on standard error:
//
//   launcher run COMSPEC STDIN PROGRAM [ARGUMENT...]
//     starts PROGRAM with COMSPEC set, standard input from the file STDIN and
//     standard output to NUL, waits for it, and reports its time (the peak
//     is 0: see run-memory);
//   launcher run-memory COMSPEC STDIN PROGRAM [ARGUMENT...]
//     the same, reporting PROGRAM's peak working set;
//   launcher lines COMSPEC STDIN LINES
//     the least a program can do to run the same commands: "COMSPEC /d /c
//     LINE" for each line of the file LINES, one after another, with the
//     same handles and, as netmend does on 64-bit Windows, the native
//     interpreter; it reports its own time and peak memory.
//
// With BENCH_HOLD set, the launcher keeps the file it names open, sharing
// nothing, for the whole run: another program that never lets go of it.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "system/process_start-win32.h"

namespace {

HANDLE open_inheritable(const char* path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, creation, 0, nullptr);
}

SIZE_T peak_of(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process, &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

// Runs a program to its end; with |peak|, samples its peak working set;
// with |native|, finds and starts it with WOW64 file system redirection off.
DWORD start_and_wait(const std::string& application, std::string command_line,
                     HANDLE in, HANDLE out, SIZE_T* peak, bool native = false) {
  ProcessStart start;
  start.program = application.c_str();
  start.command_line = command_line;
  start.input = in;
  start.output = out;
  start.error = out;
  PROCESS_INFORMATION process;
  PVOID saved = nullptr;
  const bool off = native && Wow64DisableWow64FsRedirection(&saved);
  const bool started = start_process(start, &process);
  if (off)
    Wow64RevertWow64FsRedirection(saved);
  if (!started) {
    std::fprintf(stderr, "cannot start %s\n", application.c_str());
    ExitProcess(3);
  }
  CloseHandle(process.hThread);
  // Wine keeps no counters for a process that has ended: the peak is read
  // while it runs.
  // Sampling asks the Wine server every millisecond, which slows every
  // process down: timed runs do not sample.
  if (!peak)
    WaitForSingleObject(process.hProcess, INFINITE);
  while (peak && WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
    const SIZE_T now = peak_of(process.hProcess);  // 0 as the process ends
    if (now > *peak)
      *peak = now;
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return status;
}

double now_us() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return double(count.QuadPart) * 1e6 / double(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: launcher run|run-memory|lines COMSPEC STDIN X\n");
    return 2;
  }
  const std::string mode = argv[1];
  const std::string comspec = argv[2];
  SetEnvironmentVariableA("COMSPEC", comspec.c_str());
  HANDLE in = open_inheritable(argv[3], GENERIC_READ, OPEN_EXISTING);
  HANDLE out = open_inheritable("NUL", GENERIC_WRITE, OPEN_EXISTING);

  char hold[MAX_PATH];
  const DWORD hold_size = GetEnvironmentVariableA("BENCH_HOLD", hold, MAX_PATH);
  HANDLE held = hold_size > 0 && hold_size < MAX_PATH
                    ? CreateFileA(hold, GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr)
                    : INVALID_HANDLE_VALUE;
  if (hold_size > 0 && held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot hold %s\n", hold);
    return 3;
  }

  const double start = now_us();
  SIZE_T peak = 0;
  std::string command_line = "program";
  for (int i = 5; i < argc; ++i)
    command_line += std::string(" ") + argv[i];
  if (mode == "run") {
    start_and_wait(argv[4], command_line, in, out, nullptr);
  } else if (mode == "run-memory") {
    start_and_wait(argv[4], command_line, in, out, &peak);
  } else {
    std::ifstream lines(argv[4]);
    std::string line;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      start_and_wait(comspec, comspec + " /d /c " + line, in, out, nullptr,
                     true);
    }
    peak = peak_of(GetCurrentProcess());
  }
  const double elapsed = now_us() - start;
  if (held != INVALID_HANDLE_VALUE)
    CloseHandle(held);
  std::fprintf(stderr, "%.0f %lu\n", elapsed, (unsigned long)peak);
  return 0;
}
