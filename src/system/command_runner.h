// Runs command lines through the Windows command interpreter.
#ifndef NETMEND_SYSTEM_COMMAND_RUNNER_H_
#define NETMEND_SYSTEM_COMMAND_RUNNER_H_

#include <string>

// Runs |line| as "<interpreter> /d /c <line>" in this console, with this
// program's standard handles and environment, in the system's Windows
// folder (never this program's current folder, where a tool's name could
// be planted), and waits for it to end. The interpreter is the program
// COMSPEC names, else CMD.EXE from the PATH directories (interpreter.h),
// found once, at the first command; on 64-bit Windows it is found and
// started as a native program sees the file system, so that it and the
// tools it starts are the native ones.
// Pending output is written out and the rest of the last typed line
// dropped just before the start.
// Returns the interpreter's exit status, or -1 when there is none to run
// or it cannot start; nothing is written then.
int run_command(const std::string& line);

#endif  // NETMEND_SYSTEM_COMMAND_RUNNER_H_
