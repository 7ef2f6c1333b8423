// The system's calls that find the command interpreter and start it, for
// the command runner (command_runner.cc), which decides over them.
#ifndef NETMEND_COMMANDS_COMMAND_START_H_
#define NETMEND_COMMANDS_COMMAND_START_H_

#include <optional>
#include <string>

struct Interpreter {
  std::string path;        // full path; empty when there is none
  std::string short_path;  // what a command line begins with
};

// The interpreter that interpreter_path() picks from COMSPEC and PATH,
// found once, at the first call, as a native program sees the file
// system: on 64-bit Windows the native 64-bit one, so that every tool it
// starts is native too (64-bit Windows has no 32-bit nbtstat).
const Interpreter& find_interpreter();

// The system's error numbers for a start that can never succeed: the file
// or its folder is not there, it is no program this Windows runs, or the
// folder to start it in is none. The same numbers on every Windows.
constexpr unsigned long kErrorFileNotFound = 2;
constexpr unsigned long kErrorPathNotFound = 3;
constexpr unsigned long kErrorBadExeFormat = 193;
constexpr unsigned long kErrorExeMachineTypeMismatch = 216;
constexpr unsigned long kErrorDirectory = 267;

// Starts |interpreter| with |command_line| in the folder |directory|, in
// this console, with this program's standard handles and environment,
// and waits for it to end. Its exit status, or nothing when it could not
// be started; then |start_error| holds the system's error number.
std::optional<int> start_interpreter(const Interpreter& interpreter,
                                     const std::string& command_line,
                                     const std::string& directory,
                                     unsigned long* start_error);

#endif  // NETMEND_COMMANDS_COMMAND_START_H_
