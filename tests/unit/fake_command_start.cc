#include "fake_command_start.h"

#include "fake_console.h"
#include "fake_environment.h"
#include "fake_files.h"
#include "commands/command_start.h"

namespace {

FakeCommandStart commands_;

}  // namespace

FakeCommandStart& fake_command_start() { return commands_; }
void fake_command_start_reset() { commands_ = FakeCommandStart(); }

const Interpreter& find_interpreter() {
  static const Interpreter found = {kFakeCmd, kFakeCmd};
  static const Interpreter none;
  return commands_.interpreter_found ? found : none;
}

std::optional<int> start_interpreter(const Interpreter& interpreter,
                                     const std::string& command_line,
                                     const std::string& directory,
                                     unsigned long* start_error) {
  ++commands_.tries;
  if (!commands_.starts || commands_.failed_starts > 0) {
    --commands_.failed_starts;
    *start_error = commands_.start_error;
    return std::nullopt;
  }
  const std::string prefix = interpreter.short_path + " /d /c ";
  std::string line = command_line;
  if (line.compare(0, prefix.size(), prefix) == 0)
    line.erase(0, prefix.size());
  if (directory != fake_environment().windows_folder)
    line += " (in " + directory + ")";
  commands_.lines.push_back(line);
  fake_output_append(fake_command_marker(line));
  fake_files_apply_attrib(line);
  return 0;
}
