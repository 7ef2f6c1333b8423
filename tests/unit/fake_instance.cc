#include "fake_instance.h"

#include "hosts/instance.h"

namespace {

FakeInstance lock_;

}  // namespace

FakeInstance& fake_instance() { return lock_; }
void fake_instance_reset() { lock_ = FakeInstance(); }

bool hold_hosts_files() { return !lock_.held_by_another_copy; }
