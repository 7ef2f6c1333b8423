#include "system/environment.h"

#include <windows.h>

std::string environment_value(const char* name) {
  std::string value;
  DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  // The variable may change between the two calls; ask until it fits.
  while (size > value.size()) {
    value.resize(size);
    size = GetEnvironmentVariableA(name, &value[0], DWORD(value.size()));
  }
  value.resize(size);
  return value;
}
