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
              "the READMEs say: ten tries, about two seconds");

// The three paths under the directory named by windir, or under the
// system's own Windows directory when windir is unset, empty or relative
// (a relative one would name a folder under the current one).
HostsPaths hosts_paths();

// What reset_hosts_file() did.
enum class HostsReset {
  kSetToDefault,  // the old file is a backup, the default one in its place
  kEmptyFilled,   // it was empty: the default line is in it, nothing moved
  kWasDefault,    // it held the default line already: nothing moved
  kCreated,       // there was none; the default one was created
  kLeftAsItWas,   // it could not be moved to a backup, so it was kept
  kNotWritten,    // the default line could not be written into it
  kNotCreated,    // there was none, and none could be created
};

// Moves the hosts file to Originalhosts.bak, or, once an Originalhosts.bak
// exists, over Lasthosts.bak; then writes the default hosts file with its
// one line and no line end. An empty hosts file, or one that holds the
// default line and nothing more, holds nothing to keep and never takes a
// backup's place: the line is written into the empty one. A hosts file
// that is still there, whatever kept it from its backup, is never written
// over.
HostsReset reset_hosts_file(const HostsPaths& paths);

// Moves |backup| (one of the two backups) over the hosts file. Returns
// false when it could not be moved; both files then stay as they were.
bool restore_from_backup(const HostsPaths& paths, const std::string& backup);

#endif  // NETMEND_HOSTS_HOSTS_STORE_H_
