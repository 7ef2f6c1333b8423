// The command runner behind command_start.h: it records each line an
// interpreter was started with, writes a marker for it on the output, and
// applies what attrib does to the fake hosts file.
#ifndef NETMEND_TESTS_FAKE_COMMAND_START_H_
#define NETMEND_TESTS_FAKE_COMMAND_START_H_

#include <string>
#include <vector>

// The system's error number when the interpreter cannot start: the file
// is not there (ERROR_FILE_NOT_FOUND).
constexpr unsigned long kFakeStartError = 2;
// One for a start refused for a moment (ERROR_NOT_ENOUGH_MEMORY).
constexpr unsigned long kFakeStartRefused = 8;

struct FakeCommandStart {
  bool interpreter_found = true;
  bool starts = true;  // it can be started
  // So many starts fail first, each with |start_error|, before the
  // interpreter starts (when |starts|).
  int failed_starts = 0;
  unsigned long start_error = kFakeStartError;
  int tries = 0;  // every start asked for
  // Each line with its "<interpreter> /d /c " taken off when it was there,
  // and " (in FOLDER)" after it when it started elsewhere than in the
  // system's Windows folder.
  std::vector<std::string> lines;
};
FakeCommandStart& fake_command_start();
void fake_command_start_reset();


// The interpreter the fake finds, as the command line begins.
inline const std::string kFakeCmd = "C:\\WINDOWS\\system32\\cmd.exe";

// What the fake writes on the output where a command ran, "{LINE}": the
// program itself never writes a brace.
inline std::string fake_command_marker(const std::string& line) {
  return "{" + line + "}";
}

#endif  // NETMEND_TESTS_FAKE_COMMAND_START_H_
