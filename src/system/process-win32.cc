#include "system/process.h"

#include <windows.h>

#include "system/console.h"

void end_program(int status) {
  console_flush();
  ExitProcess(UINT(status));
}
