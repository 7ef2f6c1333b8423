// What netmend runs and writes is chosen by the system, never by a file in
// the folder it is started from (a downloads folder, say) nor by a relative
// path in its environment; and every question is out, whole, before its
// answer is read, as a person reading through a pipe needs it.
#include "cases/hosts_fixture.h"

namespace {

const char* const kToolNames[] = {"ipconfig", "netsh", "nbtstat", "attrib",
                                  "shutdown"};

using PlantedTools = HostsFiles;

// A folder holding a planted program of one kind under every tool's name:
// a batch file, or a copy of the planted program as .com or .exe (Windows
// runs a .com that is a Windows program as one).
std::string folder_with_planted(const std::string& extension) {
  const std::string dir = make_temp_dir();
  for (const char* tool : kToolNames) {
    const std::string path = dir + "\\" + tool + extension;
    if (extension == ".bat" || extension == ".cmd")
      write_file(path, "@echo PLANTED %~nx0 %*\r\n");
    else if (!CopyFileA((test_dir() + "\\planted.exe").c_str(), path.c_str(),
                        FALSE))
      ADD_FAILURE() << "could not plant " << path;
  }
  return dir;
}

TEST_F(PlantedTools, ToolsInTheCurrentFolderNeverRun) {
  const struct {
    const char* name;
    std::string input;
    std::string before_hosts;
    std::string output, tools;
    Files after;
  } cases[] = {
      {"choice 1", "1\r\nab", "current", kChoice1, kChoice1Tools,
       {"current", "first", "second"}},
      {"choice 2, restart", "2\r\n1\r\n", "current",
       reset_screen() + marker(kShutdown),
       reset_tools() + console_text(kShutdown + "\n"),
       {kDefaultLine, "first", "current"}},
      {"choice 3, original", kRestoreOriginal, kDefaultLine,
       restore_screen(kOriginalRestored),
       kAbsent, {"first", kAbsent, "second"}},
      {"choice 4", "4\r\nab", "current", kChoice4, kChoice4Tools,
       {"current", "first", "second"}},
  };
  for (const char* extension : {".bat", ".cmd", ".com", ".exe"}) {
    const std::string current = folder_with_planted(extension);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", planted " + extension);
      lay_out(c.before_hosts, "first", "second");
      DeleteFileA(log_.c_str());
      RunOptions options;
      options.input = c.input;
      options.environment = test_environment(log_);
      options.working_dir = current;
      Outcome outcome = run_netmend(options);
      EXPECT_EQ(outcome.status, 0u);
      EXPECT_EQ(outcome.output, c.output);
      EXPECT_EQ(tools_ran(), c.tools);
      expect_files(c.after.hosts, c.after.original, c.after.last);
      // The system's attrib ran, not a planted one.
      if (c.after.hosts != "current") {
        EXPECT_TRUE(has_attribute(commands_hosts(), FILE_ATTRIBUTE_READONLY));
      }
    }
  }
}

using Questions = HostsFiles;

// Output redirected (to a file here; a pipe is held the same way), input
// from a pipe that the test writes answer by
// answer: each question, and each retry, is out whole before its answer
// is sent, and nothing more comes while it waits.
TEST_F(Questions, AreOutWholeBeforeTheirAnswersAreRead) {
  lay_out("current", "first", "second");
  {
    SCOPED_TRACE("main menu, restore menu, a retry");
    RunOptions options;
    options.from = Input::kOpenPipe;
    Running run = start_netmend(options);
    ASSERT_TRUE(run.process) << run.failure;
    EXPECT_EQ(wait_for_output(run, kStart), kStart);
    send(run, "3\r\n");
    EXPECT_EQ(wait_for_output(run, kRestoreMenu), kRestoreMenu);
    send(run, "9\r\n");
    const std::string retry = kRestoreMenu + "9 is not valid please try again.";
    EXPECT_EQ(wait_for_output(run, retry), retry);
    send_and_close(run, "3\r\n");
    Outcome outcome = finish_netmend(run);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, retry);
  }
  {
    SCOPED_TRACE("restart question");
    RunOptions options;
    options.input = "2\r\n";
    options.from = Input::kOpenPipe;
    Running run = start_netmend(options);
    ASSERT_TRUE(run.process) << run.failure;
    EXPECT_EQ(wait_for_output(run, reset_screen()), reset_screen());
    send_and_close(run, "2\r\n");
    Outcome outcome = finish_netmend(run);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, reset_screen());
  }
  expect_files(kDefaultLine, "first", "current");
}

}  // namespace
