#include "commands/command_start.h"

#include <windows.h>

#include "system/environment.h"
#include "system/files.h"
#include "commands/interpreter.h"
#include "system/process_start-win32.h"
#include "system/win32_string.h"

static_assert(kErrorFileNotFound == ERROR_FILE_NOT_FOUND &&
              kErrorPathNotFound == ERROR_PATH_NOT_FOUND &&
              kErrorBadExeFormat == ERROR_BAD_EXE_FORMAT &&
              kErrorExeMachineTypeMismatch == ERROR_EXE_MACHINE_TYPE_MISMATCH &&
              kErrorDirectory == ERROR_DIRECTORY);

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

}  // namespace

// The environment cannot change while the program runs: the interpreter is
// looked up once, at the first command.
const Interpreter& find_interpreter() {
  static const Interpreter found = as_native_program([] {
    Interpreter interpreter;
    const std::string found = interpreter_path(
        environment_value("COMSPEC"), environment_value("PATH"), file_exists);
    if (!found.empty()) {
      interpreter.path = full_path(found);
      interpreter.short_path = short_path(interpreter.path);
    }
    return interpreter;
  });
  return found;
}

std::optional<int> start_interpreter(const Interpreter& interpreter,
                                     const std::string& command_line,
                                     const std::string& directory,
                                     unsigned long* start_error) {
  // The full path as the program's name: an unquoted path with blanks in
  // the command line alone could be taken for some other program.
  ProcessStart start;
  start.program = interpreter.path.c_str();
  start.command_line = command_line;
  start.directory = directory.c_str();
  share_standard_handles(&start);
  PROCESS_INFORMATION process;
  if (!as_native_program([&] { return start_process(start, &process); })) {
    *start_error = GetLastError();
    return std::nullopt;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = DWORD(-1);
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return int(status);
}
