#include "commands/command_runner.h"

#include "commands/command_start.h"
#include "person/console.h"
#include "system/environment.h"
#include "person/input.h"

std::optional<int> try_command(const std::string& line) {
  const Interpreter& interpreter = find_interpreter();
  // The interpreter looks for a tool in its current folder before the PATH
  // folders, and this program's own may be a downloads folder that anyone
  // can write: the system's Windows folder, which only administrators can
  // write, holds none of the tools' names. It is never a network share
  // either, which cmd warns of and will not take as its current folder.
  const std::string directory = system_windows_directory();
  if (interpreter.path.empty() || directory.empty())
    return std::nullopt;

  console_flush();
  input_drop_typed_line();
  // /d: the commands stored under AutoRun in the user's Command Processor
  // key, which any program of that user may write, would run before the
  // line, as administrator.
  return start_interpreter(interpreter,
                           interpreter.short_path + " /d /c " + line,
                           directory);
}

int run_command(const std::string& line) {
  return try_command(line).value_or(kCommandNotRun);
}
