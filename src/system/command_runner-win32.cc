#include "system/command_runner.h"

#include <windows.h>

#include "system/console.h"
#include "system/environment.h"
#include "system/files.h"
#include "system/input.h"
#include "system/win32_string.h"

namespace {

std::string full_path(const std::string& path) {
  const std::string full = string_from([&path](char* buffer, DWORD size) {
    return GetFullPathNameA(path.c_str(), size, buffer, nullptr);
  });
  return full.empty() ? path : full;
}

// The 8.3 form keeps the command line free of blanks before "/c"; where
// the volume keeps no short names, the long path is all there is.
std::string short_path(const std::string& path) {
  const std::string short_form =
      string_from([&path](char* buffer, DWORD size) {
        return GetShortPathNameA(path.c_str(), buffer, size);
      });
  return short_form.empty() ? path : short_form;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A path that names the same place from every current directory: a drive
// letter with a separator after it, or a UNC path. "C:tools" and "\tools"
// depend on the current directory of a drive, or on the current drive.
bool is_absolute(const std::string& path) {
  if (path.size() >= 3 && is_letter(path[0]) && path[1] == ':')
    return is_separator(path[2]);
  return path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]);
}

// COMSPEC when it is set, even if it names nothing (a broken COMSPEC is
// not silently replaced); else the first CMD.EXE in the PATH directories.
// Only absolute paths count: a relative one would be looked up in the
// current directory, where, in an elevated process started from a
// downloads folder, any CMD.EXE lying there would run as administrator.
// For the same reason neither the current directory nor this program's own
// is searched, though the system's own search looks in both first.
std::string find_interpreter() {
  std::string comspec = environment_value("COMSPEC");
  if (!comspec.empty()) {
    if (!is_absolute(comspec))
      return std::string();
    std::string path = full_path(comspec);
    return file_exists(path) ? path : std::string();
  }
  const std::string dirs = environment_value("PATH");
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(';', start);
    if (end == std::string::npos)
      end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"')
      dir = dir.substr(1, dir.size() - 2);
    if (!is_absolute(dir))
      continue;
    if (!is_separator(dir.back()))
      dir += '\\';
    std::string candidate = dir + "CMD.EXE";
    if (file_exists(candidate))
      return full_path(candidate);
  }
  return std::string();
}

// Under WOW64 a 32-bit program sees system32 as SysWOW64: COMSPEC would
// start the 32-bit interpreter, and every tool it finds would be 32-bit
// too (64-bit Windows has no 32-bit nbtstat). The interpreter is looked up
// and started with that redirection off for this thread, so that it is the
// native one. Windows without WOW64 lacks these functions (XP) or fails
// them: nothing changes there.
using RedirectionSwitch = BOOL(WINAPI*)(PVOID*);
using RedirectionRevert = BOOL(WINAPI*)(PVOID);

template <typename Function>
Function kernel32_function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

struct Redirection {
  RedirectionSwitch disable;  // null where there is none
  RedirectionRevert revert;
};

const Redirection& redirection() {
  static const Redirection functions = {
      kernel32_function<RedirectionSwitch>("Wow64DisableWow64FsRedirection"),
      kernel32_function<RedirectionRevert>("Wow64RevertWow64FsRedirection")};
  return functions;
}

// Runs |step| with the redirection off for this thread, where there is
// any, and turns it back on right after; returns what |step| returns.
template <typename Step>
auto as_native_program(Step step) {
  const Redirection& functions = redirection();
  PVOID saved = nullptr;
  const bool off =
      functions.disable && functions.revert && functions.disable(&saved);
  const auto result = step();
  if (off)
    functions.revert(saved);
  return result;
}

struct Interpreter {
  std::string path;        // empty when there is none
  std::string short_path;  // what the command line begins with
};

// The environment cannot change while the program runs: the interpreter is
// looked up once, at the first command.
const Interpreter& interpreter() {
  static const Interpreter found = as_native_program([] {
    Interpreter interpreter;
    interpreter.path = find_interpreter();
    if (!interpreter.path.empty())
      interpreter.short_path = short_path(interpreter.path);
    return interpreter;
  });
  return found;
}

}  // namespace

int run_command(const std::string& line) {
  const Interpreter& interpreter = ::interpreter();
  if (interpreter.path.empty())
    return -1;

  console_flush();
  input_drop_typed_line();

  std::string command_line = interpreter.short_path + " /c " + line;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  // The full path as the application name: an unquoted path with blanks in
  // the command line alone could be taken for some other program.
  if (!as_native_program([&] {
        return CreateProcessA(interpreter.path.c_str(), &command_line[0],
                              nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                              &startup, &process);
      }))
    return -1;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = DWORD(-1);
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return int(status);
}
