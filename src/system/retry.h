// The one rule for a step that the system refuses for a moment: a file
// that another program has open (a scanner, an indexer or a backup agent
// glances at a file right after it changes, which is when the hosts store
// looks at it and moves it), or a start of the command interpreter that
// the system could not make just then (a loaded system refuses one now and
// then). Such a step is tried again after each of these waits, in
// milliseconds; one that can never succeed fails at once. Which refusals
// are for a moment is the caller's to say: the hosts store's for files
// (hosts_store.cc), the command runner's for starts (command_runner.cc).
#ifndef NETMEND_SYSTEM_RETRY_H_
#define NETMEND_SYSTEM_RETRY_H_

#include "system/files.h"

constexpr unsigned kRetryWaitsMs[] = {10, 20, 40, 80, 160, 320, 500, 500, 500};
constexpr unsigned kTries = sizeof kRetryWaitsMs / sizeof *kRetryWaitsMs + 1;
constexpr unsigned kRetryWaitedMs = [] {
  unsigned total = 0;
  for (unsigned ms : kRetryWaitsMs)
    total += ms;
  return total;
}();
static_assert(kTries == 10 && kRetryWaitedMs == 2130,
              "the READMEs say: ten tries, about two seconds");

// Calls |step|, which returns 0 or the system's error number, again after
// each of kRetryWaitsMs while |for_a_moment| says of its error that it
// may pass; returns the last error. True in |gave_up| when the last try
// was still refused for a moment.
template <typename Step, typename ForAMoment>
unsigned long retry_while_refused(Step step, ForAMoment for_a_moment,
                                  bool* gave_up = nullptr) {
  for (unsigned tries = 1;; ++tries) {
    const unsigned long error = step();
    const bool passing = error != 0 && for_a_moment(error);
    if (!passing || tries == kTries) {
      if (gave_up)
        *gave_up = passing;
      return error;
    }
    sleep_ms(kRetryWaitsMs[tries - 1]);
  }
}

#endif  // NETMEND_SYSTEM_RETRY_H_
