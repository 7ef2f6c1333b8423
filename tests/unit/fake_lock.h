// The lock behind instance.h that one copy at a time takes for the hosts
// files.
#ifndef NETMEND_TESTS_FAKE_LOCK_H_
#define NETMEND_TESTS_FAKE_LOCK_H_

struct FakeLock {
  bool held_by_another_copy = false;
};
FakeLock& fake_lock();
void fake_lock_reset();

#endif  // NETMEND_TESTS_FAKE_LOCK_H_
