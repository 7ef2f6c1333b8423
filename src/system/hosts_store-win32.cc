#include "system/hosts_store.h"

#include <windows.h>

#include "system/environment.h"
#include "system/files.h"
#include "system/paths.h"

namespace {

constexpr char kDefaultHosts[] = "127.0.0.1       localhost";

// Errors that say another program has the file open: a sharing or lock
// violation, and for the file a move would replace, access denied (Windows
// never replaces an open file). A read-only or folder target, which give
// access denied too, are refused before any move is tried.
bool is_held(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// One MoveFileExA, tried again while the file is held, with waits growing
// from 10 ms to half a second, about two seconds in all: a scanner, an
// indexer or a backup agent opens a file for a moment right after it
// changes, which is when it is moved here. Any other failure is final.
bool move_file(const std::string& from, const std::string& to, DWORD flags) {
  DWORD wait = 10;
  for (DWORD waited = 0;; waited += wait, wait = wait < 250 ? 2 * wait : 500) {
    if (MoveFileExA(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH))
      return true;
    if (!is_held(GetLastError()) || waited >= 2000)
      return false;
    Sleep(wait);
  }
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
  return move_file(from, to, MOVEFILE_REPLACE_EXISTING);
}

// Moves |from| to the free name |to|; fails where that name is taken.
bool move_to_free_name(const std::string& from, const std::string& to) {
  return move_file(from, to, 0);
}

// Moves the hosts file, which is there, to its backup: a backup is always
// the whole former file, moved by renaming. True when it moved.
bool back_up_hosts(const HostsPaths& paths) {
  if (file_exists(paths.original_backup))
    return move_over(paths.hosts_file, paths.last_backup);
  return move_to_free_name(paths.hosts_file, paths.original_backup);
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
  if (!is_absolute_path(windir))
    windir = system_windows_directory();
  const std::string etc = windir + "\\system32\\drivers\\etc\\";
  return {etc + "hosts", etc + "Originalhosts.bak", etc + "Lasthosts.bak"};
}

// Each outcome is what the step itself returned: another program may put
// a file under a name between two steps.
HostsReset reset_hosts_file(const HostsPaths& paths) {
  if (!file_exists(paths.hosts_file))
    return write_default_hosts(paths) ? HostsReset::kCreated
                                      : HostsReset::kNotCreated;
  if (!back_up_hosts(paths))
    return HostsReset::kLeftAsItWas;
  return write_default_hosts(paths) ? HostsReset::kSetToDefault
                                    : HostsReset::kNotWritten;
}

bool restore_from_backup(const HostsPaths& paths, const std::string& backup) {
  return move_over(backup, paths.hosts_file);
}
