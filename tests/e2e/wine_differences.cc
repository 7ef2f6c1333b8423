#include "wine_differences.h"

#include <windows.h>

#include <map>
#include <set>

#include "wine.h"

// Each entry's question is the one its check asks
// (wine_differences_test.cc); the two answers are Windows' and Wine's.
const char kSeen[] = "wine-8.0 (Debian 8.0~repack-4)";

// Does a process keep the SystemRoot its parent gave it?
const WineDifference kSystemRootForced = {
    "SystemRootForced",
    "a process keeps the SystemRoot its parent gave it: the commands netmend "
    "starts act in the Windows folder the tests give it",
    "sets SystemRoot to its own Windows folder in every process: the attrib "
    "commands of choices 2 and 3 act on the system's hosts file, and netsh "
    "writes its log in the system's folder (commands_windows_dir())",
    true, false, kSeen};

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
    true, false, kSeen};

// Does MoveFileEx replace a read-only file?
const WineDifference kReadOnlyReplaced = {
    "ReadOnlyReplaced",
    "MoveFileEx refuses to replace a read-only file",
    "MoveFileEx replaces it; netmend refuses that itself first, so the "
    "tests of a read-only backup expect it kept on both",
    false, true, kSeen};

// Does "attrib -H -R" clear both marks of a hidden, read-only file?
const WineDifference kAttribLastFlagOnly = {
    "AttribLastFlagOnly",
    "attrib -H -R clears both marks of a hidden, read-only file",
    "attrib applies only the last of its flags and leaves the file hidden: "
    "the tests look at the marks of a hosts file made anew, never hidden",
    true, false, kSeen};

// Does the interpreter's cls write a form feed into redirected output?
const WineDifference kClsWritesNothing = {
    "ClsWritesNothing",
    "the interpreter's cls writes a form feed into redirected output",
    "Wine's cls writes nothing there, so a screen shows no cls: the tests "
    "take cls's bytes from the system (system_words.cc), and the German "
    "interpreter (german_cmd.cc) writes the form feed",
    true, false, kSeen};

namespace {

std::string wine_version() {
  using Version = const char*(CDECL*)();
  const auto version = reinterpret_cast<Version>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
  return std::string("Wine ") + (version ? version() : "");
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

bool wine_differs(const WineDifference&) { return is_wine(); }

testing::AssertionResult judge_wine_side(const WineDifference& entry,
                                         bool answer, bool under_wine) {
  if (!under_wine) {
    if (answer == entry.windows_answer)
      return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "Windows was expected to do as it does (" << entry.name
           << "): " << entry.windows_does;
  }
  if (entry.wine_answer == entry.windows_answer)
    return testing::AssertionFailure()
           << entry.name << ": its Wine side is its Windows side, so it "
           << "marks no difference: the entry can go, and its marks with it "
           << "(wine_differences.cc)";
  if (answer == entry.wine_answer)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << entry.name << ": " << wine_version()
         << " now does what Windows does (" << entry.windows_does
         << "), where " << entry.seen << " did not: the entry can go, and "
         << "its marks with it (wine_differences.cc)";
}

testing::AssertionResult wine_side(const WineDifference& entry, bool answer) {
  testing::AssertionResult result =
      judge_wine_side(entry, answer, is_wine());
  if (result && is_wine())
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
         (names.empty() ? "" : " (" + names + ")");
}
