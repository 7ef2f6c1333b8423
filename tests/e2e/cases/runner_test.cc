// How the command interpreter is found, through the real program: COMSPEC,
// else CMD.EXE on PATH, and nowhere else. Which entries count, and in what
// order, is the portable search's, in the unit tests.
#include <windows.h>

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "cases/texts.h"

namespace {

TEST(Runner, WithoutComspecFindsCmdExeOnPath) {
  const std::string dir = make_temp_dir();
  const std::string other = make_temp_dir();
  const std::string cmd = dir + "\\CMD.EXE";
  ASSERT_TRUE(CopyFileA(recorder_path().c_str(), cmd.c_str(), FALSE));
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "ComSpec", "");
  // An empty entry and a directory without CMD.EXE come first.
  set_variable(environment, "Path",
               ";" + other + ";" + dir + ";" + system_windows_dir() + "\\system32");
  Outcome run = run_netmend(kQuit, Input::kFile, environment);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.output, kStart + cleared(cmd));
}

// Elevated, a CMD.EXE planted in the current directory or beside the
// program would run with an administrator's rights: only PATH is searched.
TEST(Runner, NeverTakesCmdExeFromTheCurrentOrTheProgramsDirectory) {
  const std::string home = make_temp_dir();
  const std::string current = make_temp_dir();
  const std::string on_path = make_temp_dir();
  const std::string program = home + "\\netmend.exe";
  ASSERT_TRUE(CopyFileA(netmend_path().c_str(), program.c_str(), FALSE));
  for (const std::string& dir : {home, current, on_path}) {
    const std::string planted = dir + "\\CMD.EXE";
    ASSERT_TRUE(CopyFileA(recorder_path().c_str(), planted.c_str(), FALSE));
  }
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "COMSPEC", "");
  // "." first: a relative entry is passed over, not looked up from the
  // current directory.
  set_variable(environment, "PATH",
               ".;" + on_path + ";" + system_windows_dir() + "\\system32");
  RunOptions options;
  options.input = kQuit;
  options.environment = environment;
  options.program = program;
  options.working_dir = current;
  Outcome run = run_netmend(options);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.output, kStart + cleared(on_path + "\\CMD.EXE"));
}

TEST(Runner, ComspecIsMatchedWithoutRegardToCase) {
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "COMSPEC", "");
  environment.push_back("cOmSpEc=" + recorder_path());
  Outcome run = run_netmend(kQuit, Input::kFile, environment);
  EXPECT_EQ(run.output, kStart + cleared());
}

TEST(Runner, NoInterpreterAnywhereRunsNothing) {
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "COMSPEC", "");
  set_variable(environment, "PATH", make_temp_dir());
  Outcome run = run_netmend(kQuit, Input::kFile, environment);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.output, kStart);
}

// A copy of the recorder named |name| in a fresh folder with a blank in
// its name; empty when it cannot be made.
std::string recorder_in_folder_with_blanks(const std::string& name) {
  const std::string dir = make_temp_dir() + "\\with blanks";
  const std::string cmd = dir + "\\" + name;
  if (!CreateDirectoryA(dir.c_str(), nullptr) ||
      !CopyFileA(recorder_path().c_str(), cmd.c_str(), FALSE))
    return "";
  return cmd;
}

TEST(Runner, InterpreterPathWithBlanksIsRunByItsFullPath) {
  const std::string cmd = recorder_in_folder_with_blanks("record cmd.exe");
  ASSERT_FALSE(cmd.empty());
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "COMSPEC", cmd);
  Outcome run = run_netmend(kQuit, Input::kFile, environment);
  EXPECT_EQ(run.output, kStart + cleared(cmd));
}

// A start of the interpreter that the system refuses for a moment is tried
// again, as a held file is: here another program holds the interpreter's
// file open, sharing nothing (as a scanner glancing at a new file does),
// from netmend's first start until 0.3 s later, and the start is refused
// with a sharing violation meanwhile. The run goes on as though nothing
// had been in its way.
DWORD WINAPI close_in_300_ms(void* file) {
  Sleep(300);
  CloseHandle(file);
  return 0;
}

TEST(Runner, AStartRefusedForAMomentIsTriedAgain) {
  const std::string cmd = recorder_in_folder_with_blanks("cmd.exe");
  ASSERT_FALSE(cmd.empty());
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "COMSPEC", cmd);
  HANDLE held = INVALID_HANDLE_VALUE;
  HANDLE letter = nullptr;
  RunOptions options;
  options.input = kQuit;
  options.environment = environment;
  options.cut = step_in_before(
      1,
      [&] {
        held = CreateFileA(cmd.c_str(), GENERIC_READ, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
        if (held != INVALID_HANDLE_VALUE)
          letter =
              CreateThread(nullptr, 0, close_in_300_ms, held, 0, nullptr);
      },
      "CreateProcessA");
  Outcome run = run_netmend(options);
  if (letter) {
    WaitForSingleObject(letter, INFINITE);
    CloseHandle(letter);
  }
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << "the interpreter was not held";
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.output, kStart + cleared(cmd));
  EXPECT_GE(run.calls, 2) << "the start was not tried again";
}

}  // namespace
