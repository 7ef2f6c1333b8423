#include "wine.h"

#include <windows.h>

#include "harness.h"

std::string unix_name(const std::string& path) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"),
                     "wine_get_unix_file_name")));
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  char* name = convert ? convert(wide) : nullptr;
  if (!name)
    return "";
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Wine starts a Linux program but cannot wait for it: the shell touches a
// file when the command is done.
bool run_unix_shell(const std::string& command) {
  const std::string done = make_temp_dir() + "\\done";
  std::string line = "Z:\\bin\\sh -c \"" + command + "; touch '" +
                     unix_name(done) + "'\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int i = 0; i < 200; ++i) {
    if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES)
      return true;
    Sleep(50);
  }
  return false;
}

bool unix_root() { return own_variable("NETMEND_UNIX_ROOT") == "1"; }
