#include "system/environment.h"

#include "system/win32_string.h"

std::string environment_value(const char* name) {
  return string_from([name](char* buffer, DWORD size) {
    return GetEnvironmentVariableA(name, buffer, size);
  });
}

std::string system_windows_directory() {
  return string_from([](char* buffer, DWORD size) {
    return DWORD(GetSystemWindowsDirectoryA(buffer, size));
  });
}

std::string system_error_text(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string sentence;
  if (length != 0) {
    // The console shows its output code page; with no console, standard
    // error is read as the OEM code page, as every console tool writes it.
    UINT code_page = GetConsoleOutputCP();
    if (code_page == 0)
      code_page = CP_OEMCP;
    const int size = WideCharToMultiByte(code_page, 0, text, int(length),
                                         nullptr, 0, nullptr, nullptr);
    sentence.resize(size > 0 ? size : 0);
    if (size > 0)
      WideCharToMultiByte(code_page, 0, text, int(length), &sentence[0], size,
                          nullptr, nullptr);
  }
  LocalFree(text);
  return sentence;
}
