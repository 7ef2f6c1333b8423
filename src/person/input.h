// Standard input, one byte at a time, for the numbered answers. Portable:
// the rules are here, over the system's reads (input_source.h).
#ifndef NETMEND_PERSON_INPUT_H_
#define NETMEND_PERSON_INPUT_H_

// What input_peek() returns once the input has ended: end of file, a closed
// pipe, or a Ctrl+Z (byte 0x1A) read from the input.
constexpr int kInputEnd = -1;

// The next byte of standard input (0 to 255), left unread, or kInputEnd.
// From the console a whole typed line is taken at a time; from a file or
// a pipe one byte is taken only when it is asked for. Pending output is
// written out before the program waits for input.
int input_peek();

// True when input_peek() gives kInputEnd because the input was refused
// (UTF-16, which no answer is read from): standard error has said so.
bool input_was_refused();

// Consumes the byte that input_peek() returned.
void input_skip();

// Drops what is left of the last line typed at the console, so that it
// never answers a later question. Input from a file or a pipe is kept.
void input_drop_typed_line();

// Forgets all that was read, as at the program's start: for a program run
// again in the same process (the tests' runs over fakes).
void input_start_over();

#endif  // NETMEND_PERSON_INPUT_H_
