// The console behind console.h, for tests of the code above it: output is
// collected and held until a flush, as output to a file is.
#ifndef NETMEND_TESTS_FAKE_CONSOLE_H_
#define NETMEND_TESTS_FAKE_CONSOLE_H_

#include <string>

// What was written, and whether the program has its window to itself.
struct FakeConsole {
  std::string flushed;  // out, in order with the commands' own output
  std::string held;     // written, not yet flushed
  std::string errors;   // standard error
  bool own_window = false;
};
FakeConsole& fake_console();
void fake_console_reset();

// Everything written so far, as given to console_write (line ends as
// "\n"): what was flushed, with whatever the fake command runner put
// between, then what is still held.
std::string fake_output();

// Appends |text| to the output as it stands, after what was flushed: what
// a command wrote on the same standard output.
void fake_output_append(const std::string& text);

// Everything written to standard error.
const std::string& fake_errors();

#endif  // NETMEND_TESTS_FAKE_CONSOLE_H_
