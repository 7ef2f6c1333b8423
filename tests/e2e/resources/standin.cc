// A stand-in for ipconfig, netsh, nbtstat and shutdown: appends its name and
// arguments as one line to the file NETMEND_TOOL_LOG names, and prints
// nothing. "netsh int ip reset FILE" also creates FILE, as the real tool
// writes its log there. To the file NETMEND_KIND_LOG names it appends
// "<name> <kind> from <kind>": its own kind of program, x86 or x64, and
// that of the program that started it (the interpreter).
#include <windows.h>
#include <tlhelp32.h>

#include <string>

namespace {

std::string own_name() {
  char path[MAX_PATH];
  std::string name(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  name = name.substr(name.find_last_of('\\') + 1);
  return name.substr(0, name.rfind('.'));
}

// The arguments as the interpreter passed them, after the program's name.
std::string arguments() {
  const char* line = GetCommandLineA();
  bool quoted = false;
  while (*line && (quoted || (*line != ' ' && *line != '\t'))) {
    if (*line == '"')
      quoted = !quoted;
    ++line;
  }
  return line;
}

// The tool before this one may still be letting go of the log; wait for it
// rather than lose the line.
void append(const std::string& path, const std::string& text) {
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int tries = 0; tries < 500 && file == INVALID_HANDLE_VALUE; ++tries) {
    file = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      Sleep(10);
  }
  DWORD written;
  WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
  CloseHandle(file);
}

std::string variable(const char* name) {
  char value[MAX_PATH];
  DWORD size = GetEnvironmentVariableA(name, value, MAX_PATH);
  return size > 0 && size < MAX_PATH ? std::string(value, size) : "";
}

DWORD parent_id() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32First(snapshot, &entry); more;
       more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId())
      parent = entry.th32ParentProcessID;
  }
  CloseHandle(snapshot);
  return parent;
}

std::string kind_of_parent() {
  SYSTEM_INFO system;
  GetNativeSystemInfo(&system);
  if (system.wProcessorArchitecture != PROCESSOR_ARCHITECTURE_AMD64)
    return "x86";
  HANDLE parent =
      OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, parent_id());
  BOOL wow64 = FALSE;
  const BOOL known = parent && IsWow64Process(parent, &wow64);
  if (parent)
    CloseHandle(parent);
  return !known ? "unknown" : wow64 ? "x86" : "x64";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = own_name();
  const std::string log = variable("NETMEND_TOOL_LOG");
  if (!log.empty())
    append(log, name + arguments() + "\r\n");
  const std::string kinds = variable("NETMEND_KIND_LOG");
  if (!kinds.empty())
    append(kinds, name + (sizeof(void*) == 8 ? " x64" : " x86") + " from " +
                      kind_of_parent() + "\r\n");
  if (argc == 5 && std::string(argv[1]) == "int" &&
      std::string(argv[2]) == "ip" && std::string(argv[3]) == "reset")
    append(argv[4], "");
  return 0;
}
