#include "fake_process.h"

#include "person/console.h"
#include "person/process.h"

void end_program(int status) {
  console_flush();
  throw ProgramEnded{status};
}
