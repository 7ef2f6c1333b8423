#include "commands/command_runner.h"

#include "commands/command_start.h"
#include "person/console.h"
#include "system/environment.h"
#include "person/input.h"
#include "system/retry.h"

namespace {

// Why the last command did not run: nothing when it ran.
std::string not_run_because;

// The system's words for |error| with its number, as one clause.
std::string system_error(unsigned long error) {
  std::string text = system_error_text(error);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' ||
                           text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return "error " + std::to_string(error) + (text.empty() ? "" : ": " + text);
}

// Whether a failed start may go through when tried again: a loaded system
// refuses one now and then; a file or folder that is not there, or a file
// that is no program, never starts.
bool start_may_pass(unsigned long error) {
  return error != kErrorFileNotFound && error != kErrorPathNotFound &&
         error != kErrorBadExeFormat &&
         error != kErrorExeMachineTypeMismatch && error != kErrorDirectory;
}

}  // namespace

std::optional<int> try_command(const std::string& line) {
  const Interpreter& interpreter = find_interpreter();
  // The interpreter looks for a tool in its current folder before the PATH
  // folders, and this program's own may be a downloads folder that anyone
  // can write: the system's Windows folder, which only administrators can
  // write, holds none of the tools' names. It is never a network share
  // either, which cmd warns of and will not take as its current folder.
  const std::string directory = system_windows_directory();
  if (interpreter.path.empty()) {
    not_run_because = environment_value("COMSPEC").empty()
                          ? "no CMD.EXE in the folders of PATH"
                          : "COMSPEC names no file by its full path";
    return std::nullopt;
  }
  if (directory.empty()) {
    not_run_because = "the system names no Windows folder to start it in";
    return std::nullopt;
  }

  console_flush();
  input_drop_typed_line();
  // /d: the commands stored under AutoRun in the user's Command Processor
  // key, which any program of that user may write, would run before the
  // line, as administrator.
  // A start refused for a moment is tried again (system/retry.h).
  unsigned long error = 0;
  std::optional<int> status;
  retry_while_refused(
      [&] {
        status = start_interpreter(interpreter,
                                   interpreter.short_path + " /d /c " + line,
                                   directory, &error);
        return status ? 0 : error == 0 ? ~0ul : error;
      },
      start_may_pass);
  not_run_because =
      status ? ""
             : interpreter.path + " could not start, " + system_error(error);
  return status;
}

std::string why_no_command_ran() { return not_run_because; }

int run_command(const std::string& line) {
  return try_command(line).value_or(kCommandNotRun);
}
