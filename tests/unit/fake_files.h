// An etc folder in memory behind the file calls of files.h, whose calls
// can be told to fail as the system's do. For tests of the hosts store and
// of the procedures.
#ifndef NETMEND_TESTS_FAKE_FILES_H_
#define NETMEND_TESTS_FAKE_FILES_H_

#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The folder the fake system names as its Windows folder, and its paths.
inline const std::string kFakeWindows = "C:\\WINDOWS";
inline const std::string kFakeEtc = kFakeWindows + "\\system32\\drivers\\etc\\";
inline const std::string kHostsFile = kFakeEtc + "hosts";
inline const std::string kOriginalBackup = kFakeEtc + "Originalhosts.bak";
inline const std::string kLastBackup = kFakeEtc + "Lasthosts.bak";
inline const std::string kReplacedHosts = kFakeEtc + "Replacedhosts.bak";
inline const std::string kSwapHosts = kFakeEtc + "Swaphosts.bak";
inline const std::string kSwapRecord = kFakeEtc + "Swaphosts.txt";
inline const std::string kSwapRecordNew = kFakeEtc + "Swaphosts.new";

// One name in the folder.
struct FakeFile {
  std::string content;
  bool read_only = false;
  bool folder = false;
  bool hidden = false;
  auto fields() const { return std::tie(content, read_only, folder, hidden); }
  bool operator==(const FakeFile& o) const { return fields() == o.fields(); }
  bool operator<(const FakeFile& o) const { return fields() < o.fields(); }
};
// How gtest shows one in a failure.
void PrintTo(const FakeFile& file, std::ostream* out);
// Files with a mark, by name: FakeFile{"second", true} reads as nothing.
inline FakeFile read_only_file(std::string content) {
  FakeFile file{std::move(content)};
  file.read_only = true;
  return file;
}
inline FakeFile folder_entry() {
  FakeFile file;
  file.folder = true;
  return file;
}
using FakeFolder = std::map<std::string, FakeFile>;  // by full path

// What one MoveFileEx was asked and answered.
struct FakeMove {
  std::string from, to;
  unsigned flags;
  unsigned long error;
};

// The whole fake file system, with the faults it is told to show.
struct FakeFiles {
  FakeFolder files;
  // Names held open by another program for so many more calls that touch
  // them (-1: for good): a move of one gives a sharing violation, a move
  // over one access denied, and an open of one a sharing violation.
  std::map<std::string, int> held;
  // Names held open for good by a program that shares their deletion, as
  // many scanners and backup agents do: an open of one gives a sharing
  // violation, a move of it goes through, and the hold goes with it.
  std::vector<std::string> held_sharing_delete;
  // Names that no call may change (Linux's immutable flag, an unwritable
  // folder): access denied for a move and for an open to write.
  std::vector<std::string> immovable;
  bool folder_unwritable = false;  // no file can be created in it
  bool write_fails = false;        // a created or opened file takes no bytes
  // A file that another program puts under a name right before the first
  // move, after every question the program asked of the names.
  std::optional<std::pair<std::string, FakeFile>> appears_before_move;
  // A name another program deletes right before the first open of a file.
  std::string gone_before_open;
  // What another program writes into the hosts file right after the
  // program's first look into a file that it does not fill (a restore's),
  // before the program's next move: the whole content of the file under
  // the hosts file's name, which it makes when there is none. It writes
  // only where that file holds nothing of the user's (empty, or the
  // default line), whose loss no layout's content would show.
  std::optional<std::string> written_after_look;
  bool write_pending = false;  // the look was made, the write not yet
  bool written = false;        // it was written
  bool made_hosts = false;     // into a hosts file it made
  // The number of the call before which the program is ended (0: never);
  // a created file's write is a call of its own, so that a run can end
  // between the two.
  int cut_before = 0;

  // What was done.
  int calls = 0;
  std::vector<FakeMove> moves;
  std::vector<unsigned long> opens;  // each open's error, 0 when it opened
  std::vector<std::string> removed;  // each file removed
  std::vector<unsigned> sleeps;
};

// The program was ended (closed window, Ctrl+C, power) before a call.
struct FakeCut {};

// The fake every file call works on; reset with fake_files_reset().
FakeFiles& fake_files();
void fake_files_reset();

// What the system's attrib does to the fake hosts file for the command
// line |line|, when it names the hosts file as the program does.
void fake_files_apply_attrib(const std::string& line);

#endif  // NETMEND_TESTS_FAKE_FILES_H_
