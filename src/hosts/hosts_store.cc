#include "hosts/hosts_store.h"

#include "system/environment.h"
#include "system/files.h"
#include "system/paths.h"

namespace {

// A sharing or lock violation says that another program has the file open.
// So does access denied for a file the move would replace (Windows never
// replaces an open file); a read-only or folder target, which gives access
// denied too, is refused before any move. For a move to a free name access
// denied is final: the folder or the file cannot be written at all.
bool is_held(unsigned long error, bool replaces_a_file) {
  return error == kErrorSharingViolation || error == kErrorLockViolation ||
         (error == kErrorAccessDenied && replaces_a_file);
}

// Calls |step|, which returns 0 or the system's error number, again after
// each of kMoveWaitsMs while the file is held: a scanner, an indexer or a
// backup agent opens a file for a moment right after it changes, which is
// when it is looked at and moved here. Any other failure is final.
template <typename Step>
unsigned long while_held(Step step, bool replaces_a_file) {
  for (unsigned tries = 1;; ++tries) {
    const unsigned long error = step();
    if (error == 0 || !is_held(error, replaces_a_file) || tries == kMoveTries)
      return error;
    sleep_ms(kMoveWaitsMs[tries - 1]);
  }
}

// One rename, tried again while the file is held.
bool move_file(const std::string& from, const std::string& to,
               unsigned flags, bool replaces_a_file) {
  return while_held(
             [&] {
               return move_file_once(from, to, flags | kMoveWriteThrough);
             },
             replaces_a_file) == 0;
}

// The look into the existing hosts file, tried again while it is held; it
// replaces nothing, so access denied is final.
EmptyFileWrite look_into_hosts(const HostsPaths& paths) {
  EmptyFileLook look = {};
  while_held(
      [&] {
        look = write_into_empty_file(paths.hosts_file, kDefaultHosts);
        return look.result == EmptyFileWrite::kNotOpened ? look.open_error
                                                         : 0;
      },
      false);
  return look.result;
}

// Moves the file |from| to the name |to| in one step: a program ended at
// any moment leaves either the state before or the state after, never a
// file beside its name. A file under |to| is replaced. Windows refuses to
// replace a read-only file (Wine does not) and no file can replace a
// folder: both are refused here first, so that every system keeps such a
// file, as Windows does.
bool move_over(const std::string& from, const std::string& to) {
  const NameAttributes target = name_attributes(to);
  if (target.taken && (target.folder || target.read_only))
    return false;
  return move_file(from, to, kMoveReplaceExisting, target.taken);
}

// Moves |from| to the free name |to|; fails where that name is taken, also
// by a file that came there since it was found free.
bool move_to_free_name(const std::string& from, const std::string& to) {
  return move_file(from, to, 0, false);
}

// Moves the hosts file, which is there, to its backup: a backup is always
// the whole former file, moved by renaming. True when it moved.
bool back_up_hosts(const HostsPaths& paths) {
  if (file_exists(paths.original_backup))
    return move_over(paths.hosts_file, paths.last_backup);
  return move_to_free_name(paths.hosts_file, paths.original_backup);
}

// The default file is only ever created new, so that a hosts file still in
// place is never emptied.
bool write_default_hosts(const HostsPaths& paths) {
  return create_new_file(paths.hosts_file, kDefaultHosts);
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
  // An empty hosts file (a reset ended between creating the default file
  // and writing it leaves one), or one with the default line that an
  // earlier reset wrote, would push a backup out for nothing: the user's
  // own file in Lasthosts.bak when choice 2 is run twice.
  switch (look_into_hosts(paths)) {
    case EmptyFileWrite::kWritten:
      return HostsReset::kEmptyFilled;
    case EmptyFileWrite::kHoldsText:
      return HostsReset::kWasDefault;
    case EmptyFileWrite::kFailed:
      return HostsReset::kNotWritten;
    case EmptyFileWrite::kNotOpened:
      // Another program may hold it so that it can be moved but not
      // written: what the name says of its size decides.
      if (name_attributes(paths.hosts_file).size == 0)
        return HostsReset::kNotWritten;
      break;
    case EmptyFileWrite::kNotEmpty:
      break;
  }
  if (!back_up_hosts(paths))
    return HostsReset::kLeftAsItWas;
  return write_default_hosts(paths) ? HostsReset::kSetToDefault
                                    : HostsReset::kNotWritten;
}

bool restore_from_backup(const HostsPaths& paths, const std::string& backup) {
  return move_over(backup, paths.hosts_file);
}
