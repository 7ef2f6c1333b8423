// Where the programs of a test lie, and the environment netmend gets.
#ifndef NETMEND_TESTS_TEST_ENVIRONMENT_H_
#define NETMEND_TESTS_TEST_ENVIRONMENT_H_

#include <string>
#include <vector>

// The test program's own environment variable |name|; empty when unset.
std::string own_variable(const char* name);

std::string test_dir();      // where the test programs lie
std::string netmend_path();  // the program under test
std::string recorder_path();
std::string standins_dir();
std::string short_path(const std::string& path);

// A fresh folder of the tests' own whose path holds no blank, as the
// commands need one: netmend names the Windows folder in them unquoted.
std::string blank_free_dir();

// The Windows folder the tests give netmend (windir and SystemRoot), with
// its system32\drivers\etc: one of the tests' own, so that no test changes
// the computer's own, unless a test asked for the system's (only on a
// computer that may lose its files: see on_a_disposable_computer()).
std::string windows_dir();
// The system's own Windows folder.
std::string system_windows_dir();
// Whether windows_dir() is the system's, from now on.
void use_system_windows_dir(bool system);

// True when the tests were told (NETMEND_DISPOSABLE=1) that this computer's
// own Windows folder may be changed: a Wine prefix made for the run, or a
// Windows computer set up to be thrown away.
bool on_a_disposable_computer();

// True on 64-bit Windows, whichever kind of program asks.
bool is_64bit_windows();

// COMSPEC names the recorder; the stand-in tools come first on PATH, then
// the system's; windir is the Windows directory; the stand-ins log to
// |tool_log| when it is not empty.
std::vector<std::string> test_environment(const std::string& tool_log = "");

// Sets or removes (with an empty |value|) |name| in |environment|.
void set_variable(std::vector<std::string>& environment,
                  const std::string& name, const std::string& value);

#endif  // NETMEND_TESTS_TEST_ENVIRONMENT_H_
