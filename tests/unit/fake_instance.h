// The lock behind instance.h that one copy at a time takes for the hosts
// files.
#ifndef NETMEND_TESTS_FAKE_LOCK_H_
#define NETMEND_TESTS_FAKE_LOCK_H_

struct FakeInstance {
  bool held_by_another_copy = false;
};
FakeInstance& fake_instance();
void fake_instance_reset();

#endif  // NETMEND_TESTS_FAKE_LOCK_H_
