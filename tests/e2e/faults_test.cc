// Faults around the hosts files: whatever goes wrong, the content of every
// file is afterwards in the hosts file or in a backup, and the program says
// what happened and runs to its end.
#include "hosts_fixture.h"

#include <functional>

#include "system/hosts_store.h"

namespace {

enum class Fault {
  kHeldOpen,
  kHeldForReading,
  kReadSharingWrite,
  kReadWriteSharingWrite,
  kReadSharingWriteDelete,
  kReadOnly,
  kFolder,
  kImmovable
};

// The Unix name of |path| under Wine; empty when there is none.
std::string unix_name(const std::string& path) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"),
                     "wine_get_unix_file_name")));
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  char* name = convert ? convert(wide) : nullptr;
  if (!name)
    return "";
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Runs Linux's chattr on |path|'s file. Wine starts a Unix program but
// cannot wait for it: the shell touches a file when chattr is done.
bool chattr(const char* flag, const std::string& path) {
  const std::string done = make_temp_dir() + "\\done";
  std::string command = std::string("Z:\\bin\\sh -c \"chattr ") + flag +
                        " '" + unix_name(path) + "'; touch '" +
                        unix_name(done) + "'\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int i = 0; i < 200; ++i) {
    if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES)
      return true;
    Sleep(50);
  }
  return false;
}

bool can_rename(const std::string& path) {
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
// move it away, but no file may take its name), made read-only, a folder
// in the file's place, or a file that cannot be renamed at all (Linux's
// immutable flag on the file under Wine, which needs root).
class Faults : public HostsFiles {
 protected:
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
      case Fault::kReadSharingWriteDelete: {
        const DWORD sharing =
            fault == Fault::kHeldOpen         ? 0
            : fault == Fault::kHeldForReading ? FILE_SHARE_READ
            : fault == Fault::kReadSharingWriteDelete
                ? FILE_SHARE_WRITE | FILE_SHARE_DELETE
                : FILE_SHARE_WRITE;
        const DWORD access = fault == Fault::kReadWriteSharingWrite
                                 ? GENERIC_READ | GENERIC_WRITE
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
        ASSERT_TRUE(chattr("+i", path)) << path;
        ASSERT_FALSE(can_rename(path))
            << "chattr +i did not hold " << path << " (it needs root)";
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
      chattr("-i", path);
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

struct FaultCase {
  const char* name;
  Fault fault;
  std::string (*where)();
  std::string input;
  // Afterwards, and what the program said last.
  std::string hosts_after, original_after, last_after;
  std::string said;
};

// Before each case: hosts "current", Originalhosts.bak "first",
// Lasthosts.bak "second", then the fault.
TEST_F(Faults, ResetLosesNothing) {
  const FaultCase cases[] = {
      {"hosts held open", Fault::kHeldOpen, hosts, "2\r\n2\r\n", "current",
       "first", "second", kNotBackedUp},
      // It is there, so the hosts file goes to Lasthosts.bak.
      {"Originalhosts.bak held open", Fault::kHeldOpen, original, "2\r\n2\r\n",
       kDefault, "first", "current", kSetToDefault},
      {"Lasthosts.bak held open", Fault::kHeldOpen, last, "2\r\n2\r\n",
       "current", "first", "second", kNotBackedUp},
      {"hosts held for reading", Fault::kHeldForReading, hosts,
       "2\r\n2\r\n", "current", "first", "second", kNotBackedUp},
      {"Originalhosts.bak held for reading", Fault::kHeldForReading, original,
       "2\r\n2\r\n", kDefault, "first", "current", kSetToDefault},
      {"Lasthosts.bak held for reading", Fault::kHeldForReading, last,
       "2\r\n2\r\n", "current", "first", "second", kNotBackedUp},
      {"Lasthosts.bak read-only", Fault::kReadOnly, last, "2\r\n2\r\n",
       "current", "first", "second", kNotBackedUp},
      // The rule replaces the old Lasthosts.bak: "second" may go.
      {"Originalhosts.bak read-only", Fault::kReadOnly, original,
       "2\r\n2\r\n", kDefault, "first", "current", kSetToDefault},
      {"a folder for hosts", Fault::kFolder, hosts, "2\r\n2\r\n", kAbsent,
       "first", "second", kNotWritten},
      {"hosts immovable", Fault::kImmovable, hosts, "2\r\n2\r\n", "current",
       "first", "second", kNotBackedUp},
      {"a folder for Originalhosts.bak", Fault::kFolder, original,
       "2\r\n2\r\n", "current", kAbsent, "second", kNotBackedUp},
      {"a folder for Lasthosts.bak", Fault::kFolder, last, "2\r\n2\r\n",
       "current", "first", kAbsent, kNotBackedUp},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out("current", "first", "second");
    apply(c.fault, c.where());
    Outcome outcome = run(c.input);
    release();
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 0u);
    const bool folder_for_hosts = c.fault == Fault::kFolder && c.where == hosts;
    EXPECT_EQ(outcome.output,
              reset_output(true, c.said, /*no_hosts_text=*/folder_for_hosts));
    expect_only({c.hosts_after, c.original_after, c.last_after});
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
    apply(c.fault, hosts());
    Outcome outcome = run("2\r\n2\r\n");
    release();
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, reset_output(true, kNotBackedUp));
    expect_files("current", c.original, c.last);
  }
}

// Before each case: hosts is the default, Originalhosts.bak "first",
// Lasthosts.bak "second", then the fault.
TEST_F(Faults, RestoreLosesNothing) {
  const FaultCase cases[] = {
      {"hosts held open", Fault::kHeldOpen, hosts, "3\r\n1\r\n", kDefault,
       "first", "second", "Original hosts file could not be restored."},
      // There, but it cannot be moved.
      {"Originalhosts.bak held open", Fault::kHeldOpen, original, "3\r\n1\r\n",
       kDefault, "first", "second",
       "Original hosts file could not be restored."},
      {"Lasthosts.bak held open", Fault::kHeldOpen, last, "3\r\n2\r\n",
       kDefault, "first", "second", "Last hosts file could not be restored."},
      {"hosts held for reading", Fault::kHeldForReading, hosts, "3\r\n1\r\n",
       kDefault, "first", "second",
       "Original hosts file could not be restored."},
      {"Originalhosts.bak held for reading", Fault::kHeldForReading, original,
       "3\r\n1\r\n", kDefault, "first", "second",
       "Original hosts file could not be restored."},
      {"Lasthosts.bak held for reading", Fault::kHeldForReading, last,
       "3\r\n2\r\n", kDefault, "first", "second",
       "Last hosts file could not be restored."},
      {"Originalhosts.bak read-only", Fault::kReadOnly, original, "3\r\n1\r\n",
       "first", kAbsent, "second", "Original hosts file restored."},
      {"Lasthosts.bak read-only", Fault::kReadOnly, last, "3\r\n2\r\n",
       "second", "first", kAbsent, "Last hosts file restored."},
      {"a folder for hosts", Fault::kFolder, hosts, "3\r\n2\r\n", kAbsent,
       "first", "second", "Last hosts file could not be restored."},
      {"Lasthosts.bak immovable", Fault::kImmovable, last, "3\r\n2\r\n",
       kDefault, "first", "second", "Last hosts file could not be restored."},
      {"a folder for Originalhosts.bak", Fault::kFolder, original,
       "3\r\n1\r\n", kDefault, kAbsent, "second",
       "No original hosts file found."},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(kDefault, "first", "second");
    apply(c.fault, c.where());
    Outcome outcome = run(c.input);
    release();
    EXPECT_EQ(outcome.status, 0u);
    // A backup that is found is tried, with the hosts file's protection
    // lifted and set again; the closing text is the last thing written.
    const bool found = c.said.compare(0, 3, "No ") != 0;
    EXPECT_EQ(outcome.output,
              kRestoreMenu + (found ? kRestoreCommands : "") + c.said);
    expect_only({c.hosts_after, c.original_after, c.last_after});
  }
}

// A backup held by another program that lets others write it but not read
// it is there all the same: choice 2 keeps it as the original and backs up
// to Lasthosts.bak, and choice 3 tries to restore it. Where the holder also
// lets others delete it, the system may move it (Wine does, for a restore)
// or not: either way each content is where it was or where the rules send
// it, and the text says which.
TEST_F(Faults, HeldBackupsAreThereAndLoseNothing) {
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
       original, "2\r\n2\r\n", {{kDefault, "first", "current"}, kSetToDefault},
       {{kDefault, "first", "current"}, kSetToDefault}},
      {"reset, Originalhosts.bak, write and delete sharing",
       Fault::kReadSharingWriteDelete, original, "2\r\n2\r\n",
       {{kDefault, "first", "current"}, kSetToDefault},
       {{kDefault, "first", "current"}, kSetToDefault}},
      {"reset, Lasthosts.bak, write sharing", Fault::kReadSharingWrite, last,
       "2\r\n2\r\n", {{"current", "first", "second"}, kNotBackedUp},
       {{kDefault, "first", "current"}, kSetToDefault}},
      {"reset, Lasthosts.bak, write and delete sharing",
       Fault::kReadSharingWriteDelete, last, "2\r\n2\r\n",
       {{"current", "first", "second"}, kNotBackedUp},
       {{kDefault, "first", "current"}, kSetToDefault}},
      {"restore 1, write sharing", Fault::kReadSharingWrite, original,
       "3\r\n1\r\n",
       {{"current", "first", "second"},
        "Original hosts file could not be restored."},
       {{"first", kAbsent, "second"}, "Original hosts file restored."}},
      {"restore 1, write and delete sharing", Fault::kReadSharingWriteDelete,
       original, "3\r\n1\r\n",
       {{"current", "first", "second"},
        "Original hosts file could not be restored."},
       {{"first", kAbsent, "second"}, "Original hosts file restored."}},
      {"restore 2, write sharing", Fault::kReadSharingWrite, last,
       "3\r\n2\r\n",
       {{"current", "first", "second"},
        "Last hosts file could not be restored."},
       {{"second", "first", kAbsent}, "Last hosts file restored."}},
      {"restore 2, write and delete sharing", Fault::kReadSharingWriteDelete,
       last, "3\r\n2\r\n",
       {{"current", "first", "second"},
        "Last hosts file could not be restored."},
       {{"second", "first", kAbsent}, "Last hosts file restored."}},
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
        read_file(hosts()) == c.result.files.hosts ? c.result : c.otherwise;
    EXPECT_EQ(outcome.output,
              reset ? reset_output(true, seen.said)
                    : kRestoreMenu + kRestoreCommands + seen.said);
    expect_only(seen.files);
  }
}

// A scanner opens a file for a moment right after it changed, which is when
// netmend moves it: a move refused because the file is held is tried again
// for about two seconds. A holder that lets go 0.3 s after the first try
// is waited out, and the move goes through with its usual text; one that
// holds on for the whole run is not, and nothing is lost; a move that can
// never succeed (a read-only or folder target) is not even tried.
using HeldFiles = Faults;

TEST_F(HeldFiles, MovesWaitOutBriefHoldsOnly) {
  const std::string restored_original =
      kRestoreMenu + kRestoreCommands + "Original hosts file restored.";
  const std::string restored_last =
      kRestoreMenu + kRestoreCommands + "Last hosts file restored.";
  constexpr int kNever = -1;
  const struct {
    const char* name;
    Fault fault;
    std::string (*where)();
    std::string input;
    int let_go_ms;  // after the first try of the first move, or kNever
    Files after;
    std::string output;
    bool tried_again;  // else no move was tried at all
  } cases[] = {
      {"reset, hosts held briefly", Fault::kHeldOpen, hosts, "2\r\n2\r\n", 300,
       {kDefault, "first", "current"}, reset_output(true), true},
      {"reset, Lasthosts.bak held briefly", Fault::kHeldOpen, last,
       "2\r\n2\r\n", 300, {kDefault, "first", "current"}, reset_output(true),
       true},
      {"restore 1, Originalhosts.bak held briefly", Fault::kHeldOpen, original,
       "3\r\n1\r\n", 300, {"first", kAbsent, "second"}, restored_original,
       true},
      {"restore 2, Lasthosts.bak held briefly", Fault::kHeldOpen, last,
       "3\r\n2\r\n", 300, {"second", "first", kAbsent}, restored_last, true},
      {"restore 2, hosts held briefly", Fault::kHeldOpen, hosts, "3\r\n2\r\n",
       300, {"second", "first", kAbsent}, restored_last, true},
      {"reset, hosts held throughout", Fault::kHeldOpen, hosts, "2\r\n2\r\n",
       kNever, {"current", "first", "second"},
       reset_output(true, kNotBackedUp), true},
      {"restore 2, Lasthosts.bak held throughout", Fault::kHeldOpen, last,
       "3\r\n2\r\n", kNever, {"current", "first", "second"},
       kRestoreMenu + kRestoreCommands +
           "Last hosts file could not be restored.",
       true},
      {"reset, Lasthosts.bak read-only", Fault::kReadOnly, last, "2\r\n2\r\n",
       kNever, {"current", "first", "second"},
       reset_output(true, kNotBackedUp), false},
      {"restore 1, a folder for hosts", Fault::kFolder, hosts, "3\r\n1\r\n",
       kNever, {kAbsent, "first", "second"},
       kRestoreMenu + kRestoreCommands +
           "Original hosts file could not be restored.",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out("current", "first", "second");
    apply(c.fault, c.where());
    Cut cut{kEveryMove};
    if (c.let_go_ms != kNever)
      cut = {1, false, [&] { let_go_in(DWORD(c.let_go_ms)); }};
    Outcome outcome = run_netmend(c.input, Input::kFile, test_environment(),
                                  netmend_path(), "", cut);
    release();
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, c.output);
    expect_only(c.after);
    if (c.tried_again) {
      EXPECT_GE(outcome.moves, 2);
    } else {
      EXPECT_EQ(outcome.moves, 0);
    }
  }
}

// A move that the system refuses with access denied is tried again only
// where it would replace a file, which is what Windows says of one that
// another program has open; to a free name it can never go through, and
// the first refusal is final.
TEST_F(Faults, NeverPossibleMovesAreTriedOnce) {
  const struct {
    const char* name;
    Files before;
    std::string (*where)();  // made immovable
    std::string input;
    int moves;
    std::string output;
  } cases[] = {
      {"reset, hosts immovable, to a free name", {"current", kAbsent, kAbsent},
       hosts, "2\r\n2\r\n", 1, reset_output(true, kNotBackedUp)},
      {"restore 1, no hosts file, the etc folder immovable",
       {kAbsent, "first", "second"}, etc_dir, "3\r\n1\r\n", 1,
       kRestoreMenu + restore_commands_without_hosts() +
           no_hosts_for_attrib() +
           "Original hosts file could not be restored."},
      {"reset, hosts immovable, over Lasthosts.bak",
       {"current", "first", "second"}, hosts, "2\r\n2\r\n", int(kMoveTries),
       reset_output(true, kNotBackedUp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.before);
    apply(Fault::kImmovable, c.where());
    Outcome outcome = run_netmend(c.input, Input::kFile, test_environment(),
                                  netmend_path(), "", Cut{kEveryMove});
    release();
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(outcome.moves, c.moves);
    expect_only(c.before);
  }
}

}  // namespace
