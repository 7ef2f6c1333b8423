// Questions about the file system.
#ifndef NETMEND_SYSTEM_FILES_H_
#define NETMEND_SYSTEM_FILES_H_

#include <string>

// True when a file (not a folder) has the name |path|, whether or not it
// can be opened: one held by another program is there all the same.
bool file_exists(const std::string& path);

#endif  // NETMEND_SYSTEM_FILES_H_
