// The prefix's own hosts file and its two backups, laid out for a test and
// put back as they were afterwards. The prefix is the test's part's own,
// made for it: no other part's tests change it meanwhile.
#ifndef NETMEND_TESTS_HOSTS_FIXTURE_H_
#define NETMEND_TESTS_HOSTS_FIXTURE_H_

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "cases/texts.h"


inline const std::string kAbsent = "<missing>";

inline const std::string kShutdown =
    "shutdown -t 10 -r -c \"The system needs to restart to finalize "
    "changes.\"";

inline std::string etc_dir() {
  return windows_dir() + "\\system32\\drivers\\etc";
}
inline std::string hosts_file() { return etc_dir() + "\\hosts"; }
// The hosts file the attrib commands of choices 2 and 3 act on.
inline std::string commands_hosts() {
  return commands_windows_dir() + "\\system32\\drivers\\etc\\hosts";
}
inline std::string original_backup() { return etc_dir() + "\\Originalhosts.bak"; }
inline std::string last_backup() { return etc_dir() + "\\Lasthosts.bak"; }
// Where a restore keeps a hosts file of the user's that no backup name
// can take, and the name a restore of the last backup passes it through.
inline std::string replaced_hosts() { return etc_dir() + "\\Replacedhosts.bak"; }
inline std::string swap_hosts() { return etc_dir() + "\\Swaphosts.bak"; }
// The record that says Swaphosts.bak is netmend's, while it is, and where
// its second one is made before it is renamed over the first.
inline std::string swap_record() { return etc_dir() + "\\Swaphosts.txt"; }
inline std::string swap_record_new() {
  return etc_dir() + "\\Swaphosts.new";
}
// A file name that begins with |path|'s, as other programs name their
// copies ("hosts.~1"): not one of netmend's, which it must leave alone.
inline std::string similar_name(const std::string& path) {
  return path + ".~1";
}

// The three files' contents, kAbsent for none, the hosts file a restore
// kept under a name of its own, what Swaphosts.bak holds (the user's, or
// the hosts file a restore ended in the middle passes through) and
// whether netmend's record of such a restore is there.
struct Files {
  std::string hosts, original, last;
  std::string replaced = kAbsent;
  std::string swap = kAbsent;
  bool record = false;
};

// The start of every record of netmend's in Swaphosts.txt.
inline const std::string kRecordStart = "netmend is restoring ";

// What attrib writes when there is no hosts file in the tests' folder:
// nothing where the commands act on another one (under Wine:
// kSystemRootForced).
inline std::string no_hosts_for_attrib() {
  return commands_hosts() == hosts_file() ? attrib_finds_no_file(hosts_file()) : "";
}

// Choice 3's two attribute commands around a restore, when there is no
// hosts file before it.
inline std::string restore_commands_without_hosts() {
  return e2e_screen(kRestoreAttribs,
                    {{kHostsAttribOff, no_hosts_for_attrib()}});
}

inline bool has_attribute(const std::string& path, DWORD attribute) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute);
}

inline void remove_any(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
  RemoveDirectoryA(path.c_str());
}

// Lays the three files out as given (kAbsent for none) in the tests' own
// Windows folder, and clears them afterwards. Where the commands act on
// another hosts file (under Wine: kSystemRootForced), the marks they set
// on it are put back; nothing else of that folder is, so that a test that
// wrote there shows.
class HostsFiles : public testing::Test {
 protected:
  void SetUp() override {
    if (commands_hosts() != hosts_file())
      commands_hosts_marks_ = GetFileAttributesA(commands_hosts().c_str());
  }
  void TearDown() override {
    clear();
    if (commands_hosts_marks_ != INVALID_FILE_ATTRIBUTES)
      SetFileAttributesA(commands_hosts().c_str(), commands_hosts_marks_);
  }

  static void clear() {
    for (const std::string& path :
         {hosts_file(), original_backup(), last_backup(), replaced_hosts(), swap_hosts(),
          swap_record(), swap_record_new()}) {
      remove_any(path);
      remove_any(similar_name(path));
    }
    for (const std::string& dir : {windows_dir(), commands_windows_dir()})
      remove_any(dir + "\\r.log");
  }



  // The names of the files in the etc folder.
  static std::set<std::string> etc_files() {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((etc_dir() + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
      return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        names.insert(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
  }

  // Also notes which other files the folder holds.
  void lay_out(const std::string& h, const std::string& o,
               const std::string& l) {
    clear();
    if (h != kAbsent)
      write_file(hosts_file(), h);
    if (o != kAbsent)
      write_file(original_backup(), o);
    if (l != kAbsent)
      write_file(last_backup(), l);
    others_ = etc_files();
    for (const std::string& name : etc_file_names())
      others_.erase(name);
  }
  // Also a Swaphosts.bak of the user's, where |files| has one.
  void lay_out(const Files& files) {
    lay_out(files.hosts, files.original, files.last);
    if (files.swap != kAbsent)
      write_file(swap_hosts(), files.swap);
  }

  // And a record of netmend's only where |record|.
  void expect_files(const std::string& h, const std::string& o,
                    const std::string& l,
                    const std::string& r = kAbsent,
                    const std::string& s = kAbsent, bool record = false) {
    EXPECT_EQ(read_file(hosts_file()), h);
    EXPECT_EQ(read_file(original_backup()), o);
    EXPECT_EQ(read_file(last_backup()), l);
    EXPECT_EQ(read_file(replaced_hosts()), r);
    EXPECT_EQ(read_file(swap_hosts()), s);
    if (record) {
      EXPECT_EQ(read_file(swap_record()).rfind(kRecordStart, 0), 0u);
    } else {
      EXPECT_EQ(read_file(swap_record()), kAbsent);
    }
  }

  // The three files hold |files|, and no other file has come into the
  // folder since lay_out().
  void expect_only(const Files& files) {
    expect_files(files.hosts, files.original, files.last, files.replaced,
                 files.swap, files.record);
    std::set<std::string> expected = others_;
    if (files.hosts != kAbsent)
      expected.insert("hosts");
    if (files.original != kAbsent)
      expected.insert("Originalhosts.bak");
    if (files.last != kAbsent)
      expected.insert("Lasthosts.bak");
    if (files.replaced != kAbsent)
      expected.insert("Replacedhosts.bak");
    if (files.swap != kAbsent)
      expected.insert("Swaphosts.bak");
    if (files.record)
      expected.insert("Swaphosts.txt");
    EXPECT_EQ(etc_files(), expected);
  }

  // |status|: the one netmend is to end with.
  Outcome run(const std::string& input, Input from = Input::kFile,
              unsigned long status = 0) {
    return run_netmend(input, from, test_environment(log_), status);
  }

  std::string tools_ran() { return read_file(log_); }

  const std::string log_ = make_temp_dir() + "\\tools.log";
  std::set<std::string> others_;
  DWORD commands_hosts_marks_ = INVALID_FILE_ATTRIBUTES;
};

// A test of what netmend does with the system's own Windows folder: it
// changes that folder's files, so it runs only where the computer may lose
// them, once the run's journal holds them (journal.h), and is reported
// skipped elsewhere.
class SystemWindowsFolder : public HostsFiles {
 protected:
  void SetUp() override {
    if (!on_a_disposable_computer())
      GTEST_SKIP() << "it changes this computer's own Windows folder: "
                      NETMEND_DISPOSABLE_REASON ", on a computer that may "
                      "lose its hosts file";
    ASSERT_TRUE(journal_is_kept())
        << "the journal " << journal_path() << " is not written, so the "
        << "system's files cannot be put back after a forced end";
    use_system_windows_dir(true);
    for (const std::string& path : {hosts_file(), original_backup(), last_backup()})
      saved_.push_back(
          {path, read_file(path), GetFileAttributesA(path.c_str())});
    HostsFiles::SetUp();
  }
  // The system's own files as they were.
  void TearDown() override {
    if (!on_a_disposable_computer())
      return;
    HostsFiles::TearDown();
    for (const Saved& file : saved_) {
      if (file.content == kAbsent)
        continue;
      write_file(file.path, file.content);
      SetFileAttributesA(file.path.c_str(), file.attributes);
    }
    saved_.clear();
    use_system_windows_dir(false);
  }

 private:
  struct Saved {
    std::string path, content;
    DWORD attributes;
  };
  std::vector<Saved> saved_;
};

// Choice 2 from the banner to its restart question, with a hosts file
// there, and |said| (as screens.h has it) of the hosts file at its end.
inline std::string reset_screen(const std::string& said = kSetToDefaultWord) {
  return kStart + e2e_screen("{cls}" + kChoice2Start + kChoice2Middle +
                             said + kRestartQuestion);
}

// Choice 2 with no hosts file: attrib says so, and so does the program.
inline std::string reset_screen_without_hosts(
    const std::string& said = kSetToDefaultWord) {
  return kStart + e2e_screen("{cls}" + kChoice2Start + kNoHostsWord +
                                 kChoice2Middle + said + kRestartQuestion,
                             {{kHostsAttribOff, no_hosts_for_attrib()}});
}

// Choice 2 with a folder named hosts: attrib finds it, the program finds
// no hosts file.
inline std::string reset_screen_with_a_folder_for_hosts(
    const std::string& said) {
  return kStart + e2e_screen("{cls}" + kChoice2Start + kNoHostsWord +
                             kChoice2Middle + said + kRestartQuestion);
}

// What the stand-in tools log for choice 2; %SystemRoot% in the TCP/IP
// reset's log is the commands' Windows folder.
inline std::string reset_tools() {
  return console_text(
      "ipconfig /release\n"
      "netsh interface ip delete arpcache\n"
      "ipconfig /flushdns\n"
      "netsh winsock reset\n"
      "netsh int ip reset " +
      commands_windows_dir() + "\\r.log\n");
}

#endif  // NETMEND_TESTS_HOSTS_FIXTURE_H_
