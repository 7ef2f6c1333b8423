#include "fake_system.h"

#include <cstdlib>

#include "system/console.h"
#include "system/input.h"
#include "system/input_text.h"
#include "system/process.h"

namespace {

std::string input_;
size_t next_ = 0;
size_t peeks_ = 0;
size_t peek_limit_ = 0;
std::string output_;

}  // namespace

// The input is redirected input, all of it known at once, and read by the
// rules the Win32 reader applies to it.
void fake_system_reset(const std::string& input, size_t peek_limit) {
  peek_limit_ = peek_limit;
  input_ = input;
  bool over = false;
  input_begin(input_, true, &over);
  next_ = 0;
  peeks_ = 0;
  output_.clear();
}

const std::string& fake_output() { return output_; }

std::string fake_unread_input() { return input_.substr(next_); }

int input_peek() {
  if (++peeks_ > peek_limit_ && peek_limit_ != 0)
    std::abort();
  return next_ < input_.size() ? static_cast<unsigned char>(input_[next_])
                               : kInputEnd;
}

void input_skip() {
  if (next_ < input_.size())
    ++next_;
}

void input_drop_typed_line() {}

void console_write(std::string_view text) { output_ += console_text(text); }

void console_flush() {}

void end_program(int status) { throw ProgramEnded{status}; }
