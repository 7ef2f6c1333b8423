// Folders and files of the tests' own.
#ifndef NETMEND_TESTS_TEMP_FILES_H_
#define NETMEND_TESTS_TEMP_FILES_H_

#include <windows.h>

#include <string>

// A fresh, empty directory for one test, in TEMP or in |base|, removed
// with everything in it when the test program ends.
std::string make_temp_dir(const std::string& base = "");

// Removes every folder make_temp_dir() made, before the program ends by
// another way than its return (a Ctrl+C); false when one stayed (a
// program that just ended may hold it for a moment).
bool remove_temp_dirs();

// Removes the netmend-test-* folders that an earlier run left (ended by
// force, say) in TEMP and at the root of the system's drive, where the
// tests make their folders when TEMP's path holds a blank: those that no
// running test program made, their deny entries first. Says in a line
// what it removed, and in another what it could not.
void remove_folders_earlier_runs_left();

// True when make_temp_dir() made |path| in this program.
bool made_by_this_program(const std::string& path);

// The standard handles of a program a test starts and reads afterwards:
// input from an empty file in |dir|, output and errors into |dir|\stdout,
// both inheritable. The caller closes both once the program has started.
struct RunFiles {
  HANDLE input;
  HANDLE output;
};
RunFiles open_run_files(const std::string& dir);

// Removes |path|, a file or a folder with everything in it.
void remove_tree(const std::string& path);

// The bytes of the file |path|, or "<missing>" when it cannot be opened.
std::string read_file(const std::string& path);

// Makes |path| hold |bytes|, a failure of the test when it cannot.
void write_file(const std::string& path, const std::string& bytes);

#endif  // NETMEND_TESTS_TEMP_FILES_H_
