#include <gtest/gtest.h>

#include <string>

#include "fake_console.h"
#include "fake_input_source.h"
#include "fake_program_end.h"
#include "person/prompt.h"
#include "person/program_end.h"
#include "screens.h"

namespace {

constexpr int kEnded = -1000;  // stands for "the program ended instead"

struct Case {
  const char* name;
  std::string input;
  int high;
  Retry retry;
  int answer;           // what read_choice returns, or kEnded
  std::string written;  // the whole output
  std::string unread;   // what the next read starts with
  // Standard error, when the program ended: the word for an input that
  // ended, unless another word said why it gave no answer.
  std::string errors = kInputEndedWord;
};

std::string msg(int n) {
  return std::to_string(n) + " is not valid please try again.";
}

class Prompt : public testing::TestWithParam<Case> {};

TEST_P(Prompt, ReadsAsTheMenusExpect) {
  const Case& c = GetParam();
  fake_console_reset();
  fake_input_source_reset(c.input);
  int answer = kEnded;
  int status = -1;
  try {
    answer = read_choice(c.high, c.retry);
  } catch (const ProgramEnded& ended) {
    status = ended.status;
  }
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(fake_errors(), c.answer == kEnded ? c.errors : std::string());
  if (c.answer == kEnded) {
    EXPECT_EQ(status, kExitEndOfInput);
  }
  EXPECT_EQ(fake_output(), c.written);
  EXPECT_EQ(fake_unread_input(), c.unread);
}

constexpr Retry kSay = Retry::kSayNotValid, kSilent = Retry::kSilent;

const std::string kNine = msg(9), kZero = msg(0), kMinusOne = msg(-1),
                  kTwelve = msg(12), kSeven = msg(7), kFive = msg(5);

INSTANTIATE_TEST_SUITE_P(
    Answers, Prompt,
    testing::Values(
        Case{"Plain", "2\r\n", 3, kSay, 2, "", "\r\n"},
        Case{"LeadingBlanks", "  4\r\n", 5, kSilent, 4, "", "\r\n"},
        Case{"EnterAloneThenAnswer", "\r\n\r\n\t3\r\n", 5, kSilent, 3, "",
             "\r\n"},
        Case{"OutOfRangeThenNextLine", "9\r\n1\r\n", 3, kSay, 1,
             kNine, "\r\n"},
        Case{"OutOfRangeSilentInMainMenu", "7\r\n4\r\n", 5, kSilent, 4, "",
             "\r\n"},
        Case{"Zero", "0\r\n3\r\n", 3, kSay, 3, kZero, "\r\n"},
        Case{"MinusOne", "-1\r\n3\r\n", 3, kSay, 3, kMinusOne,
             "\r\n"},
        // Two characters at most: 12, then 3 from the same line.
        Case{"ThreeDigits", "123\r\n", 5, kSilent, 3, "", "\r\n"},
        Case{"TwoNumbersOnALine", "9 1\r\n", 3, kSay, 1, kNine,
             "\r\n"},
        Case{"TwelveWaitsForMore", "12\r\n", 3, kSay, kEnded,
             kTwelve, ""},
        // The sign counts as one of the two characters.
        Case{"MinusTwelve", "-12\r\n", 3, kSay, 2, kMinusOne, "\r\n"},
        Case{"Plus", "+3\r\n", 5, kSilent, 3, "", "\r\n"},
        Case{"SignAloneKeepsAnswer", "-\r\n2\r\n", 3, kSay, 2, kZero,
             "\r\n"},
        Case{"SignAloneAfterAnAnswer", "5 -\r\n2\r\n", 3, kSay, 2,
             (kFive + kFive), "\r\n"},
        Case{"TwoSigns", "+-2\r\n3\r\n", 3, kSay, 3,
             (kZero + msg(-2)), "\r\n"},
        // A character that starts no number drops the rest of its line.
        Case{"Letters", "abc\r\n2\r\n", 3, kSay, 2, kZero, "\r\n"},
        Case{"LettersSilent", "x1\r\n4 5\r\n", 5, kSilent, 4, "", " 5\r\n"},
        Case{"NumberThenLetter", "7x\r\n2\r\n", 3, kSay, 2,
             (kSeven + kSeven), "\r\n"},
        Case{"SignThenLetter", "-a 1\r\n3\r\n", 3, kSay, 3, kZero,
             "\r\n"},
        Case{"AnswerLeavesRestOfLine", "2 1\r\n", 5, kSilent, 2, "", " 1\r\n"},
        // The end of the input ends the program; what came before counts.
        Case{"EmptyInput", "", 5, kSilent, kEnded, "", ""},
        Case{"OnlyBlankLines", "\r\n \r\n", 5, kSilent, kEnded, "", ""},
        Case{"NumberAtTheEnd", "4", 5, kSilent, 4, "", ""},
        Case{"OutOfRangeAtTheEnd", "9", 3, kSay, kEnded, kNine, ""},
        Case{"SignAtTheEnd", "-", 3, kSay, kEnded, "", ""},
        Case{"LettersAtTheEnd", "abc", 3, kSay, kEnded, "", ""},
        Case{"CtrlZKeepsWhatCameBefore", "3\x1a" "1\r\n", 5, kSilent, 3, "",
             ""},
        Case{"CtrlZBeforeAnyAnswer", "\x1a" "1\r\n", 5, kSilent, kEnded, "",
             ""},
        Case{"CtrlZAfterRejectedAnswer", "9\r\n\x1a" "1\r\n", 3, kSay,
             kEnded, kNine, ""},
        // What a Windows editor or shell writes.
        Case{"Utf8MarkThenAnswer", "\xEF\xBB\xBF" "3\r\n", 3, kSay, 3, "",
             "\r\n"},
        // Not at the start, a mark is no number: its line is dropped.
        Case{"Utf8MarkInTheMiddle", "9\r\n\xEF\xBB\xBF" "1\r\n2\r\n", 3, kSay,
             2, (kNine + kNine), "\r\n"},
        Case{"Utf16", std::string("\xFF\xFE" "3\0\r\0\n\0", 8), 3, kSay,
             kEnded, "", "", kUtf16Word}),
    [](const testing::TestParamInfo<Case>& info) {
      return std::string(info.param.name);
    });

}  // namespace
