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
std::string flushed_;  // out, in order with the commands' own output
std::string held_;     // written, not yet flushed
std::string output_;   // flushed_ + held_
std::string errors_;
bool own_window_ = false;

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
  flushed_.clear();
  held_.clear();
  // A procedure's whole screen, without growing the strings as it goes.
  flushed_.reserve(8192);
  held_.reserve(4096);
  errors_.clear();
  own_window_ = false;
}

const std::string& fake_output() {
  output_ = flushed_ + held_;
  return output_;
}

void fake_output_append(const std::string& text) { flushed_ += text; }

const std::string& fake_errors() { return errors_; }

std::string fake_unread_input() { return input_.substr(next_); }

void fake_set_own_window(bool own) { own_window_ = own; }

int input_peek() {
  if (++peeks_ > peek_limit_ && peek_limit_ != 0)
    std::abort();
  console_flush();
  return next_ < input_.size() ? static_cast<unsigned char>(input_[next_])
                               : kInputEnd;
}

void input_skip() {
  if (next_ < input_.size())
    ++next_;
}

// In a window of its own the input is the console, which hands over one
// typed line at a time: what is left of it is dropped.
void input_drop_typed_line() {
  if (!own_window_)
    return;
  const size_t end = input_.find('\n', next_);
  next_ = end == std::string::npos ? input_.size() : end + 1;
}

void console_write(std::string_view text) { held_ += text; }

void console_write_error(std::string_view text) { errors_ += text; }

void console_flush() {
  flushed_ += held_;
  held_.clear();
}

bool console_is_own_window() { return own_window_; }

void end_program(int status) {
  console_flush();
  throw ProgramEnded{status};
}
