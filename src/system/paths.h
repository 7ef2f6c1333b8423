// The rules of Windows path text. Portable: no Win32 call, only the
// characters of a path.
#ifndef NETMEND_SYSTEM_PATHS_H_
#define NETMEND_SYSTEM_PATHS_H_

#include <string>

// Windows takes either slash between the parts of a path.
bool is_path_separator(char c);

// True when |path| names the same place from every current directory: a
// drive letter with a separator after it, or a UNC path. "C:tools" and
// "\tools" depend on the current directory of a drive, or on the current
// drive; "tools" and ".\tools" on the current directory.
bool is_absolute_path(const std::string& path);

#endif  // NETMEND_SYSTEM_PATHS_H_
