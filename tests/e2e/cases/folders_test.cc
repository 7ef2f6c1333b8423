// The tests in any folder, for any user name: through the real recorder,
// and through the test program itself, started again with another TEMP or
// from another folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "system/process_start-win32.h"
#include "cases/texts.h"

namespace {

// The recorder hands on the line after its " /d /c ", whatever the path
// before it: netmend names the interpreter by its long path, blanks and
// all, where the volume keeps no short names. (The interpreter passes
// over most of what stands before its /c; not a "/c" in a path written
// with slashes, as Windows takes it too.)
TEST(Recorder, HandsOnTheLineAfterItsSwitchesWhateverThePathBeforeThem) {
  for (const std::string lead :
       {"record_cmd.exe", "C:\\with blanks\\record cmd.exe",
        "\"C:\\with blanks\\record cmd.exe\"",
        "C:/with blanks/c/record cmd.exe"}) {
    SCOPED_TRACE(lead);
    const std::string dir = make_temp_dir();
    std::string line = lead + " /d /c exit 7";
    const std::string recorder = recorder_path();
    const RunFiles files = open_run_files(dir);
    ProcessStart start;
    start.program = recorder.c_str();
    start.command_line = line;
    start.input = files.input;
    start.output = start.error = files.output;
    PROCESS_INFORMATION process;
    ASSERT_TRUE(start_process(start, &process));
    WaitForSingleObject(process.hProcess, 30 * 1000);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(start.input);
    CloseHandle(start.output);
    EXPECT_EQ(status, 7u);
    EXPECT_EQ(read_file(dir + "\\stdout"), "[" + line + "]\r\n");
  }
}

// What the other tests below start this program for: it reports where the
// tests' Windows folder lies, which must hold no blank.
TEST(AnyFolder, TheTestsWindowsFolderHoldsNoBlank) {
  RecordProperty("windows_dir", windows_dir());
  EXPECT_EQ(windows_dir().find(' '), std::string::npos) << windows_dir();
  EXPECT_EQ(blank_free_dir().find(' '), std::string::npos);
}

std::wstring wide(const std::string& ansi) {
  wchar_t text[MAX_PATH];
  const int size = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(),
                                       int(ansi.size()), text, MAX_PATH);
  return std::wstring(text, size);
}

std::string utf8(const std::wstring& text) {
  char bytes[4 * MAX_PATH];
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(),
                                       int(text.size()), bytes, sizeof bytes,
                                       nullptr, nullptr);
  return std::string(bytes, size);
}

bool in_ansi_code_page(const std::wstring& text) {
  BOOL lost = FALSE;
  return GetACP() == CP_UTF8 ||
         (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(),
                              int(text.size()), nullptr, 0, nullptr,
                              &lost) > 0 &&
          !lost);
}

// A letter of a user's name that this Windows' ANSI code page holds, or
// (|held| false) one that it does not; empty when there is none.
std::wstring letter(bool held) {
  for (const wchar_t* candidate : {L"\u00fc", L"\u00e9", L"\u0436",
                                   L"\u03a9", L"\u3042"})
    if (in_ansi_code_page(candidate) == held)
      return candidate;
  return L"";
}

// How the test program is started again.
struct Start {
  std::wstring temp;            // TEMP and TMP; empty: as they are
  std::wstring folder;          // where the programs are copied; empty: here
  bool short_names = true;      // false: as on a volume that keeps none
};

struct Ended {
  DWORD status = 99;
  DWORD id = 0;
  std::string output, report;
};

std::wstring own_path() {
  wchar_t path[MAX_PATH];
  return std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
}

// This program's environment, for the one started again: without gtest's
// variables (a part's shard, say) or a disposable run's, and with
// |start|'s TEMP.
std::wstring environment_for(const Start& start) {
  std::wstring block;
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* entry = own; *entry; entry += wcslen(entry) + 1) {
    std::wstring name(entry);
    name = name.substr(0, name.find(L'=', 1));
    for (wchar_t& c : name)
      c = towupper(c);
    if (name.compare(0, 6, L"GTEST_") == 0 || name == L"NETMEND_SHORT_NAMES" ||
        name == L"NETMEND_TESTS_INNER_RUN" ||
        // The journal is the run's that starts this one.
        name == L"NETMEND_DISPOSABLE" || name == L"NETMEND_JOURNAL" ||
        (!start.temp.empty() && (name == L"TEMP" || name == L"TMP")))
      continue;
    block += std::wstring(entry) + L'\0';
  }
  FreeEnvironmentStringsW(own);
  if (!start.temp.empty())
    block += L"TEMP=" + start.temp + L'\0' + L"TMP=" + start.temp + L'\0';
  if (!start.short_names)
    block += std::wstring(L"NETMEND_SHORT_NAMES=off") + L'\0';
  // This run holds the turn of one run at a time for the run it starts.
  block += std::wstring(L"NETMEND_TESTS_INNER_RUN=1") + L'\0';
  return block + L'\0';
}

// The package's programs copied into |folder|, the test program first.
std::wstring copy_of_the_tests(const std::wstring& folder) {
  const std::wstring here = own_path().substr(0, own_path().rfind(L'\\'));
  CreateDirectoryW(folder.c_str(), nullptr);
  CreateDirectoryW((folder + L"\\standins").c_str(), nullptr);
  for (const wchar_t* name :
       {L"e2e_tests.exe", L"netmend.exe", L"record_cmd.exe",
        L"standins\\ipconfig.exe", L"standins\\netsh.exe",
        L"standins\\nbtstat.exe", L"standins\\shutdown.exe"})
    CopyFileW((here + L"\\" + name).c_str(), (folder + L"\\" + name).c_str(),
              FALSE);
  return folder + L"\\e2e_tests.exe";
}

// Starts the test program again as |start| says, for the tests |filter|
// names, and waits for it.
Ended run_tests(const Start& start, const std::string& filter) {
  const std::string dir = make_temp_dir();
  const std::wstring program =
      start.folder.empty() ? own_path() : copy_of_the_tests(start.folder);
  std::wstring line = L"e2e_tests.exe --gtest_filter=" + wide(filter) +
                      L" --gtest_output=xml:" + wide(dir) + L"\\report.xml";
  std::wstring environment = environment_for(start);
  // The one start in wide characters (start_process is the ANSI one): the
  // folder and TEMP it gives the tests may hold letters that no ANSI code
  // page has, which is what it tests.
  const RunFiles files = open_run_files(dir);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = files.input;
  startup.hStdOutput = startup.hStdError = files.output;
  Ended ended;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT, &environment[0], nullptr,
                     &startup, &process)) {
    if (WaitForSingleObject(process.hProcess, 120 * 1000) != WAIT_OBJECT_0)
      TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &ended.status);
    ended.id = process.dwProcessId;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  ended.output = read_file(dir + "\\stdout");
  ended.report = read_file(dir + "\\report.xml");
  return ended;
}

// The value of the property |name| that a test of |report| recorded.
std::string property(const std::string& report, const std::string& name) {
  const std::string key = "\"" + name + "\" value=\"";
  const size_t at = report.find(key);
  if (at == std::string::npos)
    return "<none>";
  const size_t start = at + key.size();
  return report.substr(start, report.find('"', start) - start);
}

// With TEMP in a folder with a blank (on a volume with short names, and
// as on one without), or with a letter of the ANSI code page in TEMP or
// in the tests' own folder, the tests run, in a Windows folder without a
// blank that is gone when they end.
TEST(AnyFolder, TestsRunWithAnyTempAndFromAnyFolder) {
  const std::wstring base = wide(make_temp_dir());
  const std::wstring held = letter(true);
  struct Case {
    const char* name;
    Start start;
    bool at_the_root;  // the Windows folder at the system drive's root
  };
  std::vector<Case> cases = {
      {"TEMP with a blank", {base + L"\\Anna Maria", L"", true}, false},
      {"TEMP with a blank, no short names",
       {base + L"\\Anna Maria", L"", false},
       true},
  };
  if (!held.empty()) {
    cases.push_back({"TEMP with a letter of the ANSI code page",
                     {base + L"\\J" + held + L"rgen", L"", true}, false});
    cases.push_back({"tests in a folder with such a letter",
                     {L"", base + L"\\J" + held + L"rgen tests", true},
                     false});
  }
  const std::string tests =
      "AnyFolder.TheTestsWindowsFolderHoldsNoBlank:"
      "Menu.QuitClearsTheScreenAndEnds";
  char root[MAX_PATH];
  GetSystemWindowsDirectoryA(root, MAX_PATH);
  const std::string system_drive(root, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.start.temp.empty())
      CreateDirectoryW(c.start.temp.c_str(), nullptr);
    const Ended ended = run_tests(c.start, tests);
    EXPECT_EQ(ended.status, 0u) << ended.output;
    EXPECT_NE(ended.report.find("tests=\"2\""), std::string::npos)
        << ended.report;
    EXPECT_NE(ended.report.find("failures=\"0\""), std::string::npos)
        << ended.report;
    const std::string windows = property(ended.report, "windows_dir");
    EXPECT_EQ(windows.find(' '), std::string::npos) << windows;
    const std::string at_root =
        system_drive + "netmend-test-" + std::to_string(ended.id) + "-";
    const bool rooted = windows.compare(0, at_root.size(), at_root) == 0;
    EXPECT_EQ(rooted, c.at_the_root) << windows;
    const std::string made =
        rooted ? windows.substr(0, windows.find('\\', at_root.size()))
               : windows;
    EXPECT_EQ(GetFileAttributesA(made.c_str()), INVALID_FILE_ATTRIBUTES)
        << made << " was left behind";
  }
}

// With a letter outside the ANSI code page in TEMP or in the tests' own
// folder, the program names that folder in one line and runs nothing.
TEST(AnyFolder, LettersOutsideTheAnsiCodePageAreNamedAndNothingRuns) {
  const std::wstring unheld = letter(false);
  if (unheld.empty())
    GTEST_SKIP() << "this Windows' ANSI code page (" << GetACP()
                 << ") holds every letter";
  const std::wstring base = wide(make_temp_dir());
  const std::wstring temp = base + L"\\" + unheld + L"mega";
  const std::wstring folder = base + L"\\" + unheld + L"mega tests";
  CreateDirectoryW(temp.c_str(), nullptr);
  const struct {
    const char* name;
    Start start;
    std::wstring named;
  } cases[] = {
      {"in TEMP", {temp, L"", true}, temp},
      {"in the tests' folder", {L"", folder, true}, folder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ended ended =
        run_tests(c.start, "AnyFolder.TheTestsWindowsFolderHoldsNoBlank");
    EXPECT_EQ(ended.status, 2u);
    EXPECT_NE(ended.output.find(utf8(c.named)), std::string::npos)
        << ended.output;
    EXPECT_EQ(ended.output.find('\n'), ended.output.size() - 1)
        << ended.output;
    EXPECT_EQ(ended.report, "<missing>");
  }
}

}  // namespace
