// The byte rules of standard input, over bytes.
#include <gtest/gtest.h>

#include <string>

#include "person/input_text.h"

namespace {

std::string name_of(InputStart start) {
  switch (start) {
    case InputStart::kUndecided:
      return "undecided";
    case InputStart::kPlain:
      return "plain";
    case InputStart::kUtf8Mark:
      return "UTF-8 mark";
    case InputStart::kUtf16:
      break;
  }
  return "UTF-16";
}

// The reader takes the first bytes one at a time and asks after each, so
// every row is also a step of a mark read byte by byte.
TEST(InputText, TheStartSaysWhatTheInputIs) {
  using std::string;
  const struct {
    string start;
    InputStart is;
    size_t skipped;
  } cases[] = {
      {"", InputStart::kUndecided, 0},  // an empty read decides nothing
      {"\xEF", InputStart::kUndecided, 0},
      {"\xEF\xBB", InputStart::kUndecided, 0},
      {"\xEF\xBB\xBF", InputStart::kUtf8Mark, 3},
      {"\xEF\xBB\xBF" "3\r\n", InputStart::kUtf8Mark, 3},
      {"3", InputStart::kPlain, 0},
      {"\xEF" "3", InputStart::kPlain, 0},
      {"\xEF\xBB" "3", InputStart::kPlain, 0},
      {"\xEF\xBB\xBE", InputStart::kPlain, 0},
      {"3\xEF\xBB\xBF", InputStart::kPlain, 0},  // a mark in the middle
      {"\xFF", InputStart::kUndecided, 0},
      {"\xFF\xFE", InputStart::kUtf16, 2},             // little-endian
      {string("\xFF\xFE" "3\0", 4), InputStart::kUtf16, 2},
      {"\xFE", InputStart::kUndecided, 0},
      {"\xFE\xFF", InputStart::kUtf16, 2},             // big-endian
      {string("\xFE\xFF\0" "3", 4), InputStart::kUtf16, 2},
      {"\xFF\xFF", InputStart::kPlain, 0},
      {"\xFE\xFE", InputStart::kPlain, 0},
      {"\x1a", InputStart::kPlain, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.start));
    EXPECT_EQ(name_of(input_start(c.start)), name_of(c.is));
    EXPECT_EQ(input_mark_size(input_start(c.start)), c.skipped);
  }
}

// The start as the reader takes it, a byte at a time: each row is the
// bytes so far, and whether the input ended after them.
TEST(InputText, TheStartLeavesOnlyInput) {
  using std::string;
  const struct {
    string bytes;
    bool ended;
    InputStart is;
    string input;  // what is left of the bytes, once decided
    bool over;
  } cases[] = {
      {"", false, InputStart::kUndecided, "", false},
      {"", true, InputStart::kPlain, "", true},
      {"\xEF\xBB", false, InputStart::kUndecided, "\xEF\xBB", false},
      {"\xEF\xBB", true, InputStart::kPlain, "\xEF\xBB", true},
      {"\xEF\xBB\xBF", false, InputStart::kUtf8Mark, "", false},
      {"\xEF\xBB\xBF", true, InputStart::kUtf8Mark, "", true},
      {"3", false, InputStart::kPlain, "3", false},
      {"\xEF" "3", false, InputStart::kPlain, "\xEF" "3", false},
      {"\xFF\xFE", false, InputStart::kUtf16, "", true},
      {"\xFE\xFF", false, InputStart::kUtf16, "", true},
      {"\xFF", false, InputStart::kUndecided, "\xFF", false},
      {"\x1a", false, InputStart::kPlain, "", true},
      {"\xEF\xBB\xBF\x1a", false, InputStart::kUtf8Mark, "", true},
      // The fake input is known whole at once.
      {"\xEF\xBB\xBF" "3\r\n\x1a" "1", true, InputStart::kUtf8Mark, "3\r\n",
       true},
      {string("\xFF\xFE" "3\0", 4), true, InputStart::kUtf16, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes) + (c.ended ? ", ended" : ""));
    string bytes = c.bytes;
    bool over = false;
    EXPECT_EQ(name_of(input_begin(bytes, c.ended, &over)), name_of(c.is));
    EXPECT_EQ(bytes, c.input);
    EXPECT_EQ(over, c.over);
  }
}

TEST(InputText, NothingAfterCtrlZIsInput) {
  const struct {
    std::string bytes, kept;
    bool ended;
  } cases[] = {
      {"", "", false},
      {"3\r\n", "3\r\n", false},
      {"\x1a" "5\r\n", "", true},         // before any answer
      {"3\x1a" "1\r\n", "3", true},       // right after an answer
      {"9\r\n\x1a" "1\r\n", "9\r\n", true},  // after a line
      {"2\x1a\x1a" "1", "2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    std::string bytes = c.bytes;
    EXPECT_EQ(input_cut_at_ctrl_z(bytes), c.ended);
    EXPECT_EQ(bytes, c.kept);
  }
}

TEST(InputText, ATypedLineIsWholeAtItsLineEnd) {
  EXPECT_FALSE(input_line_is_whole(""));
  EXPECT_FALSE(input_line_is_whole("12"));
  EXPECT_FALSE(input_line_is_whole("12\r"));
  EXPECT_TRUE(input_line_is_whole("12\r\n"));
  EXPECT_TRUE(input_line_is_whole("\n"));
}

}  // namespace
