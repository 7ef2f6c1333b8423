// Every move of a hosts file is one rename: a run ended at any moment
// leaves the files as they were before that rename or as they are after
// it, and nothing beside them; the next run carries on from there. Files
// that are not the program's, even with names like its own, stay as they
// are.
#include <algorithm>
#include <set>
#include <utility>

#include "cases/hosts_fixture.h"

namespace {

class Cuts : public HostsFiles {
 protected:
  // Choice 2, restart later, over the user's own hosts file and both
  // backups, with |cut| where the test steps in.
  Outcome reset_mine_with(const Cut& cut) {
    lay_out("mine", "first", "second");
    RunOptions options;
    options.input = kResetRestartLater;
    options.cut = cut;
    return run_netmend(options);
  }
};

// Before the cut; the run cut short with its answers; the files right
// after the cut; then the next run, what it writes and leaves.
struct CutCase {
  const char* name;
  Files before;
  std::string input;
  Cut cut;
  Files after_cut;
  std::string next_input, next_output;
  Files after_next;
};

TEST_F(Cuts, NextRunFindsTheStateBeforeOrAfterTheMove) {
  const CutCase cases[] = {
      {"third reset, before its move", {"current", "first", "second"},
       kResetRestartLater, {1, false}, {"current", "first", "second"},
       kResetRestartLater, reset_screen(), {kDefaultLine, "first", "current"}},
      {"third reset, after its move", {"current", "first", "second"},
       kResetRestartLater, {1, true}, {kAbsent, "first", "current"},
       kResetRestartLater, reset_screen_without_hosts(),
       {kDefaultLine, "first", "current"}},
      {"first reset, after its move", {"current", kAbsent, kAbsent},
       kResetRestartLater, {1, true}, {kAbsent, "current", kAbsent},
       kRestoreOriginal,
       kRestoreMenu + restore_commands_without_hosts() +
           kOriginalRestored,
       {"current", kAbsent, kAbsent}},
      // A restore over a hosts file makes its record first, then moves
      // the hosts file to Swaphosts.bak, the backup in, and removes what
      // it moved when it holds nothing of the user's.
      {"restore of the last, before its first move",
       {kDefaultLine, "first", "second"}, kRestoreLast, {1, false},
       {kDefaultLine, "first", "second", kAbsent, kAbsent, true},
       kRestoreLast, restore_screen(kLastRestored),
       {"second", "first", kAbsent}},
      {"restore of the last, after its first move",
       {kDefaultLine, "first", "second"}, kRestoreLast, {1, true},
       {kAbsent, "first", "second", kAbsent, kDefaultLine, true},
       kRestoreLast, restore_screen(kLastRestored),
       {"second", "first", kAbsent}},
      {"restore of the last, after its second move",
       {kDefaultLine, "first", "second"}, kRestoreLast, {2, true},
       {"second", "first", kAbsent, kAbsent, kDefaultLine, true},
       kRestoreLast, restore_screen(kLastRestored),
       {"second", "first", kAbsent}},
      {"restore of the original, after its first move",
       {kDefaultLine, "first", "second"}, kRestoreOriginal, {1, true},
       {kAbsent, "first", "second", kAbsent, kDefaultLine, true},
       kResetRestartLater, reset_screen(), {kDefaultLine, "first", "second"}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.before);
    RunOptions cut_short;
    cut_short.input = c.input;
    cut_short.cut = c.cut;
    Outcome cut = run_netmend(cut_short);
    ASSERT_TRUE(cut.cut_short) << cut.output;
    expect_only(c.after_cut);

    Outcome next = run(c.next_input);
    EXPECT_EQ(next.status, 0u);
    EXPECT_EQ(next.output, c.next_output);
    expect_only(c.after_next);
  }
}

// Runs cut one after another, each where the last one left off: every
// content ends where the rules put it.
TEST_F(Cuts, ChainsOfCutRunsLoseNothing) {
  struct Step {
    std::string input;
    Cut cut;
    Files after;
  };
  const struct {
    const char* name;
    Files before;
    std::vector<Step> steps;
  } chains[] = {
      // The restored original is the hosts file in use (the reset's
      // settling removes the default file it replaced); the reset cut after
      // moving it keeps it as the original backup, and the next reset finds
      // no hosts file and leaves both backups alone.
      {"restore of the original, reset, reset",
       {kDefaultLine, "first", "second"},
       {{kRestoreOriginal, {2, true},
         {"first", kAbsent, "second", kAbsent, kDefaultLine, true}},
        {kResetRestartLater, {1, true}, {kAbsent, "first", "second"}},
        {kResetRestartLater, {}, {kDefaultLine, "first", "second"}}}},
      // The reset cut after its move has made the user's hosts file the last
      // backup; restoring it puts it back, and then there is none to restore.
      {"reset, restore of the last twice",
       {"mine", "first", "second"},
       {{kResetRestartLater, {1, true}, {kAbsent, "first", "mine"}},
        {kRestoreLast, {}, {"mine", "first", kAbsent}},
        {kRestoreLast, {}, {"mine", "first", kAbsent}}}},
  };
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.name);
    lay_out(chain.before);
    int n = 0;
    for (const Step& step : chain.steps) {
      SCOPED_TRACE("step " + std::to_string(++n));
      RunOptions options;
      options.input = step.input;
      options.cut = step.cut;
      Outcome outcome = run_netmend(options);
      EXPECT_EQ(outcome.cut_short, step.cut.call > 0) << outcome.output;
      if (step.cut.call == 0) {
        EXPECT_EQ(outcome.status, 0u);
      }
      expect_only(step.after);
    }
  }
}

// What the reset says comes from what each step returned: when another
// program puts a file under the hosts file's name right after the old one
// was moved to its backup, the old one was backed up, and only the default
// could not be written.
TEST_F(Cuts, ResetSaysWhatEachStepDid) {
  lay_out("current", kAbsent, kAbsent);
  const Cut put_one_back{1, true, [] { write_file(hosts_file(), "theirs"); }};
  RunOptions options;
  options.input = kResetRestartLater;
  options.cut = put_one_back;
  Outcome outcome = run_netmend(options);
  EXPECT_FALSE(outcome.cut_short);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, reset_screen(kNotWrittenWord));
  expect_only({"theirs", "current", kAbsent});
}

// A reset ended between creating the default hosts file and writing its
// line leaves it empty, the user's own in Lasthosts.bak. Choice 2 again, as
// README.txt advises, writes the line into the empty file and pushes no
// backup out; both restores then give back what the user had. The same
// from a reset ended right before or right after its move.
TEST_F(Cuts, AResetEndedEarlyThenRunAgainLosesNothing) {
  const struct {
    const char* name;
    Cut cut;
    bool cut_short;
  } firsts[] = {
      {"ended before its move", {1, false}, true},
      {"ended after its move", {1, true}, true},
      // What a run ended after creating the file, or a write that failed,
      // leaves: the name taken by an empty file when the default is made.
      {"the default file left empty",
       {1, true, [] { write_file(hosts_file(), ""); }},
       false},
  };
  for (const auto& first : firsts) {
    SCOPED_TRACE(first.name);
    Outcome cut = reset_mine_with(first.cut);
    EXPECT_EQ(cut.cut_short, first.cut_short);
    if (!first.cut_short)
      EXPECT_EQ(cut.output, reset_screen(kNotWrittenWord));
    else if (first.cut.after)
      write_file(hosts_file(), "");  // as a run ended right after the create
    if (first.cut.after)
      expect_files("", "first", "mine");

    Outcome again = run(kResetRestartLater);
    EXPECT_EQ(again.status, 0u);
    EXPECT_EQ(again.output, reset_screen());
    expect_only({kDefaultLine, "first", "mine"});
    EXPECT_EQ(run(kRestoreLast).output, restore_screen(kLastRestored));
    expect_only({"mine", "first", kAbsent});
    // The user's file, restored, is kept where the next restore finds it.
    EXPECT_EQ(run(kRestoreOriginal).output,
              restore_screen(kOriginalRestored +
                             console_text(kept_as_word("Lasthosts.bak"))));
    expect_only({"first", kAbsent, "mine"});
  }
}

// Choice 2 run a second time, as a person does when the connection is
// still down after the restart: it finds the default line the first run
// wrote and moves nothing, so the user's own file is still in
// Lasthosts.bak for choice 3. The same when the first run is ended right
// after it wrote the default file, before it starts its attrib +R: the
// command after the menu's cls and those of choice 2's start.
TEST_F(Cuts, AResetRunTwiceKeepsTheUsersFile) {
  const int attrib_on =
      2 + int(std::count(kChoice2Start.begin(), kChoice2Start.end(), '{'));
  const struct {
    const char* name;
    Cut cut;
  } firsts[] = {
      {"the first run to its end", {}},
      {"the first run ended after writing the default file",
       {attrib_on, false, nullptr, "CreateProcessA"}},
  };
  for (const auto& first : firsts) {
    SCOPED_TRACE(first.name);
    Outcome outcome = reset_mine_with(first.cut);
    EXPECT_EQ(outcome.cut_short, first.cut.call > 0);
    expect_only({kDefaultLine, "first", "mine"});

    Outcome again = run(kResetRestartLater);
    EXPECT_EQ(again.status, 0u);
    EXPECT_EQ(again.output, reset_screen());
    expect_only({kDefaultLine, "first", "mine"});
    EXPECT_TRUE(has_attribute(commands_hosts(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(run(kRestoreLast).output,
              restore_screen(kLastRestored));
    expect_only({"mine", "first", kAbsent});
  }
}

using OthersFiles = Cuts;

// Files named like a hosts file with ".~1" after it are not the program's:
// they are left where they lie, whether the name they stand beside is free
// or taken, and change nothing the program does.
TEST_F(OthersFiles, SimilarNamesAreLeftAlone) {
  const struct {
    const char* name;
    Files before;
    std::string (*beside)();
    std::string input, output;
    Files after;
  } cases[] = {
      {"hosts.~1, no hosts file, quit", {kAbsent, "first", "second"}, hosts_file,
       "3\r\n3\r\n", kRestoreMenu, {kAbsent, "first", "second"}},
      {"hosts.~1 beside hosts, restore", {kDefaultLine, "first", "second"}, hosts_file,
       kRestoreLast,
       restore_screen(kLastRestored),
       {"second", "first", kAbsent}},
      {"hosts.~1, no hosts file, reset", {kAbsent, "first", "second"}, hosts_file,
       kResetRestartLater, reset_screen_without_hosts(),
       {kDefaultLine, "first", "second"}},
      {"Lasthosts.bak.~1, no Lasthosts.bak, restore",
       {kDefaultLine, "first", kAbsent}, last_backup, kRestoreLast,
       kRestoreMenu + kNoLast,
       {kDefaultLine, "first", kAbsent}},
      {"Lasthosts.bak.~1 beside Lasthosts.bak, reset",
       {"third", "first", "second"}, last_backup, kResetRestartLater, reset_screen(),
       {kDefaultLine, "first", "third"}},
      {"Originalhosts.bak.~1, no Originalhosts.bak, reset",
       {"current", kAbsent, kAbsent}, original_backup, kResetRestartLater,
       reset_screen(), {kDefaultLine, "current", kAbsent}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.before);
    write_file(similar_name(c.beside()), "not netmend's");
    others_.insert(similar_name(c.beside()).substr(etc_dir().size() + 1));
    Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, c.output);
    expect_only(c.after);
    EXPECT_EQ(read_file(similar_name(c.beside())), "not netmend's");
  }
}

// A Swaphosts.bak or a Swaphosts.txt that netmend did not leave is the
// user's: no run moves, replaces or removes it, whatever the other files
// are; a restore that needs the name (one over a hosts file, which passes
// through Swaphosts.bak) is refused as for any taken name, and one with
// no hosts file to keep goes on without it.
TEST_F(OthersFiles, TheProgramsOwnNamesOfTheUsersAreLeftAlone) {
  const std::string theirs = "the user's own\r\n";
  const struct {
    const char* name;
    Files before;
    std::string (*own)();  // the name of netmend's the user's file has
    std::string input, output;
    Files after;
  } cases[] = {
      // Lasthosts.bak free, which a swap ended after its backup came in
      // would free.
      {"Swaphosts.bak, no Lasthosts.bak, reset",
       {"current", "first", kAbsent}, swap_hosts, kResetRestartLater,
       reset_screen(), {kDefaultLine, "first", "current"}},
      // No hosts file, which a swap ended before its backup came in
      // would leave.
      {"Swaphosts.bak, no hosts file, restore of the last",
       {kAbsent, "first", "second"}, swap_hosts, kRestoreLast,
       kRestoreMenu + restore_commands_without_hosts() + kLastRestored,
       {"second", "first", kAbsent}},
      {"Swaphosts.bak, a hosts file of the user's, restore of the last",
       {"mine", "first", "second"}, swap_hosts, kRestoreLast,
       restore_screen(kLastNotRestored), {"mine", "first", "second"}},
      {"Swaphosts.txt, a hosts file of the user's, restore of the original",
       {"mine", "first", "second"}, swap_record, kRestoreOriginal,
       restore_screen(kOriginalNotRestored), {"mine", "first", "second"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.before);
    write_file(c.own(), theirs);
    others_.insert(c.own().substr(etc_dir().size() + 1));
    Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(read_file(hosts_file()), c.after.hosts);
    EXPECT_EQ(read_file(original_backup()), c.after.original);
    EXPECT_EQ(read_file(last_backup()), c.after.last);
    EXPECT_EQ(read_file(c.own()), theirs);
    EXPECT_EQ(etc_files(), [&] {
      std::set<std::string> names = others_;
      for (const auto& [content, name] :
           {std::pair{c.after.hosts, "hosts"},
            std::pair{c.after.original, "Originalhosts.bak"},
            std::pair{c.after.last, "Lasthosts.bak"}})
        if (content != kAbsent)
          names.insert(name);
      return names;
    }());
    remove_any(c.own());
  }
}

// Another program writes its entry into the hosts file while netmend,
// paused before each move of a restore over the default hosts file in
// turn, is between its steps: the entry is kept (it went with the file
// netmend judged, or it is the hosts file netmend found in its way), and
// the screen says what became of the restore.
TEST_F(Cuts, AWriteIntoHostsDuringARestoreIsKept) {
  const std::string entry = "10.0.0.9        theirs.home\r\n";
  const auto write_entry = [&] {
    const std::string was = read_file(hosts_file());
    write_file(hosts_file(), (was == kAbsent ? "" : was + "\r\n") + entry);
  };
  const std::string with_entry = kDefaultLine + "\r\n" + entry;
  const struct {
    const char* name;
    int move;
    Files after;
    std::string said;
  } cases[] = {
      // Before the hosts file goes out of the way: it holds the entry when
      // netmend looks into it, and is kept.
      {"before the first move", 1, {"second", "first", with_entry},
       kLastRestored + console_text(kept_as_word("Lasthosts.bak"))},
      // After it was looked at, out of the way: the entry makes a new
      // hosts file, which the backup does not replace.
      {"before the second move", 2, {entry, "first", "second"},
       kLastNotRestored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(kDefaultLine, "first", "second");
    RunOptions options;
    options.input = kRestoreLast;
    options.cut = step_in_before(c.move, write_entry);
    Outcome outcome = run_netmend(options);
    EXPECT_FALSE(outcome.cut_short);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, restore_screen(c.said));
    expect_only(c.after);
  }
}

}  // namespace
