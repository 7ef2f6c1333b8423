// The hosts file and its two backups, in system32\drivers\etc under the
// Windows directory.
#ifndef NETMEND_SYSTEM_HOSTS_STORE_H_
#define NETMEND_SYSTEM_HOSTS_STORE_H_

#include <string>

struct HostsPaths {
  std::string hosts_file;
  std::string original_backup;  // hosts as found by the first reset
  std::string last_backup;      // hosts as found by the latest later reset
};

// The three paths under the directory named by windir, or under the
// system's own Windows directory when windir is unset, empty or relative
// (a relative one would name a folder under the current one).
HostsPaths hosts_paths();

// Every move here is one rename, onto the disk before it returns. A move
// refused because another program has a file open (a scanner glancing at
// a file that just changed) is tried again for about two seconds; one
// that can never succeed fails at once.

// What reset_hosts_file() did.
enum class HostsReset {
  kSetToDefault,  // the old file is a backup, the default one in its place
  kCreated,       // there was none; the default one was created
  kLeftAsItWas,   // it could not be moved to a backup, so it was kept
  kNotWritten,    // backed up, but the default one could not be written
  kNotCreated,    // there was none, and none could be created
};

// Moves the hosts file to Originalhosts.bak, or, once an Originalhosts.bak
// exists, over Lasthosts.bak; then writes the default hosts file with its
// one line and no line end. A hosts file that is still there, whatever kept
// it from its backup, is never written over.
HostsReset reset_hosts_file(const HostsPaths& paths);

// Moves |backup| (one of the two backups) over the hosts file. Returns
// false when it could not be moved; both files then stay as they were.
bool restore_from_backup(const HostsPaths& paths, const std::string& backup);

#endif  // NETMEND_SYSTEM_HOSTS_STORE_H_
