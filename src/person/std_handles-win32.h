// Whether one of the standard handles is a console, for the Win32 bodies
// of the console and the input.
#ifndef NETMEND_PERSON_STD_HANDLES_WIN32_H_
#define NETMEND_PERSON_STD_HANDLES_WIN32_H_

#include <windows.h>

// |which| is STD_INPUT_HANDLE, STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
inline bool std_handle_is_console(DWORD which) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

#endif  // NETMEND_PERSON_STD_HANDLES_WIN32_H_
