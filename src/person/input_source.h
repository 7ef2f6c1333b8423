// Standard input as the system hands it over: the two calls the reader
// (input.cc) is built on. The calls are the system's (input_source-win32.cc).
#ifndef NETMEND_PERSON_INPUT_SOURCE_H_
#define NETMEND_PERSON_INPUT_SOURCE_H_

#include <cstddef>

// One read of at most |size| bytes of standard input into |chunk|: how
// many came, 0 once the input has ended or cannot be read. From the
// console it returns once a line has been typed, with as much of it as
// fits.
size_t input_read(char* chunk, size_t size);

// True when standard input is a console, where a person types the
// answers; else it is a file or a pipe.
bool input_is_console();

#endif  // NETMEND_PERSON_INPUT_SOURCE_H_
