#include "person/prompt.h"

#include <string>

#include "person/console.h"
#include "person/input.h"
#include "person/program_end.h"

namespace {

enum class Scan { kNumber, kNothing, kEnded };

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

bool is_sign(int c) { return c == '+' || c == '-'; }

// Takes the rest of the line, through its line end.
Scan drop_line() {
  for (;;) {
    int c = input_peek();
    if (c == kInputEnd)
      return Scan::kEnded;
    input_skip();
    if (c == '\n')
      return Scan::kNothing;
  }
}

// One conversion in the manner of scanf's "%2d": white space is skipped
// across lines, then a sign and digits are taken, two characters in all,
// and the character that ends the number is left unread. A character that
// could never start a number would stop every later read at the same
// place, so the rest of its line is dropped.
Scan scan_number(int* answer) {
  int c = input_peek();
  while (is_space(c)) {
    input_skip();
    c = input_peek();
  }
  int width = 2;
  bool negative = false;
  if (is_sign(c)) {
    negative = c == '-';
    input_skip();
    --width;
    c = input_peek();
  }
  int value = 0;
  int digits = 0;
  while (width > 0 && is_digit(c)) {
    value = value * 10 + (c - '0');
    input_skip();
    --width;
    ++digits;
    c = input_peek();
  }
  if (digits > 0) {
    *answer = negative ? -value : value;
    return Scan::kNumber;
  }
  if (c == kInputEnd)
    return Scan::kEnded;
  if (!is_space(c) && !is_sign(c))
    return drop_line();
  return Scan::kNothing;
}

}  // namespace

void wait_for_enter() {
  input_drop_typed_line();
  drop_line();
}

int ask(int high, Retry retry) {
  console_write("Type the number then press [Enter] to choose: ");
  return read_choice(high, retry);
}

int read_choice(int high, Retry retry) {
  const bool say_not_valid = retry == Retry::kSayNotValid;
  int answer = 0;
  while (answer < 1 || answer > high) {
    // No answer can come any more: nothing further is done, and standard
    // error says why the program stopped at a question.
    if (scan_number(&answer) == Scan::kEnded) {
      if (!input_was_refused())
        console_write_error(
            "netmend: the input ended before an answer was given.\n");
      end_program(kExitEndOfInput);
    }
    if (say_not_valid && (answer < 1 || answer > high))
      console_write(std::to_string(answer) + " is not valid please try again.");
  }
  return answer;
}
