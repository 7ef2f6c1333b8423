// Folders and files of the tests' own.
#ifndef NETMEND_TESTS_TEMP_FILES_H_
#define NETMEND_TESTS_TEMP_FILES_H_

#include <string>

// A fresh, empty directory for one test, in TEMP or in |base|, removed
// with everything in it when the test program ends.
std::string make_temp_dir(const std::string& base = "");

// True when make_temp_dir() made |path| in this program.
bool made_by_this_program(const std::string& path);

// Removes |path|, a file or a folder with everything in it.
void remove_tree(const std::string& path);

// The bytes of the file |path|, or "<missing>" when it cannot be opened.
std::string read_file(const std::string& path);

// Makes |path| hold |bytes|, a failure of the test when it cannot.
void write_file(const std::string& path, const std::string& bytes);

#endif  // NETMEND_TESTS_TEMP_FILES_H_
