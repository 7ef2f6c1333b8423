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

}  // namespace

HostsPaths hosts_paths() {
  std::string windir = environment_value("windir");
  if (windir.empty())
    windir = windows_directory();
  const std::string etc = windir + "\\system32\\drivers\\etc\\";
  return {etc + "hosts", etc + "Originalhosts.bak", etc + "Lasthosts.bak"};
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

// A backup is always the whole former file, moved by renaming; a rename
// never replaces an existing name.
bool back_up_hosts(const HostsPaths& paths) {
  if (!file_exists(paths.hosts_file))
    return false;
  if (file_exists(paths.original_backup)) {
    if (file_exists(paths.last_backup))
      DeleteFileA(paths.last_backup.c_str());
    MoveFileA(paths.hosts_file.c_str(), paths.last_backup.c_str());
  } else {
    MoveFileA(paths.hosts_file.c_str(), paths.original_backup.c_str());
  }
  return true;
}

bool write_default_hosts(const HostsPaths& paths) {
  HANDLE file = CreateFileA(paths.hosts_file.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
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
  DeleteFileA(paths.hosts_file.c_str());  // may be absent: that is fine
  return MoveFileA(backup.c_str(), paths.hosts_file.c_str()) != 0;
}
