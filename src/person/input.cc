#include "person/input.h"

#include <string>

#include "person/console.h"
#include "person/input_source.h"
#include "person/input_text.h"

namespace {

struct InputState {
  std::string bytes;  // taken from the system, not yet consumed
  size_t next = 0;
  bool ended = false;
  bool begun = false;  // the start of the input has been looked at
  bool refused = false;  // it is UTF-16, and standard error said so
};

InputState& state() {
  static InputState s;
  return s;
}

// One read from the system into |chunk|; 0 at the end of the input.
// Whatever output is held goes out first: a question must be on the
// screen, or in the pipe a remote tool reads, while its answer is awaited.
size_t read_some(char* chunk, size_t size) {
  console_flush();
  return input_read(chunk, size);
}

// Answers from a file that a Windows editor or shell wrote may begin with
// a byte order mark. The first bytes are taken one at a time, as all
// redirected input is, until they say which; what is no mark stays as
// input.
void read_start(InputState& s) {
  InputStart start = InputStart::kUndecided;
  while (start == InputStart::kUndecided) {
    char c;
    const bool ended = read_some(&c, 1) == 0;
    if (!ended)
      s.bytes += c;
    start = input_begin(s.bytes, ended, &s.ended);
  }
  s.refused = start == InputStart::kUtf16;
  if (s.refused)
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
  const size_t size = input_is_console() ? sizeof chunk : 1;
  do {
    const size_t got = read_some(chunk, size);
    if (got == 0) {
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

void input_start_over() { state() = InputState(); }

bool input_was_refused() { return state().refused; }
