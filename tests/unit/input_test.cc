// The program's reader of standard input over the fake input, typed at a
// console or read from a file: what it hands the prompt, what it says,
// and how it reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_console.h"
#include "fake_input_source.h"
#include "person/console.h"
#include "person/input.h"
#include "screens.h"

namespace {

constexpr bool kConsole = true, kFile = false;

struct ReaderCase {
  const char* name;
  std::string bytes;
  bool console;
  // A first answer's byte taken, and then what is left of its line at
  // the console dropped, as the prompt does before a later question.
  bool answer_then_drop;
  std::string handed;  // all that the reader hands out, after that
  std::string errors;
};

TEST(Input, TheReaderHandsOutWhatTheRulesLeave) {
  const std::string long_line(600, 'x');  // longer than one console read
  const ReaderCase cases[] = {
      {"a file", "12\r\n3", kFile, false, "12\r\n3", ""},
      {"a file with a UTF-8 mark", "\xEF\xBB\xBF" "2\r\n", kFile, false,
       "2\r\n", ""},
      {"a file in UTF-16, little end first", std::string("\xFF\xFE" "2\0", 4),
       kFile, false, "", kUtf16Word},
      {"a file in UTF-16, big end first", std::string("\xFE\xFF\0" "2", 4),
       kFile, false, "", kUtf16Word},
      {"a file that is only a UTF-8 mark", "\xEF\xBB\xBF", kFile, false, "",
       ""},
      {"a file, Ctrl+Z within", "1\x1a" "2\r\n", kFile, false, "1", ""},
      {"a file, Ctrl+Z first", "\x1a" "2\r\n", kFile, false, "", ""},
      {"a file, the rest of the line kept", "1 rest\r\n2\r\n", kFile, true,
       " rest\r\n2\r\n", ""},
      // At the console a person types: no mark is looked for.
      {"the console, the bytes of a mark typed", "\xEF\xBB\xBF" "2\r\n",
       kConsole, false, "\xEF\xBB\xBF" "2\r\n", ""},
      {"the console, Ctrl+Z within a typed line", "1\x1a" "2\r\n3\r\n",
       kConsole, false, "1", ""},
      {"the console, Ctrl+Z first on a line", "1\r\n\x1a\r\n2\r\n", kConsole,
       false, "1\r\n", ""},
      {"the console, a typed line's rest dropped", "1 rest\r\n2\r\n",
       kConsole, true, "2\r\n", ""},
      {"the console, a line longer than a read dropped whole",
       "1" + long_line + "\r\n2\r\n", kConsole, true, "2\r\n", ""},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake_console_reset();
    fake_input_source_reset(c.bytes, c.console);
    console_write("a question: ");
    if (c.answer_then_drop) {
      ASSERT_EQ(input_peek(), '1');
      input_skip();
      input_drop_typed_line();
    }
    EXPECT_EQ(fake_unread_input(), c.handed);
    // Asked again once it has ended, it says nothing more.
    EXPECT_EQ(input_peek(), kInputEnd);
    EXPECT_EQ(fake_errors(), c.errors);
    EXPECT_EQ(fake_input_source().reads_with_output_held, 0)
        << "a read came before the question was out";
    // A file is read a byte at a time, so that a command started after an
    // answer reads on right after it; the console a line at a time.
    for (size_t asked : fake_input_source().reads)
      EXPECT_EQ(asked, c.console ? 512u : 1u);
  }
}

}  // namespace
