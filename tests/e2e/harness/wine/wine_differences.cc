#include "harness/wine/wine_differences.h"

#include <map>
#include <set>

#include "harness/wine/wine.h"

// Each entry's question is the one its check asks
// (wine_differences_test.cc); the two answers are Windows' and Wine's,
// then the Wines it was seen on: Debian 12's wine-8.0 (Debian
// 8.0~repack-4) and Debian 13's wine-10.0 (Debian 10.0~repack-6), each
// with both kinds of Windows.

// Does a process keep the SystemRoot its parent gave it?
const WineDifference kSystemRootForced = {
    "SystemRootForced",
    "a process keeps the SystemRoot its parent gave it: the commands netmend "
    "starts act in the Windows folder the tests give it",
    "sets SystemRoot to its own Windows folder in every process: the attrib "
    "commands of choices 2 and 3 act on the system's hosts file, and netsh "
    "writes its log in the system's folder (commands_windows_dir())",
    true, false, {{"8.0", true}, {"10.0", true}}};

// Is an entry that denies everyone a file's deletion read back from it?
const WineDifference kNoAccessLists = {
    "NoAccessLists",
    "holds every file to its access list: one that grants no one anything "
    "opens for no one, and one that denies everyone its deletion is not "
    "moved, also by an administrator",
    "keeps and enforces no access list (it maps one to the file's Unix "
    "mode): such a file opens, an unmovable file is made with Linux's "
    "immutable flag (make_unmovable()), and a list set is not read back "
    "(security_test.cc)",
    true, false, {{"8.0", true}, {"10.0", true}}};

// Does MoveFileEx replace a read-only file?
const WineDifference kReadOnlyReplaced = {
    "ReadOnlyReplaced",
    "MoveFileEx refuses to replace a read-only file",
    "MoveFileEx replaces it; netmend refuses that itself first, so the "
    "tests of a read-only backup expect it kept on both",
    false, true, {{"8.0", true}, {"10.0", false}}};

// Does "attrib -H -R" clear both marks of a hidden, read-only file?
const WineDifference kAttribLastFlagOnly = {
    "AttribLastFlagOnly",
    "attrib -H -R clears both marks of a hidden, read-only file",
    "attrib applies only the last of its flags and leaves the file hidden: "
    "the tests look at the marks of a hosts file made anew, never hidden",
    true, false, {{"8.0", true}, {"10.0", true}}};

// Does the interpreter's cls write a form feed into redirected output?
const WineDifference kClsWritesNothing = {
    "ClsWritesNothing",
    "the interpreter's cls writes a form feed into redirected output",
    "Wine's cls writes nothing there, so a screen shows no cls: the tests "
    "take cls's bytes from the system (system_words.cc), and the German "
    "interpreter (german_cmd.cc) writes the form feed",
    true, false, {{"8.0", true}, {"10.0", true}}};

namespace {

// What |entry| says of the Wine of version |wine|; null when it was never
// seen there.
const WineSeen* seen_on(const WineDifference& entry, const std::string& wine) {
  for (const WineSeen& seen : entry.seen)
    if (wine == seen.version)
      return &seen;
  return nullptr;
}

bool differs_anywhere(const WineDifference& entry) {
  for (const WineSeen& seen : entry.seen)
    if (seen.differs)
      return true;
  return false;
}

std::map<std::string, int>& counts() {
  static std::map<std::string, int> by_entry;
  return by_entry;
}

// Counts a check on Wine's side, and names its entry in the test's
// property "wine_side".
void count(const WineDifference& entry) {
  ++counts()[entry.name];
  static const testing::TestInfo* test = nullptr;
  static std::set<std::string> names;
  const testing::TestInfo* now =
      testing::UnitTest::GetInstance()->current_test_info();
  if (now != test) {
    test = now;
    names.clear();
  }
  names.insert(entry.name);
  std::string value;
  for (const std::string& name : names)
    value += (value.empty() ? "" : " ") + name;
  if (now)
    testing::Test::RecordProperty("wine_side", value);
}

}  // namespace

bool wine_differs_on(const WineDifference& entry, const std::string& wine) {
  if (wine.empty() || entry.seen.empty())
    return false;
  const WineSeen* seen = seen_on(entry, wine);
  return (seen ? *seen : entry.seen.back()).differs;
}

bool wine_differs(const WineDifference& entry) {
  return wine_differs_on(entry, is_wine() ? wine_version() : "");
}

testing::AssertionResult judge_wine_side(const WineDifference& entry,
                                         bool answer,
                                         const std::string& wine) {
  if (wine.empty()) {
    if (answer == entry.windows_answer)
      return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "Windows was expected to do as it does (" << entry.name
           << "): " << entry.windows_does;
  }
  if (entry.wine_answer == entry.windows_answer || !differs_anywhere(entry))
    return testing::AssertionFailure()
           << entry.name << ": no Wine it was seen on differs by it, so it "
           << "marks no difference: the entry can go, and its marks with it "
           << "(wine_differences.cc)";
  const std::string as_windows =
      answer == entry.windows_answer ? "does what Windows does"
                                     : "does not do what Windows does";
  const WineSeen* seen = seen_on(entry, wine);
  if (!seen)
    return testing::AssertionFailure()
           << entry.name << ": never seen on Wine " << wine << ", which "
           << as_windows << " (" << entry.windows_does << "): look, and "
           << "enter Wine " << wine << " in the entry's Wines "
           << "(wine_differences.cc)";
  if (answer == (seen->differs ? entry.wine_answer : entry.windows_answer))
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << entry.name << ": Wine " << wine << " now " << as_windows << " ("
         << entry.windows_does << "), where the entry says it "
         << (seen->differs ? "does not" : "does")
         << ": look, and enter what it does (wine_differences.cc)";
}

testing::AssertionResult wine_side(const WineDifference& entry, bool answer) {
  const std::string wine = is_wine() ? wine_version() : "";
  testing::AssertionResult result = judge_wine_side(entry, answer, wine);
  if (result && !wine.empty() && seen_on(entry, wine)->differs)
    count(entry);
  return result;
}

std::string wine_side_summary() {
  int total = 0;
  std::string names;
  for (const auto& [name, n] : counts()) {
    total += n;
    names += (names.empty() ? "" : ", ") + name + " " + std::to_string(n);
  }
  return NETMEND_WINE_SIDE " " + std::to_string(total) +
         (is_wine() ? " on Wine " + wine_version() : "") +
         (names.empty() ? "" : " (" + names + ")");
}
