#include "harness/harness.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "person/console.h"
#include "screens.h"
#include "system/process_start-win32.h"
#include "harness/system_words.h"
#include "harness/wine/wine.h"

namespace {

HANDLE inheritable(HANDLE h) {
  SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return h;
}

HANDLE open_for(const std::string& path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string environment_block(const std::vector<std::string>& environment) {
  std::string block;
  for (const std::string& entry : environment)
    block += entry + '\0';
  block += '\0';
  return block;
}

// The standard handles of a run in |run.dir|: output and errors to files
// there, input from a file there holding |input|, or from a pipe whose
// writing end is |run.feed|.
void standard_handles(Running& run, const std::string& input, Input from,
                      ProcessStart* start) {
  start->output =
      open_for(run.dir + "\\stdout", GENERIC_WRITE, CREATE_ALWAYS);
  start->error =
      open_for(run.dir + "\\stderr", GENERIC_WRITE, CREATE_ALWAYS);
  if (from == Input::kFile) {
    write_file(run.dir + "\\stdin", input);
    start->input =
        open_for(run.dir + "\\stdin", GENERIC_READ, OPEN_EXISTING);
  } else {
    CreatePipe(&start->input, &run.feed, nullptr, 1 << 16);
    inheritable(start->input);
  }
}

// Starts |program| as "netmend.exe", as the test's debuggee when
// |debugged|. A program that is being written (a build in the same
// directory) cannot be started for that moment: error 2 or 126 under
// Wine. A few tries apart ride that out; a program that cannot start at
// all fails them all. Returns the error codes of the failed tries, empty
// once it has started.
std::string create_process(const std::string& program,
                           const std::vector<std::string>& environment,
                           const std::string& cwd, bool debugged,
                           ProcessStart start,
                           PROCESS_INFORMATION* process) {
  std::string block = environment_block(environment);
  std::string errors;
  start.program = program.c_str();
  start.command_line = "netmend.exe";
  start.directory = cwd.c_str();
  start.environment = &block[0];
  start.flags = debugged ? DEBUG_ONLY_THIS_PROCESS : 0;
  for (int tries = 0; tries < 3; ++tries) {
    if (start_process(start, process)) {
      if (!errors.empty())
        report_note(program + " started on try " + std::to_string(tries + 1) +
                    " (error codes:" + errors + ")");
      return "";
    }
    errors += " " + std::to_string(GetLastError());
    Sleep(500);
  }
  return errors;
}

const std::string& banner() {
  static const std::string bytes = console_text(kBannerScreen);
  return bytes;
}

// Every run of a test shows that netmend ran: its banner is on the screen
// (it writes it before anything else, before any command can be cut), and
// a run that ended by itself ended with the status the test expects.
void expect_netmend_ran(const Outcome& outcome, unsigned long status) {
  EXPECT_EQ(outcome.output.compare(0, banner().size(), banner()), 0)
      << "netmend's banner is not on the screen: netmend did not run:\n"
      << outcome.output.substr(0, 400);
  if (outcome.finished && !outcome.cut_short) {
    EXPECT_EQ(outcome.status, status) << "netmend's status";
  }
}

}  // namespace

void report_note(const std::string& text) {
  static const testing::TestInfo* test = nullptr;
  static std::string notes;
  const testing::TestInfo* now =
      testing::UnitTest::GetInstance()->current_test_info();
  if (now != test)
    notes.clear();
  test = now;
  notes += (notes.empty() ? "" : "\n") + text;
  testing::Test::RecordProperty("notes", notes);
}

namespace {
std::string& console_notes() {
  static std::string notes;
  return notes;
}
}  // namespace

void console_note(const std::string& text) {
  console_notes() += "  note: " + text + "\n";
}

std::string take_console_notes() {
  std::string notes;
  notes.swap(console_notes());
  return notes;
}

std::string input_name(Input from) {
  switch (from) {
    case Input::kFile:
      return "file";
    case Input::kPipe:
      return "pipe";
    case Input::kOpenPipe:
      break;
  }
  return "open pipe";
}

Running start_netmend(const RunOptions& options) {
  Running run;
  run.program = options.program;
  run.status = options.status;
  run.dir = make_temp_dir();
  ProcessStart start;
  standard_handles(run, options.input, options.from, &start);
  PROCESS_INFORMATION process = {};
  const std::string errors = create_process(
      options.program, options.environment,
      options.working_dir.empty() ? run.dir : options.working_dir,
      options.cut.call > 0, start, &process);
  CloseHandle(start.input);
  CloseHandle(start.output);
  CloseHandle(start.error);
  if (!errors.empty()) {
    if (run.feed != INVALID_HANDLE_VALUE)
      CloseHandle(run.feed);
    run.feed = INVALID_HANDLE_VALUE;
    run.failure = "<could not start " + options.program + ": error codes" +
                  errors + ">";
    return run;
  }
  CloseHandle(process.hThread);
  run.process = process.hProcess;
  if (options.from == Input::kPipe)
    send_and_close(run, options.input);
  else
    send(run, options.input);
  return run;
}

std::string output_so_far(const Running& run) {
  return read_file(run.dir + "\\stdout");
}

std::string wait_for_output(const Running& run, const std::string& output) {
  std::string now = output_so_far(run);
  for (int tries = 0; tries < 200 && now != output; ++tries) {
    Sleep(100);
    now = output_so_far(run);
  }
  // Nothing more may follow before the answer comes.
  Sleep(200);
  return output_so_far(run);
}

void send(Running& run, const std::string& input) {
  if (run.feed == INVALID_HANDLE_VALUE)
    return;
  DWORD written;
  WriteFile(run.feed, input.data(), DWORD(input.size()), &written, nullptr);
}

void send_and_close(Running& run, const std::string& input) {
  send(run, input);
  if (run.feed != INVALID_HANDLE_VALUE)
    CloseHandle(run.feed);
  run.feed = INVALID_HANDLE_VALUE;
}

Outcome finish_netmend(Running& run, const Cut& cut) {
  Outcome outcome;
  if (!run.process) {
    outcome.output = run.failure;
    outcome.status = kNotStarted;
    ADD_FAILURE() << "netmend never ran: " << run.failure;
    return outcome;
  }
  if (cut.call > 0)
    debug_calls(run.process, cut, &outcome);
  outcome.finished =
      WaitForSingleObject(run.process, 60 * 1000) == WAIT_OBJECT_0;
  if (!outcome.finished)
    TerminateProcess(run.process, 99);
  if (run.feed != INVALID_HANDLE_VALUE)
    CloseHandle(run.feed);
  run.feed = INVALID_HANDLE_VALUE;
  GetExitCodeProcess(run.process, &outcome.status);
  CloseHandle(run.process);
  run.process = nullptr;
  outcome.output = read_file(run.dir + "\\stdout");
  outcome.errors = read_file(run.dir + "\\stderr");
  remove_tree(run.dir);
  // The stand-ins make every tool a test names exist, so the interpreter
  // saying it cannot recognize one means Wine could not start it (it fails
  // now and then to lay out a new process under load). Said here, so that
  // run_e2e.sh runs such a test once more even when it passed.
  for (const std::string* said : {&outcome.output, &outcome.errors}) {
    const size_t unknown = said->find(cannot_start_word());
    if (unknown == std::string::npos)
      continue;
    const size_t start = said->rfind('\n', unknown) + 1;
    const size_t end = said->find('\r', unknown);
    std::fprintf(stderr, "wine: could not start a step: %s\n",
                 said->substr(start, end - start).c_str());
  }
  // What netmend writes there (its words for UTF-16 input, another copy
  // running, no interpreter) is what a test expects; the report keeps it,
  // with Wine's own messages about a program it could not start, should
  // they come. The console shows those, which make run_e2e.sh run the
  // test again.
  if (!outcome.errors.empty()) {
    report_note("standard error of " + run.program + ":\n" + outcome.errors);
    const std::string wines = wines_own_lines(outcome.errors);
    if (!wines.empty())
      std::fprintf(stderr, "%s", wines.c_str());
  }
  expect_netmend_ran(outcome, run.status);
  return outcome;
}

Outcome run_netmend(const RunOptions& options) {
  Running run = start_netmend(options);
  return finish_netmend(run, options.cut);
}

Outcome run_netmend(const std::string& input, Input from,
                    const std::vector<std::string>& environment,
                    unsigned long status) {
  RunOptions options;
  options.status = status;
  options.input = input;
  options.from = from;
  options.environment = environment;
  return run_netmend(options);
}

std::string marker(const std::string& line, const std::string& interpreter) {
  return "[" + short_path(interpreter) + " /d /c " + line + "]\r\n";
}
