#include "system/input.h"

#include <windows.h>

#include <string>

#include "system/console.h"

namespace {

constexpr char kCtrlZ = '\x1a';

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
bool read_some(char* chunk, DWORD size, DWORD* got) {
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

// What stands before a Ctrl+Z is used; nothing after it ever is.
void cut_at_ctrl_z(InputState& s) {
  const size_t stop = s.bytes.find(kCtrlZ);
  if (stop != std::string::npos) {
    s.bytes.resize(stop);
    s.ended = true;
  }
}

// True when |bytes| are the first bytes of |mark|, or all of it.
bool begins(const std::string& mark, const std::string& bytes) {
  return bytes.size() <= mark.size() &&
         mark.compare(0, bytes.size(), bytes) == 0;
}

// Answers from a file that a Windows editor or shell wrote: a UTF-8 byte
// order mark is no answer and is skipped; UTF-16 cannot be read as numbers
// at all (every other byte is zero), so it is read as no answer. The first
// bytes are taken one at a time, as all redirected input is, and what is
// no mark stays as input.
void read_byte_order_mark(InputState& s) {
  static const struct {
    std::string bytes;
    bool readable;
  } kMarks[] = {{"\xEF\xBB\xBF", true},   // UTF-8
                {"\xFF\xFE", false},       // UTF-16, little-endian
                {"\xFE\xFF", false}};      // UTF-16, big-endian
  for (;;) {
    char c;
    DWORD got;
    if (!read_some(&c, 1, &got)) {
      s.ended = true;
      break;
    }
    s.bytes += c;
    bool may_be_a_mark = false;
    for (const auto& mark : kMarks) {
      if (s.bytes == mark.bytes) {
        if (!mark.readable) {
          console_write_error(
              "netmend: the answers must be plain text (ANSI or UTF-8); "
              "this input is UTF-16.\n");
          s.ended = true;
        }
        s.bytes.clear();
        return;
      }
      may_be_a_mark = may_be_a_mark || begins(mark.bytes, s.bytes);
    }
    if (!may_be_a_mark)
      break;
  }
  cut_at_ctrl_z(s);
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
    cut_at_ctrl_z(s);
    if (s.ended)
      return;
  } while (input_is_console() && s.bytes.back() != '\n');
}

}  // namespace

int input_peek() {
  InputState& s = state();
  if (!s.begun) {
    s.begun = true;
    if (!input_is_console())
      read_byte_order_mark(s);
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
