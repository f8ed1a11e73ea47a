// The performance counter, the millisecond clocks and Sleep, on CLOCK_MONOTONIC or on the virtual
// clock of the tests. The counter runs at 10 MHz, as on current Windows.
#include <errno.h>
#include <time.h>

#include <atomic>
#include <thread>

#include "platform/kernel/state.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

namespace {

constexpr int64_t kCounterFrequency = 10'000'000;
// Comes to 100 ns per count. Dividing nanoseconds by it keeps the counter in 64 bits, where
// multiplying them by the frequency first would overflow after about 922 seconds.
constexpr int64_t kNsPerCount = 1'000'000'000 / kCounterFrequency;

std::atomic<bool> virtualClockOn{false};
std::atomic<int64_t> virtualNs{0};
std::atomic<bool> counterAvailable{true};

}  // namespace

namespace platform::detail {

int64_t RealTimeNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

int64_t NowNs() { return virtualClockOn.load() ? virtualNs.load() : RealTimeNs(); }

}  // namespace platform::detail

namespace platform::testing {

void UseVirtualClock(bool on) {
  virtualClockOn = on;
  // A wait fixes its kind of deadline when it starts, so one already blocked keeps its real
  // deadline after the virtual clock goes on.
  detail::WakeKernelWaiters();
}
bool VirtualClockActive() { return virtualClockOn; }
void SetVirtualTimeNs(int64_t nanoseconds) {
  virtualNs = nanoseconds;
  // Wakes come after the store, so a woken wait compares its virtual deadline with the new time;
  // otherwise it could sleep on to its real deadline.
  detail::WakeKernelWaiters();
}
void AdvanceClockNs(int64_t nanoseconds) {
  virtualNs += nanoseconds;
  detail::WakeKernelWaiters();
}
int64_t VirtualTimeNs() { return virtualNs; }
void SetHighResolutionCounterAvailable(bool available) { counterAvailable = available; }

}  // namespace platform::testing

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  const bool available = counterAvailable;
  frequency->QuadPart = available ? kCounterFrequency : 0;
  return available;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  const bool available = counterAvailable;
  count->QuadPart = available ? platform::detail::NowNs() / kNsPerCount : 0;
  return available;
}

// Wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction of two readings still gives the
// elapsed time across one wrap.
DWORD timeGetTime() { return static_cast<DWORD>(platform::detail::NowNs() / 1'000'000); }

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD milliseconds) {
  if (virtualClockOn) {
    if (milliseconds)
      platform::testing::AdvanceClockMs(milliseconds);
    else
      std::this_thread::yield();
    return;
  }
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  // 2500 ms becomes 2 s and 500,000,000 ns, as tv_nsec must stay below one second.
  timespec rest{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1'000'000};
  // A signal makes nanosleep store the unslept remainder in rest, so the retry sleeps only that.
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}
