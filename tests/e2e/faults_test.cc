// Faults around the hosts files: whatever goes wrong, the content of every
// file is afterwards in the hosts file or in a backup, and the program says
// what happened and runs to its end.
#include "hosts_fixture.h"

#include <functional>

namespace {

enum class Fault {
  kHeldOpen,
  kHeldForReading,
  kReadSharingWrite,
  kReadWriteSharingWrite,
  kReadOnly,
  kFolder
};

// A file held open by another process (this one) without sharing, or with
// read sharing only (others may read it but not move or delete it, as an
// editor or a scanner may hold it), held for reading (and writing) with
// write sharing only (others may write it but neither read, move nor
// delete it), made read-only, or a folder in the file's place.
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
      case Fault::kReadWriteSharingWrite: {
        const DWORD sharing = fault == Fault::kHeldOpen         ? 0
                              : fault == Fault::kHeldForReading ? FILE_SHARE_READ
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
    }
  }

  void release() {
    for (HANDLE h : held_)
      CloseHandle(h);
    held_.clear();
  }

  std::vector<HANDLE> held_;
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
      {"Originalhosts.bak held open", Fault::kHeldOpen, original, "2\r\n2\r\n",
       "current", "first", "second", kNotBackedUp},
      {"Lasthosts.bak held open", Fault::kHeldOpen, last, "2\r\n2\r\n",
       "current", "first", "second", kNotBackedUp},
      // The old Lasthosts.bak goes only once hosts has taken its place.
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
    EXPECT_NE(outcome.output.find(c.said), std::string::npos)
        << outcome.output;
    expect_files(c.hosts_after, c.original_after, c.last_after);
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
      {"Originalhosts.bak held open", Fault::kHeldOpen, original, "3\r\n1\r\n",
       kDefault, "first", "second", "No original hosts file found."},
      {"Lasthosts.bak held open", Fault::kHeldOpen, last, "3\r\n2\r\n",
       kDefault, "first", "second", "No last hosts file found."},
      // The current hosts file goes only once the backup has taken its
      // place.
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
    // The closing text is the last thing written.
    ASSERT_GE(outcome.output.size(), c.said.size());
    EXPECT_EQ(outcome.output.substr(outcome.output.size() - c.said.size()),
              c.said);
    expect_files(c.hosts_after, c.original_after, c.last_after);
  }
}

}  // namespace
