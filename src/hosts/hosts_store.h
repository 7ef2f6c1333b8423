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

#include <string>

struct HostsPaths {
  std::string hosts_file;
  std::string original_backup;  // hosts as found by the first reset
  std::string last_backup;      // hosts as found by the latest later reset
  // Where a restore keeps a hosts file of the user's that no free backup
  // name can take (restoring the original while Lasthosts.bak is there).
  std::string replaced_hosts;
  // The name of our own that a restore of the last backup passes the
  // hosts file through on its way to Lasthosts.bak; the next reset or
  // restore finishes or undoes a swap that was ended there.
  std::string swap;
};

// The hosts file as the commands run around its moves name it: through
// %SystemRoot%, which the interpreter expands (hosts_paths() follows
// windir; on Windows both are one folder unless one was changed).
constexpr char kHostsForCommands[] =
    "%SystemRoot%\\system32\\drivers\\etc\\hosts";

// The one line of a default hosts file, with no line end after it.
constexpr char kDefaultHosts[] = "127.0.0.1       localhost";

// Every move here is one rename, onto the disk before it returns. A move,
// or the look into the hosts file before a reset's move, refused because
// another program has the file open (a scanner glancing at a file that
// just changed) is tried again after each of these waits, in milliseconds;
// one that can never succeed fails at once.
constexpr unsigned kMoveWaitsMs[] = {10, 20, 40, 80, 160, 320, 500, 500, 500};
constexpr unsigned kMoveTries = sizeof kMoveWaitsMs / sizeof *kMoveWaitsMs + 1;
constexpr unsigned kMoveWaitedMs = [] {
  unsigned total = 0;
  for (unsigned ms : kMoveWaitsMs)
    total += ms;
  return total;
}();
static_assert(kMoveTries == 10 && kMoveWaitedMs == 2130,
              "README.txt and CHANGELOG.md say: about two seconds");

// The paths under the directory named by windir, or under the system's
// own Windows directory when windir is unset, empty or relative (a
// relative one would name a folder under the current one). The store
// forms them itself at each operation; they are here for the tests.
HostsPaths hosts_paths();

// Finishes or undoes a restore that was ended between its renames (closed
// window, Ctrl+C, power), so that each file is under its own name again.
// Every operation below does it first.
void settle_hosts_files();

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
HostsReset reset_hosts_file();

enum class HostsBackup { kOriginal, kLast };

// True when the backup is there to be restored.
bool backup_exists(HostsBackup backup);

// What restore_backup() did.
struct HostsRestore {
  bool restored = false;  // the backup is the hosts file now
  // The file name (no folder) where the hosts file that was in place is
  // kept, when it held something of the user's; empty when there was none
  // to keep, or it is where it was.
  std::string kept_as;
};

// Moves |backup| into the place of the hosts file. A hosts file there that
// may hold something of the user's goes first to Lasthosts.bak when that
// name is free or this very restore frees it, else to Replacedhosts.bak:
// nothing of the user's is replaced. When the backup cannot be moved in,
// the hosts file is put back where it was.
HostsRestore restore_backup(HostsBackup backup);

#endif  // NETMEND_HOSTS_HOSTS_STORE_H_
