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
// system's own Windows directory when windir is unset or empty.
HostsPaths hosts_paths();

// A replace renames the file it replaces aside (NAME.~1 to NAME.~9) and
// deletes it once the new file has taken the name; a program ended in
// between leaves it there. Gives each of the three names that is free the
// file set aside under it most lately. A file aside a name that is taken
// is left alone.
void recover_set_aside(const HostsPaths& paths);

// True when |path| can be opened for reading; it is closed again at once.
bool file_exists(const std::string& path);

// True when a file (not a folder) has the name |path|, whether or not it
// can be opened.
bool file_present(const std::string& path);

// Moves the hosts file to Originalhosts.bak, or to Lasthosts.bak (in place
// of the old one) once an Originalhosts.bak exists. The old Lasthosts.bak
// goes only when the hosts file has really taken its place. Returns false
// when there is no hosts file; true when there is one and its move was
// tried, or when it is there but cannot be read, and is then left as it
// is.
bool back_up_hosts(const HostsPaths& paths);

// Creates the hosts file, where none is, with the one default line and no
// line end. Returns false when it could not be created and written.
bool write_default_hosts(const HostsPaths& paths);

// Puts |backup| (one of the two backups) in the place of the hosts file; the
// current hosts file goes only once the backup has really taken its place.
// Returns false when the backup could not be moved into place; both files
// then keep their names.
bool restore_from_backup(const HostsPaths& paths, const std::string& backup);

#endif  // NETMEND_SYSTEM_HOSTS_STORE_H_
