// The ways Wine behaves otherwise than Windows that the suite meets, each
// an entry of one table (wine_differences.cc), and the mark a check of one
// of them carries, as Wine's own tests mark theirs with todo_wine: the
// check asks the system a question that Windows and Wine answer
// differently. Each entry names the Wines it was seen on, by the version
// Wine's ntdll gives (wine_get_version), and whether each differs there:
// Wines do not all differ alike, and a newer one may answer as Windows
// does. On Windows, and under a Wine that the entry says agrees, the check
// asserts Windows' answer and the mark does nothing more; under a Wine
// that the entry says differs it asserts Wine's and counts that the check
// took Wine's side; under a Wine the entry was never seen on it fails,
// naming the entry and that Wine, so that a new Wine is entered once, by
// hand, after a look at what it answers. Code that adapts to a difference
// rather than checking it asks wine_differs() and names the entry, so
// that both go together and follow the same answer for each Wine.
#ifndef NETMEND_TESTS_WINE_DIFFERENCES_H_
#define NETMEND_TESTS_WINE_DIFFERENCES_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What one Wine was seen to answer to an entry's question.
struct WineSeen {
  const char* version;  // as wine_get_version gives it: "8.0"
  bool differs;         // answers as Wine does, not as Windows does
};

struct WineDifference {
  const char* name;
  const char* windows_does;
  const char* wine_does;
  bool windows_answer;  // to the question its checks ask, on Windows
  bool wine_answer;     // and under a Wine that differs
  std::vector<WineSeen> seen;  // the Wines it was seen on, oldest first
};

extern const WineDifference kSystemRootForced;
extern const WineDifference kNoAccessLists;
extern const WineDifference kReadOnlyReplaced;
extern const WineDifference kAttribLastFlagOnly;
extern const WineDifference kClsWritesNothing;

// True under a Wine that |entry| says differs: for code that adapts to it.
// A Wine the entry was never seen on is taken to answer as the newest one
// it was seen on (its check fails there meanwhile).
bool wine_differs(const WineDifference& entry);
// What it answers under the Wine of version |wine| (empty: on Windows).
bool wine_differs_on(const WineDifference& entry, const std::string& wine);

// The mark: |answer| is the system's answer to |entry|'s question.
// EXPECT_TRUE(wine_side(kReadOnlyReplaced, replaced)).
testing::AssertionResult wine_side(const WineDifference& entry, bool answer);

// What wine_side() decides under the Wine of version |wine| (empty: on
// Windows), counting nothing.
testing::AssertionResult judge_wine_side(const WineDifference& entry,
                                         bool answer, const std::string& wine);

// The line of the checks of this run that took Wine's side: their count,
// under Wine the Wine ("on Wine 8.0"), then each entry with its own
// ("Entry n, ...") in brackets. The run's summary holds it (main.cc);
// each test with such checks names their entries in its property
// "wine_side" too.
std::string wine_side_summary();

#endif  // NETMEND_TESTS_WINE_DIFFERENCES_H_
