#include "person/program_end.h"

#include <windows.h>

#include <cstdlib>

#include "person/console.h"

void end_program(int status) {
  console_flush();
  ExitProcess(UINT(status));
}

// No exception ever leaves main (running out of memory ends the program
// through end_program), so std::terminate can only mean a fault. The C++
// runtime's own handler would name the exception's type, and for that pull
// its 46 KiB name demangler into this program of some 200 KiB; defined here, it
// ends the program as abort does, and the demangler stays out.
namespace __gnu_cxx {
void __verbose_terminate_handler() { abort(); }
}  // namespace __gnu_cxx
