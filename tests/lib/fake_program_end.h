// The program's end behind program_end.h, for tests of the code above it: the
// end is thrown, after the flush the program does, so that a test can see
// its status.
#ifndef NETMEND_TESTS_FAKE_PROGRAM_END_H_
#define NETMEND_TESTS_FAKE_PROGRAM_END_H_

struct ProgramEnded {
  int status;
};

#endif  // NETMEND_TESTS_FAKE_PROGRAM_END_H_
