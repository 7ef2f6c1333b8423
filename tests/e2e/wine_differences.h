// The ways Wine behaves otherwise than Windows that the suite meets, each
// an entry of one table (wine_differences.cc), and the mark a check of one
// of them carries, as Wine's own tests mark theirs with todo_wine: the
// check asks the system a question that Windows and Wine answer
// differently; on Windows it asserts Windows' answer and the mark does
// nothing more; under Wine it asserts Wine's, counts that the check took
// Wine's side, and fails, saying that the entry can go, once Wine answers
// as Windows does. Code that adapts to a difference rather than checking
// it asks wine_differs() and names the entry, so that both go together.
#ifndef NETMEND_TESTS_WINE_DIFFERENCES_H_
#define NETMEND_TESTS_WINE_DIFFERENCES_H_

#include <gtest/gtest.h>

#include <string>

struct WineDifference {
  const char* name;
  const char* windows_does;
  const char* wine_does;
  bool windows_answer;  // to the question its checks ask, on Windows
  bool wine_answer;     // and under Wine
  const char* seen;     // the Wine that answered so
};

extern const WineDifference kSystemRootForced;
extern const WineDifference kNoAccessLists;
extern const WineDifference kReadOnlyReplaced;
extern const WineDifference kAttribLastFlagOnly;
extern const WineDifference kClsWritesNothing;

// True under Wine, where |entry| holds: for code that adapts to it.
bool wine_differs(const WineDifference& entry);

// The mark: |answer| is the system's answer to |entry|'s question.
// EXPECT_TRUE(wine_side(kReadOnlyReplaced, replaced)).
testing::AssertionResult wine_side(const WineDifference& entry, bool answer);

// What wine_side() decides, under Wine or not, counting nothing.
testing::AssertionResult judge_wine_side(const WineDifference& entry,
                                         bool answer, bool under_wine);

// The line of the checks of this run that took Wine's side: their count,
// then each entry with its own ("Entry n, ...") in brackets. The run's
// summary holds it (main.cc); each test with such checks names their
// entries in its property "wine_side" too.
std::string wine_side_summary();

#endif  // NETMEND_TESTS_WINE_DIFFERENCES_H_
