#include "system/hosts_store.h"

#include <windows.h>

#include "system/environment.h"

namespace {

constexpr char kDefaultHosts[] = "127.0.0.1       localhost";

std::string windows_directory() {
  std::string dir(MAX_PATH, '\0');
  UINT size = GetWindowsDirectoryA(&dir[0], UINT(dir.size()));
  if (size >= dir.size()) {
    dir.resize(size);
    size = GetWindowsDirectoryA(&dir[0], size);
  }
  dir.resize(size < dir.size() ? size : 0);
  return dir;
}

bool is_file(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool name_taken(DWORD error) {
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// A file set aside during a replace is |path| with one of these endings:
// the first one free is taken.
std::string aside_name(const std::string& path, int n) {
  return path + ".~" + char('0' + n);
}
constexpr int kAsideNames = 9;

// Renames the file |path| to a free name beside it; returns that name, or
// an empty string when it cannot be moved (held open, say).
std::string put_aside(const std::string& path) {
  for (int n = 1; n <= kAsideNames; ++n) {
    const std::string aside = aside_name(path, n);
    if (MoveFileA(path.c_str(), aside.c_str()))
      return aside;
    if (!name_taken(GetLastError()))
      break;
  }
  return std::string();
}

// Moves |from| to the name |to|. A file already there is renamed aside
// first and deleted only once |from| has taken its place: when |from|
// cannot be moved, or the old file cannot be deleted (it is read-only),
// both are put back under their own names. A rename, unlike a replace,
// fails the same way on every Windows and on Wine.
bool move_into_place(const std::string& from, const std::string& to) {
  if (MoveFileA(from.c_str(), to.c_str()))
    return true;
  if (!name_taken(GetLastError()) || !is_file(to))
    return false;
  const std::string aside = put_aside(to);
  if (aside.empty())
    return false;
  if (MoveFileA(from.c_str(), to.c_str())) {
    if (DeleteFileA(aside.c_str()))
      return true;
    MoveFileA(to.c_str(), from.c_str());
  }
  MoveFileA(aside.c_str(), to.c_str());
  return false;
}

// The file set aside under |path| most lately: the one written last, and
// of two written at the same time the one with the higher number, as the
// first free number is taken. Empty when there is none.
std::string newest_aside(const std::string& path) {
  std::string newest;
  FILETIME newest_time = {};
  for (int n = 1; n <= kAsideNames; ++n) {
    const std::string aside = aside_name(path, n);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(aside.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      continue;
    if (newest.empty() ||
        CompareFileTime(&data.ftLastWriteTime, &newest_time) >= 0) {
      newest = aside;
      newest_time = data.ftLastWriteTime;
    }
  }
  return newest;
}

}  // namespace

HostsPaths hosts_paths() {
  std::string windir = environment_value("windir");
  if (windir.empty())
    windir = windows_directory();
  const std::string etc = windir + "\\system32\\drivers\\etc\\";
  return {etc + "hosts", etc + "Originalhosts.bak", etc + "Lasthosts.bak"};
}

bool file_present(const std::string& path) { return is_file(path); }

// A rename never replaces: where the name is taken, by a file or a folder,
// the file set aside beside it stays where it is.
void recover_set_aside(const HostsPaths& paths) {
  for (const std::string* path :
       {&paths.hosts_file, &paths.original_backup, &paths.last_backup}) {
    const std::string aside = newest_aside(*path);
    if (!aside.empty())
      MoveFileA(aside.c_str(), path->c_str());
  }
}

bool file_exists(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

// A backup is always the whole former file, moved by renaming.
bool back_up_hosts(const HostsPaths& paths) {
  // A hosts file that cannot be read is not moved: it stays as it is.
  if (!file_exists(paths.hosts_file))
    return is_file(paths.hosts_file);
  if (file_exists(paths.original_backup))
    move_into_place(paths.hosts_file, paths.last_backup);
  else
    MoveFileA(paths.hosts_file.c_str(), paths.original_backup.c_str());
  return true;
}

// Only ever a new file: a hosts file that is still there, whatever kept it
// from its backup, is never emptied.
bool write_default_hosts(const HostsPaths& paths) {
  HANDLE file = CreateFileA(paths.hosts_file.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const DWORD size = sizeof kDefaultHosts - 1;
  DWORD written = 0;
  bool ok = WriteFile(file, kDefaultHosts, size, &written, nullptr) &&
            written == size;
  ok = CloseHandle(file) && ok;
  return ok;
}

bool restore_from_backup(const HostsPaths& paths, const std::string& backup) {
  return move_into_place(backup, paths.hosts_file);
}
