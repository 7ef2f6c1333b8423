// Room system/: what the system says of itself, its environment and its
// file names, and the file calls the hosts store is built on; the rules of
// path text. It builds on nothing of the program's and decides nothing
// for a procedure.
//
// The process environment, and what the system itself says of where it
// lies.
#ifndef NETMEND_SYSTEM_ENVIRONMENT_H_
#define NETMEND_SYSTEM_ENVIRONMENT_H_

#include <string>

// The value of the environment variable |name|, matched without regard to
// case; empty when it is unset.
std::string environment_value(const char* name);

// The system's Windows folder as the system reports it, whatever the
// environment says, and the same for every user: on a Remote Desktop host
// too, where GetWindowsDirectory may name a folder of the user's own.
// Only administrators can write it.
std::string system_windows_directory();

// The system's own sentence for its error number |error| (FormatMessage's,
// in the language of this Windows and the console's code page), as the
// system writes it, line end and all; empty when it has none.
std::string system_error_text(unsigned long error);

#endif  // NETMEND_SYSTEM_ENVIRONMENT_H_
