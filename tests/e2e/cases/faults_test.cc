// Faults around the hosts files: whatever goes wrong, the content of every
// file is afterwards in the hosts file or in a backup, and the program says
// what happened and runs to its end.
#include "harness/harness.h"
#include "cases/hosts_fixture.h"

#include <functional>
#include <vector>

#include "hosts/hosts_store.h"
#include "system/retry.h"

namespace {

enum class Fault {
  kHeldOpen,
  kHeldForReading,
  kReadSharingWrite,
  kReadWriteSharingWrite,
  kReadSharingWriteDelete,
  kWritingSharingReadWrite,
  kReadOnly,
  kFolder,
  kImmovable
};

// Whether the file |path| can be renamed, or a file made in the folder
// |path|.
bool can_change(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
    const std::string probe = path + "\\probe";
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return false;
    CloseHandle(file);
    DeleteFileA(probe.c_str());
    return true;
  }
  const std::string other = path + ".probe";
  if (!MoveFileA(path.c_str(), other.c_str()))
    return false;
  MoveFileA(other.c_str(), path.c_str());
  return true;
}

// A file held open by another process (this one) without sharing, or with
// read sharing only (others may read it but not move or delete it, as an
// editor or a scanner may hold it), held for reading (and writing) with
// write sharing only (others may write it but neither read, move nor
// delete it), held for reading with write and delete sharing (others may
// move it away, but no file may take its name), held for writing with read
// and write sharing (an editor about to save it), made read-only, a folder
// in the file's place, or a file that cannot be renamed at all (see
// make_unmovable() in wine.h).
struct FaultCase {
  const char* name;
  Fault fault;
  std::string (*where)();
  std::string input;
  Files after;        // the three files afterwards
  std::string said;  // what the program said last
};

class Faults : public HostsFiles {
 protected:
  // Runs each case from its own layout, with its fault, and checks the
  // whole screen and every file afterwards.
  void check_resets(const std::vector<FaultCase>& cases);
  void check_restores(const std::vector<FaultCase>& cases);

  void TearDown() override {
    release();
    HostsFiles::TearDown();
  }

  void apply(Fault fault, const std::string& path) {
    switch (fault) {
      case Fault::kHeldOpen:
      case Fault::kHeldForReading:
      case Fault::kReadSharingWrite:
      case Fault::kReadWriteSharingWrite:
      case Fault::kReadSharingWriteDelete:
      case Fault::kWritingSharingReadWrite: {
        const DWORD sharing =
            fault == Fault::kHeldOpen         ? 0
            : fault == Fault::kHeldForReading ? FILE_SHARE_READ
            : fault == Fault::kReadSharingWriteDelete
                ? FILE_SHARE_WRITE | FILE_SHARE_DELETE
            : fault == Fault::kWritingSharingReadWrite
                ? FILE_SHARE_READ | FILE_SHARE_WRITE
                : FILE_SHARE_WRITE;
        const DWORD access = fault == Fault::kReadWriteSharingWrite
                                 ? GENERIC_READ | GENERIC_WRITE
                             : fault == Fault::kWritingSharingReadWrite
                                 ? GENERIC_WRITE
                                 : GENERIC_READ;
        HANDLE h = CreateFileA(path.c_str(), access, sharing, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
        held_.push_back(h);
        break;
      }
      case Fault::kReadOnly:
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        break;
      case Fault::kFolder:
        remove_any(path);
        ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
        break;
      case Fault::kImmovable:
        immovable_.push_back(path);
        ASSERT_TRUE(make_unmovable(path, true)) << path;
        ASSERT_FALSE(can_change(path)) << "could not make unmovable " << path;
        break;
    }
  }

  // Closes what holds the file |apply| last held, |ms| milliseconds from
  // now, as a scanner lets go of a file it glanced at.
  void let_go_in(DWORD ms) {
    ASSERT_FALSE(held_.empty());
    letting_go_ = {held_.back(), ms};
    held_.pop_back();
    letter_ = CreateThread(nullptr, 0, let_go, &letting_go_, 0, nullptr);
    ASSERT_NE(letter_, nullptr);
  }

  void release() {
    if (letter_) {
      WaitForSingleObject(letter_, INFINITE);
      CloseHandle(letter_);
      letter_ = nullptr;
    }
    for (HANDLE h : held_)
      CloseHandle(h);
    held_.clear();
    for (const std::string& path : immovable_)
      make_unmovable(path, false);
    immovable_.clear();
  }

  struct Hold {
    HANDLE file;
    DWORD ms;
  };
  static DWORD WINAPI let_go(void* p) {
    const auto* hold = static_cast<const Hold*>(p);
    Sleep(hold->ms);
    CloseHandle(hold->file);
    return 0;
  }
  Hold letting_go_ = {};
  HANDLE letter_ = nullptr;
  std::vector<HANDLE> held_;
  std::vector<std::string> immovable_;
};

// The cases with a file that cannot be moved at all (see make_unmovable()
// in wine.h): where one cannot be made here, the test is reported skipped
// with the reason.
class Unmovable : public Faults {
 protected:
  void SetUp() override {
    Faults::SetUp();
    std::string why_not;
    if (!HasFatalFailure() && !can_make_unmovable(&why_not))
      GTEST_SKIP() << "it needs a file that cannot be moved: " << why_not;
  }
};


// Before each case: hosts "current", Originalhosts.bak "first",
// Lasthosts.bak "second", then the fault.
TEST_F(Faults, ResetLosesNothing) {
  check_resets({
      {"hosts held open", Fault::kHeldOpen, hosts_file, kResetRestartLater,
       {"current", "first", "second"}, kLeftAsItWasWord},
      // It is there, so the hosts file goes to Lasthosts.bak.
      {"Originalhosts.bak held open", Fault::kHeldOpen, original_backup,
       kResetRestartLater, {kDefaultLine, "first", "current"}, kSetToDefaultWord},
      {"Lasthosts.bak held open", Fault::kHeldOpen, last_backup, kResetRestartLater,
       {"current", "first", "second"}, kLeftAsItWasWord},
      {"hosts held for reading", Fault::kHeldForReading, hosts_file,
       kResetRestartLater, {"current", "first", "second"}, kLeftAsItWasWord},
      {"Originalhosts.bak held for reading", Fault::kHeldForReading, original_backup,
       kResetRestartLater, {kDefaultLine, "first", "current"}, kSetToDefaultWord},
      {"Lasthosts.bak held for reading", Fault::kHeldForReading, last_backup,
       kResetRestartLater, {"current", "first", "second"}, kLeftAsItWasWord},
      {"Lasthosts.bak read-only", Fault::kReadOnly, last_backup, kResetRestartLater,
       {"current", "first", "second"}, kLeftAsItWasWord},
      // The rule replaces the old Lasthosts.bak: "second" may go.
      {"Originalhosts.bak read-only", Fault::kReadOnly, original_backup,
       kResetRestartLater, {kDefaultLine, "first", "current"}, kSetToDefaultWord},
      {"a folder for hosts", Fault::kFolder, hosts_file, kResetRestartLater,
       {kAbsent, "first", "second"}, kNotWrittenWord},
      {"a folder for Originalhosts.bak", Fault::kFolder, original_backup,
       kResetRestartLater, {"current", kAbsent, "second"}, kLeftAsItWasWord},
      {"a folder for Lasthosts.bak", Fault::kFolder, last_backup, kResetRestartLater,
       {"current", "first", kAbsent}, kLeftAsItWasWord},
  });
}

TEST_F(Unmovable, ResetLosesNothing) {
  check_resets({{"hosts immovable", Fault::kImmovable, hosts_file,
                        kResetRestartLater, {"current", "first", "second"},
                        kLeftAsItWasWord}});
}

void Faults::check_resets(const std::vector<FaultCase>& cases) {
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out("current", "first", "second");
    apply(c.fault, c.where());
    Outcome outcome = run(c.input);
    release();
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 0u);
    const bool folder_for_hosts = c.fault == Fault::kFolder && c.where == hosts_file;
    EXPECT_EQ(outcome.output, folder_for_hosts
                                  ? reset_screen_with_a_folder_for_hosts(c.said)
                                  : reset_screen(c.said));
    expect_only(c.after);
  }
}

// A hosts file that is there but cannot be read is neither moved nor
// emptied, on the first reset as on a later one.
TEST_F(Faults, UnreadableHostsIsLeftAsItWas) {
  const struct {
    const char* name;
    Fault fault;
    std::string original, last;  // before and after
  } cases[] = {
      {"read, write sharing, first reset", Fault::kReadSharingWrite, kAbsent,
       kAbsent},
      {"read, write sharing, third reset", Fault::kReadSharingWrite, "first",
       "second"},
      {"read and write, write sharing, first reset",
       Fault::kReadWriteSharingWrite, kAbsent, kAbsent},
      {"read and write, write sharing, third reset",
       Fault::kReadWriteSharingWrite, "first", "second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out("current", c.original, c.last);
    apply(c.fault, hosts_file());
    Outcome outcome = run(kResetRestartLater);
    release();
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, reset_screen(kLeftAsItWasWord));
    expect_files("current", c.original, c.last);
  }
}

// Before each case: hosts is the default, Originalhosts.bak "first",
// Lasthosts.bak "second", then the fault.
TEST_F(Faults, RestoreLosesNothing) {
  check_restores({
      {"hosts held open", Fault::kHeldOpen, hosts_file, kRestoreOriginal,
       {kDefaultLine, "first", "second"},
       kOriginalNotRestored},
      // There, but it cannot be moved.
      {"Originalhosts.bak held open", Fault::kHeldOpen, original_backup,
       kRestoreOriginal, {kDefaultLine, "first", "second"},
       kOriginalNotRestored},
      {"Lasthosts.bak held open", Fault::kHeldOpen, last_backup, kRestoreLast,
       {kDefaultLine, "first", "second"}, kLastNotRestored},
      {"hosts held for reading", Fault::kHeldForReading, hosts_file,
       kRestoreOriginal, {kDefaultLine, "first", "second"},
       kOriginalNotRestored},
      {"Originalhosts.bak held for reading", Fault::kHeldForReading, original_backup,
       kRestoreOriginal, {kDefaultLine, "first", "second"},
       kOriginalNotRestored},
      {"Lasthosts.bak held for reading", Fault::kHeldForReading, last_backup,
       kRestoreLast, {kDefaultLine, "first", "second"},
       kLastNotRestored},
      {"Originalhosts.bak read-only", Fault::kReadOnly, original_backup,
       kRestoreOriginal, {"first", kAbsent, "second"},
       kOriginalRestored},
      {"Lasthosts.bak read-only", Fault::kReadOnly, last_backup, kRestoreLast,
       {"second", "first", kAbsent}, kLastRestored},
      {"a folder for hosts", Fault::kFolder, hosts_file, kRestoreLast,
       {kAbsent, "first", "second"}, kLastNotRestored},
      {"a folder for Originalhosts.bak", Fault::kFolder, original_backup,
       kRestoreOriginal, {kDefaultLine, kAbsent, "second"},
       kNoOriginal},
  });
}

TEST_F(Unmovable, RestoreLosesNothing) {
  check_restores({{"Lasthosts.bak immovable", Fault::kImmovable, last_backup,
                          kRestoreLast, {kDefaultLine, "first", "second"},
                          kLastNotRestored}});
}

void Faults::check_restores(const std::vector<FaultCase>& cases) {
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(kDefaultLine, "first", "second");
    apply(c.fault, c.where());
    Outcome outcome = run(c.input);
    release();
    EXPECT_EQ(outcome.status, 0u);
    // A backup that is found is tried, with the hosts file's protection
    // lifted and set again; the closing text is the last thing written.
    const bool found = c.said.compare(0, 3, "No ") != 0;
    EXPECT_EQ(outcome.output,
              kRestoreMenu + (found ? kRestoreCommands : "") + c.said);
    expect_only(c.after);
  }
}

// A backup held by another program that lets others write it but not read
// it is there all the same: choice 2 keeps it as the original and backs up
// to Lasthosts.bak, and choice 3 tries to restore it. Where the holder also
// lets others delete it, the system may move it (Wine does, for a restore)
// or not: either way each content is where it was or where the rules send
// it, and the text says which.
TEST_F(Faults, HeldBackupsAreThereAndLoseNothing) {
  const std::string kept_original =
      kOriginalRestored + console_text(kept_as_word("Replacedhosts.bak"));
  const std::string kept_last =
      kLastRestored + console_text(kept_as_word("Lasthosts.bak"));
  struct Result {
    Files files;
    std::string said;
  };
  const struct {
    const char* name;
    Fault fault;
    std::string (*where)();
    std::string input;
    Result result;
    Result otherwise;  // where the system lets a held file move, or not
  } cases[] = {
      {"reset, Originalhosts.bak, write sharing", Fault::kReadSharingWrite,
       original_backup, kResetRestartLater,
       {{kDefaultLine, "first", "current"}, kSetToDefaultWord},
       {{kDefaultLine, "first", "current"}, kSetToDefaultWord}},
      {"reset, Originalhosts.bak, write and delete sharing",
       Fault::kReadSharingWriteDelete, original_backup, kResetRestartLater,
       {{kDefaultLine, "first", "current"}, kSetToDefaultWord},
       {{kDefaultLine, "first", "current"}, kSetToDefaultWord}},
      {"reset, Lasthosts.bak, write sharing", Fault::kReadSharingWrite, last_backup,
       kResetRestartLater, {{"current", "first", "second"}, kLeftAsItWasWord},
       {{kDefaultLine, "first", "current"}, kSetToDefaultWord}},
      {"reset, Lasthosts.bak, write and delete sharing",
       Fault::kReadSharingWriteDelete, last_backup, kResetRestartLater,
       {{"current", "first", "second"}, kLeftAsItWasWord},
       {{kDefaultLine, "first", "current"}, kSetToDefaultWord}},
      // The user's hosts file goes out of the way first, and comes back
      // when the backup cannot follow.
      {"restore 1, write sharing", Fault::kReadSharingWrite, original_backup,
       kRestoreOriginal,
       {{"current", "first", "second"}, kOriginalNotRestored},
       {{"first", kAbsent, "second", "current"}, kept_original}},
      {"restore 1, write and delete sharing", Fault::kReadSharingWriteDelete,
       original_backup, kRestoreOriginal,
       {{"current", "first", "second"}, kOriginalNotRestored},
       {{"first", kAbsent, "second", "current"}, kept_original}},
      {"restore 2, write sharing", Fault::kReadSharingWrite, last_backup,
       kRestoreLast,
       {{"current", "first", "second"}, kLastNotRestored},
       {{"second", "first", "current"}, kept_last}},
      {"restore 2, write and delete sharing", Fault::kReadSharingWriteDelete,
       last_backup, kRestoreLast,
       {{"current", "first", "second"}, kLastNotRestored},
       {{"second", "first", "current"}, kept_last}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out("current", "first", "second");
    apply(c.fault, c.where());
    Outcome outcome = run(c.input);
    release();
    EXPECT_EQ(outcome.status, 0u);
    const bool reset = c.input[0] == '2';
    const Result& seen =
        read_file(hosts_file()) == c.result.files.hosts ? c.result : c.otherwise;
    EXPECT_EQ(outcome.output,
              reset ? reset_screen(seen.said)
                    : kRestoreMenu + kRestoreCommands + seen.said);
    expect_only(seen.files);
  }
}

// A scanner opens a file for a moment right after it changed, which is when
// netmend moves it: a move refused because the file is held is tried again
// for about two seconds. A holder that lets go 0.3 s after the first try
// is waited out, and the move goes through with its usual text; one that
// holds on for the whole run is not, and nothing is lost; a move that can
// never succeed (a read-only or folder target) is not even tried. A
// holder of the hosts file is waited out once: by the look into it, and
// not again by its move.
using HeldFiles = Faults;

TEST_F(HeldFiles, MovesWaitOutBriefHoldsOnly) {
  // The user's hosts file in place is kept by a restore: under
  // Replacedhosts.bak while both backups are there, else in Lasthosts.bak.
  const std::string restored_original = restore_screen(
      kOriginalRestored + console_text(kept_as_word("Replacedhosts.bak")));
  const std::string restored_last = restore_screen(
      kLastRestored + console_text(kept_as_word("Lasthosts.bak")));
  constexpr int kNever = -1;
  constexpr int kSeveral = -1;  // calls: more than one
  const struct {
    const char* name;
    Fault fault;
    std::string (*where)();
    std::string input;
    int let_go_ms;  // after the first watched call, or kNever
    Files after;
    std::string output;
    int calls;  // of the watched call: 0, 1 or kSeveral (tried again)
    // The call watched: a move, or the look into the hosts file, which
    // waits out a holder of it for the moves of that file after it.
    const char* at = "MoveFileExA";
  } cases[] = {
      {"reset, hosts held briefly", Fault::kHeldOpen, hosts_file, kResetRestartLater,
       300, {kDefaultLine, "first", "current"}, reset_screen(), kSeveral,
       "CreateFileA"},
      {"reset, Lasthosts.bak held briefly", Fault::kHeldOpen, last_backup,
       kResetRestartLater, 300, {kDefaultLine, "first", "current"}, reset_screen(),
       kSeveral},
      {"restore 1, Originalhosts.bak held briefly", Fault::kHeldOpen, original_backup,
       kRestoreOriginal, 300, {"first", kAbsent, "second", "current"},
       restored_original, kSeveral},
      {"restore 2, Lasthosts.bak held briefly", Fault::kHeldOpen, last_backup,
       kRestoreLast, 300, {"second", "first", "current"}, restored_last,
       kSeveral},
      {"restore 2, hosts held briefly", Fault::kHeldOpen, hosts_file, kRestoreLast,
       300, {"second", "first", "current"}, restored_last, kSeveral,
       "CreateFileA"},
      // The look waited the holder out: its move is tried once.
      {"reset, hosts held throughout", Fault::kHeldOpen, hosts_file,
       kResetRestartLater, kNever, {"current", "first", "second"},
       reset_screen(kLeftAsItWasWord), 1},
      {"restore 2, Lasthosts.bak held throughout", Fault::kHeldOpen, last_backup,
       kRestoreLast, kNever, {"current", "first", "second"},
       restore_screen(kLastNotRestored), kSeveral},
      {"reset, Lasthosts.bak read-only", Fault::kReadOnly, last_backup,
       kResetRestartLater, kNever, {"current", "first", "second"},
       reset_screen(kLeftAsItWasWord), 0},
      {"restore 1, a folder for hosts", Fault::kFolder, hosts_file, kRestoreOriginal,
       kNever, {kAbsent, "first", "second"},
       restore_screen(kOriginalNotRestored), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out("current", "first", "second");
    apply(c.fault, c.where());
    Cut cut{kCountCalls, false, nullptr, c.at};
    if (c.let_go_ms != kNever)
      cut = step_in_before(1, [&] { let_go_in(DWORD(c.let_go_ms)); }, c.at);
    RunOptions options;
    options.input = c.input;
    options.cut = cut;
    Outcome outcome = run_netmend(options);
    release();
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, c.output);
    expect_only(c.after);
    if (c.calls == kSeveral) {
      EXPECT_GE(outcome.calls, 2) << "not tried again";
    } else {
      EXPECT_EQ(outcome.calls, c.calls);
    }
  }
}

// The look into an existing hosts file before a reset's move (is it empty,
// or the default line already?) waits out a brief hold as a move does: a
// reader holding it with read sharing only for 0.3 s after the look's
// first try keeps neither the empty file nor the default one from being
// what the reset leaves. A hold for the whole run leaves the files as they
// were.
TEST_F(HeldFiles, TheLookIntoHostsWaitsOutABriefHold) {
  constexpr int kNever = -1;
  const struct {
    const char* name;
    std::string hosts;
    int let_go_ms;  // after the look's first try, or kNever
    Files after;
    std::string said;
  } cases[] = {
      {"an empty hosts file held briefly", "", 300,
       {kDefaultLine, "first", "mine"}, kSetToDefaultWord},
      {"the default hosts file held briefly", kDefaultLine, 300,
       {kDefaultLine, "first", "mine"}, kSetToDefaultWord},
      {"an empty hosts file held throughout", "", kNever,
       {"", "first", "mine"}, kNotWrittenWord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.hosts, "first", "mine");
    apply(Fault::kHeldForReading, hosts_file());
    RunOptions options;
    options.input = kResetRestartLater;
    options.cut = count_calls_of("CreateFileA");
    if (c.let_go_ms != kNever)
      options.cut = step_in_before(
          1, [&] { let_go_in(DWORD(c.let_go_ms)); }, "CreateFileA");
    Outcome outcome = run_netmend(options);
    release();
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, reset_screen(c.said));
    expect_only(c.after);
    EXPECT_GE(outcome.calls, 2) << "the look was not tried again";
  }
}

// A move that the system refuses with access denied is tried again only
// where it would replace a file, which is what Windows says of one that
// another program has open; to a free name it can never go through, and
// the first refusal is final.
TEST_F(Unmovable, NeverPossibleMovesAreTriedOnce) {
  const struct {
    const char* name;
    Files before;
    std::string (*where)();  // made immovable
    std::string input;
    int moves;
    std::string output;
  } cases[] = {
      {"reset, hosts immovable, to a free name", {"current", kAbsent, kAbsent},
       hosts_file, kResetRestartLater, 1, reset_screen(kLeftAsItWasWord)},
      {"restore 1, no hosts file, the etc folder immovable",
       {kAbsent, "first", "second"}, etc_dir, kRestoreOriginal, 1,
       kRestoreMenu + restore_commands_without_hosts() +
           no_hosts_for_attrib() +
           kOriginalNotRestored},
      {"reset, hosts immovable, over Lasthosts.bak",
       {"current", "first", "second"}, hosts_file, kResetRestartLater,
       int(kTries), reset_screen(kLeftAsItWasWord)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.before);
    apply(Fault::kImmovable, c.where());
    RunOptions options;
    options.input = c.input;
    options.cut.call = kCountCalls;
    Outcome outcome = run_netmend(options);
    release();
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(outcome.calls, c.moves);
    expect_only(c.before);
  }
}

// A hosts file that another program has open for writing (it lets others
// read and write it too) is not written by netmend's look before a reset:
// the look shares no writing, so an empty one stays empty for the writer,
// and the screen says the default could not be set.
TEST_F(Faults, AHostsFileOpenForWritingGetsNoLineFromTheLook) {
  lay_out("", "first", "mine");
  apply(Fault::kWritingSharingReadWrite, hosts_file());
  Outcome outcome = run(kResetRestartLater);
  release();
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, reset_screen(kNotWrittenWord));
  expect_only({"", "first", "mine"});
}

// A read-only hosts file of the user's is refused by the restore, as the
// store decides (Windows replaces no read-only file, and one moved aside
// would stay read-only in Lasthosts.bak, which no later reset could then
// replace): nothing moves, and it is still read-only. Where choice 3's
// attrib -R acts on this very hosts file it clears the mark: the test
// marks it again once that attrib has ended (netmend's third wait: for
// the turn, for cls, for attrib), as a mark attrib could not clear.
TEST_F(Faults, ARestoreOverAReadOnlyHostsFileOfTheUsersIsRefused) {
  lay_out("mine", "first", "second");
  apply(Fault::kReadOnly, hosts_file());
  RunOptions options;
  options.input = kRestoreLast;
  options.cut = step_in_after(
      3,
      [] { SetFileAttributesA(hosts_file().c_str(), FILE_ATTRIBUTE_READONLY); },
      "WaitForSingleObject");
  Outcome outcome = run_netmend(options);
  EXPECT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, restore_screen(kLastNotRestored));
  expect_only({"mine", "first", "second"});
  EXPECT_TRUE(has_attribute(hosts_file(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(has_attribute(last_backup(), FILE_ATTRIBUTE_READONLY));
}

}  // namespace
