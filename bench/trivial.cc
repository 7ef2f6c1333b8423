// The least a console program can be: what netmend's start is measured
// against.
#include <windows.h>

int main() {
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "x", 1, &written, nullptr);
  return 0;
}
