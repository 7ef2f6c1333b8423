// Standard input behind input_source.h, for tests that run the program's
// own reader (input.cc) over it: the bytes of a file or a pipe, handed out
// as asked for, or lines typed at a console, one line a read.
#ifndef NETMEND_TESTS_FAKE_INPUT_H_
#define NETMEND_TESTS_FAKE_INPUT_H_

#include <string>
#include <vector>

struct FakeInputSource {
  std::string bytes;  // all of standard input
  size_t next = 0;    // the first byte not yet handed out
  bool console = false;  // typed at a console, else a file or a pipe
  std::vector<size_t> reads;  // how many bytes each read asked for
  int reads_with_output_held = 0;  // reads that came before a flush
};
FakeInputSource& fake_input_source();

// Starts afresh with |bytes| as all of standard input, typed at a console
// or read from a file, and the program's reader made to start over.
void fake_input_source_reset(const std::string& bytes, bool console = false);

// What the program's reader hands out from here on, read to the end
// through it: what a later question would start with.
std::string fake_unread_input();

#endif  // NETMEND_TESTS_FAKE_INPUT_H_
