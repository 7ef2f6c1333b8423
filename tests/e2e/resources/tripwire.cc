// A tripwire under a real network tool's name (ipconfig, netsh, nbtstat,
// shutdown) in a test prefix's system folders: when anything runs it, it
// writes its name and arguments to C:\netmend-tripwire\<name>.txt, which
// the package's run checks is never there, and does nothing else.
#include <windows.h>

#include <string>

int main() {
  char path[MAX_PATH];
  std::string name(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  name = name.substr(name.find_last_of('\\') + 1);
  const std::string dir = "C:\\netmend-tripwire";
  CreateDirectoryA(dir.c_str(), nullptr);
  HANDLE mark = CreateFileA((dir + "\\" + name + ".txt").c_str(),
                            FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const std::string line = std::string(GetCommandLineA()) + "\r\n";
  DWORD written;
  WriteFile(mark, line.data(), DWORD(line.size()), &written, nullptr);
  CloseHandle(mark);
  return 0;
}
