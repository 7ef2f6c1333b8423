// Which interpreter the commands run through, from COMSPEC and PATH alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/interpreter.h"
#include "system/paths.h"

namespace {

TEST(Paths, OnlyPathsThatNameOnePlaceAreAbsolute) {
  const struct {
    const char* path;
    bool absolute;
  } cases[] = {
      {"C:\\Windows", true},
      {"C:\\", true},  // a drive's root alone
      {"c:/", true},
      {"c:/tools", true},
      {"\\\\server\\share", true},
      {"\\\\?\\C:\\Windows", true},
      {"//server/share", true},
      {"C:", false},       // the current directory of drive C
      {"C:tools", false},  // relative to it
      {"\\Windows", false},  // on the current drive
      {"/Windows", false},
      {".", false},
      {".\\bin", false},
      {"..\\bin", false},
      {"bin", false},
      {"", false},
      {"1:\\x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_absolute_path(c.path), c.absolute) << c.path;
}

TEST(Interpreter, ComspecElseTheFirstCmdExeOnTheAbsolutePathEntries) {
  const std::set<std::string> files = {
      "C:\\Windows\\system32\\cmd.exe", "C:\\a\\CMD.EXE",
      "C:\\with blanks\\CMD.EXE",       "\\\\server\\share\\CMD.EXE",
      "C:/tools\\CMD.EXE",              ".\\CMD.EXE",
      "bin\\CMD.EXE",                   "C:bin\\CMD.EXE",
      "\\rooted\\CMD.EXE",              "CMD.EXE",
      "D:\\CMD.EXE",
  };
  const auto is_file = [&files](const std::string& path) {
    return files.count(path) > 0;
  };
  const struct {
    const char* name;
    std::string comspec, path, found;
  } cases[] = {
      {"COMSPEC", "C:\\Windows\\system32\\cmd.exe", "C:\\a",
       "C:\\Windows\\system32\\cmd.exe"},
      {"COMSPEC naming nothing gets no fallback", "C:\\none\\cmd.exe",
       "C:\\a", ""},
      {"COMSPEC relative", "CMD.EXE", "C:\\a", ""},
      {"COMSPEC dot", ".\\CMD.EXE", "C:\\a", ""},
      {"COMSPEC rooted on the current drive", "\\rooted\\CMD.EXE", "C:\\a",
       ""},
      {"COMSPEC drive-relative", "C:bin\\CMD.EXE", "C:\\a", ""},
      {"PATH", "", "C:\\a", "C:\\a\\CMD.EXE"},
      {"PATH, trailing separator", "", "C:\\a\\", "C:\\a\\CMD.EXE"},
      {"PATH, empty and missing entries first", "", ";C:\\none;;C:\\a",
       "C:\\a\\CMD.EXE"},
      {"PATH in its order", "", "C:\\with blanks;C:\\a",
       "C:\\with blanks\\CMD.EXE"},
      {"PATH, quoted entry", "", "\"C:\\with blanks\"",
       "C:\\with blanks\\CMD.EXE"},
      {"PATH, quoted entry before others", "",
       "\"C:\\with blanks\";C:\\a", "C:\\with blanks\\CMD.EXE"},
      {"PATH, a drive's root", "", "C:\\none;D:\\", "D:\\CMD.EXE"},
      {"COMSPEC at a drive's root", "D:\\CMD.EXE", "C:\\a",
       "D:\\CMD.EXE"},
      {"PATH, UNC", "", "\\\\server\\share", "\\\\server\\share\\CMD.EXE"},
      {"PATH, slash after the drive", "", "C:/tools", "C:/tools\\CMD.EXE"},
      {"PATH, dot passed over", "", ".;C:\\a", "C:\\a\\CMD.EXE"},
      {"PATH, subfolder passed over", "", "bin;C:\\a", "C:\\a\\CMD.EXE"},
      {"PATH, drive-relative passed over", "", "C:bin;C:\\a",
       "C:\\a\\CMD.EXE"},
      {"PATH, rooted passed over", "", "\\rooted;C:\\a", "C:\\a\\CMD.EXE"},
      {"PATH, relative only", "", "bin;.", ""},
      {"nothing set", "", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(interpreter_path(c.comspec, c.path, is_file), c.found)
        << c.name;
}

}  // namespace
