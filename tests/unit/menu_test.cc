// The whole program over the fakes, from the banner to its end: the main
// menu's text and bound, which procedure each choice runs, and which
// choices take turns with another copy.
#include <gtest/gtest.h>

#include "fake_run.h"
#include "front/menu.h"
#include "screens.h"

namespace {

constexpr char kAlreadyRunning[] =
    "netmend is already running: finish it first.\n";

int run_program() {
  return run_to_end([] {
    write_banner();
    run_choice(show_main_menu());
  });
}

struct MenuCase {
  const char* name;
  std::string input;
  bool other_copy_holds;  // another copy is in choice 2 or 3
  bool own_window;
  int status;
  std::string screen;  // after the main menu
  std::string errors;
};

TEST(Menu, EachChoiceRunsItsProcedure) {
  const MenuCase cases[] = {
      {"1", "1\n", false, false, kExitDone, "{cls}" + kChoice1Screen, ""},
      {"2", "2\n2\n", false, false, kExitDone,
       "{cls}" + kChoice2Start + kNoHostsWord + kChoice2Middle +
           kSetToDefaultWord + kRestartQuestion,
       ""},
      {"3", "3\n3\n", false, false, kExitDone, "{cls}" + kRestoreMenuScreen,
       ""},
      {"4", "4\n", false, false, kExitDone, "{cls}" + kChoice4Screen, ""},
      {"Quit", kQuitAnswer + "\n", false, false, kExitDone, "{cls}", ""},
      {"out of range, in silence",
       "0\n" + answer_past_menu(1) + "\n" + answer_past_menu(2) + "\n" +
           kTroubleshootAnswer + "\n",
       false, false, kExitDone, "{cls}" + kChoice4Screen, ""},
      {"two characters at a time: 12, then 3", "123\n3\n", false, false,
       kExitDone, "{cls}" + kRestoreMenuScreen, ""},
      {"no answer", "\n", false, false, kExitEndOfInput, "", kInputEndedWord},
      // Choices 1, 4 and 5 take no turn.
      {"1 beside another copy", "1\n", true, false, kExitDone,
       "{cls}" + kChoice1Screen, ""},
      {"Quit beside another copy", kQuitAnswer + "\n", true, false, kExitDone, "{cls}", ""},
      {"2 beside another copy", "2\n2\n", true, false, kExitAlreadyRunning,
       "", kAlreadyRunning},
      {"3 beside another copy", "3\n3\n", true, false, kExitAlreadyRunning,
       "", kAlreadyRunning},
      {"3 beside another copy, in a window of its own", "3\n3\n", true, true,
       kExitAlreadyRunning, "{pause}", kAlreadyRunning},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake_start(c.input);
    fake_instance().held_by_another_copy = c.other_copy_holds;
    fake_set_own_window(c.own_window);
    EXPECT_EQ(run_program(), c.status);
    EXPECT_EQ(fake_output(), kBannerScreen + kMainMenuScreen + c.screen);
    EXPECT_EQ(fake_errors(), c.errors);
  }
}

// What the program says when no command interpreter could run, with why.
std::string no_interpreter(const std::string& why) {
  return "netmend: no command interpreter could be started (" + why +
         "), so nothing was done; COMSPEC must be the full path of "
         "cmd.exe, or be unset.\n";
}
const std::string kNoneFound =
    no_interpreter("no CMD.EXE in the folders of PATH");
const std::string kCannotStart =
    no_interpreter(kFakeCmd + " could not start, error 2: " +
                   fake_system_error_text(kFakeStartError));

// Without an interpreter no choice but Quit can do anything: the first
// command finds none, and the program says so and ends, changing nothing,
// instead of printing texts over nothing done.
TEST(Menu, NoInterpreterEndsEveryChoiceButQuitWithAWord) {
  const struct {
    const char* name;
    std::string input;
    bool found, starts, own_window;
    int status;
    std::string screen, errors, unread;
  } cases[] = {
      {"1, none found", "1\n", false, true, false, kExitNoInterpreter, "",
       kNoneFound, "\n"},
      {"2, none found", "2\n1\n", false, true, false, kExitNoInterpreter,
       "", kNoneFound, "\n1\n"},
      {"3, it cannot start", "3\n1\n", true, false, false,
       kExitNoInterpreter, "", kCannotStart, "\n1\n"},
      {"4, it cannot start", "4\n", true, false, false, kExitNoInterpreter,
       "", kCannotStart, "\n"},
      {"Quit, none found", kQuitAnswer + "\n", false, true, false, kExitDone, "", "", "\n"},
      // Typed in a window of its own: the rest of the answer's line is
      // dropped, and the word stays until Enter.
      {"2 in a window of its own", "2\n\n", false, true, true,
       kExitNoInterpreter, "Press Enter to close this window.",
       kNoneFound, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_start(c.input, {{kHostsFile, {"mine"}}, {kLastBackup, {"second"}}});
    fake_command_start().interpreter_found = c.found;
    fake_command_start().starts = c.starts;
    fake_set_own_window(c.own_window);
    EXPECT_EQ(run_program(), c.status);
    EXPECT_EQ(fake_output(), kBannerScreen + kMainMenuScreen + c.screen);
    EXPECT_EQ(fake_errors(), c.errors);
    EXPECT_EQ(fake_unread_input(), c.unread);
    EXPECT_EQ(fake_files().files,
              (FakeFolder{{kHostsFile, {"mine"}}, {kLastBackup, {"second"}}}));
    EXPECT_EQ(fake_files().calls, 0);
  }
}

}  // namespace
