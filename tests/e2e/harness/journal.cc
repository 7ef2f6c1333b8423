#include "harness/journal.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/security.h"
#include "harness/temp_files.h"
#include "harness/test_environment.h"
#include "screens.h"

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
  for (const std::string& name : etc_file_names()) {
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

// Set once Ctrl+C has arrived and the programs this one started are
// known: a test that holds netmend at a point waits for it (journal.h).
HANDLE ctrl_c_event() {
  static const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return event;
}

// Set by such a test once its run is over and it touches nothing more,
// its folders and the system's files among them.
bool holding = false;
HANDLE held_run_event() {
  static const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return event;
}

// The programs this one started (netmend, in a test) end with the same
// Ctrl+C, each as the system gets to it: one may still be moving a hosts
// file, or be held by its test at a point. They are found first, then a
// test holding one lets it go on, and each is waited for, a few seconds
// at most; one still running then is ended. The files go back only after
// that; one line says how the programs ended.
void wait_for_own_programs() {
  std::vector<HANDLE> programs;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot != INVALID_HANDLE_VALUE) {
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
      if (entry.th32ParentProcessID != self)
        continue;
      HANDLE program = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE,
                                   entry.th32ProcessID);
      if (program)
        programs.push_back(program);
    }
    CloseHandle(snapshot);
  }
  SetEvent(ctrl_c_event());
  int by_themselves = 0, ended = 0;
  for (HANDLE program : programs) {
    if (WaitForSingleObject(program, 5000) == WAIT_OBJECT_0) {
      ++by_themselves;
    } else {
      TerminateProcess(program, STATUS_CONTROL_C_EXIT);
      WaitForSingleObject(program, 5000);
      ++ended;
    }
    CloseHandle(program);
  }
  std::printf("\nnetmend-tests: stopped by Ctrl+C; programs of the tests "
              "that ended by themselves: %d, that had to be ended: %d.\n",
              by_themselves, ended);
  std::fflush(stdout);
}

// Ctrl+C, Ctrl+Break, the window's close: the files go back before the
// program ends, and the folders of its own go. The journal stays, so that
// a test still running in the moment between cannot leave a change: the
// next run puts it back again.
BOOL WINAPI on_console_end(DWORD) {
  wait_for_own_programs();
  if (holding)
    WaitForSingleObject(held_run_event(), 10 * 1000);
  if (kept)
    put_journal_back(true);
  for (int tries = 0; !remove_temp_dirs() && tries < 50; ++tries)
    Sleep(100);
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

std::string journal_path() {
  const std::string named = own_variable("NETMEND_JOURNAL");
  return named.empty() ? test_dir() + "\\disposable-journal.txt" : named;
}

bool start_the_journal() {
  put_journal_back(false);
  SetConsoleCtrlHandler(on_console_end, TRUE);
  if (!on_a_disposable_computer())
    return true;
  const std::vector<Entry> entries = the_systems_files();
  kept = !entries.empty() && write_journal(entries);
  return kept;
}

void end_the_journal() {
  if (!kept)
    return;
  put_journal_back(false);
  kept = false;
}

bool journal_is_kept() { return kept; }

HANDLE ctrl_c_arrived() {
  holding = true;
  return ctrl_c_event();
}

void held_run_ended() { SetEvent(held_run_event()); }

bool journal_notes(const std::string& path) {
  std::vector<Entry> entries;
  bool whole = false;
  if (!read_journal(&entries, &whole) || !whole)
    return false;
  for (const Entry& e : entries)
    if ((e.kind == "file" || e.kind == "absent") &&
        _stricmp(e.path.c_str(), path.c_str()) == 0)
      return true;
  return false;
}

bool journal_added_file(const std::string& path) {
  std::vector<Entry> entries;
  bool whole = false;
  if (!kept || !read_journal(&entries, &whole) || !whole)
    return false;
  entries.push_back({"added", path, "", "", ""});
  return write_journal(entries);
}
