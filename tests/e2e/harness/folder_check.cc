// Before any test: the folders the tests work in must be namable in the
// system's ANSI code page, since the tests, as netmend, call the system's
// ANSI functions (a user folder such as C:\Users\Jürgen is, on a Windows
// whose code page has the ü). A TEMP folder or a folder of the package
// with a letter outside it is named in one sentence, and the program ends
// with status 2 before gtest runs anything. Read through the wide
// functions, which see the letters as they are.
#include "harness/folder_check.h"

#include <windows.h>

namespace {

bool fits_the_ansi_code_page(const std::wstring& text) {
  if (GetACP() == CP_UTF8)
    return true;
  BOOL lost = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS,
                                       text.c_str(), int(text.size()),
                                       nullptr, 0, nullptr, &lost);
  return size > 0 && !lost;
}

std::wstring temp_folder() {
  wchar_t path[MAX_PATH + 1];
  const DWORD size = GetTempPathW(MAX_PATH + 1, path);
  return size > 0 && size <= MAX_PATH ? std::wstring(path, size) : L"";
}

std::wstring package_folder() {
  wchar_t path[MAX_PATH];
  const std::wstring own(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return own.substr(0, own.find_last_of(L'\\'));
}

// |sentence| as the console shows it, or in UTF-8 into a file or a pipe.
void say(const std::wstring& sentence) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode, written;
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, sentence.c_str(), DWORD(sentence.size()), &written,
                  nullptr);
    return;
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, sentence.c_str(),
                                       int(sentence.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, sentence.c_str(), int(sentence.size()),
                      &bytes[0], size, nullptr, nullptr);
  WriteFile(out, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

// Before every other initializer: the screens of texts.h ask the system
// for its words, in folders of TEMP, as the program starts.
struct CheckedFirst {
  CheckedFirst() {
    const std::wstring unfit = folder_unfit_for_the_tests();
    if (!unfit.empty()) {
      say(unfit);
      ExitProcess(2);
    }
  }
};
__attribute__((init_priority(101))) const CheckedFirst checked_first;

}  // namespace

std::wstring folder_unfit_for_the_tests() {
  const struct {
    const wchar_t* name;
    std::wstring path;
  } folders[] = {{L"The TEMP folder", temp_folder()},
                 {L"The folder of the tests", package_folder()}};
  for (const auto& folder : folders) {
    if (fits_the_ansi_code_page(folder.path))
      continue;
    return std::wstring(folder.name) + L" " + folder.path +
           L" has letters that this Windows' ANSI code page (" +
           std::to_wstring(GetACP()) +
           L") cannot hold, so no test was run: run them with TEMP and "
           L"the tests in folders whose names it can hold, such as "
           L"C:\\netmend-tests.\r\n";
  }
  return L"";
}
