// What netmend does with the system's own Windows folder, and only there:
// these tests change that folder's files (or add one of the tests' own),
// so they run only in a disposable run, which journals them first, and
// are reported skipped elsewhere (harness_words.txt names these suites,
// disposable_suites, for the checks and the filters).
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "cases/hosts_fixture.h"

namespace {

// Without windir, the hosts file is the one under the system's own
// Windows directory.
TEST_F(SystemWindowsFolder, IsUsedWhenWindirIsUnsetOrEmpty) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty" : "unset");
    lay_out("current", kAbsent, kAbsent);
    std::vector<std::string> environment = test_environment();
    set_variable(environment, "windir", "");
    if (empty)
      environment.push_back("windir=");
    Outcome outcome =
        run_netmend(kResetRestartLater, Input::kFile, environment);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, reset_screen());
    expect_files(kDefaultLine, "current", kAbsent);
  }
}

// Ctrl+C to the tests while netmend, which it has not reached yet, is in
// the middle of choice 2 on the system's own files: the files go back only
// once netmend has ended, and are then as before the run. The package's
// check sends it (package_test.sh --ctrl-c) and says so
// (NETMEND_TESTS_HOLD_FOR_CTRL_C=1): the test then holds netmend right
// after its first move until Ctrl+C has come, and lets it go on. Without
// that, the reset just runs through.
TEST_F(SystemWindowsFolder, CtrlCPutsTheFilesBackOnceNetmendHasEnded) {
  const bool held = own_variable("NETMEND_TESTS_HOLD_FOR_CTRL_C") == "1";
  // Held, the first change of the folder is netmend's move, which the
  // check waits for.
  if (!held)
    lay_out("current", kAbsent, kAbsent);
  RunOptions options;
  options.input = kResetRestartLater;
  set_variable(options.environment, "windir", "");
  bool came = false;
  options.cut = step_in_after(1, [&] {
    if (held)
      came = WaitForSingleObject(ctrl_c_arrived(), 60 * 1000) == WAIT_OBJECT_0;
  });
  const Outcome outcome = run_netmend(options);
  if (held) {
    ASSERT_TRUE(came) << "no Ctrl+C came while netmend was held";
    // The Ctrl+C ends the run once netmend has ended and the files are
    // back: nothing of the test may touch them meanwhile.
    held_run_ended();
    Sleep(INFINITE);
  }
  EXPECT_GE(outcome.calls, 1) << "netmend was never held";
  EXPECT_EQ(outcome.output, reset_screen());
  expect_files(kDefaultLine, "current", kAbsent);
}

// What a restore cut between its renames leaves in the system's folder
// (the user's file under Swaphosts.bak, or kept in Replacedhosts.bak) is
// named in the journal, so that the next run puts the folder back as it
// was.
TEST_F(SystemWindowsFolder, TheJournalNamesWhatACutRestoreLeaves) {
  const struct {
    const char* name;
    std::string input;
    Files before;
    // The cut, right after this move: the original's restore reaches
    // Replacedhosts.bak after hosts, the backup and the record have moved.
    int after_move;
    const char* kept;  // where the cut left the user's file
  } cases[] = {
      {"restore of the last, through the swap name", kRestoreLast,
       {"mine", "first", "second"}, 1, "Swaphosts.bak"},
      {"restore of the original, both backups there", kRestoreOriginal,
       {"mine", "first", "second"}, 4, "Replacedhosts.bak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.before);
    RunOptions options;
    options.input = c.input;
    set_variable(options.environment, "windir", "");
    options.cut = end_right_after(c.after_move);
    const Outcome outcome = run_netmend(options);
    ASSERT_TRUE(outcome.cut_short) << outcome.output;
    std::set<std::string> left = etc_files();
    for (const std::string& name : others_)
      left.erase(name);
    EXPECT_EQ(left.count(c.kept), 1u) << c.kept;
    for (const std::string& name : left)
      EXPECT_TRUE(journal_notes(etc_dir() + "\\" + name))
          << name << " is not in the journal " << journal_path();
  }
}

// A relative windir would name a folder under the current one: it names
// none, as an unset one, and the system's own hosts files are reset.
// A relative windir names no folder: the system's own Windows folder is
// used, and a hosts file under the relative name is left alone.
TEST_F(SystemWindowsFolder, IsUsedWhenWindirIsRelative) {
  const std::string current = make_temp_dir();
  std::string dir = current;
  for (const char* part : {"rel", "system32", "drivers", "etc"}) {
    dir += std::string("\\") + part;
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << dir;
  }
  write_file(dir + "\\hosts", "planted");
  // The last one is drive-relative: "rel" under the current folder of the
  // current folder's drive.
  for (const std::string& windir : {std::string("rel"), std::string(".\\rel"),
                                    current.substr(0, 2) + "rel"}) {
    SCOPED_TRACE(windir);
    lay_out("current", kAbsent, kAbsent);
    std::vector<std::string> environment = test_environment();
    set_variable(environment, "windir", windir);
    RunOptions options;
    options.input = kResetRestartLater;
    options.environment = environment;
    options.working_dir = current;
    Outcome outcome = run_netmend(options);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, reset_screen());
    expect_files(kDefaultLine, "current", kAbsent);
    EXPECT_EQ(read_file(dir + "\\hosts"), "planted");
    EXPECT_EQ(read_file(dir + "\\Originalhosts.bak"), kAbsent);
  }
}

// Runs |step| as a native program would: with WOW64's redirection of
// system32 off for this thread (XP x64 has it too, where it has no
// sysnative), and back on right after.
template <typename Step>
bool as_native_program(Step step) {
  using Switch = BOOL(WINAPI*)(PVOID*);
  using Revert = BOOL(WINAPI*)(PVOID);
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  const auto disable = reinterpret_cast<Switch>(reinterpret_cast<void*>(
      GetProcAddress(kernel32, "Wow64DisableWow64FsRedirection")));
  const auto revert = reinterpret_cast<Revert>(reinterpret_cast<void*>(
      GetProcAddress(kernel32, "Wow64RevertWow64FsRedirection")));
  PVOID saved = nullptr;
  const bool off = is_64bit_windows() && sizeof(void*) == 4 && disable &&
                   revert && disable(&saved);
  const bool result = step();
  if (off)
    revert(saved);
  return result;
}

// An interpreter that lies only in the native system folder, named by
// COMSPEC under system32: found only when the lookup, and not just the
// start, is made with WOW64's redirection off. That needs a program of
// the tests' own in the system's folder (added, no file of the system's
// replaced, noted in the journal first and removed after), so it runs
// only on a computer that may lose its files.
class NativeFolder : public testing::Test {
 protected:
  void SetUp() override {
    if (!on_a_disposable_computer())
      GTEST_SKIP() << "it adds a program to this computer's own Windows "
                      "folder: " NETMEND_DISPOSABLE_REASON ", on a computer "
                      "that may lose its hosts file";
    ASSERT_TRUE(journal_is_kept())
        << "the journal " << journal_path() << " is not written";
    const std::string placed =
        system_windows_dir() + "\\system32\\nmrec.exe";
    ASSERT_TRUE(journal_added_file(placed)) << journal_path();
    placed_ = placed;
  }
  void TearDown() override {
    if (!placed_.empty()) {
      EXPECT_TRUE(as_native_program(
          [&] { return DeleteFileA(placed_.c_str()) != 0; }))
          << placed_;
    }
  }
  std::string placed_;
};

TEST_F(NativeFolder, InterpreterOnlyThereIsFound) {
  ASSERT_TRUE(as_native_program([&] {
    // Never over a file that is there already.
    return CopyFileA(recorder_path().c_str(), placed_.c_str(), TRUE) != 0;
  })) << placed_;
  const std::string comspec = placed_;
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "COMSPEC", comspec);
  Outcome outcome = run_netmend(kQuit, Input::kFile, environment);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, kStart + cleared(comspec));
}

}  // namespace
