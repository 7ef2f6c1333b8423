// Choices 2 and 3 on the prefix's own hosts file and its two backups.
#include "cases/hosts_fixture.h"

namespace {

using Choice2 = HostsFiles;

TEST_F(Choice2, KeepsTwoGenerationsOfBackups) {
  const struct {
    const char* name;
    std::string hosts, original, last;  // before
    std::string after_original, after_last;
  } cases[] = {
      {"first reset", "first", kAbsent, kAbsent, "first", kAbsent},
      {"second reset", "second", "first", kAbsent, "first", "second"},
      {"third reset", "third", "first", "second", "first", "third"},
      {"no hosts file", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent},
      {"no hosts file, backups kept", kAbsent, "first", "second", "first",
       "second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.hosts, c.original, c.last);
    DeleteFileA(log_.c_str());
    Outcome outcome = run(kResetRestartLater);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, c.hosts != kAbsent
                                  ? reset_screen()
                                  : reset_screen_without_hosts());
    expect_files(kDefaultLine, c.after_original, c.after_last);
    EXPECT_TRUE(has_attribute(commands_hosts(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(read_file(commands_windows_dir() + "\\r.log"), kAbsent);
    EXPECT_EQ(tools_ran(), reset_tools()) << outcome.errors;
  }
}

TEST_F(Choice2, HiddenReadOnlyHostsIsBackedUpAndLeftReadOnlyOnly) {
  lay_out("hidden", kAbsent, kAbsent);
  // Hidden first: Wine keeps the mark in an extended attribute of the
  // Linux file, which only root may still write once it is read-only.
  SetFileAttributesA(hosts_file().c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesA(hosts_file().c_str(),
                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(has_attribute(hosts_file(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(has_attribute(hosts_file(), FILE_ATTRIBUTE_READONLY));
  Outcome outcome = run(kResetRestartLater, Input::kPipe);
  EXPECT_EQ(outcome.output, reset_screen());
  expect_files(kDefaultLine, "hidden", kAbsent);
  EXPECT_TRUE(has_attribute(commands_hosts(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(has_attribute(hosts_file(), FILE_ATTRIBUTE_HIDDEN));
}

TEST_F(Choice2, RestartsOnlyWhenAskedTo) {
  const struct {
    std::string input;
    Input from;
    bool restarts;
  } cases[] = {
      {kResetRestartLater, Input::kFile, false},
      {"2\r\n1\r\n", Input::kPipe, true},
      {"2\r\n3\r\n1\r\n", Input::kFile, true},  // 3 dropped in silence
      {"2 1\r\n", Input::kFile, true},  // the rest of a line in a file
      // "02" and "+2" choose 2; the 1 after them answers the restart
      // question, as nothing is dropped from a file or a pipe.
      {"021\r\n", Input::kFile, true},
      {"+21\r\n", Input::kPipe, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + (", " + input_name(c.from)));
    lay_out("old", kAbsent, kAbsent);
    DeleteFileA(log_.c_str());
    Outcome outcome = run(c.input, c.from);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output,
              reset_screen() + (c.restarts ? marker(kShutdown) : ""));
    EXPECT_EQ(tools_ran(), reset_tools() + (c.restarts
                                                ? console_text(kShutdown + "\n")
                                                : ""));
  }
}

// A read-only Lasthosts.bak cannot be replaced, so the hosts file cannot be
// moved to it: writing the default over hosts would lose it.
TEST_F(Choice2, HostsThatCannotBeBackedUpIsLeftAsItWas) {
  lay_out("current", "first", "second");
  SetFileAttributesA(last_backup().c_str(), FILE_ATTRIBUTE_READONLY);
  Outcome outcome = run(kResetRestartLater);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, reset_screen(kLeftAsItWasWord));
  expect_files("current", "first", "second");
}

// No path under such a windir can be opened: the program finds no hosts
// file there, writes none elsewhere, and goes on to its end.
TEST_F(Choice2, VeryLongWindirRunsToTheEnd) {
  lay_out(kAbsent, kAbsent, kAbsent);
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "windir", "C:\\" + std::string(400, 'w'));
  Outcome outcome = run_netmend(kResetRestartLater, Input::kFile, environment);
  EXPECT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.status, 0u);
  std::string expected = reset_screen_without_hosts(kNotWrittenWord);
  const std::string protect = marker(kHostsAttribOn);
  expected.insert(expected.find(protect) + protect.size(),
                  no_hosts_for_attrib());
  EXPECT_EQ(outcome.output, expected);
  expect_files(kAbsent, kAbsent, kAbsent);
}

using Choice3 = HostsFiles;

TEST_F(Choice3, PutsTheChosenBackupBack) {
  const struct {
    const char* name;
    std::string input;
    std::string hosts, original, last;  // before
    std::string written;                // after the restore menu
    std::string after_hosts, after_original, after_last;
  } cases[] = {
      {"original", kRestoreOriginal, kDefaultLine, "first", "second",
       kRestoreCommands + kOriginalRestored, "first", kAbsent,
       "second"},
      {"last after a rejected answer", "3\r\n5\r\n2\r\n", kDefaultLine, "first",
       "second",
       "5 is not valid please try again." + kRestoreCommands +
           kLastRestored,
       "second", "first", kAbsent},
      {"no hosts file before", kRestoreOriginal, kAbsent, "first", kAbsent,
       restore_commands_without_hosts() + kOriginalRestored,
       "first", kAbsent, kAbsent},
      {"original missing", kRestoreOriginal, kDefaultLine, kAbsent, "second",
       kNoOriginal, kDefaultLine, kAbsent, "second"},
      {"last missing", kRestoreLast, kDefaultLine, "first", kAbsent,
       kNoLast, kDefaultLine, "first", kAbsent},
      {"quit", "3\r\n3\r\n", kDefaultLine, "first", "second", "", kDefaultLine,
       "first", "second"},
      {"letters, then quit", "3\r\nno\r\n3\r\n", kDefaultLine, "first", "second",
       "0 is not valid please try again.", kDefaultLine, "first", "second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.hosts, c.original, c.last);
    Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, kRestoreMenu + c.written);
    expect_files(c.after_hosts, c.after_original, c.after_last);
    if (c.after_hosts != c.hosts) {
      EXPECT_TRUE(has_attribute(commands_hosts(), FILE_ATTRIBUTE_READONLY));
      EXPECT_FALSE(has_attribute(hosts_file(), FILE_ATTRIBUTE_HIDDEN));
    }
  }
}

TEST_F(Choice3, RestoredOriginalIsBackedUpAgainByTheNextReset) {
  lay_out(kDefaultLine, "first", kAbsent);
  run(kRestoreOriginal);
  run(kResetRestartLater);
  expect_files(kDefaultLine, "first", kAbsent);
}

// A folder in the place of hosts: the backup cannot be moved there, and the
// text says so; the backup keeps its name.
TEST_F(Choice3, RestoreThatCannotHappenIsNotReportedAsDone) {
  lay_out(kAbsent, "first", "second");
  ASSERT_TRUE(CreateDirectoryA(hosts_file().c_str(), nullptr));
  Outcome outcome = run(kRestoreOriginal);
  EXPECT_EQ(outcome.output,
            restore_screen(kOriginalNotRestored));
  outcome = run(kRestoreLast);
  EXPECT_EQ(outcome.output,
            restore_screen(kLastNotRestored));
  EXPECT_EQ(read_file(original_backup()), "first");
  EXPECT_EQ(read_file(last_backup()), "second");
}

class OneCopy : public HostsFiles {
 protected:
  // A first copy waiting at its restore menu, on a pipe that stays open;
  // it has taken its turn by the time its screen is cleared.
  Running first_copy_in_choice_3() {
    RunOptions options;
    options.input = "3\r\n";
    options.from = Input::kOpenPipe;
    Running first = start_netmend(options);
    if (!first.process) {
      ADD_FAILURE() << first.failure;
      return first;
    }
    for (int i = 0; i < 600 && output_so_far(first).find(marker("cls")) ==
                                   std::string::npos;
         ++i)
      Sleep(50);
    EXPECT_NE(output_so_far(first).find(marker("cls")), std::string::npos);
    return first;
  }
};

// While one copy is in choice 3 (waiting at its restore menu), a second
// copy that answers 2 or 3 says so on standard error and does nothing at
// all; one that answers 5 goes on as ever (choices 1 and 4 take no turn
// either, and are left out here for their time).
TEST_F(OneCopy, SecondCopyLeavesTheHostsStepsToTheFirst) {
  lay_out("current", "first", "second");
  Running first = first_copy_in_choice_3();
  ASSERT_TRUE(first.process);

  for (const std::string& answer : {kResetRestartLater, kRestoreOriginal}) {
    SCOPED_TRACE(answer);
    DeleteFileA(log_.c_str());
    Outcome second = run(answer, Input::kFile, 3);
    EXPECT_EQ(second.status, 3u);
    EXPECT_EQ(second.output, kStart);
    EXPECT_EQ(second.errors,
              console_text("netmend is already running: finish it first.\n"));
    EXPECT_EQ(tools_ran(), kAbsent);
    expect_only({"current", "first", "second"});
  }
  Outcome quits = run(kQuit);
  EXPECT_EQ(quits.status, 0u);
  EXPECT_EQ(quits.output, kStart + cleared());

  send_and_close(first, "3\r\n");
  Outcome outcome = finish_netmend(first);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, kRestoreMenu);

  // Once the first has ended, the next copy has its turn.
  Outcome after = run(kRestoreLast);
  EXPECT_EQ(after.status, 0u);
  EXPECT_EQ(after.output,
            restore_screen(kLastRestored +
                           console_text(kept_as_word("Lasthosts.bak"))));
}

// A copy ended while it held the turn (its window closed) leaves the lock
// abandoned; while another program keeps a handle to it, the lock lives
// on. The next copy takes it all the same and goes on.
TEST_F(OneCopy, TurnOfACopyThatWasEndedPassesOn) {
  lay_out(kDefaultLine, "first", "second");
  Running first = first_copy_in_choice_3();
  ASSERT_TRUE(first.process);
  // This test keeps a handle, as any other program may.
  HANDLE kept = OpenMutexA(SYNCHRONIZE, FALSE, "Global\\netmend-hosts-files");
  ASSERT_NE(kept, nullptr);
  TerminateProcess(first.process, 1);
  first.status = 1;  // as this test ended it
  finish_netmend(first);

  Outcome next = run(kRestoreLast);
  CloseHandle(kept);
  EXPECT_EQ(next.status, 0u);
  EXPECT_EQ(next.output,
            restore_screen(kLastRestored));
  expect_files("second", "first", kAbsent);
}

// Another program may hold the lock's name for an object of another kind
// (an event, say): netmend cannot take turns by it, says nothing of it and
// goes on, as when no other copy runs.
TEST_F(OneCopy, ANameHeldByAnotherKindOfObjectLetsTheRunGoOn) {
  lay_out(kDefaultLine, "first", "second");
  HANDLE event =
      CreateEventA(nullptr, TRUE, FALSE, "Global\\netmend-hosts-files");
  ASSERT_NE(event, nullptr);
  Outcome outcome = run(kRestoreLast);
  CloseHandle(event);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.errors, "");
  EXPECT_EQ(outcome.output, restore_screen(kLastRestored));
  expect_files("second", "first", kAbsent);
}

}  // namespace
