// How a program of this project starts another one: netmend its command
// interpreter, the tests netmend and the system's programs. One helper for
// every CreateProcess with chosen standard handles, so that each start
// fills STARTUPINFO the same way. Win32 only.
#ifndef NETMEND_SYSTEM_PROCESS_START_WIN32_H_
#define NETMEND_SYSTEM_PROCESS_START_WIN32_H_

#include <windows.h>

#include <string>

struct ProcessStart {
  // The program's full path; null: the first word of |command_line|, as
  // the system looks it up.
  const char* program = nullptr;
  std::string command_line;
  const char* directory = nullptr;  // null: this program's current one
  // The standard handles the program gets, which it inherits; when all
  // three are null it gets none of this program's handles.
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  HANDLE error = nullptr;
  DWORD flags = 0;                // CreateProcess's creation flags
  void* environment = nullptr;    // null: this program's own
};

// Starts the program |start| names; false, with GetLastError() set, when
// it could not be started. The caller closes |process|'s handles.
inline bool start_process(ProcessStart start, PROCESS_INFORMATION* process) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  const bool handles = start.input || start.output || start.error;
  if (handles) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = start.input;
    startup.hStdOutput = start.output;
    startup.hStdError = start.error;
  }
  *process = {};
  return CreateProcessA(start.program, &start.command_line[0], nullptr,
                        nullptr, handles, start.flags, start.environment,
                        start.directory, &startup, process) != 0;
}

// The standard handles of this program, for a program that shares them.
inline void share_standard_handles(ProcessStart* start) {
  start->input = GetStdHandle(STD_INPUT_HANDLE);
  start->output = GetStdHandle(STD_OUTPUT_HANDLE);
  start->error = GetStdHandle(STD_ERROR_HANDLE);
}

#endif  // NETMEND_SYSTEM_PROCESS_START_WIN32_H_
