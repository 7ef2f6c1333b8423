#include "journal.h"

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "security.h"
#include "temp_files.h"
#include "test_environment.h"

namespace {

// One line of the journal, its fields apart by tabs:
//   folder  PATH  SECURITY             the etc folder
//   file    PATH  ATTRIBUTES  CONTENT  SECURITY
//   absent  PATH                       no file there
//   added   PATH                       a file of the tests' own, to remove
// bytes as hex, attributes as a hex number.
struct Entry {
  std::string kind, path, attributes, content, security;
};

const char kHeader[] = "netmend-tests journal";
const char kEnd[] = "end";

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

std::string unhex(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    bytes += char(std::stoi(text.substr(i, 2), nullptr, 16));
  return bytes;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> all;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    all.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos)
      return all;
    start = tab + 1;
  }
}

// The bytes of |path|; false when it cannot be opened (or is a folder).
bool read_bytes(const std::string& path, std::string* bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  bytes->clear();
  char chunk[4096];
  DWORD got;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
    bytes->append(chunk, got);
  CloseHandle(file);
  return true;
}

// Writes |bytes| to |path| and flushes them to the disk.
bool write_through(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()),
                            &written, nullptr) &&
                  written == bytes.size() && FlushFileBuffers(file);
  CloseHandle(file);
  return ok;
}

std::string new_journal() { return journal_path() + ".new"; }

// The journal, whole: written under a name of its own, flushed, and
// renamed over the one before, so that a cut at any moment leaves the one
// before or this one.
bool write_journal(const std::vector<Entry>& entries) {
  std::string text = std::string(kHeader) + "\r\n";
  for (const Entry& e : entries) {
    text += e.kind + "\t" + e.path;
    if (e.kind == "folder")
      text += "\t" + hex(e.security);
    else if (e.kind == "file")
      text += "\t" + e.attributes + "\t" + hex(e.content) + "\t" +
              hex(e.security);
    text += "\r\n";
  }
  text += std::string(kEnd) + "\r\n";
  return write_through(new_journal(), text) &&
         MoveFileExA(new_journal().c_str(), journal_path().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// The journal on disk; false when there is none. A new one that was never
// renamed into place was cut before anything it names changed.
bool read_journal(std::vector<Entry>* entries, bool* whole) {
  DeleteFileA(new_journal().c_str());
  std::string text;
  if (!read_bytes(journal_path(), &text))
    return false;
  entries->clear();
  *whole = false;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    if (first) {
      if (line != kHeader)
        return true;
      first = false;
      continue;
    }
    if (line == kEnd) {
      *whole = true;
      return true;
    }
    const std::vector<std::string> f = fields(line);
    Entry e;
    e.kind = f[0];
    e.path = f.size() > 1 ? f[1] : "";
    if (e.kind == "folder" && f.size() == 3)
      e.security = unhex(f[2]);
    else if (e.kind == "file" && f.size() == 5) {
      e.attributes = f[2];
      e.content = unhex(f[3]);
      e.security = unhex(f[4]);
    } else if (e.kind != "absent" && e.kind != "added") {
      return true;
    }
    entries->push_back(e);
  }
  return true;
}

std::string name_of(const std::string& path) {
  return path.substr(path.find_last_of('\\') + 1);
}

// The attributes SetFileAttributes takes.
const DWORD kSettable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM |
                        FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

void remove_anything(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!DeleteFileA(path.c_str()))
    remove_tree(path);
}

// Puts one entry back; adds what it changed to |said|, and what it could
// not put back to |failed|.
void put_back(const Entry& e, std::string* said, std::string* failed) {
  const DWORD now = GetFileAttributesA(e.path.c_str());
  const bool there = now != INVALID_FILE_ATTRIBUTES;
  const std::string name = name_of(e.path);
  auto note = [](std::string* list, const std::string& what) {
    *list += (list->empty() ? "" : ", ") + what;
  };
  if (e.kind == "absent" || e.kind == "added") {
    if (!there)
      return;
    remove_anything(e.path);
    if (GetFileAttributesA(e.path.c_str()) == INVALID_FILE_ATTRIBUTES)
      note(said, e.kind == "added" ? e.path + " (removed)"
                                   : name + " (removed, it was not there)");
    else
      note(failed, name);
    return;
  }
  if (e.kind == "file") {
    const DWORD attributes = std::stoul(e.attributes, nullptr, 16) & kSettable;
    std::string bytes;
    const bool same = there && !(now & FILE_ATTRIBUTE_DIRECTORY) &&
                      read_bytes(e.path, &bytes) && bytes == e.content;
    if (!same) {
      if (there && (now & FILE_ATTRIBUTE_DIRECTORY))
        remove_anything(e.path);
      SetFileAttributesA(e.path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!write_through(e.path, e.content)) {
        note(failed, name);
        return;
      }
    }
    const bool marks = (GetFileAttributesA(e.path.c_str()) & kSettable) !=
                       attributes;
    if (marks)
      SetFileAttributesA(e.path.c_str(),
                         attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
    if (!same || marks)
      note(said, name);
  }
  if (read_security(e.path) != e.security) {
    if (put_back_security(e.path, e.security))
      note(said, e.kind == "folder" ? "the etc folder's access list"
                                    : name + "'s access list");
    else
      note(failed, e.kind == "folder" ? "the etc folder's access list"
                                      : name + "'s access list");
  }
}

// Puts back everything the journal names and, when all of it went back,
// removes the journal (unless |keep|); says so in one line. Nothing when
// there is no journal.
void put_journal_back(bool keep) {
  std::vector<Entry> entries;
  bool whole = false;
  if (!read_journal(&entries, &whole))
    return;
  if (!whole) {
    std::printf("netmend-tests: the journal %s cannot be read; nothing was "
                "put back from it.\n",
                journal_path().c_str());
    return;
  }
  std::string said, failed;
  for (const Entry& e : entries)
    put_back(e, &said, &failed);
  std::printf("netmend-tests: the journal %s put back %s%s%s.\n",
              journal_path().c_str(),
              said.empty() ? "nothing, as nothing had changed" : said.c_str(),
              failed.empty() ? "" : "; it could not put back ",
              failed.c_str());
  std::fflush(stdout);
  if (failed.empty() && !keep)
    DeleteFileA(journal_path().c_str());
}

std::string etc_dir_of_the_system() {
  return system_windows_dir() + "\\system32\\drivers\\etc";
}

// The system's files as they are now: the hosts files (with the names a
// restore keeps one under and passes one through, and its record), the names like
// theirs that the tests clear ("hosts.~1"), and the log the stand-in for
// "netsh int ip reset" writes into the Windows folder.
std::vector<Entry> the_systems_files() {
  const std::string etc = etc_dir_of_the_system();
  std::vector<Entry> entries = {{"folder", etc, "", "", read_security(etc)}};
  std::vector<std::string> paths;
  for (const char* name :
       {"hosts", "Originalhosts.bak", "Lasthosts.bak", "Replacedhosts.bak",
        "Swaphosts.bak", "Swaphosts.txt", "Swaphosts.new"}) {
    paths.push_back(etc + "\\" + name);
    paths.push_back(etc + "\\" + name + ".~1");
  }
  paths.push_back(system_windows_dir() + "\\r.log");
  for (const std::string& path : paths) {
    Entry e;
    e.path = path;
    const DWORD attributes = GetFileAttributesA(e.path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      e.kind = "absent";
    } else {
      char number[16];
      std::snprintf(number, sizeof number, "%lx", attributes);
      e.kind = "file";
      e.attributes = number;
      if (!read_bytes(e.path, &e.content))
        return {};  // a file it cannot read it could not put back
      e.security = read_security(e.path);
    }
    entries.push_back(e);
  }
  return entries;
}

bool kept = false;

// The programs this one started (netmend, in a test) end with the same
// Ctrl+C, each as the system gets to it: one may still be moving a hosts
// file. The files go back once they have ended, a few seconds at most.
void wait_for_own_programs() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32First(snapshot, &entry); more;
       more = Process32Next(snapshot, &entry)) {
    if (entry.th32ParentProcessID != self)
      continue;
    HANDLE program = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID);
    if (program) {
      WaitForSingleObject(program, 3000);
      CloseHandle(program);
    }
  }
  CloseHandle(snapshot);
}

// Ctrl+C, Ctrl+Break, the window's close: the files go back before the
// program ends. The journal stays, so that a test still running in the
// moment between cannot leave a change: the next run puts it back again.
BOOL WINAPI on_console_end(DWORD) {
  wait_for_own_programs();
  put_journal_back(true);
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

// The id in a folder's name netmend-test-<id>-<n>.
DWORD id_in(const std::string& name) {
  return std::strtoul(name.c_str() + sizeof "netmend-test-" - 1, nullptr, 10);
}

// True when the process |id| runs and is not this one: the folder may be
// its. One that this program made is kept; one under this program's id
// that it did not make is an earlier program's, whose id came again.
bool its_maker_may_run(DWORD id) {
  if (id == GetCurrentProcessId())
    return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (!process)
    return false;
  const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

// Takes the deny entries off |path| and everything under it, the folder
// first, so that all of it can go.
void clear_denials(const std::string& path) {
  remove_denials(path);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..")
      clear_denials(path + "\\" + name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// The netmend-test-* folders in |temp| (a folder's path ending in a
// backslash) that no running test program made.
void remove_folders_left_in(const std::string& temp) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((temp + "netmend-test-*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  std::vector<std::string> left;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !made_by_this_program(temp + found.cFileName) &&
        !its_maker_may_run(id_in(found.cFileName)))
      left.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::string removed, stayed;
  for (const std::string& name : left) {
    const std::string path = temp + name;
    clear_denials(path);
    remove_tree(path);
    std::string& list =
        GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? removed
                                                                    : stayed;
    list += (list.empty() ? "" : " ") + name;
  }
  if (!removed.empty())
    std::printf("netmend-tests: removed what an earlier run left in %s: %s\n",
                temp.c_str(), removed.c_str());
  if (!stayed.empty())
    std::printf("netmend-tests: could not remove what an earlier run left "
                "in %s: %s\n",
                temp.c_str(), stayed.c_str());
}

// Those in TEMP, and at the root of the system's drive, where the tests
// make their folders when TEMP's path holds a blank.
void remove_folders_left() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  remove_folders_left_in(temp);
  char windows[MAX_PATH];
  if (GetSystemWindowsDirectoryA(windows, MAX_PATH) >= 3)
    remove_folders_left_in(std::string(windows, 3));
}

// Before the first test: what a run ended by force left is put back and
// removed; a disposable run writes its journal. After the last: it is put
// back.
class Journal : public testing::Environment {
 public:
  void SetUp() override {
    put_journal_back(false);
    remove_folders_left();
    if (!on_a_disposable_computer())
      return;
    const std::vector<Entry> entries = the_systems_files();
    kept = !entries.empty() && write_journal(entries);
    if (kept)
      SetConsoleCtrlHandler(on_console_end, TRUE);
    else
      std::printf("netmend-tests: the journal %s could not be written: no "
                  "test will change this computer's files.\n",
                  journal_path().c_str());
  }
  void TearDown() override {
    if (!kept)
      return;
    put_journal_back(false);
    SetConsoleCtrlHandler(on_console_end, FALSE);
    kept = false;
  }
};

testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new Journal);

}  // namespace

std::string journal_path() {
  const std::string named = own_variable("NETMEND_JOURNAL");
  return named.empty() ? test_dir() + "\\disposable-journal.txt" : named;
}

bool journal_is_kept() { return kept; }

bool journal_added_file(const std::string& path) {
  std::vector<Entry> entries;
  bool whole = false;
  if (!kept || !read_journal(&entries, &whole) || !whole)
    return false;
  entries.push_back({"added", path, "", "", ""});
  return write_journal(entries);
}
