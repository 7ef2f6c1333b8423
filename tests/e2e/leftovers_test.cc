// A replace renames the old file aside, moves the new one in and only then
// deletes the old one. A run ended in between leaves the old file aside;
// the next run of choice 2 or 3 gives it its name back before anything
// else, where that name is free.
#include "hosts_fixture.h"

namespace {

using Leftovers = HostsFiles;

void set_written(const std::string& path, int hours_ago) {
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t = {{now.dwLowDateTime, now.dwHighDateTime}};
  t.QuadPart -= ULONGLONG(hours_ago) * 3600 * 10000000;
  FILETIME then = {t.LowPart, t.HighPart};
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &then));
  CloseHandle(file);
}

TEST_F(Leftovers, FileSetAsideGetsItsNameBack) {
  const struct {
    const char* name;
    std::string hosts, original, last;     // before
    std::string (*set_aside)();            // the name a file stands aside
    std::string aside_1, aside_2;          // .~1 and .~2 of it, before
    std::string input, output;
    std::string after_hosts, after_original, after_last;
    std::string after_aside_1, after_aside_2;
  } cases[] = {
      {"Lasthosts.bak.~1 alone", kDefault, "first", kAbsent, last, "second",
       kAbsent, "3\r\n2\r\n",
       kRestoreMenu + kRestoreCommands + "Last hosts file restored.",
       "second", "first", kAbsent, kAbsent, kAbsent},
      {"hosts.~1 alone", kAbsent, "first", "second", hosts, "current",
       kAbsent, "3\r\n3\r\n", kRestoreMenu, "current", "first", "second",
       kAbsent, kAbsent},
      {"Originalhosts.bak.~1 alone", kDefault, kAbsent, "second", original,
       "first", kAbsent, "3\r\n1\r\n",
       kRestoreMenu + kRestoreCommands + "Original hosts file restored.",
       "first", kAbsent, "second", kAbsent, kAbsent},
      // Put back, then backed up by the reset as it would have been.
      {"hosts.~1 before a reset", kAbsent, "first", "second", hosts,
       "current", kAbsent, "2\r\n2\r\n", reset_output(true), kDefault,
       "first", "current", kAbsent, kAbsent},
      // The name is taken: the file beside it may be anyone's. A reset
      // sets the old Lasthosts.bak aside under the next free name.
      {"Lasthosts.bak.~1 beside Lasthosts.bak", "third", "first", "second",
       last, "stray", kAbsent, "2\r\n2\r\n", reset_output(true), kDefault,
       "first", "third", "stray", kAbsent},
      {"hosts.~1 beside hosts", kDefault, "first", "second", hosts, "stray",
       kAbsent, "3\r\n2\r\n",
       kRestoreMenu + kRestoreCommands + "Last hosts file restored.",
       "second", "first", kAbsent, "stray", kAbsent},
      // Of two, the one written last (here .~1, see below) comes back.
      {"two set aside", kDefault, "first", kAbsent, last, "newer", "older",
       "3\r\n2\r\n",
       kRestoreMenu + kRestoreCommands + "Last hosts file restored.",
       "newer", "first", kAbsent, kAbsent, "older"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.hosts, c.original, c.last);
    const std::string name = c.set_aside();
    if (c.aside_1 != kAbsent)
      write_file(aside(name, 1), c.aside_1);
    if (c.aside_2 != kAbsent) {
      write_file(aside(name, 2), c.aside_2);
      set_written(aside(name, 2), 2);
    }
    Outcome outcome = run(c.input);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, c.output);
    expect_files(c.after_hosts, c.after_original, c.after_last);
    EXPECT_EQ(read_file(aside(name, 1)), c.after_aside_1);
    EXPECT_EQ(read_file(aside(name, 2)), c.after_aside_2);
  }
}

// The program really ended between the two renames of a replace, as when
// the window is closed, then started again.
TEST_F(Leftovers, ReplaceCutShortIsPutRightByTheNextRun) {
  const struct {
    const char* name;
    std::string hosts, input;  // the run that is cut short
    std::string (*set_aside)();
    std::string next_input, next_said;
    std::string after_hosts, after_last;
  } cases[] = {
      // Restoring the last backup sets the hosts file aside first.
      {"restore", kDefault, "3\r\n2\r\n", hosts, "3\r\n3\r\n", "", kDefault,
       "second"},
      // A third reset sets the old Lasthosts.bak aside first.
      {"reset", "third", "2\r\n2\r\n", last, "3\r\n2\r\n",
       kRestoreCommands + "Last hosts file restored.", "second", kAbsent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.hosts, "first", "second");
    const std::string name = c.set_aside();
    Outcome cut = run_netmend(c.input, Input::kFile, test_environment(),
                              netmend_path(), "", aside(name));
    ASSERT_TRUE(cut.cut_short) << cut.output;
    EXPECT_EQ(read_file(name), kAbsent);
    EXPECT_NE(read_file(aside(name)), kAbsent);

    Outcome next = run(c.next_input);
    EXPECT_EQ(next.status, 0u);
    EXPECT_EQ(next.output, kRestoreMenu + c.next_said);
    expect_files(c.after_hosts, "first", c.after_last);
    EXPECT_EQ(read_file(aside(name)), kAbsent);
  }
}

}  // namespace
