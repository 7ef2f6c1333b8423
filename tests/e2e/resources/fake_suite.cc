// A stand-in for e2e_tests.exe beside run-tests.cmd, for the test of
// run-tests.cmd itself: it writes what run-tests.cmd told it (whether the
// run is disposable, and its own command line) and ends with the status
// FAKE_SUITE_STATUS names, as the suite would end with its own.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main() {
  char disposable[16] = "";
  GetEnvironmentVariableA("NETMEND_DISPOSABLE", disposable,
                          sizeof disposable);
  char status[16] = "0";
  GetEnvironmentVariableA("FAKE_SUITE_STATUS", status, sizeof status);
  std::printf("disposable=%s\ncommand line: %s\n", disposable,
              GetCommandLineA());
  return std::atoi(status);
}
