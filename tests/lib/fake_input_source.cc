#include "fake_input_source.h"

#include <algorithm>

#include "fake_console.h"
#include "person/input.h"
#include "person/input_source.h"

namespace {

FakeInputSource input_;

}  // namespace

FakeInputSource& fake_input_source() { return input_; }

void fake_input_source_reset(const std::string& bytes, bool console) {
  input_ = FakeInputSource();
  input_.bytes = bytes;
  input_.console = console;
  input_start_over();
}

std::string fake_unread_input() {
  std::string rest;
  for (int c = input_peek(); c != kInputEnd; c = input_peek()) {
    rest += char(c);
    input_skip();
  }
  return rest;
}

// A file or a pipe gives as many bytes as are asked for; a console waits
// for a line to be typed and gives as much of it as fits.
size_t input_read(char* chunk, size_t size) {
  input_.reads.push_back(size);
  if (!fake_console().held.empty())
    ++input_.reads_with_output_held;
  size_t end = input_.bytes.size();
  if (input_.console) {
    const size_t line_end = input_.bytes.find('\n', input_.next);
    if (line_end != std::string::npos)
      end = line_end + 1;
  }
  const size_t got = std::min(size, end - input_.next);
  std::copy_n(input_.bytes.data() + input_.next, got, chunk);
  input_.next += got;
  return got;
}

bool input_is_console() { return input_.console; }
