// The four procedures over the fakes: for every branch, the whole screen
// with the commands in their places, the files after, and the status.
#include <gtest/gtest.h>

#include "fake_run.h"
#include "repair/procedures.h"
#include "hosts/hosts_store.h"
#include "screens.h"

namespace {

constexpr char kUsers[] = "10.0.0.1 intranet\r\n";
const FakeFile kDefaultFile = {kDefaultLine, true};

TEST(Procedures, ConnectionResetAndTroubleshootingRunTheirStepsInOrder) {
  const struct {
    const char* name;
    void (*procedure)();
    const std::string& screen;
  } cases[] = {
      {"choice 1", reset_connection, kChoice1Screen},
      {"choice 4", troubleshoot_connection, kChoice4Screen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_start("", {{kHostsFile, {kUsers}}});
    EXPECT_EQ(run_to_end(c.procedure), kExitDone);
    EXPECT_EQ(fake_output(), c.screen);
    EXPECT_EQ(fake_files().files, (FakeFolder{{kHostsFile, {kUsers}}}));
    EXPECT_EQ(fake_files().calls, 0) << "a file call";
  }
}

struct ResetCase {
  const char* name;
  FakeFolder before;
  bool write_fails;
  std::string input;
  std::string screen;  // from the hosts file's reset on
  FakeFolder after;
  int status;
};

TEST(Procedures, HostsResetSaysWhatItDid) {
  const FakeFile users = {kUsers};
  const FakeFile first = {"first"};
  const ResetCase cases[] = {
      {"first reset", {{kHostsFile, users}}, false, "1\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion + kRestart,
       {{kHostsFile, kDefaultFile}, {kOriginalBackup, users}}, kExitDone},
      {"a later reset, restart later",
       {{kHostsFile, users}, {kOriginalBackup, first}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHostsFile, kDefaultFile}, {kOriginalBackup, first}, {kLastBackup, users}},
       kExitDone},
      {"hidden and read-only hosts",
       {{kHostsFile, {kUsers, true, false, true}}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHostsFile, kDefaultFile}, {kOriginalBackup, users}}, kExitDone},
      {"no hosts file", {{kOriginalBackup, first}}, false, "3\n1\n",
       kNoHostsWord + kChoice2Middle + kSetToDefaultWord + kRestartQuestion +
           kRestart,
       {{kHostsFile, kDefaultFile}, {kOriginalBackup, first}}, kExitDone},
      {"an empty hosts file, left by a reset cut short",
       {{kHostsFile, {""}}, {kOriginalBackup, first}, {kLastBackup, users}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHostsFile, kDefaultFile}, {kOriginalBackup, first}, {kLastBackup, users}},
       kExitDone},
      {"a hidden read-only hosts file with the default line, as the last "
       "reset left it",
       {{kHostsFile, {kDefaultLine, true, false, true}},
        {kOriginalBackup, first},
        {kLastBackup, users}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHostsFile, kDefaultFile}, {kOriginalBackup, first}, {kLastBackup, users}},
       kExitDone},
      {"the default line and a line end: the user's",
       {{kHostsFile, {kDefaultLine + "\r\n"}},
        {kOriginalBackup, first},
        {kLastBackup, users}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHostsFile, kDefaultFile},
        {kOriginalBackup, first},
        {kLastBackup, {kDefaultLine + "\r\n"}}},
       kExitDone},
      {"Lasthosts.bak read-only",
       {{kHostsFile, users}, {kOriginalBackup, first}, {kLastBackup, {"second", true}}},
       false, "2\n",
       kChoice2Middle + kLeftAsItWasWord + kRestartQuestion,
       {{kHostsFile, {kUsers, true}},
        {kOriginalBackup, first},
        {kLastBackup, {"second", true}}},
       kExitDone},
      {"the default not written", {{kHostsFile, users}}, true, "2\n",
       kChoice2Middle + kNotWrittenWord + kRestartQuestion,
       {{kHostsFile, {"", true}}, {kOriginalBackup, users}}, kExitDone},
      {"no hosts file, none created", {}, true, "2\n",
       kNoHostsWord + kChoice2Middle + kNotWrittenWord + kRestartQuestion,
       {{kHostsFile, {"", true}}}, kExitDone},
      {"the input ends at the restart question", {{kHostsFile, users}}, false,
       "", kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHostsFile, kDefaultFile}, {kOriginalBackup, users}}, kExitEndOfInput},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake_start(c.input, c.before);
    fake_files().write_fails = c.write_fails;
    EXPECT_EQ(run_to_end(reset_hosts_and_winsock), c.status);
    EXPECT_EQ(fake_output(), kChoice2Start + c.screen);
    EXPECT_EQ(fake_files().files, c.after);
  }
}

struct RestoreCase {
  const char* name;
  FakeFolder before;
  std::string input;
  bool own_window;
  std::string screen;  // after the menu
  FakeFolder after;
};

TEST(Procedures, HostsRestoreSaysWhatItDid) {
  const FakeFile first = {"first"}, second = {"second"};
  const FakeFolder both = {
      {kHostsFile, kDefaultFile}, {kOriginalBackup, first}, {kLastBackup, second}};
  const RestoreCase cases[] = {
      {"the original", both, "1\n", false,
       kRestoreAttribs + kOriginalRestored,
       {{kHostsFile, {"first", true}}, {kLastBackup, second}}},
      {"the last, after a retry", both, "5\n2\n", false,
       "5 is not valid please try again." + kRestoreAttribs +
           kLastRestored,
       {{kHostsFile, {"second", true}}, {kOriginalBackup, first}}},
      {"no original", {{kHostsFile, kDefaultFile}, {kLastBackup, second}}, "1\n", false,
       kNoOriginal,
       {{kHostsFile, kDefaultFile}, {kLastBackup, second}}},
      {"no last", {{kHostsFile, kDefaultFile}}, "2\n", false,
       kNoLast, {{kHostsFile, kDefaultFile}}},
      {"no hosts file", {{kLastBackup, second}}, "2\n", false,
       kRestoreAttribs + kLastRestored,
       {{kHostsFile, {"second", true}}}},
      {"a folder for hosts", {{kHostsFile, {"", false, true}}, {kLastBackup, second}},
       "2\n", false,
       kRestoreAttribs + kLastNotRestored,
       {{kHostsFile, {"", false, true}}, {kLastBackup, second}}},
      // A hosts file of the user's in place is kept, where a restore of
      // the last backup finds it when it can be.
      {"the last, over a hosts file of the user's",
       {{kHostsFile, {"mine"}}, {kOriginalBackup, first}, {kLastBackup, second}}, "2\n",
       false,
       kRestoreAttribs + kLastRestored + kept_as_word("Lasthosts.bak"),
       {{kHostsFile, {"second", true}}, {kOriginalBackup, first}, {kLastBackup, {"mine"}}}},
      {"the original, over a hosts file of the user's, Lasthosts.bak free",
       {{kHostsFile, {"mine"}}, {kOriginalBackup, first}}, "1\n", false,
       kRestoreAttribs + kOriginalRestored + kept_as_word("Lasthosts.bak"),
       {{kHostsFile, {"first", true}}, {kLastBackup, {"mine"}}}},
      {"the original, over a hosts file of the user's, both backups there",
       {{kHostsFile, {"mine"}}, {kOriginalBackup, first}, {kLastBackup, second}}, "1\n",
       false,
       kRestoreAttribs + kOriginalRestored +
           kept_as_word("Replacedhosts.bak"),
       {{kHostsFile, {"first", true}}, {kLastBackup, second}, {kReplacedHosts, {"mine"}}}},
      {"the original, no name left for the user's hosts file",
       {{kHostsFile, {"mine"}}, {kOriginalBackup, first}, {kLastBackup, second},
        {kReplacedHosts, {"older"}}},
       "1\n", false, kRestoreAttribs + kOriginalNotRestored,
       {{kHostsFile, {"mine", true}}, {kOriginalBackup, first}, {kLastBackup, second},
        {kReplacedHosts, {"older"}}}},
      {"quit", both, "3\n", false, "", both},
      {"quit in a window of its own", both, "3\n", true, "", both},
      {"in a window of its own", both, "2\n", true,
       kRestoreAttribs + kLastRestored + "\n\n{pause}",
       {{kHostsFile, {"second", true}}, {kOriginalBackup, first}}},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake_start(c.input, c.before);
    fake_set_own_window(c.own_window);
    EXPECT_EQ(run_to_end(restore_hosts), kExitDone);
    EXPECT_EQ(fake_output(), kRestoreMenuScreen + c.screen);
    EXPECT_EQ(fake_files().files, c.after);
  }
}

}  // namespace
