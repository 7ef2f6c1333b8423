// Room commands/: which interpreter runs the commands, and how a line is
// run. It builds on person/ (pending output out, a typed line's rest
// dropped before a command starts) and system/; it moves no file.
//
// Runs command lines through the Windows command interpreter.
#ifndef NETMEND_COMMANDS_COMMAND_RUNNER_H_
#define NETMEND_COMMANDS_COMMAND_RUNNER_H_

#include <optional>
#include <string>

// Runs |line| as "<interpreter> /d /c <line>" in this console, with this
// program's standard handles and environment, in the system's Windows
// folder (never this program's current folder, where a tool's name could
// be planted), and waits for it to end. The interpreter is the program
// COMSPEC names, else CMD.EXE from the PATH directories (interpreter.h),
// as a native program of the system finds it (command_start.h).
// Pending output is written out and the rest of the last typed line
// dropped just before the start. Returns the interpreter's exit status,
// or nothing when none ran: there is none, the system names no Windows
// folder to start it in, or it could not be started.
std::optional<int> try_command(const std::string& line);

// Why the last try_command() ran nothing, in a few words for a sentence:
// that no interpreter was found, or the system's error number and its own
// words for it.
std::string why_no_command_ran();

// What run_command() returns when no interpreter ran.
constexpr int kCommandNotRun = -1;

// try_command() for the steps that go on whatever a command did.
int run_command(const std::string& line);

#endif  // NETMEND_COMMANDS_COMMAND_RUNNER_H_
