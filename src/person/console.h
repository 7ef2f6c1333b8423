// Room person/: the person's side, what goes to the screen and what is
// typed: console text, the input's reader and its rules, the numbered
// question and the program's end. It builds on nothing of the program's
// and starts no command.
//
// Console text: every message the program writes goes through console_write.
#ifndef NETMEND_PERSON_CONSOLE_H_
#define NETMEND_PERSON_CONSOLE_H_

#include <string>
#include <string_view>

// The bytes that stand for |text| on the way out: each line end becomes
// carriage return and line feed, and nothing else changes.
std::string console_text(std::string_view text);

// Writes |text| to standard output exactly as given, adding nothing.
// On the console it appears at once; redirected to a file or a pipe it is
// held until console_flush(), which runs before every command and before
// every read of input.
void console_write(std::string_view text);

// Writes |text| to standard error at once, with the same line ends: for
// what the program says of its own run, apart from its dialogue.
void console_write_error(std::string_view text);

// Writes out whatever console_write is holding.
void console_flush();

// True when this program is alone on its console, so that the window
// closes the moment it ends (started from Explorer, or elevated into a
// console of its own), and both standard input and output are that
// console.
bool console_is_own_window();

#endif  // NETMEND_PERSON_CONSOLE_H_
