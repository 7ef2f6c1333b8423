// Win32 calls that write a string into a buffer of the caller's. For the
// Win32 bodies of system/ only.
#ifndef NETMEND_SYSTEM_WIN32_STRING_H_
#define NETMEND_SYSTEM_WIN32_STRING_H_

#include <windows.h>

#include <string>

// The string that |call(buffer, size)| writes. |call| returns the length
// it wrote, without the closing zero, when the buffer was large enough;
// the size it needs, with the zero, when it was not; 0 when it fails. The
// buffer grows until the string fits, however often what it is changes
// between two calls. Empty when the call fails.
template <typename Call>
std::string string_from(Call call) {
  std::string text(MAX_PATH, '\0');
  for (;;) {
    const DWORD size = call(&text[0], DWORD(text.size()));
    if (size < text.size()) {
      text.resize(size);
      return text;
    }
    text.resize(size > text.size() ? size : 2 * text.size());
  }
}

#endif  // NETMEND_SYSTEM_WIN32_STRING_H_
