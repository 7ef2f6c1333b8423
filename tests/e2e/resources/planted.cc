// A program planted under a tool's name in the folder netmend is started
// from, as a downloads folder may hold one: it says so on standard output,
// so that a run it took part in shows it.
#include <windows.h>

#include <string>

int main() {
  char path[MAX_PATH];
  const std::string line = "PLANTED " +
                           std::string(path, GetModuleFileNameA(nullptr, path,
                                                                MAX_PATH)) +
                           "\r\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), DWORD(line.size()),
            &written, nullptr);
  return 0;
}
