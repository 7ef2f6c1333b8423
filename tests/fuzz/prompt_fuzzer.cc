// Arbitrary bytes as the answers to each of the program's three questions,
// read by the input's byte rules as the program reads a file: read_choice
// must return an answer in range or end the program for the end of input,
// and look at the input a number of times in proportion to it (the fake
// input aborts past that bound). The start of the input, read a byte at a
// time, is decided by its third byte at the latest and stays decided, and
// leaves the same input as the whole input taken at once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../unit/fake_system.h"
#include "system/prompt.h"
#include "system/input_text.h"
#include "system/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  InputStart decided = InputStart::kUndecided;
  for (size_t n = 0; n <= size && n <= 4; ++n) {
    const InputStart start = input_start(input.substr(0, n));
    if ((decided != InputStart::kUndecided && start != decided) ||
        (n >= 3 && start == InputStart::kUndecided) ||
        input_mark_size(start) > n)
      std::abort();
    decided = start;
  }
  // The reader takes the start a byte at a time until it is decided, and
  // the rest as it comes, cut at a Ctrl+Z; the fake takes it all at once.
  // Both must leave the same input.
  std::string bytes;
  bool over = false;
  size_t n = 0;
  InputStart start = InputStart::kUndecided;
  while (start == InputStart::kUndecided) {
    const bool ended = n == size;
    if (!ended)
      bytes += input[n++];
    start = input_begin(bytes, ended, &over);
  }
  std::string rest = over ? std::string() : input.substr(n);
  input_cut_at_ctrl_z(rest);
  std::string whole = input;
  bool whole_over = false;
  input_begin(whole, true, &whole_over);
  if (bytes + rest != whole)
    std::abort();
  static const struct {
    int high;
    Retry retry;
  } questions[] = {{5, Retry::kSilent}, {2, Retry::kSilent},
                   {3, Retry::kSayNotValid}};
  for (const auto& q : questions) {
    // Each look at the input either consumes a byte or ends a read that
    // consumed one: a few looks a byte, no more.
    fake_system_reset(input, 4 * size + 8);
    try {
      const int answer = read_choice(q.high, q.retry);
      if (answer < 1 || answer > q.high)
        std::abort();
    } catch (const ProgramEnded& ended) {
      if (ended.status != kExitEndOfInput)
        std::abort();
    }
    if (q.retry == Retry::kSilent && !fake_output().empty())
      std::abort();
  }
  return 0;
}
