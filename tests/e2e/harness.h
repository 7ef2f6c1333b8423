// Starts netmend.exe as a user would, with standard input from a file or a
// pipe and an environment the test chooses, and collects what it wrote.
#ifndef NETMEND_TESTS_HARNESS_H_
#define NETMEND_TESTS_HARNESS_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Standard input from a file, from a pipe whose writer has written every
// answer and closed it, or from one that stays open until netmend ends (a
// command that reads on after netmend's answer then waits on it).
enum class Input { kFile, kPipe, kOpenPipe };

// "file", "pipe" or "open pipe", for a test's trace.
std::string input_name(Input from);

struct Outcome {
  std::string output;  // the bytes of standard output
  std::string errors;  // and of standard error
  unsigned long status = 0;
  bool finished = false;  // false when it had to be stopped
  bool cut_short = false;  // ended by the test at a move, see run_netmend
  int moves = 0;  // the file moves it tried, when it ran under the test
};

// Where the test steps into a run at netmend's |move|th file move (1 for
// the first; 0 for no move, and the run is not debugged), right before it
// or, with |after|, right after it returns. There the test ends the run,
// as a closed window or a power cut would, or, with |instead|, calls it
// and lets the run go on. kEveryMove never comes: the run goes on to its
// end and only its moves are counted.
struct Cut {
  int move = 0;
  bool after = false;
  std::function<void()> instead = nullptr;
};
constexpr int kEveryMove = 1 << 30;

// A fresh, empty directory for one test.
std::string make_temp_dir();
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// The test program's own environment variable |name|; empty when unset.
std::string own_variable(const char* name);

std::string test_dir();      // where the test programs lie
std::string netmend_path();  // the program under test
std::string recorder_path();
std::string standins_dir();
std::string windows_dir();
std::string short_path(const std::string& path);

// COMSPEC names the recorder; the stand-in tools come first on PATH, then
// the system's; windir is the Windows directory; the stand-ins log to
// |tool_log| when it is not empty.
std::vector<std::string> test_environment(const std::string& tool_log = "");

// Sets or removes (with an empty |value|) |name| in |environment|.
void set_variable(std::vector<std::string>& environment,
                  const std::string& name, const std::string& value);

// Starts |program| (netmend.exe by default) in |working_dir| (by default a
// fresh directory of its own) and waits for it. With a |cut|, the test
// runs it as its debugger and ends it there.
Outcome run_netmend(const std::string& input, Input from,
                    const std::vector<std::string>& environment,
                    const std::string& program = netmend_path(),
                    const std::string& working_dir = "",
                    const Cut& cut = {});

// A copy of netmend started and not yet waited for.
struct Running {
  HANDLE process = nullptr;  // null when it could not start
  HANDLE feed = INVALID_HANDLE_VALUE;  // the pipe's end, while it is open
  std::string program, dir;
  std::string failure;  // why it could not start
};

// run_netmend() in two halves: start it (as the test's debuggee, for a
// cut), then wait for it and collect what it wrote.
Running start_netmend(const std::string& input, Input from,
                      const std::vector<std::string>& environment,
                      const std::string& program = netmend_path(),
                      const std::string& working_dir = "",
                      bool debugged = false);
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

// What the recorder writes for |line| when it is named as |interpreter|.
std::string marker(const std::string& line,
                   const std::string& interpreter = recorder_path());

// |text| with every line end as carriage return and line feed.
std::string dos(const std::string& text);

#endif  // NETMEND_TESTS_HARNESS_H_
