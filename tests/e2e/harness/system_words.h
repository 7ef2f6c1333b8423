// What the system's own programs write, asked of them once a run (the
// system's cmd.exe, which the recorder hands every line to, and the attrib
// it starts), so that the expected screens hold on any Windows, in any
// language, and under Wine alike: no test writes them in. Each is asked
// the way netmend runs its commands (its standard output into a file, its
// errors into another, its input a file, in the system's Windows folder,
// in the tests' own console, so in that console's code page), and is what
// the output file then holds, byte for byte.
#ifndef NETMEND_TESTS_SYSTEM_WORDS_H_
#define NETMEND_TESTS_SYSTEM_WORDS_H_

#include <string>

// What the interpreter's "cls" writes into redirected output (Windows: a
// form feed; Wine: nothing).
const std::string& cls_text();

// What the interpreter's "pause" writes, a key given.
const std::string& pause_text();

// What "attrib -H -R |path|" writes when no file has that name.
std::string attrib_finds_no_file(const std::string& path);

// The part of the interpreter's word for a tool it cannot start that does
// not hold the tool's name (Windows: "' is not recognized as an internal
// or external command,"; Wine: "Can't recognize '").
const std::string& cannot_start_word();

// What the system says when |program| cannot be started: the error number
// CreateProcess gives, and FormatMessage's words for it as the console's
// code page has them.
struct StartFailure {
  unsigned long error;
  std::string words;
};
StartFailure start_failure(const std::string& program);

#endif  // NETMEND_TESTS_SYSTEM_WORDS_H_
