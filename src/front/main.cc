// netmend: tries to bring back a failed Internet connection by running the
// system's own repair commands, one menu choice per run.

#include <new>

#include "front/menu.h"
#include "person/program_end.h"

namespace {

// Running out of memory ends the program quietly, with what was written so
// far flushed; no exception ever leaves main.
void out_of_memory() { end_program(kExitOutOfMemory); }

}  // namespace

int main() {
  std::set_new_handler(out_of_memory);
  write_banner();
  run_choice(show_main_menu());
  end_program(kExitDone);
}
