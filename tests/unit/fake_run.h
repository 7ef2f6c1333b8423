// One run of a piece of the program over the fakes, as the program runs it.
#ifndef NETMEND_TESTS_FAKE_RUN_H_
#define NETMEND_TESTS_FAKE_RUN_H_

#include <functional>
#include <string>

#include "fake_command_start.h"
#include "fake_console.h"
#include "fake_environment.h"
#include "fake_files.h"
#include "fake_input_source.h"
#include "fake_program_end.h"
#include "fake_instance.h"
#include "person/console.h"
#include "person/program_end.h"

// Every fake afresh: |input| as all of standard input, from a file,
// |files| in the etc folder, an interpreter that runs.
inline void fake_start(const std::string& input, const FakeFolder& files = {}) {
  fake_console_reset();
  fake_input_source_reset(input);
  fake_files_reset();
  fake_files().files = files;
  fake_command_start_reset();
  fake_environment_reset();
  fake_instance_reset();
}

// The program in a console window of its own: its input is typed there,
// and a typed line's rest is dropped as a console's is.
inline void fake_set_own_window(bool own) {
  fake_console().own_window = own;
  fake_input_source().console = own;
}

// Runs |steps| to the program's end: the status it ended with, kExitDone
// when they returned. Output is flushed then, as at every end.
inline int run_to_end(const std::function<void()>& steps) {
  try {
    steps();
    console_flush();
    return kExitDone;
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
}

#endif  // NETMEND_TESTS_FAKE_RUN_H_
