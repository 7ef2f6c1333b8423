// GoogleTest's Notification is written with std::mutex, which the win32
// thread model of MinGW lacks; this one, on a Win32 event, takes its place.
#ifndef NETMEND_TESTS_GTEST_NOTIFICATION_H_
#define NETMEND_TESTS_GTEST_NOTIFICATION_H_

#include <windows.h>

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~Notification() { CloseHandle(event_); }
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;
  void Notify() { SetEvent(event_); }
  void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

 private:
  HANDLE event_;
};

}  // namespace internal
}  // namespace testing

#define GTEST_HAS_NOTIFICATION_ 1

#endif  // NETMEND_TESTS_GTEST_NOTIFICATION_H_
