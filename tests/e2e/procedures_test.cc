// Choices 1 and 4: messages and commands, in order, byte for byte.
#include <gtest/gtest.h>

#include "harness.h"
#include "texts.h"

namespace {

// Each "pause" takes one character of netmend's own input, which netmend
// reads only as far as it needs: from a pipe that stays open, a pause
// would otherwise wait for ever.
TEST(Choice1, ResetsTheConnectionStepByStep) {
  const std::string log = make_temp_dir() + "\\tools.log";
  for (Input from : {Input::kFile, Input::kPipe, Input::kOpenPipe}) {
    SCOPED_TRACE(input_name(from));
    DeleteFileA(log.c_str());
    Outcome run = run_netmend("1\r\nab", from, test_environment(log));
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.output, kChoice1);
    EXPECT_EQ(read_file(log), kChoice1Tools);
  }
}

TEST(Choice4, ShowsTheConfigurationTwiceWithAdvice) {
  const std::string log = make_temp_dir() + "\\tools.log";
  for (Input from : {Input::kFile, Input::kPipe, Input::kOpenPipe}) {
    SCOPED_TRACE(input_name(from));
    DeleteFileA(log.c_str());
    Outcome run = run_netmend("4\r\nab", from, test_environment(log));
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.output, kChoice4);
    EXPECT_EQ(read_file(log), kChoice4Tools);
  }
}

// Without any interpreter every step still runs and the texts keep their
// order, whole; the program ends with 0.
TEST(Procedures, RunToTheirEndWhenNoCommandCanRun) {
  const std::string log = make_temp_dir() + "\\tools.log";
  std::vector<std::string> environment = test_environment(log);
  // A COMSPEC that names nothing gets no fallback: nothing runs at all.
  set_variable(environment, "COMSPEC", make_temp_dir() + "\\missing.exe");
  const struct {
    const char* name;
    std::string input, output;
  } cases[] = {
      {"choice 1", "1\r\n",
       kStart + dos("This operation may take a few minutes.\n\n"
                    "\t(+) Releasing IP...\n"
                    "\n\t(+) Clearing the ARP cache"
                    "\n\t(+) Flushing DNS..."
                    "\n\t(+) Renewing IP..."
                    "\n\t    If this operation hangs try choice 2."
                    "\n\t(+) Registering DNS..."
                    "\n\t(+) Clearing and Refreshing NetBT\n"
                    "\n\t(+) IP and DNS Released and Renewed"
                    "\n"
                    "\n\t(+) IP and DNS Released and Renewed") +
           dos(kAdviceAbc)},
      {"choice 4", "4\r\n", kStart + dos("\n" + kAdviceDef)},
  };
  for (const auto& c : cases) {
    for (Input from : {Input::kFile, Input::kPipe}) {
      SCOPED_TRACE(c.name + (", " + input_name(from)));
      Outcome run = run_netmend(c.input, from, environment);
      EXPECT_EQ(run.status, 0u);
      EXPECT_EQ(run.output, c.output);
      EXPECT_EQ(read_file(log), "<missing>");
    }
  }
}

}  // namespace
