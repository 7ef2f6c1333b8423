// Which command interpreter runs the commands. Portable: the Win32 runner
// hands in the environment's values and its own test for a file.
#ifndef NETMEND_COMMANDS_INTERPRETER_H_
#define NETMEND_COMMANDS_INTERPRETER_H_

#include <functional>
#include <string>

// The interpreter that |comspec| (COMSPEC's value) names when it is set,
// even if it names nothing (a broken COMSPEC is not silently replaced);
// else the first CMD.EXE in the directories of |path| (PATH's value), each
// entry perhaps in double quotes. Only absolute paths count: a relative
// one would be looked up in the current directory, where, in an elevated
// process started from a downloads folder, any CMD.EXE lying there would
// run as administrator. Neither the current directory nor this program's
// own is searched, though the system's own search looks in both first.
// |is_file| says whether a file has a given name. Empty when there is
// none to run.
std::string interpreter_path(const std::string& comspec,
                             const std::string& path,
                             const std::function<bool(const std::string&)>&
                                 is_file);

#endif  // NETMEND_COMMANDS_INTERPRETER_H_
