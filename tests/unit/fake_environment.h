// The process's environment and the system's Windows folder behind
// environment.h.
#ifndef NETMEND_TESTS_FAKE_ENVIRONMENT_H_
#define NETMEND_TESTS_FAKE_ENVIRONMENT_H_

#include <map>
#include <string>

#include "fake_files.h"

struct FakeEnvironment {
  std::map<std::string, std::string> variables;  // by upper-case name
  std::string windows_folder = kFakeWindows;  // empty: the system names none
};
FakeEnvironment& fake_environment();
void fake_environment_reset();

#endif  // NETMEND_TESTS_FAKE_ENVIRONMENT_H_
