// The command runner's own rule: the line as the interpreter gets it, in
// which folder, after what is held is out; and nothing run without an
// interpreter or a Windows folder to start it in.
#include <gtest/gtest.h>

#include "fake_run.h"
#include "commands/command_runner.h"

namespace {

TEST(CommandRunner, RunsTheLineWithSlashDAfterTheHeldOutput) {
  fake_start("");
  console_write("before ");
  EXPECT_EQ(try_command("ipconfig /all"), 0);
  console_write(" after");
  EXPECT_EQ(fake_output(), "before {ipconfig /all} after");
  EXPECT_EQ(fake_command_start().lines,
            std::vector<std::string>{"ipconfig /all"});
}

TEST(CommandRunner, RunsNothingWithoutAnInterpreterOrAFolder) {
  const struct {
    const char* name;
    bool found, starts;
    std::string windows_folder;
  } cases[] = {
      {"no interpreter", false, true, kFakeWindows},
      {"it cannot start", true, false, kFakeWindows},
      {"the system names no Windows folder", true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_start("");
    fake_command_start().interpreter_found = c.found;
    fake_command_start().starts = c.starts;
    fake_environment().windows_folder = c.windows_folder;
    EXPECT_EQ(try_command("cls"), std::nullopt);
    EXPECT_EQ(run_command("cls"), kCommandNotRun);
    EXPECT_TRUE(fake_command_start().lines.empty());
  }
}

}  // namespace
