// The byte rules of standard input that the reader (input.cc) applies to
// what each read hands it: the byte order mark at the start, Ctrl+Z, and
// where a typed line ends. Portable: no read of their own.
#ifndef NETMEND_PERSON_INPUT_TEXT_H_
#define NETMEND_PERSON_INPUT_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

// What the first bytes of input from a file or a pipe say it is.
enum class InputStart {
  kUndecided,  // they may still be the start of a byte order mark
  kPlain,      // no mark: every byte is input
  kUtf8Mark,   // a UTF-8 byte order mark, which is no answer: skipped
  kUtf16,      // UTF-16, which cannot be read as numbers at all
};

// What |start|, the first bytes of the input (as many as have been read,
// a byte at a time), say. Decided once they are a whole mark or cannot
// become one; the end of the input decides kUndecided as kPlain.
InputStart input_start(std::string_view start);

// How many bytes of the input's start a mark of that kind takes.
size_t input_mark_size(InputStart start);

// The start of input from a file or a pipe, taken a byte at a time into
// |bytes|, |ended| once the input has ended after them. Returns kUndecided
// while more bytes are needed. Once it is decided, |bytes| holds only what
// of them is input (a UTF-8 mark dropped, nothing of UTF-16, nothing from
// a Ctrl+Z on), and |*over| says whether no more input may follow (UTF-16,
// a Ctrl+Z, or the end).
InputStart input_begin(std::string& bytes, bool ended, bool* over);

// Cuts |bytes| at the first Ctrl+Z (0x1A), which ends the input as the
// end of a file does: what stands before it is input, nothing after it
// ever is. Returns true when there was one.
bool input_cut_at_ctrl_z(std::string& bytes);

// True when |bytes|, taken from the console, hold the whole typed line:
// the console hands a line over in pieces when it is longer than a read.
bool input_line_is_whole(std::string_view bytes);

#endif  // NETMEND_PERSON_INPUT_TEXT_H_
