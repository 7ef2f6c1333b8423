// A stand-in command interpreter for the tests: it writes its own command
// line between brackets to standard output, then runs the line after its
// " /d /c " through the system's cmd.exe and returns its exit status. The
// path before it may hold blanks (unquoted, where a volume keeps no short
// names); no file name holds a slash.
#include <windows.h>

#include "system/process_start-win32.h"

#include <string>

int main() {
  const std::string line = GetCommandLineA();
  const std::string mark = "[" + line + "]\r\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), mark.data(), DWORD(mark.size()),
            &written, nullptr);

  char system_dir[MAX_PATH];
  UINT size = GetSystemDirectoryA(system_dir, MAX_PATH);
  const std::string cmd = std::string(system_dir, size) + "\\cmd.exe";
  size_t rest = line.find(" /d /c ");
  if (rest == std::string::npos)
    rest = line.find(' ');
  std::string command_line =
      "cmd.exe" + (rest == std::string::npos ? "" : line.substr(rest));

  ProcessStart start;
  start.program = cmd.c_str();
  start.command_line = command_line;
  share_standard_handles(&start);
  PROCESS_INFORMATION process;
  if (!start_process(start, &process))
    return 255;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 255;
  GetExitCodeProcess(process.hProcess, &status);
  return int(status);
}
