// Choices 1 and 4: messages and commands, in order, byte for byte; and
// what every choice does when no command can run.
#include <windows.h>

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "person/program_end.h"
#include "cases/texts.h"

namespace {

// Choices 1 and 4 whole, from a file, from a pipe and from a pipe that
// stays open. Each "pause" takes one character of netmend's own input,
// which netmend reads only as far as it needs: from a pipe that stays
// open, a pause would otherwise wait for ever.
TEST(Procedures, ConnectionResetAndTroubleshootingRunTheirStepsInOrder) {
  const struct {
    const char* name;
    std::string answer;
    const std::string& screen;
    const std::string& tools;
  } cases[] = {
      {"choice 1", kConnectionResetAnswer, kChoice1, kChoice1Tools},
      {"choice 4", kTroubleshootAnswer, kChoice4, kChoice4Tools},
  };
  const std::string log = make_temp_dir() + "\\tools.log";
  for (const auto& c : cases)
    for (Input from : {Input::kFile, Input::kPipe, Input::kOpenPipe}) {
      SCOPED_TRACE(std::string(c.name) + " from a " + input_name(from));
      DeleteFileA(log.c_str());
      Outcome run =
          run_netmend(c.answer + "\r\nab", from, test_environment(log));
      EXPECT_TRUE(run.finished);
      EXPECT_EQ(run.status, 0u);
      EXPECT_EQ(run.output, c.screen);
      EXPECT_EQ(read_file(log), c.tools);
    }
}

// COMSPEC as a user may leave it broken: no interpreter can be found, and
// every choice but Quit says so on standard error, runs nothing, changes
// no file and ends with 4. The hosts files are those of a Windows folder
// of the test's own; choices 2 and 3 take their turn first, so the test
// runs where no other copy is in them.
TEST(NoInterpreter, EveryChoiceButQuitSaysSoAndDoesNothing) {
  const std::string system_cmd = system_windows_dir() + "\\system32\\cmd.exe";
  // A file that is there but is no program: the system refuses to start
  // it, and netmend names the system's error with the system's words.
  const std::string not_a_program = make_temp_dir() + "\\cmd.exe";
  write_file(not_a_program, "not a program");
  const StartFailure refused = start_failure(not_a_program);
  ASSERT_NE(refused.error, 0u) << "a text file started as a program";
  std::string refused_words = refused.words;
  while (!refused_words.empty() &&
         std::string("\r\n .").find(refused_words.back()) != std::string::npos)
    refused_words.pop_back();
  const std::string no_file = "COMSPEC names no file by its full path";
  const struct {
    const char* name;
    std::string comspec;
    std::string why;
  } comspecs[] = {
      {"relative", "cmd.exe", no_file},
      {"in the current folder", ".\\cmd.exe", no_file},
      {"quoted", "\"" + system_cmd + "\"", no_file},
      {"with an argument", system_cmd + " /k", no_file},
      {"naming nothing", make_temp_dir() + "\\missing.exe", no_file},
      {"unexpanded", "%SystemRoot%\\system32\\cmd.exe", no_file},
      {"no program", not_a_program,
       not_a_program + " could not start, error " +
           std::to_string(refused.error) +
           (refused_words.empty() ? "" : ": " + refused_words)},
  };
  const std::string windir = make_temp_dir();
  const std::string etc = windir + "\\system32\\drivers\\etc";
  for (const char* dir : {"\\system32", "\\system32\\drivers",
                          "\\system32\\drivers\\etc"})
    ASSERT_TRUE(CreateDirectoryA((windir + dir).c_str(), nullptr));
  const std::string log = make_temp_dir() + "\\tools.log";
  for (const auto& comspec : comspecs)
    for (const std::string input :
         {"1\r\nab", "2\r\n1\r\n", "3\r\n1\r\n", "4\r\nab"}) {
      SCOPED_TRACE(std::string(comspec.name) + ", choice " + input[0]);
      write_file(etc + "\\hosts", "mine");
      write_file(etc + "\\Originalhosts.bak", "first");
      std::vector<std::string> environment = test_environment(log);
      set_variable(environment, "COMSPEC", comspec.comspec);
      set_variable(environment, "windir", windir);
      Outcome run = run_netmend(input, Input::kFile, environment,
                                kExitNoInterpreter);
      EXPECT_EQ(run.status, unsigned(kExitNoInterpreter));
      EXPECT_EQ(run.output, kStart);
      EXPECT_EQ(run.errors,
                console_text("netmend: no command interpreter could be "
                             "started (" +
                             comspec.why +
                             "), so nothing was done; COMSPEC must be the "
                             "full path of cmd.exe, or be unset.\n"));
      EXPECT_EQ(read_file(log), "<missing>");
      EXPECT_EQ(read_file(etc + "\\hosts"), "mine");
      EXPECT_EQ(read_file(etc + "\\Originalhosts.bak"), "first");
      EXPECT_EQ(read_file(etc + "\\Lasthosts.bak"), "<missing>");
    }
}

}  // namespace
