// The test program's entry: what a person at a Windows computer sees of a
// run. Before any test it checks, in order, that the run can go on (its
// arguments, an administrator, no other run going on, for a disposable
// run its journal on disk); each refusal is one sentence and status 2,
// with nothing run. A report that cannot be written where it was asked
// for goes to TEMP, named. Then one line a test, with its count, and a
// closing summary; the report is UTF-8 XML whatever the tests wrote.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/journal.h"
#include "harness/test_environment.h"
#include "harness/wine/wine.h"
#include "harness/wine/wine_differences.h"

namespace {

// The statuses of a run, as README.txt lists them.
constexpr int kAllPassed = 0;
constexpr int kSomeFailed = 1;
constexpr int kNothingRun = 2;

const char kUsage[] =
    "Usage: run-tests.cmd [--disposable]\n"
    "  Runs netmend's end-to-end tests on this computer, in folders of\n"
    "  their own: this computer's Windows folder and network tools are\n"
    "  left alone, and the tests that need them are reported skipped.\n"
    "  --disposable  runs those too: they reset this computer's hosts\n"
    "                file and its backups for a moment and put them back.\n"
    "                Only on a computer that may lose them.\n";

void say(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// True when the process runs as an administrator, as the system sees it:
// an elevated token where Windows knows elevation (Vista and later), and a
// member of the Administrators group, by its well-known SID, which is what
// counts on XP. A token filtered by User Account Control fails the first;
// one with the group made deny-only fails the second.
bool runs_as_administrator() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return false;
  TOKEN_ELEVATION elevation = {};
  DWORD size = 0;
  const bool knows_elevation = GetTokenInformation(
      token, TokenElevation, &elevation, sizeof elevation, &size);
  CloseHandle(token);
  if (knows_elevation && !elevation.TokenIsElevated)
    return false;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                &administrators))
    return false;
  BOOL member = FALSE;
  if (!CheckTokenMembership(nullptr, administrators, &member))
    member = FALSE;
  FreeSid(administrators);
  return member;
}

// This computer's one turn for a run, while this run has it.
HANDLE turn = nullptr;

// Takes the turn, held until the tests have ended; false when another run
// has it. A mutex, not a file: a run ended by force gives it up with its
// end.
bool run_started_by_a_test() {
  char value[4] = "";
  return GetEnvironmentVariableA("NETMEND_TESTS_INNER_RUN", value,
                                 sizeof value) == 1 &&
         value[0] == '1';
}

bool take_the_turn() {
  turn = CreateMutexA(nullptr, FALSE, "Global\\netmend-tests-run");
  if (turn && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(turn);
    turn = nullptr;
  }
  return turn != nullptr;
}

// Whether a file can be written at |path|: made and removed again when it
// was not there, opened for writing when it was.
bool can_write(const std::string& path) {
  const bool was_there =
      GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  if (!was_there)
    DeleteFileA(path.c_str());
  return true;
}

const char kReportFlag[] = "--gtest_output=xml:";

bool starts_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The report gtest is to write (--gtest_output=xml:PATH), empty for none.
// One that cannot be written there goes to the TEMP folder instead, and
// this says so: gtest would end the run at its end without a word.
std::string settle_the_report(std::vector<std::string>& arguments) {
  for (std::string& argument : arguments) {
    if (!starts_with(argument, kReportFlag))
      continue;
    const std::string path = argument.substr(sizeof kReportFlag - 1);
    if (can_write(path))
      return path;
    char temp[MAX_PATH];
    const DWORD size = GetTempPathA(MAX_PATH, temp);
    const std::string instead =
        std::string(temp, size) + "netmend-tests-report.xml";
    say("The report cannot be written to " + path + ", so it goes to " +
        instead + ".\n");
    argument = kReportFlag + instead;
    return instead;
  }
  return "";
}

// Why the run cannot start, in one sentence; empty when it can. gtest's
// own flags are left to gtest.
std::string why_not_start(const std::vector<std::string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    // Windows' own programs take their switches in any case.
    if (_stricmp(arguments[i].c_str(), "--disposable") == 0)
      SetEnvironmentVariableA("NETMEND_DISPOSABLE", "1");
    else if (!starts_with(arguments[i], "--gtest_"))
      return "run-tests.cmd does not know the argument " + arguments[i] +
             ".\n" + kUsage;
  }
  if (!runs_as_administrator())
    return "These tests must run as administrator: open the Command Prompt "
           "with \"Run as administrator\" and start run-tests.cmd again.\n";
  // A test that starts this program again (folders_test.cc) holds the
  // turn for the run it starts.
  // A run that a test starts leaves the journal to the run that started
  // it.
  if (run_started_by_a_test())
    return "";
  if (!take_the_turn())
    return "Another run of these tests is going on on this computer: let it "
           "end, then start run-tests.cmd again.\n";
  // This run has the computer to itself from here on: what an earlier run
  // left is removed and put back here, before any test.
  remove_folders_earlier_runs_left();
  if (!start_the_journal())
    return "The journal of what a disposable run changes cannot be written "
           "to " + journal_path() + ", so no test was run: start "
           "run-tests.cmd --disposable from a folder that can be written, "
           "such as C:\\netmend-tests.\n";
  return "";
}

// True when this program's console is its own, as in the window Windows
// opens for a program or a script started from Explorer: no process but
// this one and, when run-tests.cmd started it (NETMEND_OWN_WINDOW=1 when
// the interpreter was started for the script alone), that interpreter.
// The window closes when the run ends, so the run waits for a key first.
bool has_a_window_of_its_own() {
  // Wine's console is the terminal it was started from, which stays open
  // (and its interpreter knows no CMDCMDLINE).
  if (is_wine())
    return false;
  DWORD mode;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
    return false;
  DWORD processes[4];
  const DWORD count = GetConsoleProcessList(processes, 4);
  return count == 1 ||
         (count == 2 && own_variable("NETMEND_OWN_WINDOW") == "1");
}

// Ends the run: the next one may start, while this window waits for a key.
int end_with(int status) {
  if (turn)
    CloseHandle(turn);
  turn = nullptr;
  if (has_a_window_of_its_own()) {
    say("Press any key to close this window.\n");
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD read;
    while (ReadConsoleInputA(input, &record, 1, &read) && read == 1 &&
           !(record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown))
      ;
  }
  return status;
}

std::string full_name(const testing::TestInfo& test) {
  return std::string(test.test_suite_name()) + "." + test.name();
}

// A source file's name without the build's folders.
std::string file_name(const std::string& path) {
  return path.substr(path.find_last_of("/\\") + 1);
}

// The first line of a test's skip, its reason.
std::string skip_reason(const testing::TestResult& result) {
  for (int i = 0; i < result.total_part_count(); ++i) {
    const testing::TestPartResult& part = result.GetTestPartResult(i);
    if (part.skipped()) {
      const std::string message = part.message();
      return message.substr(0, message.find('\n'));
    }
  }
  return "";
}

// One line a test: "[12/38] Choice2.Foo ... ok", "... skipped: REASON" or
// "... FAILED" with each failure after it. Nothing else of gtest's: the
// report holds the rest.
class Lines : public testing::EmptyTestEventListener {
 public:
  void OnTestIterationStart(const testing::UnitTest& unit, int) override {
    total_ = unit.test_to_run_count();
    width_ = int(std::to_string(total_).size());
    done_ = 0;
  }
  void OnTestStart(const testing::TestInfo& test) override {
    std::printf("[%*d/%d] %s ... ", width_, ++done_, total_,
                full_name(test).c_str());
    std::fflush(stdout);
  }
  void OnTestPartResult(const testing::TestPartResult& part) override {
    if (!part.failed())
      return;
    failures_ += "  ";
    if (part.file_name())
      failures_ += file_name(part.file_name()) + "(" +
                   std::to_string(part.line_number()) + "): ";
    const std::string message = part.message();
    for (size_t at = 0; at < message.size();) {
      const size_t end = std::min(message.find('\n', at), message.size());
      failures_ += (at == 0 ? "" : "  ") + message.substr(at, end - at) + "\n";
      at = end + 1;
    }
  }
  void OnTestEnd(const testing::TestInfo& test) override {
    const testing::TestResult& result = *test.result();
    if (result.Failed())
      say("FAILED\n" + failures_);
    else if (result.Skipped())
      say("skipped: " + skip_reason(result) + "\n");
    else
      say("ok\n");
    say(take_console_notes());
    failures_.clear();
  }

 private:
  int total_ = 0, width_ = 1, done_ = 0;
  std::string failures_;
};

// The closing summary: every failure and every skip by name, the skips
// with their reason, the report's path and the status.
void summarize(const testing::UnitTest& unit, const std::string& report,
               int status) {
  std::string failed, skipped;
  int passed = 0;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& test = *suite.GetTestInfo(t);
      if (!test.should_run())
        continue;
      const testing::TestResult& result = *test.result();
      if (result.Failed())
        failed += "Failed: " + full_name(test) + "\n";
      else if (result.Skipped())
        skipped += "Skipped: " + full_name(test) + ": " +
                   skip_reason(result) + "\n";
      else
        ++passed;
    }
  }
  say("\n" + std::to_string(unit.test_to_run_count()) + " tests: " +
      std::to_string(passed) + " passed, " +
      std::to_string(unit.failed_test_count()) + " failed, " +
      std::to_string(unit.skipped_test_count()) + " skipped.\n" + failed +
      skipped + wine_side_summary() + "\n");
  if (!report.empty())
    say("The report is " + report + ".\n");
  say(status == kAllPassed ? "Status 0: every test passed or was skipped.\n"
                           : "Status 1: a test failed.\n");
}

// One character at |at| of |bytes| that is not UTF-8, as UTF-8: in the
// ANSI code page (the tests' paths and names, from the system's ANSI
// calls), else in the console's (what the programs wrote), else U+FFFD,
// the replacement character, which a reader shows as such. Sets |used| to
// the bytes it took.
std::string character_as_utf8(const std::string& bytes, size_t at,
                              size_t* used) {
  wchar_t wide[2];
  const UINT console =
      GetConsoleOutputCP() ? GetConsoleOutputCP() : GetOEMCP();
  for (const UINT code_page : {UINT(GetACP()), console}) {
    const size_t size =
        IsDBCSLeadByteEx(code_page, BYTE(bytes[at])) && at + 1 < bytes.size()
            ? 2
            : 1;
    const int got = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS,
                                        bytes.data() + at, int(size), wide, 2);
    if (got > 0) {
      char utf8[8];
      const int length = WideCharToMultiByte(CP_UTF8, 0, wide, got, utf8,
                                             sizeof utf8, nullptr, nullptr);
      if (length > 0) {
        *used = size;
        return std::string(utf8, length);
      }
    }
  }
  *used = 1;
  return "\xEF\xBF\xBD";
}

// The length of the UTF-8 sequence at |at|, 0 when there is none.
size_t utf8_length(const std::string& bytes, size_t at) {
  const unsigned char lead = bytes[at];
  const size_t length = lead < 0x80             ? 1
                        : (lead >> 5) == 0x06   ? 2
                        : (lead >> 4) == 0x0E   ? 3
                        : (lead >> 3) == 0x1E   ? 4
                                                : 0;
  if (length == 0 || at + length > bytes.size())
    return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80)
      return 0;
  // No overlong form, no surrogate, nothing past U+10FFFF.
  const unsigned char next = bytes[at + 1];
  if ((length == 2 && lead < 0xC2) ||
      (length == 3 && lead == 0xE0 && next < 0xA0) ||
      (length == 3 && lead == 0xED && next >= 0xA0) ||
      (length == 4 && lead == 0xF0 && next < 0x90) ||
      (length == 4 && (lead > 0xF4 || (lead == 0xF4 && next >= 0x90))))
    return 0;
  return length;
}

// gtest writes into its report the bytes each test gave it; a name in the
// ANSI code page ("J\xFCrgen" in 1252) would make it no XML. The report is
// made UTF-8 again after the run, as its heading says it is.
void make_the_report_utf8(const std::string& path) {
  if (path.empty())
    return;
  std::string bytes = read_file(path);
  if (bytes == "<missing>")
    return;
  std::string utf8;
  bool changed = false;
  for (size_t at = 0; at < bytes.size();) {
    size_t length = utf8_length(bytes, at);
    if (length > 0) {
      utf8.append(bytes, at, length);
    } else {
      utf8 += character_as_utf8(bytes, at, &length);
      changed = true;
    }
    at += length;
  }
  if (!changed)
    return;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  DWORD written = 0;
  WriteFile(file, utf8.data(), DWORD(utf8.size()), &written, nullptr);
  CloseHandle(file);
}

// gtest takes its flags from |arguments|, as from a main's.
void start_gtest(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(&argument[0]);
  int argc = int(argv.size());
  argv.push_back(nullptr);
  testing::InitGoogleTest(&argc, argv.data());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  for (const std::string& argument : arguments)
    if (argument == "--gtest_list_tests") {
      start_gtest(arguments);
      return RUN_ALL_TESTS();
    }
  const std::string refusal = why_not_start(arguments);
  if (!refusal.empty()) {
    say(refusal);
    return end_with(kNothingRun);
  }
  const std::string report = settle_the_report(arguments);
  start_gtest(arguments);
  testing::TestEventListeners& listeners =
      testing::UnitTest::GetInstance()->listeners();
  delete listeners.Release(listeners.default_result_printer());
  listeners.Append(new Lines);
  const int status = RUN_ALL_TESTS() == 0 ? kAllPassed : kSomeFailed;
  make_the_report_utf8(report);
  // What this run changed is put back here, after the last test.
  end_the_journal();
  summarize(*testing::UnitTest::GetInstance(), report, status);
  return end_with(status);
}
