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

// The system's words for |error|, as the fake has them (it ends them with
// a full stop and a line end, as Windows does).
inline std::string fake_system_error_text(unsigned long error) {
  return "<the system's words for " + std::to_string(error) + ">";
}

#endif  // NETMEND_TESTS_FAKE_ENVIRONMENT_H_
