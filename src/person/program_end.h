// How the program ends when it ends by itself (a program this one starts
// is system/process_start-win32.h's).
#ifndef NETMEND_PERSON_PROGRAM_END_H_
#define NETMEND_PERSON_PROGRAM_END_H_

// Exit statuses.
constexpr int kExitDone = 0;         // a menu choice was carried out
constexpr int kExitOutOfMemory = 1;  // memory could not be obtained
constexpr int kExitEndOfInput = 2;   // input ended before an answer came
constexpr int kExitAlreadyRunning = 3;  // another copy has the hosts files
constexpr int kExitNoInterpreter = 4;   // no command could be started

// Writes out pending output and ends the process with |status| at once.
[[noreturn]] void end_program(int status);

#endif  // NETMEND_PERSON_PROGRAM_END_H_
