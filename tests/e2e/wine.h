// What the tests expect that is Wine's own, not Windows': each fact named
// once, so that a run on Windows itself would know what differs.
#ifndef NETMEND_TESTS_WINE_H_
#define NETMEND_TESTS_WINE_H_

#include <string>

// What Wine's cmd.exe writes for "pause" (Windows': "Press any key to
// continue . . . " and a line end).
inline const std::string kPauseText = "Press any key to continue... ";

// What Wine's attrib writes for a |path| with no file (Windows': "File not
// found - " and the path).
inline std::string attrib_finds_no_file(const std::string& path) {
  return path + ": File Not Found\r\n";
}

// How Wine's cmd.exe begins its word for a tool it cannot start (Windows':
// "'x' is not recognized as an internal or external command").
inline const std::string kCannotRecognize = "Can't recognize '";

// The key where Wine is told to run a program file in place of its own
// built-in program of that name (ipconfig, netsh, shutdown).
inline const char kDllOverridesKey[] = "Software\\Wine\\DllOverrides";

// The Linux name of the file |path|; empty when there is none.
std::string unix_name(const std::string& path);

// Runs |command| through Linux's sh (Z:\bin\sh) and waits for it, for
// 10 seconds at most; false when it did not end by then.
bool run_unix_shell(const std::string& command);

// True when the tests run as root on Linux (run_e2e.sh says so), which
// Linux's chattr needs.
bool unix_root();

#endif  // NETMEND_TESTS_WINE_H_
