#include "hosts/instance.h"

#include <windows.h>

// A mutex in the global namespace is seen from every session. It is never
// released by hand: the system releases it when the process ends, also at
// Ctrl+C or when the window is closed, and a copy that finds it abandoned
// by one that was ended owns it all the same.
bool hold_hosts_files() {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "Global\\netmend-hosts-files");
  if (!mutex)
    // Made by a copy of another user that keeps it to itself; any other
    // failure leaves nothing to take turns by, and this copy goes on.
    return GetLastError() != ERROR_ACCESS_DENIED;
  const DWORD waited = WaitForSingleObject(mutex, 0);
  return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}
