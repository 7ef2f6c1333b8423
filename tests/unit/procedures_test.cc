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
    fake_start("", {{kHosts, {kUsers}}});
    EXPECT_EQ(run_to_end(c.procedure), kExitDone);
    EXPECT_EQ(fake_output(), c.screen);
    EXPECT_EQ(fake_files().files, (FakeFolder{{kHosts, {kUsers}}}));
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
      {"first reset", {{kHosts, users}}, false, "1\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion + kRestart,
       {{kHosts, kDefaultFile}, {kOriginal, users}}, kExitDone},
      {"a later reset, restart later",
       {{kHosts, users}, {kOriginal, first}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHosts, kDefaultFile}, {kOriginal, first}, {kLast, users}},
       kExitDone},
      {"hidden and read-only hosts",
       {{kHosts, {kUsers, true, false, true}}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHosts, kDefaultFile}, {kOriginal, users}}, kExitDone},
      {"no hosts file", {{kOriginal, first}}, false, "3\n1\n",
       kNoHostsWord + kChoice2Middle + kSetToDefaultWord + kRestartQuestion +
           kRestart,
       {{kHosts, kDefaultFile}, {kOriginal, first}}, kExitDone},
      {"an empty hosts file, left by a reset cut short",
       {{kHosts, {""}}, {kOriginal, first}, {kLast, users}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHosts, kDefaultFile}, {kOriginal, first}, {kLast, users}},
       kExitDone},
      {"a hidden read-only hosts file with the default line, as the last "
       "reset left it",
       {{kHosts, {kDefaultLine, true, false, true}},
        {kOriginal, first},
        {kLast, users}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHosts, kDefaultFile}, {kOriginal, first}, {kLast, users}},
       kExitDone},
      {"the default line and a line end: the user's",
       {{kHosts, {kDefaultLine + "\r\n"}},
        {kOriginal, first},
        {kLast, users}},
       false, "2\n",
       kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHosts, kDefaultFile},
        {kOriginal, first},
        {kLast, {kDefaultLine + "\r\n"}}},
       kExitDone},
      {"Lasthosts.bak read-only",
       {{kHosts, users}, {kOriginal, first}, {kLast, {"second", true}}},
       false, "2\n",
       kChoice2Middle + kLeftAsItWasWord + kRestartQuestion,
       {{kHosts, {kUsers, true}},
        {kOriginal, first},
        {kLast, {"second", true}}},
       kExitDone},
      {"the default not written", {{kHosts, users}}, true, "2\n",
       kChoice2Middle + kNotWrittenWord + kRestartQuestion,
       {{kHosts, {"", true}}, {kOriginal, users}}, kExitDone},
      {"no hosts file, none created", {}, true, "2\n",
       kNoHostsWord + kChoice2Middle + kNotWrittenWord + kRestartQuestion,
       {{kHosts, {"", true}}}, kExitDone},
      {"the input ends at the restart question", {{kHosts, users}}, false,
       "", kChoice2Middle + kSetToDefaultWord + kRestartQuestion,
       {{kHosts, kDefaultFile}, {kOriginal, users}}, kExitEndOfInput},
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
      {kHosts, kDefaultFile}, {kOriginal, first}, {kLast, second}};
  const RestoreCase cases[] = {
      {"the original", both, "1\n", false,
       kRestoreAttribs + kOriginalRestored,
       {{kHosts, {"first", true}}, {kLast, second}}},
      {"the last, after a retry", both, "5\n2\n", false,
       "5 is not valid please try again." + kRestoreAttribs +
           kLastRestored,
       {{kHosts, {"second", true}}, {kOriginal, first}}},
      {"no original", {{kHosts, kDefaultFile}, {kLast, second}}, "1\n", false,
       kNoOriginal,
       {{kHosts, kDefaultFile}, {kLast, second}}},
      {"no last", {{kHosts, kDefaultFile}}, "2\n", false,
       kNoLast, {{kHosts, kDefaultFile}}},
      {"no hosts file", {{kLast, second}}, "2\n", false,
       kRestoreAttribs + kLastRestored,
       {{kHosts, {"second", true}}}},
      {"a folder for hosts", {{kHosts, {"", false, true}}, {kLast, second}},
       "2\n", false,
       kRestoreAttribs + kLastNotRestored,
       {{kHosts, {"", false, true}}, {kLast, second}}},
      // A hosts file of the user's in place is kept, where a restore of
      // the last backup finds it when it can be.
      {"the last, over a hosts file of the user's",
       {{kHosts, {"mine"}}, {kOriginal, first}, {kLast, second}}, "2\n",
       false,
       kRestoreAttribs + kLastRestored + kept_as_word("Lasthosts.bak"),
       {{kHosts, {"second", true}}, {kOriginal, first}, {kLast, {"mine"}}}},
      {"the original, over a hosts file of the user's, Lasthosts.bak free",
       {{kHosts, {"mine"}}, {kOriginal, first}}, "1\n", false,
       kRestoreAttribs + kOriginalRestored + kept_as_word("Lasthosts.bak"),
       {{kHosts, {"first", true}}, {kLast, {"mine"}}}},
      {"the original, over a hosts file of the user's, both backups there",
       {{kHosts, {"mine"}}, {kOriginal, first}, {kLast, second}}, "1\n",
       false,
       kRestoreAttribs + kOriginalRestored +
           kept_as_word("Replacedhosts.bak"),
       {{kHosts, {"first", true}}, {kLast, second}, {kReplaced, {"mine"}}}},
      {"the original, no name left for the user's hosts file",
       {{kHosts, {"mine"}}, {kOriginal, first}, {kLast, second},
        {kReplaced, {"older"}}},
       "1\n", false, kRestoreAttribs + kOriginalNotRestored,
       {{kHosts, {"mine", true}}, {kOriginal, first}, {kLast, second},
        {kReplaced, {"older"}}}},
      {"quit", both, "3\n", false, "", both},
      {"quit in a window of its own", both, "3\n", true, "", both},
      {"in a window of its own", both, "2\n", true,
       kRestoreAttribs + kLastRestored + "\n\n{pause}",
       {{kHosts, {"second", true}}, {kOriginal, first}}},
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
