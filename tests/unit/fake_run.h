// One run of a piece of the program over the fakes, as the program runs it.
#ifndef NETMEND_TESTS_FAKE_RUN_H_
#define NETMEND_TESTS_FAKE_RUN_H_

#include <functional>
#include <string>

#include "fake_etc.h"
#include "fake_system.h"
#include "system/console.h"
#include "system/process.h"

// Every fake afresh: |input| as all of standard input, |files| in the etc
// folder, an interpreter that runs.
inline void fake_start(const std::string& input, const FakeFolder& files = {}) {
  fake_system_reset(input, 4 * input.size() + 64);
  fake_etc_reset();
  fake_etc().files = files;
  fake_commands_reset();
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
