// What the report holds of a failure whose message names a folder as the
// system's ANSI calls give it ("Jürgen" is 0xFC in code page 1252): the
// report is UTF-8 XML all the same (main.cc). It fails on purpose, so it
// runs only when asked (package_test.sh --start reads the report back).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Report, DISABLED_FailsNamingAFolderInTheAnsiCodePage) {
  char name[32];
  const int size = WideCharToMultiByte(CP_ACP, 0, L"J\u00fcrgen", -1, name,
                                       sizeof name, nullptr, nullptr);
  ADD_FAILURE() << "C:\\Users\\" << std::string(name, size > 0 ? size - 1 : 0)
                << " (code page " << GetACP() << ")";
}

}  // namespace
