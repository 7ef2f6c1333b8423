#include "system/input.h"

#include <windows.h>

#include <string>

namespace {

constexpr char kCtrlZ = '\x1a';

struct InputState {
  std::string bytes;  // taken from the system, not yet consumed
  size_t next = 0;
  bool ended = false;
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
bool read_some(char* chunk, DWORD size, DWORD* got) {
  for (;;) {
    *got = 0;
    if (ReadFile(input_handle(), chunk, size, got, nullptr) && *got > 0)
      return true;
    // Ctrl+C aborts a console read; the system's own handling ends the
    // program, or ignores the key, and then the read goes on.
    if (input_is_console() && GetLastError() == ERROR_OPERATION_ABORTED)
      continue;
    return false;
  }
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
    // What stands before a Ctrl+Z is used; nothing after it ever is.
    size_t stop = s.bytes.find(kCtrlZ);
    if (stop != std::string::npos) {
      s.bytes.resize(stop);
      s.ended = true;
      return;
    }
  } while (input_is_console() && s.bytes.back() != '\n');
}

}  // namespace

int input_peek() {
  InputState& s = state();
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
