// What choices 2 and 3 keep of the user's: a hosts file is moved to a
// backup only on what was seen of it, and a restore never replaces a hosts
// file of the user's, so that README.txt's advice (the last backup first,
// then the original) loses nothing. Every file of the etc folder is
// checked, byte for byte.
#include "cases/hosts_fixture.h"

#include <utility>

#include "system/retry.h"

namespace {

using Keeping = HostsFiles;

// The user's entries kept by two resets (the first file in
// Originalhosts.bak, the next in Lasthosts.bak), then restored as the
// program advises: the last, and then the original. Each restore keeps the
// hosts file it replaces, where the next one finds it.
TEST_F(Keeping, TheAdvisedOrderAfterTwoResetsLosesNothing) {
  const std::string first = "10.0.0.1 intranet\r\n";
  const std::string second = "10.0.0.2 intranet\r\n";
  lay_out(first, kAbsent, kAbsent);
  ASSERT_EQ(run(kResetRestartLater).output, reset_screen());
  remove_any(hosts_file());  // read-only where the commands act on it
  write_file(hosts_file(), second);
  ASSERT_EQ(run(kResetRestartLater).output, reset_screen());
  expect_only({kDefaultLine, first, second});

  Outcome outcome = run(kRestoreLast);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, restore_screen(kLastRestored));
  expect_only({second, first, kAbsent});

  outcome = run(kRestoreOriginal);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output,
            restore_screen(kOriginalRestored +
                           console_text(kept_as_word("Lasthosts.bak"))));
  expect_only({first, kAbsent, second});

  // And the last again: the two trade places.
  outcome = run(kRestoreLast);
  EXPECT_EQ(outcome.output,
            restore_screen(kLastRestored +
                           console_text(kept_as_word("Lasthosts.bak"))));
  expect_only({second, kAbsent, first});
}

// A restore over a hosts file of the user's ended after each of its
// renames (closed window, Ctrl+C), then asked for again as README.txt
// advises: every content is under a name a person can find meanwhile, and
// the second run ends where an uncut restore ends and says what it says.
// Found begun (the user's file in Swaphosts.bak, no backup in place yet),
// the restore is undone and made again; found with the backup in place
// (also with Swaphosts.bak gone on, its record not yet removed), the
// settling finishes it and the run moves nothing more.
TEST_F(Keeping, ARestoreEndedAfterEachMoveIsFinishedByTheNextRun) {
  const std::string kept_last =
      kLastRestored + console_text(kept_as_word("Lasthosts.bak"));
  const std::string kept_replaced =
      kOriginalRestored + console_text(kept_as_word("Replacedhosts.bak"));
  // The moves: the hosts file to Swaphosts.bak, the backup in, the record
  // that says so over the first one, Swaphosts.bak on.
  const struct {
    const char* name;
    std::string input;
    int move;
    Files between;
    Files after;
    std::string said;
  } cases[] = {
      {"the last, ended after the hosts file went out of the way",
       kRestoreLast, 1, {kAbsent, "first", "second", kAbsent, "mine"},
       {"second", "first", "mine"}, kept_last},
      {"the last, ended after the backup came in", kRestoreLast, 2,
       {"second", "first", kAbsent, kAbsent, "mine"},
       {"second", "first", "mine"}, kept_last},
      {"the last, ended after the record said the backup is in place",
       kRestoreLast, 3, {"second", "first", kAbsent, kAbsent, "mine"},
       {"second", "first", "mine"}, kept_last},
      {"the last, ended after the hosts file went on, the record there",
       kRestoreLast, 4, {"second", "first", "mine"},
       {"second", "first", "mine"}, kept_last},
      {"the original, ended after the hosts file went out of the way",
       kRestoreOriginal, 1, {kAbsent, "first", "second", kAbsent, "mine"},
       {"first", kAbsent, "second", "mine"}, kept_replaced},
      {"the original, ended after the backup came in", kRestoreOriginal, 2,
       {"first", kAbsent, "second", kAbsent, "mine"},
       {"first", kAbsent, "second", "mine"}, kept_replaced},
      {"the original, ended after the hosts file went on, the record there",
       kRestoreOriginal, 4, {"first", kAbsent, "second", "mine"},
       {"first", kAbsent, "second", "mine"}, kept_replaced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out("mine", "first", "second");
    RunOptions options;
    options.input = c.input;
    options.environment = test_environment(log_);
    options.cut = end_right_after(c.move);
    Outcome cut = run_netmend(options);
    EXPECT_TRUE(cut.cut_short);
    EXPECT_EQ(read_file(hosts_file()), c.between.hosts);
    EXPECT_EQ(read_file(original_backup()), c.between.original);
    EXPECT_EQ(read_file(last_backup()), c.between.last);
    EXPECT_EQ(read_file(replaced_hosts()), c.between.replaced);
    EXPECT_EQ(read_file(swap_hosts()), c.between.swap);
    EXPECT_EQ(read_file(swap_record()).rfind(kRecordStart, 0), 0u);

    Outcome again = run(c.input);
    EXPECT_EQ(again.status, 0u);
    EXPECT_EQ(again.output, restore_screen(c.said));
    expect_only(c.after);
  }
}

// A restore ended after either of its first two moves leaves the user's
// file in Swaphosts.bak; while another program holds that file open, the
// next runs wait for it once (a wait for its move, or for the look into it
// and one more try of the move; not a wait in every step) and change
// nothing: choice 2 leaves the hosts file as it was, choice 3 does not
// restore. Once it is let go, choice 3 ends where an uncut one ends.
TEST_F(Keeping, AHeldSwapIsWaitedForOnceAndNothingMoves) {
  // Where no hosts file is, both attrib commands say so.
  const std::string no_hosts_restore =
      kRestoreMenu + restore_commands_without_hosts() + no_hosts_for_attrib();
  const std::string no_hosts_reset =
      kStart + e2e_screen("{cls}" + kChoice2Start + kNoHostsWord +
                              kChoice2Middle + kNotWrittenWord +
                              kRestartQuestion,
                          {{kHostsAttribOff, no_hosts_for_attrib()},
                           {kHostsAttribOn, no_hosts_for_attrib()}});
  const struct {
    const char* name;
    int move;  // the restore was ended after it
    std::string hosts, last;  // then
    std::string reset_said, restore_said;
    int moves;  // tried in each run while it is held
  } cases[] = {
      {"ended after the hosts file went out of the way", 1, kAbsent,
       "second", no_hosts_reset,
       no_hosts_restore + kLastNotRestored, int(kTries)},
      {"ended after the backup came in", 2, "second", kAbsent,
       reset_screen(kLeftAsItWasWord), kRestoreMenu + kNoLast, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out("mine", "first", "second");
    RunOptions ended;
    ended.input = kRestoreLast;
    ended.cut = end_right_after(c.move);
    ASSERT_TRUE(run_netmend(ended).cut_short);
    ASSERT_EQ(read_file(swap_hosts()), "mine");

    HANDLE holder = CreateFileA(swap_hosts().c_str(), GENERIC_READ, 0,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    for (const auto& [input, output] :
         {std::pair{kResetRestartLater, c.reset_said},
          std::pair{kRestoreLast, c.restore_said}}) {
      RunOptions options;
      options.input = input;
      options.cut.call = kCountCalls;
      Outcome outcome = run_netmend(options);
      EXPECT_EQ(outcome.status, 0u);
      EXPECT_EQ(outcome.output, output);
      EXPECT_EQ(outcome.calls, c.moves) << "tries of Swaphosts.bak's move";
      // Swaphosts.bak cannot be read while it is held: it is there.
      EXPECT_EQ(read_file(hosts_file()), c.hosts);
      EXPECT_EQ(read_file(original_backup()), "first");
      EXPECT_EQ(read_file(last_backup()), c.last);
      EXPECT_EQ(read_file(swap_record()).rfind(kRecordStart, 0), 0u);
      EXPECT_NE(GetFileAttributesA(swap_hosts().c_str()),
                INVALID_FILE_ATTRIBUTES);
    }
    CloseHandle(holder);

    Outcome outcome = run(kRestoreLast);
    EXPECT_EQ(outcome.output,
              restore_screen(kLastRestored +
                             console_text(kept_as_word("Lasthosts.bak"))));
    expect_only({"second", "first", "mine"});
  }
}

// A hosts file that another program (malware, say) rewrote after a reset:
// the original comes back in one go, and the rewritten file is kept under
// a name of its own while both backup names are taken; when that name is
// taken too, nothing is restored and nothing moves.
TEST_F(Keeping, TheOriginalOverAHostsFileOfTheUsersKeepsIt) {
  lay_out("rewritten", "first", "second");
  Outcome outcome = run(kRestoreOriginal);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output,
            restore_screen(kOriginalRestored +
                           console_text(kept_as_word("Replacedhosts.bak"))));
  expect_only({"first", kAbsent, "second", "rewritten"});

  lay_out("rewritten again", "first", "second");
  write_file(replaced_hosts(), "rewritten");
  outcome = run(kRestoreOriginal);
  EXPECT_EQ(outcome.output, restore_screen(kOriginalNotRestored));
  expect_only({"rewritten again", "first", "second", "rewritten"});
}

// What decides a reset's move is what the file holds, not its size: a
// user's hosts file exactly as long as the default line is backed up.
TEST_F(Keeping, AHostsFileAsLongAsTheDefaultLineIsBackedUp) {
  const std::string users = "10.1.2.3  printer.office1";
  ASSERT_EQ(users.size(), kDefaultLine.size());
  lay_out(users, "first", "second");
  Outcome outcome = run(kResetRestartLater);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, reset_screen(kSetToDefaultWord));
  expect_only({kDefaultLine, "first", users});
}

// A scanner or a backup agent holding the default hosts file (an earlier
// reset's) with read and delete sharing: it can be renamed, but not opened
// for the look, which opens it to write as well.
// A file that may hold no more than the default line is not moved over the
// user's own Lasthosts.bak: it is left as it was, and the screen says so.
TEST_F(Keeping, AnUnreadableHostsFileThatMayBeTheDefaultStays) {
  lay_out(kDefaultLine, "first", "mine");
  HANDLE holder = CreateFileA(hosts_file().c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  Outcome outcome = run(kResetRestartLater);
  CloseHandle(holder);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, reset_screen(kLeftAsItWasWord));
  expect_only({kDefaultLine, "first", "mine"});
}

}  // namespace
