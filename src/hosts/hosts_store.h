// Room hosts/: the hosts file, its two backups and one copy of the
// program at a time over them; the one part of the program that can lose
// a user's data. It builds on system/ alone and writes nothing to the
// screen.
//
// The hosts file and its two backups, in system32\drivers\etc under the
// Windows directory. Portable: the decisions are here, over the system's
// file calls (files.h).
#ifndef NETMEND_HOSTS_HOSTS_STORE_H_
#define NETMEND_HOSTS_HOSTS_STORE_H_

#include <optional>
#include <string>

struct HostsPaths {
  std::string hosts_file;
  std::string original_backup;  // hosts as found by the first reset
  std::string last_backup;      // hosts as found by the latest later reset
  // Where a restore keeps a hosts file of the user's that no free backup
  // name can take (restoring the original while Lasthosts.bak is there).
  std::string replaced_hosts;
  // The name of our own that a restore passes the hosts file through: it
  // is moved there before anything else, judged by what was moved, and
  // then kept or removed (restore_backup()).
  std::string swap_hosts;
  // The record that says Swaphosts.bak is ours, and which backup the
  // restore puts in place: made, whole, before the hosts file moves there,
  // turned into the record of a restore finished but for Swaphosts.bak's
  // keeping once the backup is in place, and removed once Swaphosts.bak
  // has left (settle_hosts_files()).
  std::string swap_record;
  // Where that second record is made whole, to be renamed over the first.
  std::string swap_record_new;
};

// The hosts file as the commands run around its moves name it: through
// %SystemRoot%, which the interpreter expands (hosts_paths() follows
// windir; on Windows both are one folder unless one was changed).
constexpr char kHostsForCommands[] =
    "%SystemRoot%\\system32\\drivers\\etc\\hosts";

// The one line of a default hosts file, with no line end after it.
constexpr char kDefaultHosts[] = "127.0.0.1       localhost";

// Every move here is one rename, onto the disk before it returns. A move,
// a removal or a look into a file refused because another program has
// the file open is tried again as system/retry.h says; one that can
// never succeed fails at once.

// The paths under the directory named by windir, or under the system's
// own Windows directory when windir is unset, empty or relative (a
// relative one would name a folder under the current one). The store
// forms them itself at each operation; they are here for the tests.
HostsPaths hosts_paths();

// What reset_hosts_file() did.
enum class HostsReset {
  kSetToDefault,  // the old file is a backup, the default one in its place
  kEmptyFilled,   // it was empty: the default line is in it, nothing moved
  kWasDefault,    // it held the default line already: nothing moved
  kCreated,       // there was none; the default one was created
  kLeftAsItWas,   // it was not moved to a backup, so it was kept: it could
                  // not be moved, or it could not be read and may hold no
                  // more than the default line
  kEmptyNotFilled,     // it is empty, and the line could not go into it
  kBackedUpNotWritten, // the old file is a backup, no default file could
                       // be created in its place
  kNotCreated,    // there was none, and none could be created
};

// Moves the hosts file to Originalhosts.bak, or, once an Originalhosts.bak
// exists, over Lasthosts.bak; then writes the default hosts file with its
// one line and no line end. Only a file seen to hold something of the
// user's is moved: one read to be empty or to hold the default line and
// nothing more never takes a backup's place (the line is written into the
// empty one), nor does one that could not be read whose size could be
// the line's. A hosts file that is still there, whatever kept it from its
// backup, is never written over.
// A restore of ours that an earlier run ended is settled first (see
// settle_hosts_files()); while one cannot be, the files are left as they
// are.
HostsReset reset_hosts_file();

enum class HostsBackup { kOriginal, kLast };

// What Swaphosts.txt holds, whole, while a restore of |backup| is under
// way: words no file of the user's holds by chance. First, from before the
// hosts file moves to Swaphosts.bak, swap_record_text(); once |backup| is
// in place, restored_record_text() with the file name Swaphosts.bak goes
// on to (|kept_as|; empty: it holds nothing of the user's and is removed).
// Here for the tests.
std::string swap_record_text(HostsBackup backup);
std::string restored_record_text(HostsBackup backup,
                                 const std::string& kept_as);

// What settle_hosts_files() found of a restore that an earlier run ended
// (closed window, Ctrl+C, power).
struct HostsSettled {
  // The restore it finished: that backup is the hosts file now, and the
  // file that was in place is where |kept_as| names (empty: it held
  // nothing of the user's and is gone).
  std::optional<HostsBackup> finished;
  std::string kept_as;
  // Swaphosts.bak of ours is still there: another program holds it, or
  // the names it goes to are taken. Nothing else may move meanwhile.
  bool stuck = false;
};

// Settles what a restore ended between its steps left, told apart by
// what lies on disk: Swaphosts.bak is ours only while Swaphosts.txt holds
// one of our records, whole, and Swaphosts.new is ours only while that
// record is there and it is empty or holds a second record whole.
// - No record of ours: nothing is ours; nothing moves.
// - A record that cannot be read (held for good): whether Swaphosts.bak
//   is ours is not known; while it is there, nothing moves (stuck).
// - An empty record (a run ended between making it and writing it,
//   before any move): it is removed.
// - Any record of ours: a Swaphosts.new of ours (a run ended while it
//   turned the record into the second one) is removed first; while it
//   cannot be, nothing more moves.
// - The first record (the backup may not be in place yet): with no
//   Swaphosts.bak nothing had moved; else Swaphosts.bak goes back to the
//   hosts file's name when that is free (the backup never came), else the
//   restore is finished: it is kept or removed as restore_backup() keeps
//   or removes it.
// - The second record (the backup is in place): the restore is finished
//   in any case. Swaphosts.bak, when still there, is kept or removed so;
//   when gone, it went where the record says (|kept_as| names that file
//   while it is there).
// The record goes once Swaphosts.bak has; while Swaphosts.bak stays
// (stuck), so does the record. Any other Swaphosts.bak, Swaphosts.txt or
// Swaphosts.new is the user's, never moved or removed. Each operation
// settles once, first: reset_hosts_file() itself, a restore before it
// asks backup_exists(), with what this returned.
HostsSettled settle_hosts_files();

// True when the backup is there to be restored, or |settled| finished
// its restore.
bool backup_exists(HostsBackup backup, const HostsSettled& settled);

// What restore_backup() did.
struct HostsRestore {
  bool restored = false;  // the backup is the hosts file now
  // The file name (no folder) where the hosts file that was in place is
  // kept, when it held something of the user's; empty when there was none
  // to keep, or it is where it was.
  std::string kept_as;
};

// Moves |backup| into the place of the hosts file. A hosts file there is
// first moved to Swaphosts.bak (a read-only one or a folder is never
// moved: the restore fails), with the record made before, so that what
// is judged is what was moved: a write by another program before that
// move goes with the file, and none after it can reach it. One that may
// hold something of the user's then goes on to Lasthosts.bak when that
// name is free or this very restore freed it, else to Replacedhosts.bak:
// nothing of the user's is replaced; one that holds nothing of the
// user's is removed; before it goes, with the backup in place, the record
// says where it goes. When no name can keep it (restoring the original
// while both are taken), or the backup cannot be moved in, it is put
// back where it was. Any of Swaphosts.bak, Swaphosts.txt and
// Swaphosts.new taken refuses the restore. A restore that |settled|
// finished moves nothing more and says what that one did; one that is
// stuck moves nothing.
HostsRestore restore_backup(HostsBackup backup, const HostsSettled& settled);

#endif  // NETMEND_HOSTS_HOSTS_STORE_H_
