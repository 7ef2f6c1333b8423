#include "system/input.h"

#include <windows.h>

#include <string>

#include "system/console.h"
#include "system/input_text.h"

namespace {

struct InputState {
  std::string bytes;  // taken from the system, not yet consumed
  size_t next = 0;
  bool ended = false;
  bool begun = false;  // the start of the input has been looked at
};

InputState& state() {
  static InputState s;
  return s;
}

HANDLE input_handle() { return GetStdHandle(STD_INPUT_HANDLE); }

bool input_is_console() {
  static const bool is_console = [] {
    DWORD mode;
    return GetConsoleMode(input_handle(), &mode) != 0;
  }();
  return is_console;
}

// One read from the system into |chunk|; false at the end of the input.
// Whatever output is held goes out first: a question must be on the
// screen, or in the pipe a remote tool reads, while its answer is awaited.
bool read_some(char* chunk, DWORD size, DWORD* got) {
  console_flush();
  for (;;) {
    *got = 0;
    if (ReadFile(input_handle(), chunk, size, got, nullptr))
      return *got > 0;
    // Ctrl+C aborts a console read; the system's own handling ends the
    // program, or ignores the key, and then the read goes on.
    const DWORD error = GetLastError();
    if (error != ERROR_OPERATION_ABORTED || !input_is_console())
      return false;
  }
}

// Answers from a file that a Windows editor or shell wrote may begin with
// a byte order mark. The first bytes are taken one at a time, as all
// redirected input is, until they say which; what is no mark stays as
// input.
void read_start(InputState& s) {
  InputStart start = InputStart::kUndecided;
  while (start == InputStart::kUndecided) {
    char c;
    DWORD got;
    const bool ended = !read_some(&c, 1, &got);
    if (!ended)
      s.bytes += c;
    start = input_begin(s.bytes, ended, &s.ended);
  }
  if (start == InputStart::kUtf16)
    console_write_error(
        "netmend: the answers must be plain text (ANSI or UTF-8); "
        "this input is UTF-16.\n");
}

// Takes the next piece of input: the rest of one typed line from the
// console, a single byte from a file or a pipe, so that a command started
// after an answer reads on right after it.
void take_more(InputState& s) {
  s.bytes.clear();
  s.next = 0;
  char chunk[512];
  const DWORD size = input_is_console() ? sizeof chunk : 1;
  do {
    DWORD got;
    if (!read_some(chunk, size, &got)) {
      s.ended = true;
      return;
    }
    s.bytes.append(chunk, got);
    if (input_cut_at_ctrl_z(s.bytes)) {
      s.ended = true;
      return;
    }
  } while (input_is_console() && !input_line_is_whole(s.bytes));
}

}  // namespace

int input_peek() {
  InputState& s = state();
  if (!s.begun) {
    s.begun = true;
    if (!input_is_console())
      read_start(s);
  }
  while (s.next == s.bytes.size()) {
    if (s.ended)
      return kInputEnd;
    take_more(s);
  }
  return static_cast<unsigned char>(s.bytes[s.next]);
}

void input_skip() {
  InputState& s = state();
  if (s.next < s.bytes.size())
    ++s.next;
}

void input_drop_typed_line() {
  if (!input_is_console())
    return;
  InputState& s = state();
  s.bytes.clear();
  s.next = 0;
}
