#include "harness/test_environment.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "harness/temp_files.h"

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string test_dir() {
  char path[MAX_PATH];
  DWORD size = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, size);
  return dir.substr(0, dir.find_last_of('\\'));
}

std::string own_variable(const char* name) {
  char value[4096];
  DWORD size = GetEnvironmentVariableA(name, value, sizeof value);
  return size < sizeof value ? std::string(value, size) : "";
}

// NETMEND_EXE points the release checks at another copy, a signed one.
std::string netmend_path() {
  const std::string path = own_variable("NETMEND_EXE");
  return path.empty() ? test_dir() + "\\netmend.exe" : path;
}
std::string recorder_path() { return test_dir() + "\\record_cmd.exe"; }
std::string standins_dir() { return test_dir() + "\\standins"; }

namespace {

bool system_folder_asked = false;

// Where the tests' folders without blanks lie: a folder in TEMP, by its
// short (8.3) path; where that still holds a blank (a user folder such as
// "C:\Users\Anna Maria" on a volume that keeps no short names), a folder of
// the tests' own at the root of the system drive, removed at the end as
// every folder of make_temp_dir() is. NETMEND_SHORT_NAMES=off makes the
// tests take the volume for one without short names, which Wine always
// makes.
std::string blank_free_base() {
  static const std::string base = [] {
    const std::string in_temp = make_temp_dir();
    const std::string named = own_variable("NETMEND_SHORT_NAMES") == "off"
                                  ? in_temp
                                  : short_path(in_temp);
    if (named.find(' ') == std::string::npos)
      return named;
    char windows[MAX_PATH];
    GetSystemWindowsDirectoryA(windows, MAX_PATH);
    return make_temp_dir(std::string(windows, 2));
  }();
  return base;
}

// A folder laid out as a Windows folder is, as far as netmend looks.
std::string tests_own_windows_dir() {
  static const std::string dir = [] {
    // Without blanks, as a Windows folder's path is: the commands name it
    // through %SystemRoot% without quotes.
    const std::string windows = blank_free_dir() + "\\windows";
    std::string path = windows;
    for (const char* part : {"", "\\system32", "\\drivers", "\\etc"}) {
      path += part;
      CreateDirectoryA(path.c_str(), nullptr);
    }
    return windows;
  }();
  return dir;
}

}  // namespace

std::string system_windows_dir() {
  char dir[MAX_PATH];
  UINT size = GetWindowsDirectoryA(dir, MAX_PATH);
  return std::string(dir, size);
}

std::string windows_dir() {
  return system_folder_asked ? system_windows_dir() : tests_own_windows_dir();
}

void use_system_windows_dir(bool system) { system_folder_asked = system; }

bool on_a_disposable_computer() {
  return own_variable("NETMEND_DISPOSABLE") == "1";
}

bool is_64bit_windows() {
  BOOL wow64 = FALSE;
  return sizeof(void*) == 8 ||
         (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
}

std::string short_path(const std::string& path) {
  char buffer[MAX_PATH];
  DWORD size = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
  return size == 0 || size >= MAX_PATH ? path : std::string(buffer, size);
}

std::string blank_free_dir() {
  static int count = 0;
  const std::string dir = blank_free_base() + "\\" + std::to_string(++count);
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

std::vector<std::string> test_environment(const std::string& tool_log) {
  const std::string windows = windows_dir();
  const std::string system = system_windows_dir();
  std::vector<std::string> environment = {
      "COMSPEC=" + recorder_path(),
      "PATH=" + standins_dir() + ";" + system + "\\system32;" + system,
      "windir=" + windows,
      "SystemRoot=" + windows,
  };
  if (!tool_log.empty())
    environment.push_back("NETMEND_TOOL_LOG=" + tool_log);
  return environment;
}

void set_variable(std::vector<std::string>& environment,
                  const std::string& name, const std::string& value) {
  const std::string key = upper(name) + "=";
  environment.erase(
      std::remove_if(environment.begin(), environment.end(),
                     [&](const std::string& entry) {
                       return upper(entry.substr(0, key.size())) == key;
                     }),
      environment.end());
  if (!value.empty())
    environment.push_back(name + "=" + value);
}
