// The command runner's own rule: the line as the interpreter gets it, in
// which folder, after what is held is out; and nothing run without an
// interpreter or a Windows folder to start it in.
#include <gtest/gtest.h>

#include "fake_run.h"
#include "commands/command_runner.h"
#include "system/retry.h"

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

namespace {

// A start refused for a moment is tried again after each of the waits of
// system/retry.h, as a held file is; one that can never succeed (the file
// is not there) is final at once.
TEST(CommandRunner, AStartRefusedForAMomentIsTriedAgain) {
  const std::vector<unsigned> all_waits(std::begin(kRetryWaitsMs),
                                        std::end(kRetryWaitsMs));
  const struct {
    const char* name;
    int failed_starts;
    unsigned long error;
    bool ran;
    int tries;
  } cases[] = {
      {"refused once", 1, kFakeStartRefused, true, 2},
      {"refused three times", 3, kFakeStartRefused, true, 4},
      {"refused at every try", int(kTries), kFakeStartRefused, false,
       int(kTries)},
      {"no such file", 1, kFakeStartError, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_start("");
    fake_command_start().failed_starts = c.failed_starts;
    fake_command_start().start_error = c.error;
    EXPECT_EQ(try_command("cls").has_value(), c.ran);
    EXPECT_EQ(fake_command_start().tries, c.tries);
    EXPECT_EQ(fake_files().sleeps,
              std::vector<unsigned>(all_waits.begin(),
                                    all_waits.begin() + (c.tries - 1)));
    EXPECT_EQ(fake_command_start().lines.size(), c.ran ? 1u : 0u);
  }
}

}  // namespace
