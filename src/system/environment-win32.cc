#include "system/environment.h"

#include "system/win32_string.h"

std::string environment_value(const char* name) {
  return string_from([name](char* buffer, DWORD size) {
    return GetEnvironmentVariableA(name, buffer, size);
  });
}

std::string system_windows_directory() {
  return string_from([](char* buffer, DWORD size) {
    return DWORD(GetSystemWindowsDirectoryA(buffer, size));
  });
}
