// Choices 1 and 4: messages and commands, in order, byte for byte.
#include <gtest/gtest.h>

#include "harness.h"
#include "texts.h"

namespace {

const std::string kAdviceAbc = dos(
    "\nIf you can not connect to the internet first unplug the power\n"
    "from your modem. Wait 5 minutes. Then plug it in and attempt to\n"
    "connect again. If any of the lights on the modem, EXCEPT \"Standby\"\n"
    "are not lit properly the modem or the internet provider are\n"
    "experiencing difficulty. If the proper lights do not return\n"
    "within a day contact your internet provider (AOL, RoadRunner)\n"
    "NOTE: Lights similar to or labeled \"PC/Activity\" usually blink and\n"
    "do not worry if your modem has no \"Standby\" light.\n\n"
    "If the modem is ok then try resetting the hosts file and\n"
    "Winsock, choice 2 on the main menu. If choice 2 does not\n"
    "work try to Trouble Shoot your Connection, choice 4.\n\n"
    "If any of the values are \"Media Disconnected\"\n"
    "choice 4 will most likely solve your problem.\n\n");

const std::string kAdviceDef = dos(
    "\nRead all instructions before taking action.\n"
    "If you still can not reach the internet then check\n"
    "your cables, modem, and try restarting the computer\n"
    "as some changes may not takes effect until after a\n"
    "restart. Also check the antennas on wireless devices.\n"
    "Media Disconnected means there is no physical connection.\n\n"
    "If you still can not connect to the Internet shutdown\n"
    "your computer then unplug everything including power\n"
    "cables and networking cables from your modem, computer, and\n"
    "router if you have one. Then reconnect everything and start\n"
    "up. Next try disabling firewalls and related software.\n\n"
    "If your computer still will not connect to the Internet\n"
    "first try using the program's Undo Changes and restore\n"
    " your Hosts file and if that does not work either your\n"
    "internet provider is experiencing difficulties (contact\n"
    "them) or one of your devices has failed.\n\n");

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
    EXPECT_EQ(run.output,
              kStart + marker("cls") +
                  dos("This operation may take a few minutes.\n\n"
                      "\t(+) Releasing IP...\n") +
                  marker("ipconfig /release") +
                  dos("\n\t(+) Clearing the ARP cache") +
                  marker("netsh interface ip delete arpcache") +
                  dos("\n\t(+) Flushing DNS...") +
                  marker("ipconfig /flushdns") +
                  dos("\n\t(+) Renewing IP..."
                      "\n\t    If this operation hangs try choice 2.") +
                  marker("ipconfig /renew") +
                  dos("\n\t(+) Registering DNS...") +
                  marker("ipconfig /registerdns") +
                  dos("\n\t(+) Clearing and Refreshing NetBT\n") +
                  marker("nbtstat -R") + marker("nbtstat -RR") +
                  marker("cls") +
                  dos("\n\t(+) IP and DNS Released and Renewed") +
                  marker("ipconfig") + dos("\n") + marker("pause") +
                  kPauseText + marker("cls") +
                  dos("\n\t(+) IP and DNS Released and Renewed") +
                  marker("ipconfig") + kAdviceAbc + marker("pause") +
                  kPauseText);
    EXPECT_EQ(read_file(log),
              dos("ipconfig /release\n"
                  "netsh interface ip delete arpcache\n"
                  "ipconfig /flushdns\n"
                  "ipconfig /renew\n"
                  "ipconfig /registerdns\n"
                  "nbtstat -R\n"
                  "nbtstat -RR\n"
                  "ipconfig\n"
                  "ipconfig\n"));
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
    EXPECT_EQ(run.output, kStart + marker("cls") + marker("cls") +
                              marker("ipconfig") + dos("\n") + marker("pause") +
                              kPauseText + marker("cls") + marker("ipconfig") +
                              kAdviceDef + marker("pause") + kPauseText);
    EXPECT_EQ(read_file(log), dos("ipconfig\nipconfig\n"));
  }
}

// Without any interpreter every step still runs and the texts keep their
// order; the program ends with 0.
TEST(Choice4, RunsToItsEndWhenNoCommandCanRun) {
  const std::string log = make_temp_dir() + "\\tools.log";
  std::vector<std::string> environment = test_environment(log);
  // A COMSPEC that names nothing gets no fallback: nothing runs at all.
  set_variable(environment, "COMSPEC", make_temp_dir() + "\\missing.exe");
  for (Input from : {Input::kFile, Input::kPipe}) {
    SCOPED_TRACE(input_name(from));
    Outcome run = run_netmend("4\r\n", from, environment);
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.output, kStart + dos("\n") + kAdviceDef);
    EXPECT_EQ(read_file(log), "<missing>");
  }
}

TEST(Choice1, RunsToItsEndWhenNoCommandCanRun) {
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "COMSPEC", make_temp_dir() + "\\missing.exe");
  Outcome run = run_netmend("1\r\n", Input::kFile, environment);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.output.substr(run.output.size() - kAdviceAbc.size()),
            kAdviceAbc);
}

}  // namespace
