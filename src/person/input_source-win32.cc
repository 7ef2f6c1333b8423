#include "person/input_source.h"

#include <windows.h>

#include "person/std_handles-win32.h"

bool input_is_console() {
  static const bool is_console = std_handle_is_console(STD_INPUT_HANDLE);
  return is_console;
}

size_t input_read(char* chunk, size_t size) {
  for (;;) {
    DWORD got = 0;
    if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), chunk, DWORD(size), &got,
                 nullptr))
      return got;
    // Ctrl+C aborts a console read; the system's own handling ends the
    // program, or ignores the key, and then the read goes on.
    if (GetLastError() != ERROR_OPERATION_ABORTED || !input_is_console())
      return 0;
  }
}
