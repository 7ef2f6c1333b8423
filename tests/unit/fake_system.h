// Stand-ins for the system services, for tests of the code above them:
// input comes from a string, output is collected, the program's end is
// thrown so that a test can see it.
#ifndef NETMEND_TESTS_FAKE_SYSTEM_H_
#define NETMEND_TESTS_FAKE_SYSTEM_H_

#include <string>

struct ProgramEnded {
  int status;
};

// Starts afresh with |input| as all of standard input, read as input from
// a file is: a UTF-8 byte order mark at its start skipped, UTF-16 read as
// no input, nothing after a Ctrl+Z. With a |peek_limit|, looking at
// the input more often than that aborts: a reader that spins is caught at
// once. Output goes to a file, as redirected output does: held until a
// flush, which the reader does before it waits for input.
void fake_system_reset(const std::string& input, size_t peek_limit = 0);

// Everything written so far, as given to console_write (line ends as
// "\n"): what was flushed, with whatever the fake command runner put
// between, then what is still held.
const std::string& fake_output();

// Appends |text| to the output as it stands, after what was flushed: what
// a command wrote on the same standard output.
void fake_output_append(const std::string& text);

// Everything written to standard error.
const std::string& fake_errors();

// What is left unread of the input.
std::string fake_unread_input();

// Whether the program has a console window to itself; its input is then
// typed, and what is left of a line is dropped as a console's is.
void fake_set_own_window(bool own);

#endif  // NETMEND_TESTS_FAKE_SYSTEM_H_
