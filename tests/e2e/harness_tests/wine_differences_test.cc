// The checks of the differences that the rest of the suite adapts to
// rather than meets at a check of its own (wine_differences.h), each
// asking the system its entry's question; and the mark itself.
#include "harness/wine/wine_differences.h"

#include <windows.h>

#include <gtest/gtest-spi.h>

#include <vector>

#include "harness/security.h"
#include "system/process_start-win32.h"
#include "harness/temp_files.h"
#include "harness/test_environment.h"

namespace {

std::string system_program(const char* name) {
  char dir[MAX_PATH];
  const UINT size = GetSystemDirectoryA(dir, MAX_PATH);
  return std::string(dir, size) + "\\" + name;
}

struct Ran {
  bool started = false;
  DWORD status = 0;
  std::string output;
};

// Runs |program| with |arguments| and |environment| (this program's own
// when empty), its output into a file, and waits for it.
Ran run_program(const std::string& program, const std::string& arguments,
                const std::vector<std::string>& environment = {}) {
  const std::string dir = make_temp_dir();
  const RunFiles files = open_run_files(dir);
  ProcessStart start;
  start.program = program.c_str();
  start.command_line = "\"" + program + "\" " + arguments;
  start.input = files.input;
  start.output = start.error = files.output;
  std::string block;
  for (const std::string& entry : environment)
    block += entry + '\0';
  block += '\0';
  if (!environment.empty())
    start.environment = &block[0];
  PROCESS_INFORMATION process;
  Ran ran;
  ran.started = start_process(start, &process);
  if (ran.started) {
    WaitForSingleObject(process.hProcess, 30 * 1000);
    GetExitCodeProcess(process.hProcess, &ran.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(start.input);
  CloseHandle(start.output);
  ran.output = read_file(dir + "\\stdout");
  return ran;
}

bool has_attribute(const std::string& path, DWORD attribute) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute);
}

// netmend's commands are its children: what they take for the Windows
// folder is the SystemRoot they see, given the tests' own.
TEST(WineDifferences, ChildKeepsTheSystemRootItWasGiven) {
  const std::string given = windows_dir();
  const Ran ran = run_program(system_program("cmd.exe"),
                              "/d /c echo %windir%^|%SystemRoot%",
                              test_environment());
  ASSERT_TRUE(ran.started);
  // It ran, with the environment it was given: windir is passed on.
  ASSERT_EQ(ran.output.substr(0, given.size() + 1), given + "|")
      << ran.output;
  const std::string seen = ran.output.substr(given.size() + 1);
  EXPECT_TRUE(wine_side(kSystemRootForced, seen == given + "\r\n")) << seen;
}

// Asked of what the system keeps, not of whether an open is refused: Wine
// maps an access list to the file's Unix mode, which root passes by and a
// user without root does not.
TEST(WineDifferences, AnEntryThatDeniesEveryoneIsReadBack) {
  const std::string path = make_temp_dir() + "\\denied";
  write_file(path, "kept");
  ASSERT_TRUE(deny_everyone(path, DELETE, true));
  const std::string descriptor = read_security(path);
  ASSERT_TRUE(deny_everyone(path, DELETE, false));
  BOOL present = FALSE, defaulted = FALSE;
  ACL* list = nullptr;
  ASSERT_FALSE(descriptor.empty());
  auto* security = reinterpret_cast<SECURITY_DESCRIPTOR*>(
      const_cast<char*>(descriptor.data()));
  ASSERT_TRUE(GetSecurityDescriptorDacl(security, &present, &list,
                                        &defaulted));
  bool denies = false;
  for (DWORD i = 0; present && list && i < list->AceCount; ++i) {
    ACE_HEADER* entry = nullptr;
    if (GetAce(list, i, reinterpret_cast<void**>(&entry)) &&
        entry->AceType == ACCESS_DENIED_ACE_TYPE)
      denies = true;
  }
  EXPECT_TRUE(wine_side(kNoAccessLists, denies));
}

TEST(WineDifferences, MoveFileExRefusesToReplaceAReadOnlyFile) {
  const std::string dir = make_temp_dir();
  const std::string source = dir + "\\new", target = dir + "\\read-only";
  write_file(source, "new");
  write_file(target, "old");
  ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
  const bool replaced =
      MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
  EXPECT_EQ(read_file(target), replaced ? "new" : "old");
  EXPECT_TRUE(wine_side(kReadOnlyReplaced, replaced));
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// As choices 2 and 3 run it on the hosts file, named unquoted.
TEST(WineDifferences, AttribClearsBothMarksOfAHiddenReadOnlyFile) {
  const std::string path = blank_free_dir() + "\\hidden";
  write_file(path, "hidden");
  // Hidden first: Wine keeps the mark in an extended attribute of the
  // Linux file, which only root may still write once it is read-only.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesA(path.c_str(),
                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(has_attribute(path, FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(has_attribute(path, FILE_ATTRIBUTE_READONLY));
  const Ran ran = run_program(system_program("attrib.exe"), "-H -R " + path);
  ASSERT_TRUE(ran.started);
  EXPECT_EQ(ran.status, 0u) << ran.output;
  // It ran: both clear the read-only mark.
  ASSERT_FALSE(has_attribute(path, FILE_ATTRIBUTE_READONLY)) << ran.output;
  EXPECT_TRUE(wine_side(kAttribLastFlagOnly,
                        !has_attribute(path, FILE_ATTRIBUTE_HIDDEN)));
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The system's interpreter, with a line of more than cls: where a part
// puts the German interpreter in the place of the prefix's cmd.exe, that
// one answers a cls alone itself, as Windows' does, and hands this line on
// to Wine's own (german_cmd.cc).
TEST(WineDifferences, ClsWritesAFormFeedIntoRedirectedOutput) {
  const Ran ran =
      run_program(system_program("cmd.exe"), "/d /c cls& echo done");
  ASSERT_TRUE(ran.started);
  // It ran to its end.
  ASSERT_NE(ran.output.find("done"), std::string::npos) << ran.output;
  EXPECT_TRUE(wine_side(kClsWritesNothing,
                        ran.output.find('\f') != std::string::npos))
      << ran.output;
}

// The mark, over entries of the test's own: on Windows Windows' answer;
// under each Wine the side the entry says it takes, Windows' where it
// agrees; a Wine the entry never saw fails the check naming the entry and
// that Wine; and an entry that marks no difference on any Wine it knows
// fails naming the entry.
TEST(WineSideMark, AssertsTheSideOfTheWineAtHandAndNamesAWineNeverSeen) {
  static const WineDifference kDiffers = {
      "Differs", "answers yes", "answers no", true, false,
      {{"8.0", true}, {"10.0", false}}};
  static const WineDifference kSame = {"Same", "answers yes",
                                       "answers yes too", true, true,
                                       {{"8.0", true}}};
  static const WineDifference kAgreesEverywhere = {
      "Agrees", "answers yes", "answers no", true, false, {{"8.0", false}}};
  struct Case {
    const char* wine;
    bool answer, holds;
  };
  for (const Case& c : {Case{"", true, true}, Case{"", false, false},
                        Case{"8.0", false, true}, Case{"8.0", true, false},
                        Case{"10.0", true, true}, Case{"10.0", false, false},
                        Case{"11.0", true, false}, Case{"11.0", false, false}})
    EXPECT_EQ(bool(judge_wine_side(kDiffers, c.answer, c.wine)), c.holds)
        << "Wine \"" << c.wine << "\", answer " << c.answer;
  EXPECT_NONFATAL_FAILURE(
      EXPECT_TRUE(judge_wine_side(kDiffers, true, "8.0")),
      "Differs: Wine 8.0 now does what Windows does (answers yes), where "
      "the entry says it does not");
  EXPECT_NONFATAL_FAILURE(
      EXPECT_TRUE(judge_wine_side(kDiffers, false, "10.0")),
      "Differs: Wine 10.0 now does not do what Windows does (answers yes), "
      "where the entry says it does");
  EXPECT_NONFATAL_FAILURE(
      EXPECT_TRUE(judge_wine_side(kDiffers, true, "11.0")),
      "Differs: never seen on Wine 11.0, which does what Windows does "
      "(answers yes): look, and enter Wine 11.0 in the entry's Wines");
  // The code that adapts to an entry follows the same answer: a Wine
  // never seen is taken for the newest one seen.
  struct Adapts {
    const char* wine;
    bool differs;
  };
  for (const Adapts& a : {Adapts{"", false}, Adapts{"8.0", true},
                          Adapts{"10.0", false}, Adapts{"11.0", false}})
    EXPECT_EQ(wine_differs_on(kDiffers, a.wine), a.differs)
        << "Wine \"" << a.wine << "\"";
  for (const WineDifference* entry : {&kSame, &kAgreesEverywhere})
    for (bool answer : {true, false})
      EXPECT_NONFATAL_FAILURE(
          EXPECT_TRUE(judge_wine_side(*entry, answer, "8.0")),
          std::string(entry->name) +
              ": no Wine it was seen on differs by it, so it marks no "
              "difference: the entry can go");
}

}  // namespace
