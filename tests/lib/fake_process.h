// The program's end behind process.h, for tests of the code above it: the
// end is thrown, after the flush the program does, so that a test can see
// its status.
#ifndef NETMEND_TESTS_FAKE_PROCESS_H_
#define NETMEND_TESTS_FAKE_PROCESS_H_

struct ProgramEnded {
  int status;
};

#endif  // NETMEND_TESTS_FAKE_PROCESS_H_
