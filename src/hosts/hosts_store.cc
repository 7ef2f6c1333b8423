#include "hosts/hosts_store.h"

#include <cstring>
#include <utility>
#include <vector>

#include "system/environment.h"
#include "system/files.h"
#include "system/paths.h"
#include "system/retry.h"

namespace {

// The names of the files in the etc folder, each spelled here once.
constexpr char kOriginalName[] = "Originalhosts.bak";
constexpr char kLastName[] = "Lasthosts.bak";
constexpr char kReplacedName[] = "Replacedhosts.bak";

// Whose hold on its file a move waits out. The look into the hosts file
// waits out a holder of it for all of kRetryWaitsMs; when it gave up, a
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

// Calls |step|, which returns 0 or the system's error number, again while
// the file is held (system/retry.h). True in |gave_up_held| when the last
// try was still refused for a hold.
template <typename Step>
unsigned long while_held(Step step, bool replaces_a_file, WaitFor wait,
                         bool* gave_up_held = nullptr) {
  return retry_while_refused(
      step,
      [&](unsigned long error) {
        return refused_while_held(error, replaces_a_file, wait);
      },
      gave_up_held);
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

// What a look into a file saw, tried again while another program holds
// it; it replaces nothing, so access denied is final.
struct HostsLook {
  FileLook look;
  bool holder_waited_out = false;  // it gave up while the file was held
};

// How the move of a file that |seen| looked into waits: not again for a
// holder of that file the look has waited out; for the file it replaces,
// as ever.
WaitFor moving_what_was_seen(const HostsLook& seen) {
  WaitFor wait;
  wait.source = !seen.holder_waited_out;
  return wait;
}

HostsLook look_into(const std::string& path, std::string_view text,
                    bool fill_if_empty) {
  HostsLook seen;
  while_held(
      [&] {
        seen.look = look_into_file(path, text, fill_if_empty);
        return seen.look.content == Content::kUnseen ? seen.look.error : 0;
      },
      false, {}, &seen.holder_waited_out);
  return seen;
}

// Whether the file |path| may hold something of the user's: it was read
// and is neither empty nor the default line alone, or it could not be
// read and is not empty.
bool may_hold_users(const std::string& path, const FileLook& look) {
  switch (look.content) {
    case Content::kEmpty:
    case Content::kText:
      return false;
    case Content::kOther:
      return true;
    case Content::kUnseen:
      break;
  }
  return name_attributes(path).size != 0;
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

// The file |name| in the folder of |path|.
std::string in_folder_of(const std::string& path, const std::string& name) {
  return path.substr(0, path.find_last_of('\\') + 1) + name;
}

// Removes the file |path|, tried again while another program has it open.
bool remove_file(const std::string& path) {
  return while_held([&] { return remove_file_once(path); }, false, {}) == 0;
}

// What a record of ours says (hosts_store.h tells the texts): a restore
// of |backup| had moved, or was about to move, the hosts file to
// Swaphosts.bak (kBegun); or it had put the backup in place, and
// Swaphosts.bak goes to |kept_as| or, when that is empty, is removed
// (kRestored).
struct Record {
  enum Kind { kNone, kEmpty, kBegun, kRestored, kUsers, kUnseen };
  Record(Kind of, HostsBackup of_backup = HostsBackup::kLast,
         std::string kept = "")
      : kind(of), backup(of_backup), kept_as(std::move(kept)) {}
  Kind kind;
  HostsBackup backup;
  std::string kept_as;  // a file name, no folder
};

// The file names a restore's Swaphosts.bak may go on to; "" is none.
constexpr const char* kKeepingNames[] = {kLastName, kReplacedName, ""};

// The record's whole text decides; a file that holds anything else is not
// ours. Each look is tried again while the file is held.
Record read_record(const std::string& path) {
  const NameAttributes name = name_attributes(path);
  if (!name.taken)
    return {Record::kNone};
  if (name.folder)
    return {Record::kUsers};
  std::vector<Record> ours;
  for (HostsBackup backup : {HostsBackup::kLast, HostsBackup::kOriginal}) {
    ours.push_back({Record::kBegun, backup});
    for (const char* kept_as : kKeepingNames)
      ours.push_back({Record::kRestored, backup, kept_as});
  }
  for (const Record& record : ours) {
    const std::string text =
        record.kind == Record::kBegun
            ? swap_record_text(record.backup)
            : restored_record_text(record.backup, record.kept_as);
    switch (look_into(path, text, false).look.content) {
      case Content::kText:
        return record;
      case Content::kEmpty:
        return {Record::kEmpty};
      case Content::kUnseen:
        return {Record::kUnseen};
      case Content::kOther:
        break;
    }
  }
  return {Record::kUsers};
}

// What a restore moved out of the hosts file's place, in Swaphosts.bak,
// judged by what was moved: whether it may hold something of the user's.
// A holder of it that the look waited out is not waited for again.
struct Swapped {
  bool users = false;
  WaitFor wait;
};

Swapped look_into_swapped(const HostsPaths& paths) {
  const HostsLook seen = look_into(paths.swap_hosts, kDefaultHosts, false);
  return {may_hold_users(paths.swap_hosts, seen.look),
          moving_what_was_seen(seen)};
}

// Where the file in Swaphosts.bak goes: when it may hold something of the
// user's, to Lasthosts.bak where that name is free, else to
// Replacedhosts.bak; "" when it holds nothing of the user's and is
// removed. Null when no name can keep it.
const std::string* keeping_name(const HostsPaths& paths,
                                const Swapped& swapped) {
  static const std::string kRemoved;
  if (!swapped.users)
    return &kRemoved;
  for (const std::string* keep : {&paths.last_backup, &paths.replaced_hosts})
    if (name_is_free(*keep))
      return keep;
  return nullptr;
}

// Moves the file in Swaphosts.bak on to |keep| (keeping_name()). True in
// |done| when it is gone from Swaphosts.bak; |kept_as| names where it is
// when it holds something of the user's.
struct Kept {
  bool done = false;
  std::string kept_as;
};

Kept keep_swapped(const HostsPaths& paths, const Swapped& swapped,
                  const std::string* keep) {
  if (!keep)
    return {false, file_name(paths.swap_hosts)};
  if (keep->empty())
    return {remove_file(paths.swap_hosts), ""};
  return move_to_free_name(paths.swap_hosts, *keep, swapped.wait)
             ? Kept{true, file_name(*keep)}
             : Kept{false, file_name(paths.swap_hosts)};
}

// Removes a Swaphosts.new of ours (empty, or whole with a record of a
// finished restore): a restore ended while it turned its record into that
// one leaves it. True when there is none of ours now.
bool remove_new_record(const HostsPaths& paths) {
  const Record::Kind kind = read_record(paths.swap_record_new).kind;
  if (kind != Record::kEmpty && kind != Record::kRestored)
    return true;
  return remove_file(paths.swap_record_new);
}

// Turns the record into one that says |which| is in place and where
// Swaphosts.bak goes (|keep|, "" for its removal), in one step: the new
// record is made whole under Swaphosts.new and renamed over the old one.
// False when it could not be; the old record is then as it was.
bool record_restored(const HostsPaths& paths, HostsBackup which,
                     const std::string& keep) {
  if (create_new_file(paths.swap_record_new,
                      restored_record_text(which, file_name(keep))) &&
      move_over(paths.swap_record_new, paths.swap_record))
    return true;
  remove_new_record(paths);
  return false;
}

}  // namespace

namespace {

const char* backup_name(HostsBackup backup) {
  return backup == HostsBackup::kLast ? kLastName : kOriginalName;
}

}  // namespace

std::string swap_record_text(HostsBackup backup) {
  return std::string("netmend is restoring ") + backup_name(backup) +
         "; Swaphosts.bak is the hosts file that was in its place.\r\n";
}

std::string restored_record_text(HostsBackup backup,
                                 const std::string& kept_as) {
  return std::string("netmend is restoring ") + backup_name(backup) +
         ", which is in place; Swaphosts.bak, the hosts file that was in "
         "its place, " +
         (kept_as.empty() ? std::string("holds nothing to keep and goes")
                          : "goes to " + kept_as) +
         ".\r\n";
}

HostsPaths hosts_paths() {
  std::string windir = environment_value("windir");
  if (!is_absolute_path(windir))
    windir = system_windows_directory();
  const std::string etc = windir + "\\system32\\drivers\\etc\\";
  return {etc + "hosts",         etc + kOriginalName,
          etc + kLastName,       etc + kReplacedName,
          etc + "Swaphosts.bak", etc + "Swaphosts.txt",
          etc + "Swaphosts.new"};
}

// Each outcome is what the step itself returned: another program may put
// a file under a name between two steps.
HostsReset reset_hosts_file() {
  const HostsSettled settled = settle_hosts_files();
  const HostsPaths paths = hosts_paths();
  if (settled.stuck)
    return file_exists(paths.hosts_file) ? HostsReset::kLeftAsItWas
                                         : HostsReset::kNotCreated;
  if (!file_exists(paths.hosts_file))
    return write_default_hosts(paths) ? HostsReset::kCreated
                                      : HostsReset::kNotCreated;
  // An empty hosts file (a reset ended between creating the default file
  // and writing it leaves one), or one with the default line that an
  // earlier reset wrote, would push a backup out for nothing: the user's
  // own file in Lasthosts.bak when choice 2 is run twice. So would one
  // that could not be read, if it held the default line.
  const HostsLook seen = look_into(paths.hosts_file, kDefaultHosts, true);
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
  if (!back_up_hosts(paths, moving_what_was_seen(seen)))
    return HostsReset::kLeftAsItWas;
  return write_default_hosts(paths) ? HostsReset::kSetToDefault
                                    : HostsReset::kBackedUpNotWritten;
}


HostsSettled settle_hosts_files() {
  const HostsPaths paths = hosts_paths();
  const Record record = read_record(paths.swap_record);
  HostsSettled settled;
  switch (record.kind) {
    case Record::kNone:
    case Record::kUsers:
      return settled;
    case Record::kEmpty:
      remove_file(paths.swap_record);
      return settled;
    case Record::kUnseen:
      // Held for good: whether Swaphosts.bak is ours is not known.
      settled.stuck = file_exists(paths.swap_hosts);
      return settled;
    case Record::kBegun:
    case Record::kRestored:
      break;
  }
  if (!remove_new_record(paths)) {
    settled.stuck = true;
    return settled;
  }
  const HostsSettled done = {record.backup, "", false};
  if (!file_exists(paths.swap_hosts)) {
    // Ended after Swaphosts.bak went on, before the record went.
    if (record.kind == Record::kRestored) {
      settled = done;
      if (!record.kept_as.empty() &&
          file_exists(in_folder_of(paths.swap_hosts, record.kept_as)))
        settled.kept_as = record.kept_as;
    }
  } else if (record.kind == Record::kRestored) {
    const Swapped swapped = look_into_swapped(paths);
    const Kept kept =
        keep_swapped(paths, swapped, keeping_name(paths, swapped));
    settled = kept.done ? done : HostsSettled{std::nullopt, "", true};
    settled.kept_as = kept.done ? kept.kept_as : "";
  } else {
    const NameAttributes hosts = name_attributes(paths.hosts_file);
    if (!hosts.taken) {
      settled.stuck = !move_to_free_name(paths.swap_hosts, paths.hosts_file);
    } else if (hosts.folder) {
      settled.stuck = true;
    } else {
      const Swapped swapped = look_into_swapped(paths);
      const Kept kept =
          keep_swapped(paths, swapped, keeping_name(paths, swapped));
      settled.stuck = !kept.done;
      if (kept.done) {
        settled = done;
        settled.kept_as = kept.kept_as;
      }
    }
  }
  if (!settled.stuck)
    remove_file(paths.swap_record);
  return settled;
}

bool backup_exists(HostsBackup backup, const HostsSettled& settled) {
  return settled.finished == backup ||
         file_exists(backup_path(hosts_paths(), backup));
}

HostsRestore restore_backup(HostsBackup which, const HostsSettled& settled) {
  if (settled.stuck)
    return {};
  if (settled.finished == which)
    return {true, settled.kept_as};
  const HostsPaths paths = hosts_paths();
  const std::string& backup = backup_path(paths, which);
  const NameAttributes hosts = name_attributes(paths.hosts_file);
  if (never_replaced(hosts))
    return {};
  if (!hosts.taken)
    return {move_to_free_name(backup, paths.hosts_file), ""};
  // The hosts file goes out of the way to Swaphosts.bak, which the record
  // made first says is ours.
  if (!name_is_free(paths.swap_hosts) || !name_is_free(paths.swap_record) ||
      !name_is_free(paths.swap_record_new))
    return {};
  if (!create_new_file(paths.swap_record, swap_record_text(which))) {
    if (read_record(paths.swap_record).kind == Record::kEmpty)
      remove_file(paths.swap_record);
    return {};
  }
  if (!move_to_free_name(paths.hosts_file, paths.swap_hosts)) {
    remove_file(paths.swap_record);
    return {};
  }
  // What was moved is judged: a file of the user's needs a name to keep
  // it, which restoring the original may not find.
  const Swapped swapped = look_into_swapped(paths);
  const bool kept_somewhere = which == HostsBackup::kLast ||
                              name_is_free(paths.last_backup) ||
                              name_is_free(paths.replaced_hosts);
  HostsRestore restore;
  if (swapped.users && !kept_somewhere) {
    if (!move_to_free_name(paths.swap_hosts, paths.hosts_file, swapped.wait))
      return {false, file_name(paths.swap_hosts)};  // the record stays with it
    remove_file(paths.swap_record);
    return {};
  }
  restore.restored = move_to_free_name(backup, paths.hosts_file);
  if (!restore.restored &&
      move_to_free_name(paths.swap_hosts, paths.hosts_file, swapped.wait)) {
    remove_file(paths.swap_record);
    return {};
  }
  // In place of the restored backup, or, when another program has put a
  // file under the hosts file's name meanwhile, beside it. Once the backup
  // is in place the record says so, and where Swaphosts.bak goes, before
  // it goes: a run ended after that tells the restore from one not begun.
  const std::string* keep = keeping_name(paths, swapped);
  if (restore.restored && keep)
    record_restored(paths, which, *keep);
  const Kept kept = keep_swapped(paths, swapped, keep);
  if (kept.done)
    remove_file(paths.swap_record);
  restore.kept_as = kept.kept_as;
  return restore;
}
