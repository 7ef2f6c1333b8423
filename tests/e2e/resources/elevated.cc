// Starts a command line as an administrator starts it, for the harness:
// its manifest asks Windows for an administrator's token
// (requireAdministrator), which Windows gives it after User Account
// Control's question and Wine at once, and the command it starts runs
// with that token, on the same console, its status passed on. Where the
// system gives a program started from a Command Prompt a token of its
// own, not an administrator's (Wine 10, as Windows does), the package's
// run-tests.cmd and the test program refuse unless started so; where it
// gives every process an administrator's (Wine 8), this changes nothing.
// Not part of the package: a person at a Windows computer opens the
// Command Prompt with "Run as administrator" instead.
// Usage: elevated.exe COMMAND LINE...
// Ends with the command's status, or 100 when it could not start it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Ctrl+C and Ctrl+Break reach every program of the console: the command
// decides by its own handlers what they do to it; this one keeps waiting
// for it to end, to pass its status on.
BOOL WINAPI keep_waiting(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// The command line this program was given, after its own name: as it was
// written, quotes and all.
std::string command_after_own_name() {
  const char* line = GetCommandLineA();
  if (*line == '"') {
    for (++line; *line && *line != '"'; ++line)
      ;
    if (*line)
      ++line;
  } else {
    while (*line && *line != ' ' && *line != '\t')
      ++line;
  }
  while (*line == ' ' || *line == '\t')
    ++line;
  return line;
}

}  // namespace

int main() {
  std::string line = command_after_own_name();
  if (line.empty()) {
    std::fprintf(stderr, "Usage: elevated.exe COMMAND LINE...\n");
    return 100;
  }
  SetConsoleCtrlHandler(keep_waiting, TRUE);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "elevated.exe: could not start %s (error %lu)\n",
                 line.c_str(), GetLastError());
    return 100;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 100;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return int(status);
}
