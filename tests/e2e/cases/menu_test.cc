#include <windows.h>

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "cases/hosts_fixture.h"
#include "cases/texts.h"

namespace {

TEST(Menu, QuitClearsTheScreenAndEnds) {
  for (Input from : {Input::kFile, Input::kPipe}) {
    SCOPED_TRACE(input_name(from));
    Outcome run = run_netmend(kQuit, from, test_environment());
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.output, kStart + cleared());
  }
}

TEST(Menu, AnswerOutOfRangeIsAskedForAgainInSilence) {
  const std::string log = make_temp_dir() + "\\tools.log";
  Outcome run = run_netmend(answer_past_menu(2) + "\r\n4\r\n\r\n\r\n", Input::kPipe,
                            test_environment(log));
  EXPECT_EQ(run.status, 0u);
  // Choice 4 begins with its "cls": nothing stands between the answers.
  ASSERT_GE(run.output.size(), kStart.size());
  EXPECT_EQ(run.output.substr(0, kStart.size() + cleared().size() * 2),
            kStart + cleared() + cleared());
  EXPECT_EQ(read_file(log), "ipconfig\r\nipconfig\r\n");
}

TEST(Menu, EndOfInputEndsWithStatusTwo) {
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"empty", ""},
      {"blank lines", "\r\n  \r\n"},
      {"only out of range", answer_past_menu(4) + "\r\n0\r\n"},
      {"Ctrl+Z", "\x1a" + kQuit},
      // Read as a byte, it would drop its line and let Quit through.
      {"Ctrl+Z alone on its line", "\x1a\r\n" + kQuit},
      {"letters", "quit\r\n"},
  };
  for (const auto& c : cases) {
    for (Input from : {Input::kFile, Input::kPipe}) {
      SCOPED_TRACE(std::string(c.name) + ", " + input_name(from));
      Outcome run = run_netmend(c.input, from, test_environment(), 2);
      EXPECT_EQ(run.status, 2u);
      EXPECT_EQ(run.output, kStart);
      EXPECT_EQ(run.errors, console_text(kInputEndedWord));
    }
  }
}

// Answers that lead to choice 3, which looks at the hosts files: these
// take turns with the other tests of those files.
using MenuToRestore = HostsFiles;

TEST_F(MenuToRestore, ThreeDigitsGiveTwelveThenThree) {
  Outcome outcome = run("123\r\n3\r\n");
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, kRestoreMenu);
}

// How answers are read, two characters at a time, as README.txt shows it.
TEST_F(MenuToRestore, AnswersAreReadTwoCharactersAtATime) {
  const struct {
    std::string input;
    std::string output;  // empty: not compared
    std::string tools;
  } cases[] = {
      {"444\r\n", "", console_text("ipconfig\nipconfig\n")},
      {"4.9\r\n", "", console_text("ipconfig\nipconfig\n")},
      {"222\r\n2\r\n", reset_screen(), reset_tools()},
      {"2\r\n111\r\n", reset_screen() + marker(kShutdown),
       reset_tools() + console_text(kShutdown + "\n")},
      {"3\r\n121\r\n",
       kRestoreMenu + "12 is not valid please try again." + kRestoreCommands +
           kOriginalRestored +
           console_text(kept_as_word("Replacedhosts.bak")),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    lay_out("current", "first", "second");
    DeleteFileA(log_.c_str());
    Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.status, 0u);
    if (!c.output.empty()) {
      EXPECT_EQ(outcome.output, c.output);
    }
    EXPECT_EQ(tools_ran(), c.tools.empty() ? kAbsent : c.tools);
  }
}

// Answers files as Windows editors and shells save them. A UTF-8 byte
// order mark at the start is skipped; elsewhere its bytes are no number and
// their line is dropped. UTF-16 is not read as answers at all.
TEST_F(MenuToRestore, AnswersFilesFromWindowsTools) {
  using namespace std::string_literals;
  const std::string kMark = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string input;
    std::string output;
    unsigned long status;
    std::string errors;
  } cases[] = {
      {"plain", "3\r\n3\r\n", kRestoreMenu, 0, ""},
      {"UTF-8 mark", kMark + "3\r\n3\r\n", kRestoreMenu, 0, ""},
      {"UTF-8 mark alone", kMark, kStart, 2, console_text(kInputEndedWord)},
      {"UTF-8 mark inside", answer_past_menu(4) + "\r\n" + kMark + "4\r\n" + kQuit,
       kStart + cleared(), 0, ""},
      {"UTF-16 little-endian", "\xFF\xFE" "3\0\r\0\n\0" "3\0\r\0\n\0"s,
       kStart, 2, console_text(kUtf16Word)},
      {"UTF-16 big-endian", "\xFE\xFF\0" "3\0\r\0\n\0" "3\0\r\0\n"s,
       kStart, 2, console_text(kUtf16Word)},
  };
  lay_out(kDefaultLine, "first", "second");
  for (const auto& c : cases) {
    for (Input from : {Input::kFile, Input::kPipe}) {
      SCOPED_TRACE(std::string(c.name) + ", " + input_name(from));
      Outcome outcome = run(c.input, from, c.status);
      EXPECT_EQ(outcome.status, c.status);
      EXPECT_EQ(outcome.output, c.output);
      EXPECT_EQ(outcome.errors, c.errors);
      expect_files(kDefaultLine, "first", "second");
    }
  }
}

}  // namespace
