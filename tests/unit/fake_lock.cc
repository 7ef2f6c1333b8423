#include "fake_lock.h"

#include "system/instance.h"

namespace {

FakeLock lock_;

}  // namespace

FakeLock& fake_lock() { return lock_; }
void fake_lock_reset() { lock_ = FakeLock(); }

bool hold_hosts_files() { return !lock_.held_by_another_copy; }
