#include "hosts/hosts_store.h"

#include <cstring>

#include "system/environment.h"
#include "system/files.h"
#include "system/paths.h"

namespace {

// Whose hold on its file a move waits out. The look into the hosts file
// waits out a holder of it for all of kMoveWaitsMs; when it gave up, a
// move of that file does not wait for the same holder again: one wait in
// all for a file held for good.
struct WaitFor {
  bool source = true;  // the file moved
  bool target = true;  // the file it replaces
};

// A sharing or lock violation says that another program has open the file
// being moved. So does access denied for a file the move would replace
// (Windows never replaces an open file); a read-only or folder target,
// which gives access denied too, is refused before any move. For a move to
// a free name access denied is final: the folder or the file cannot be
// written at all.
bool refused_while_held(unsigned long error, bool replaces_a_file,
                        WaitFor wait) {
  if (error == kErrorSharingViolation || error == kErrorLockViolation)
    return wait.source;
  return error == kErrorAccessDenied && replaces_a_file && wait.target;
}

// Calls |step|, which returns 0 or the system's error number, again after
// each of kMoveWaitsMs while the file is held: a scanner, an indexer or a
// backup agent opens a file for a moment right after it changes, which is
// when it is looked at and moved here. Any other failure is final. True
// in |gave_up_held| when the last try was still refused for a hold.
template <typename Step>
unsigned long while_held(Step step, bool replaces_a_file, WaitFor wait,
                         bool* gave_up_held = nullptr) {
  for (unsigned tries = 1;; ++tries) {
    const unsigned long error = step();
    const bool held = refused_while_held(error, replaces_a_file, wait);
    if (error == 0 || !held || tries == kMoveTries) {
      if (gave_up_held)
        *gave_up_held = error != 0 && held;
      return error;
    }
    sleep_ms(kMoveWaitsMs[tries - 1]);
  }
}

// One rename, tried again while the file is held.
bool move_file(const std::string& from, const std::string& to,
               unsigned flags, bool replaces_a_file, WaitFor wait) {
  return while_held(
             [&] {
               return move_file_once(from, to, flags | kMoveWriteThrough);
             },
             replaces_a_file, wait) == 0;
}

// Windows refuses to replace a read-only file (Wine does not) and no file
// can replace a folder: both are refused here first, so that every system
// keeps such a file, as Windows does.
bool never_replaced(const NameAttributes& target) {
  return target.taken && (target.folder || target.read_only);
}

// Moves the file |from| to the name |to| in one step: a program ended at
// any moment leaves either the state before or the state after, never a
// file beside its name. A file under |to| is replaced, but never one that
// never_replaced() keeps.
bool move_over(const std::string& from, const std::string& to,
               WaitFor wait = {}) {
  const NameAttributes target = name_attributes(to);
  if (never_replaced(target))
    return false;
  return move_file(from, to, kMoveReplaceExisting, target.taken, wait);
}

// Moves |from| to the free name |to|; fails where that name is taken, also
// by a file that came there since it was found free.
bool move_to_free_name(const std::string& from, const std::string& to,
                       WaitFor wait = {}) {
  return move_file(from, to, 0, false, wait);
}

// What the look into the hosts file saw, tried again while another
// program holds it; it replaces nothing, so access denied is final.
struct HostsLook {
  FileLook look;
  bool holder_waited_out = false;  // it gave up while the file was held
};

HostsLook look_into_hosts(const HostsPaths& paths, bool fill_if_empty) {
  HostsLook seen;
  while_held(
      [&] {
        seen.look =
            look_into_file(paths.hosts_file, kDefaultHosts, fill_if_empty);
        return seen.look.content == Content::kUnseen ? seen.look.error : 0;
      },
      false, {}, &seen.holder_waited_out);
  return seen;
}

// Whether the hosts file may hold something of the user's: it was read and
// is neither empty nor the default line alone, or it could not be read
// and is not empty.
bool may_hold_users(const HostsPaths& paths, const FileLook& look) {
  switch (look.content) {
    case Content::kEmpty:
    case Content::kText:
      return false;
    case Content::kOther:
      return true;
    case Content::kUnseen:
      break;
  }
  return name_attributes(paths.hosts_file).size != 0;
}

// Moves the hosts file, which is there, to its backup: a backup is always
// the whole former file, moved by renaming. True when it moved.
bool back_up_hosts(const HostsPaths& paths, WaitFor wait) {
  if (file_exists(paths.original_backup))
    return move_over(paths.hosts_file, paths.last_backup, wait);
  return move_to_free_name(paths.hosts_file, paths.original_backup, wait);
}

// The default file is only ever created new, so that a hosts file still in
// place is never emptied.
bool write_default_hosts(const HostsPaths& paths) {
  return create_new_file(paths.hosts_file, kDefaultHosts);
}

bool name_is_free(const std::string& path) {
  return !name_attributes(path).taken;
}

const std::string& backup_path(const HostsPaths& paths, HostsBackup backup) {
  return backup == HostsBackup::kOriginal ? paths.original_backup
                                          : paths.last_backup;
}

std::string file_name(const std::string& path) {
  return path.substr(path.find_last_of('\\') + 1);
}

// Moves |backup| into the place of the hosts file, which holds something
// of the user's, after moving that file to the free name |keep|; puts it
// back when the backup cannot follow. Where the hosts file ends is
// returned in kept_as when it is not in its place.
HostsRestore restore_keeping(const HostsPaths& paths,
                             const std::string& backup,
                             const std::string& keep, WaitFor wait) {
  if (!move_to_free_name(paths.hosts_file, keep, wait))
    return {};
  if (!move_to_free_name(backup, paths.hosts_file)) {
    if (move_to_free_name(keep, paths.hosts_file))
      return {};
    return {false, file_name(keep)};
  }
  // The swap name is only a step on the way to Lasthosts.bak, which the
  // backup has just left.
  if (keep == paths.swap && move_to_free_name(keep, paths.last_backup))
    return {true, file_name(paths.last_backup)};
  return {true, file_name(keep)};
}

}  // namespace

// A restore of the last backup that was ended between its renames left
// the former hosts file under the swap name: it goes back where the hosts
// file is free (the backup never came), else on to Lasthosts.bak (the
// backup is in place). Each is one rename to a free name.
void settle_hosts_files() {
  const HostsPaths paths = hosts_paths();
  if (!file_exists(paths.swap))
    return;
  if (name_is_free(paths.hosts_file))
    move_to_free_name(paths.swap, paths.hosts_file);
  else if (name_is_free(paths.last_backup))
    move_to_free_name(paths.swap, paths.last_backup);
}

HostsPaths hosts_paths() {
  std::string windir = environment_value("windir");
  if (!is_absolute_path(windir))
    windir = system_windows_directory();
  const std::string etc = windir + "\\system32\\drivers\\etc\\";
  return {etc + "hosts", etc + "Originalhosts.bak", etc + "Lasthosts.bak",
          etc + "Replacedhosts.bak", etc + "Swaphosts.bak"};
}

// Each outcome is what the step itself returned: another program may put
// a file under a name between two steps.
HostsReset reset_hosts_file() {
  settle_hosts_files();
  const HostsPaths paths = hosts_paths();
  if (!file_exists(paths.hosts_file))
    return write_default_hosts(paths) ? HostsReset::kCreated
                                      : HostsReset::kNotCreated;
  // An empty hosts file (a reset ended between creating the default file
  // and writing it leaves one), or one with the default line that an
  // earlier reset wrote, would push a backup out for nothing: the user's
  // own file in Lasthosts.bak when choice 2 is run twice. So would one
  // that could not be read, if it held the default line.
  const HostsLook seen = look_into_hosts(paths, true);
  switch (seen.look.content) {
    case Content::kEmpty:
      return seen.look.filled ? HostsReset::kEmptyFilled
                              : HostsReset::kEmptyNotFilled;
    case Content::kText:
      return HostsReset::kWasDefault;
    case Content::kOther:
      break;
    case Content::kUnseen: {
      // Another program may hold it so that it can be moved but not read:
      // what the name says of its size decides.
      const uint64_t size = name_attributes(paths.hosts_file).size;
      if (size == 0)
        return HostsReset::kEmptyNotFilled;
      if (size == std::strlen(kDefaultHosts))
        return HostsReset::kLeftAsItWas;
      break;
    }
  }
  if (!back_up_hosts(paths, {!seen.holder_waited_out, true}))
    return HostsReset::kLeftAsItWas;
  return write_default_hosts(paths) ? HostsReset::kSetToDefault
                                    : HostsReset::kBackedUpNotWritten;
}

bool backup_exists(HostsBackup backup) {
  settle_hosts_files();
  return file_exists(backup_path(hosts_paths(), backup));
}

HostsRestore restore_backup(HostsBackup which) {
  settle_hosts_files();
  const HostsPaths paths = hosts_paths();
  const std::string& backup = backup_path(paths, which);
  const NameAttributes hosts = name_attributes(paths.hosts_file);
  if (never_replaced(hosts))
    return {};
  const HostsLook seen =
      hosts.taken ? look_into_hosts(paths, false) : HostsLook{};
  if (!hosts.taken || !may_hold_users(paths, seen.look))
    return {move_over(backup, paths.hosts_file,
                      {true, !seen.holder_waited_out}),
            ""};
  // Restoring the last backup frees Lasthosts.bak for the hosts file it
  // replaces, by way of the swap name; restoring the original, the hosts
  // file takes Lasthosts.bak where it is free, else a name of its own.
  std::string keep = paths.swap;
  if (which == HostsBackup::kOriginal)
    keep = name_is_free(paths.last_backup) ? paths.last_backup
                                           : paths.replaced_hosts;
  return restore_keeping(paths, backup, keep,
                         {!seen.holder_waited_out, true});
}
