// Arbitrary bytes as the answers to each of the program's three questions,
// read by the program's own reader as it reads a file: read_choice must
// return an answer in range or end the program for the end of input (one
// that spins is caught by the fuzzer's time limit). The start of the
// input is decided by its third byte at the latest and stays decided, and
// the reader, which takes the start a byte at a time, leaves the same
// input as the start's rule applied to the whole input at once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fake_console.h"
#include "fake_input_source.h"
#include "fake_program_end.h"
#include "person/prompt.h"
#include "person/input_text.h"
#include "person/program_end.h"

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
  std::string whole = input;
  bool over = false;
  input_begin(whole, true, &over);
  fake_console_reset();
  fake_input_source_reset(input);
  if (fake_unread_input() != whole)
    std::abort();
  static const struct {
    int high;
    Retry retry;
  } questions[] = {{5, Retry::kSilent}, {2, Retry::kSilent},
                   {3, Retry::kSayNotValid}};
  for (const auto& q : questions) {
    fake_console_reset();
    fake_input_source_reset(input);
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
