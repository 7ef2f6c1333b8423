// The prefix's own hosts file and its two backups, laid out for a test and
// put back as they were afterwards. The prefix is the test's part's own,
// made for it: no other part's tests change it meanwhile.
#ifndef NETMEND_TESTS_HOSTS_FIXTURE_H_
#define NETMEND_TESTS_HOSTS_FIXTURE_H_

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "harness.h"
#include "texts.h"


inline const std::string kDefault = "127.0.0.1       localhost";
inline const std::string kAbsent = "<missing>";

inline const std::string kShutdown =
    "shutdown -t 10 -r -c \"The system needs to restart to finalize "
    "changes.\"";

inline std::string etc_dir() {
  return windows_dir() + "\\system32\\drivers\\etc";
}
inline std::string hosts() { return etc_dir() + "\\hosts"; }
inline std::string original() { return etc_dir() + "\\Originalhosts.bak"; }
inline std::string last() { return etc_dir() + "\\Lasthosts.bak"; }
// A file name that begins with |path|'s, as other programs name their
// copies ("hosts.~1"): not one of netmend's, which it must leave alone.
inline std::string similar_name(const std::string& path) {
  return path + ".~1";
}

// The three files' contents, kAbsent for none.
struct Files {
  std::string hosts, original, last;
};

// What attrib writes when there is no hosts file.
inline std::string no_hosts_for_attrib() {
  return attrib_finds_no_file(hosts());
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

// Lays the three files out as given (kAbsent for none), and puts the
// prefix's own hosts file back when the test is over.
class HostsFiles : public testing::Test {
 protected:
  static void SetUpTestSuite() { saved_ = new std::string(read_file(hosts())); }
  // The folder is the prefix's own: only a test on a prefix made for it
  // may change it, never the one a developer runs netmend in.
  void SetUp() override {
    ASSERT_EQ(own_variable("NETMEND_OWN_PREFIX"), "1")
        << "a hosts test run on a prefix that is not its own";
  }
  static void TearDownTestSuite() {
    clear();
    if (*saved_ != kAbsent)
      write_file(hosts(), *saved_);
    delete saved_;
  }
  void TearDown() override { clear(); }

  static void clear() {
    for (const std::string& path : {hosts(), original(), last()}) {
      remove_any(path);
      remove_any(similar_name(path));
    }
    remove_any(windows_dir() + "\\r.log");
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
      write_file(hosts(), h);
    if (o != kAbsent)
      write_file(original(), o);
    if (l != kAbsent)
      write_file(last(), l);
    others_ = etc_files();
    for (const char* name : {"hosts", "Originalhosts.bak", "Lasthosts.bak"})
      others_.erase(name);
  }
  void lay_out(const Files& files) {
    lay_out(files.hosts, files.original, files.last);
  }

  void expect_files(const std::string& h, const std::string& o,
                    const std::string& l) {
    EXPECT_EQ(read_file(hosts()), h);
    EXPECT_EQ(read_file(original()), o);
    EXPECT_EQ(read_file(last()), l);
  }

  // The three files hold |files|, and no other file has come into the
  // folder since lay_out().
  void expect_only(const Files& files) {
    expect_files(files.hosts, files.original, files.last);
    std::set<std::string> expected = others_;
    if (files.hosts != kAbsent)
      expected.insert("hosts");
    if (files.original != kAbsent)
      expected.insert("Originalhosts.bak");
    if (files.last != kAbsent)
      expected.insert("Lasthosts.bak");
    EXPECT_EQ(etc_files(), expected);
  }

  Outcome run(const std::string& input, Input from = Input::kFile) {
    return run_netmend(input, from, test_environment(log_));
  }

  std::string tools_ran() { return read_file(log_); }

  const std::string log_ = make_temp_dir() + "\\tools.log";
  std::set<std::string> others_;
  static inline std::string* saved_ = nullptr;
};

// Choice 2 from the banner to its restart question, with a hosts file
// there, and |said| (as screens.h has it) of the hosts file at its end.
inline std::string reset_screen(const std::string& said = kSetToDefault) {
  return kStart + e2e_screen("{cls}" + kChoice2Start + kChoice2Middle +
                             said + kRestartQuestion);
}

// Choice 2 with no hosts file: attrib says so, and so does the program.
inline std::string reset_screen_without_hosts(
    const std::string& said = kSetToDefault) {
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

inline const std::string kResetTools = console_text(
    "ipconfig /release\n"
    "netsh interface ip delete arpcache\n"
    "ipconfig /flushdns\n"
    "netsh winsock reset\n"
    "netsh int ip reset " +
    windows_dir() + "\\r.log\n");

#endif  // NETMEND_TESTS_HOSTS_FIXTURE_H_
