#include "fake_program_end.h"

#include "person/console.h"
#include "person/program_end.h"

void end_program(int status) {
  console_flush();
  throw ProgramEnded{status};
}
