// A stand-in for ipconfig, netsh, nbtstat and shutdown: appends its name and
// arguments as one line to the file NETMEND_TOOL_LOG names, and prints
// nothing. "netsh int ip reset FILE" also creates FILE, as the real tool
// writes its log there.
#include <windows.h>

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

}  // namespace

int main(int argc, char** argv) {
  const std::string name = own_name();
  char log[MAX_PATH];
  DWORD size = GetEnvironmentVariableA("NETMEND_TOOL_LOG", log, MAX_PATH);
  if (size > 0 && size < MAX_PATH)
    append(std::string(log, size), name + arguments() + "\r\n");
  if (argc == 5 && std::string(argv[1]) == "int" &&
      std::string(argv[2]) == "ip" && std::string(argv[3]) == "reset")
    append(argv[4], "");
  return 0;
}
