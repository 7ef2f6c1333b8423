#include "system/hosts_store.h"

#include <windows.h>

#include "system/environment.h"
#include "system/files.h"
#include "system/win32_string.h"

namespace {

constexpr char kDefaultHosts[] = "127.0.0.1       localhost";

std::string windows_directory() {
  return string_from([](char* buffer, DWORD size) {
    return DWORD(GetWindowsDirectoryA(buffer, size));
  });
}

// Moves the file |from| to the name |to| in one step, and onto the disk
// before it returns: a program ended at any moment leaves either the state
// before or the state after, never a file beside its name. A file under
// |to| is replaced. Windows refuses to replace a read-only file (Wine does
// not) and no file can replace a folder: both are refused here first, so
// that every system keeps such a file, as Windows does.
bool move_over(const std::string& from, const std::string& to) {
  const DWORD attributes = GetFileAttributesA(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return false;
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Moves |from| to the free name |to|; fails where that name is taken.
bool move_to_free_name(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
}

// A backup is always the whole former file, moved by renaming. Returns
// false when there is no hosts file.
bool back_up_hosts(const HostsPaths& paths) {
  if (!file_exists(paths.hosts_file))
    return false;
  if (file_exists(paths.original_backup))
    move_over(paths.hosts_file, paths.last_backup);
  else
    move_to_free_name(paths.hosts_file, paths.original_backup);
  return true;
}

// Creates the hosts file with the default line; only ever a new file, so
// that a hosts file still in place is never emptied.
bool write_default_hosts(const HostsPaths& paths) {
  HANDLE file = CreateFileA(paths.hosts_file.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const DWORD size = sizeof kDefaultHosts - 1;
  DWORD written = 0;
  bool ok = WriteFile(file, kDefaultHosts, size, &written, nullptr) &&
            written == size;
  ok = CloseHandle(file) && ok;
  return ok;
}

}  // namespace

HostsPaths hosts_paths() {
  std::string windir = environment_value("windir");
  if (windir.empty())
    windir = windows_directory();
  const std::string etc = windir + "\\system32\\drivers\\etc\\";
  return {etc + "hosts", etc + "Originalhosts.bak", etc + "Lasthosts.bak"};
}

HostsReset reset_hosts_file(const HostsPaths& paths) {
  const bool had_hosts = back_up_hosts(paths);
  if (write_default_hosts(paths))
    return had_hosts ? HostsReset::kSetToDefault : HostsReset::kCreated;
  if (!had_hosts)
    return HostsReset::kNotCreated;
  // The file that was to be backed up is still under its name.
  return file_exists(paths.hosts_file) ? HostsReset::kLeftAsItWas
                                       : HostsReset::kNotWritten;
}

bool restore_from_backup(const HostsPaths& paths, const std::string& backup) {
  return move_over(backup, paths.hosts_file);
}
