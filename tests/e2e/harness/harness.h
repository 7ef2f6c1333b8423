// Starts netmend.exe as a user would, with standard input from a file or a
// pipe and an environment the test chooses, and collects what it wrote.
#ifndef NETMEND_TESTS_HARNESS_H_
#define NETMEND_TESTS_HARNESS_H_

#include <windows.h>

#include <string>
#include <vector>

// The harness's front header: a case includes it alone of the harness.
#include "harness/debugger.h"
#include "harness/journal.h"
#include "harness/system_words.h"
#include "harness/temp_files.h"
#include "harness/test_environment.h"
#include "harness/wine/wine.h"

// Standard input from a file, from a pipe whose writer has written every
// answer and closed it, or from one that stays open until netmend ends (a
// command that reads on after netmend's answer then waits on it).
enum class Input { kFile, kPipe, kOpenPipe };

// "file", "pipe" or "open pipe", for a test's trace.
std::string input_name(Input from);

// How netmend is started for a test.
struct RunOptions {
  std::string input;           // all of standard input
  Input from = Input::kFile;   // how it comes
  std::vector<std::string> environment = test_environment();
  std::string program = netmend_path();
  std::string working_dir;     // empty: a fresh folder of its own
  Cut cut;                     // where the test steps in, if anywhere
  unsigned long status = 0;    // the status it is to end with, by itself
};

// The status of a run that never started: no status of netmend's.
constexpr unsigned long kNotStarted = 0xDEAD;

// Starts netmend as |options| say and waits for it. The test fails unless
// netmend ran: it started, its banner is on the screen and, unless it was
// cut short or had to be stopped, it ended with |options.status|.
Outcome run_netmend(const RunOptions& options);

// The usual run: netmend itself, in a fresh folder, left alone.
Outcome run_netmend(const std::string& input, Input from,
                    const std::vector<std::string>& environment,
                    unsigned long status = 0);

// A copy of netmend started and not yet waited for.
struct Running {
  HANDLE process = nullptr;  // null when it could not start
  HANDLE feed = INVALID_HANDLE_VALUE;  // the pipe's end, while it is open
  std::string program, dir;
  std::string failure;  // why it could not start
  unsigned long status = 0;  // the status it is to end with
};

// run_netmend() in two halves: start it (as the test's debuggee, for a
// cut), then wait for it and collect what it wrote.
Running start_netmend(const RunOptions& options);
Outcome finish_netmend(Running& run, const Cut& cut = {});

// What a running copy has written to standard output so far.
std::string output_so_far(const Running& run);

// Waits, for 20 seconds at most, until a running copy's output is |output|
// and has stayed so for a moment; returns what it is by then.
std::string wait_for_output(const Running& run, const std::string& output);

// Writes |input| into an open pipe's end, which stays open.
void send(Running& run, const std::string& input);

// Writes |input| into an open pipe's end and closes it.
void send_and_close(Running& run, const std::string& input);

// Keeps |text| in the report, with the test that is running: what a test
// expects a program to write on standard error, and other notes that the
// person at the console need not read.
void report_note(const std::string& text);

// Shows |text| to the person at the console as a note, on a line of its
// own after the running test's result ("  note: TEXT"): what the run found
// of this computer that is no failure.
void console_note(const std::string& text);

// The notes since the last call, each on a line of its own; what the
// suite's line for a test prints after the result.
std::string take_console_notes();

// What the recorder writes for |line| when it is named as |interpreter|.
std::string marker(const std::string& line,
                   const std::string& interpreter = recorder_path());


#endif  // NETMEND_TESTS_HARNESS_H_
