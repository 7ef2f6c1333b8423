#include "fake_environment.h"

#include <cctype>

#include "system/environment.h"

namespace {

FakeEnvironment environment_;

}  // namespace

FakeEnvironment& fake_environment() { return environment_; }
void fake_environment_reset() { environment_ = FakeEnvironment(); }

// Matched without regard to case, as Windows matches a variable's name.
std::string environment_value(const char* name) {
  std::string upper = name;
  for (char& c : upper)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  const auto it = environment_.variables.find(upper);
  return it == environment_.variables.end() ? std::string() : it->second;
}

std::string system_windows_directory() { return environment_.windows_folder; }

std::string system_error_text(unsigned long error) {
  return fake_system_error_text(error) + ".\r\n";
}
