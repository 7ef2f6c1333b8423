#include "person/console.h"

#include <windows.h>

#include "person/input_source.h"
#include "person/std_handles-win32.h"

namespace {

// Output redirected to a file or a pipe waits here until the next flush, so
// that a command's own output lands after every message written before it.
// Nothing writes it out on Ctrl+C or when the window closes.
std::string& pending() {
  static std::string bytes;
  return bytes;
}

HANDLE output_handle() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool output_is_console() {
  static const bool is_console = std_handle_is_console(STD_OUTPUT_HANDLE);
  return is_console;
}

void write_all(const std::string& bytes, HANDLE out = output_handle()) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!WriteFile(out, bytes.data() + done, DWORD(bytes.size() - done),
                   &written, nullptr) ||
        written == 0)
      return;  // Nowhere to write: the text is lost, as on a closed console.
    done += written;
  }
}

}  // namespace

void console_write(std::string_view text) {
  if (output_is_console())
    write_all(console_text(text));
  else
    pending() += console_text(text);
}

void console_write_error(std::string_view text) {
  write_all(console_text(text), GetStdHandle(STD_ERROR_HANDLE));
}

void console_flush() {
  write_all(pending());
  pending().clear();
}

bool console_is_own_window() {
  if (!output_is_console() || !input_is_console())
    return false;
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}
