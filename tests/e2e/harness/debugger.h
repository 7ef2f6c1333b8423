// The test as netmend's debugger: it stops the program at a move of a file
// (or at another call of kernel32's) and ends it there, as a closed window
// or a power cut would, or steps in there and lets it go on.
#ifndef NETMEND_TESTS_DEBUGGER_H_
#define NETMEND_TESTS_DEBUGGER_H_

#include <windows.h>

#include <functional>
#include <string>

// What became of one run of netmend.
struct Outcome {
  std::string output;  // the bytes of standard output
  std::string errors;  // and of standard error
  unsigned long status = 0;
  bool finished = false;   // false when it had to be stopped
  bool cut_short = false;  // ended by the test at a watched call (see Cut)
  int calls = 0;  // the calls of Cut::at it made, when it ran under the test
};

// Where the test steps into a run: at a call of MoveFileExA, the one call
// netmend moves files with, unless |at| names another.
struct Cut {
  // Which call, 1 for the first. 0: none, and the run is not debugged.
  // kCountCalls: none either, but the run is debugged to its end and its
  // calls are counted.
  int call = 0;
  // Right after that call has returned, else right before it.
  bool after = false;
  // Called there, and the run goes on; when null, the run is ended there.
  std::function<void()> instead = nullptr;
  // The function of kernel32's that is watched: CreateFileA for netmend's
  // opens of a hosts file, CreateProcessA for its commands.
  const char* at = "MoveFileExA";
};
constexpr int kCountCalls = 1 << 30;

// The cuts by name, so that a call site reads as what it does:
// end_right_after(3), step_in_before(1, let_go, "CreateFileA").
inline Cut end_right_before(int call, const char* at = "MoveFileExA") {
  return {call, false, nullptr, at};
}
inline Cut end_right_after(int call, const char* at = "MoveFileExA") {
  return {call, true, nullptr, at};
}
inline Cut step_in_before(int call, std::function<void()> step,
                          const char* at = "MoveFileExA") {
  return {call, false, std::move(step), at};
}
inline Cut step_in_after(int call, std::function<void()> step,
                         const char* at = "MoveFileExA") {
  return {call, true, std::move(step), at};
}
inline Cut count_calls_of(const char* at) {
  return {kCountCalls, false, nullptr, at};
}

// Debugs |process|, started as this program's debuggee, until it ends,
// stepping in as |cut| says; notes in |outcome| whether the test ended it
// and how many calls it made. The system DLLs lie at the same address in
// every process of one kind, so this program's MoveFileExA is the one
// netmend calls.
void debug_calls(HANDLE process, const Cut& cut, Outcome* outcome);

#endif  // NETMEND_TESTS_DEBUGGER_H_
