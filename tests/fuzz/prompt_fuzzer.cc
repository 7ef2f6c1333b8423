// Arbitrary bytes as the answers to each of the program's three questions:
// read_choice must return an answer in range or end the program for the end
// of input, and look at the input a number of times in proportion to it
// (the fake input aborts past that bound).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../unit/fake_system.h"
#include "front/prompt.h"
#include "system/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  static const struct {
    int high;
    bool retry;
  } questions[] = {{5, false}, {2, false}, {3, true}};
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
    if (!q.retry && !fake_output().empty())
      std::abort();
  }
  return 0;
}
