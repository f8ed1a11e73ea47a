// The performance counter, the millisecond clocks, Sleep and timeouts, on the real clock and on
// the virtual clock of the tests.
#include <atomic>
#include <thread>

#include "kernel_test_support.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

namespace {

using kernel_test::KernelTest;
namespace pt = platform::testing;

// Runs the performance counter, the millisecond clocks, Sleep and timed waits against two time
// sources. Tests on the real clock use bounds, because a sleep may overrun, while tests on the
// virtual clock mostly compare exact values. Those switch the clock over first, then set or
// advance one nanosecond value from which the counter and both millisecond clocks are derived.
// RealTimeNs stays on real time throughout, so it measures how long a virtual wait really took.
constexpr int64_t kMs = 1'000'000;

int64_t Counter() {
  LARGE_INTEGER count;
  EXPECT_TRUE(QueryPerformanceCounter(&count));
  return count.QuadPart;
}

using KernelClockTest = KernelTest;

TEST_F(KernelClockTest, CounterRunsAt10MHz) {
  LARGE_INTEGER frequency;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10'000'000);
}

TEST_F(KernelClockTest, RealClockAdvancesWithSleep) {
  const int64_t counter = Counter();
  const DWORD ms = timeGetTime();
  Sleep(30);
  // 30 ms is 300,000 counts of 100 ns. Only a lower bound holds, since the scheduler may wake the
  // thread late.
  EXPECT_GE(Counter() - counter, 30 * 10'000);
  EXPECT_GE(timeGetTime() - ms, 29u);
  EXPECT_LE(GetTickCount() - timeGetTime(), 1u);
}

TEST_F(KernelClockTest, VirtualClockDrivesEveryReader) {
  pt::UseVirtualClock(true);
  EXPECT_TRUE(pt::VirtualClockActive());
  // The rows run in order on one clock and build on each other: 150 ns gives 1 count, and 2 ms
  // more makes 2,000,150 ns, which is 20,001 counts and 2 ms. Reordering the rows changes the
  // expected values.
  struct Step {
    int64_t setNs;  // -1: keep
    int64_t advanceNs;
    int64_t counter;
    DWORD ms;
  } steps[] = {
      {0, 0, 0, 0},
      {-1, 150, 1, 0},  // 100 ns per count, truncated
      {-1, 2 * kMs, 20'001, 2},
      {5'000 * kMs, 0, 50'000'000, 5'000},
      {-1, 999'999, 50'009'999, 5'000},  // a millisecond is counted once it is whole
  };
  for (const auto& s : steps) {
    // Zero is a real setting, so the first row puts the clock at 0; only negative values leave it
    // alone.
    if (s.setNs >= 0) pt::SetVirtualTimeNs(s.setNs);
    pt::AdvanceClockNs(s.advanceNs);
    EXPECT_EQ(Counter(), s.counter) << s.setNs << " + " << s.advanceNs;
    EXPECT_EQ(timeGetTime(), s.ms) << s.setNs << " + " << s.advanceNs;
    EXPECT_EQ(GetTickCount(), s.ms) << s.setNs << " + " << s.advanceNs;
  }
}

TEST_F(KernelClockTest, MillisecondClocksWrapAt2To32) {
  pt::UseVirtualClock(true);
  // Starts 5 ms short of the wrap, so advancing by 10 ms leaves 5. The shift needs the 64-bit one,
  // because an int cannot be shifted by 32.
  pt::SetVirtualTimeNs(((int64_t{1} << 32) - 5) * kMs);
  const DWORD before = timeGetTime();
  EXPECT_EQ(before, 0xFFFFFFFBu);
  pt::AdvanceClockMs(10);
  EXPECT_EQ(timeGetTime(), 5u);
  EXPECT_EQ(GetTickCount(), 5u);
  EXPECT_EQ(timeGetTime() - before, 10u);  // differences stay right across the wrap
  EXPECT_EQ(Counter(), ((int64_t{1} << 32) + 5) * 10'000);  // the counter does not wrap
}

TEST_F(KernelClockTest, SleepAdvancesTheVirtualClockAtOnce) {
  pt::UseVirtualClock(true);
  pt::SetVirtualTimeNs(1'000 * kMs);
  const int64_t realStart = platform::detail::RealTimeNs();
  Sleep(60'000);
  // A zero sleep must add nothing, or the exact 61,000 ms below would not match.
  Sleep(0);
  EXPECT_EQ(pt::VirtualTimeNs(), 61'000 * kMs);
  EXPECT_EQ(timeGetTime(), 61'000u);
  EXPECT_LT(platform::detail::RealTimeNs() - realStart, 5'000 * kMs);
}

TEST_F(KernelClockTest, TimedWaitEndsAtTheVirtualDeadline) {
  pt::UseVirtualClock(true);
  // Nothing ever signals this event, so the wait can end only through its timeout.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const int64_t realStart = platform::detail::RealTimeNs();
  // The waiter sets this last. The plain result variables are read only after the join, which
  // makes its writes visible here.
  std::atomic<bool> done{false};
  DWORD result = 0;
  int64_t waitedNs = 0;
  std::thread waiter([&] {
    const int64_t start = pt::VirtualTimeNs();
    result = WaitForSingleObject(event, 100'000);
    waitedNs = pt::VirtualTimeNs() - start;
    done = true;
  });
  // About 100 rounds cover the 100 s timeout. The clock may run on before the waiter wakes, hence
  // the lower bound on waitedNs.
  while (!done) {  // 1 s of virtual time per real millisecond
    Sleep(1'000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  waiter.join();
  EXPECT_EQ(result, WAIT_TIMEOUT);
  EXPECT_GE(waitedNs, 100'000 * kMs);
  // A limit of 30 s, well under the 100 s asked for, shows that virtual time ended the wait.
  EXPECT_LT(platform::detail::RealTimeNs() - realStart, 30'000 * kMs);
  CloseHandle(event);
}

TEST_F(KernelClockTest, TimedWaitUnderVirtualClockAlsoEndsInRealTime) {
  pt::UseVirtualClock(true);
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const int64_t realStart = platform::detail::RealTimeNs();
  EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);  // nobody advances the clock
  EXPECT_GE(platform::detail::RealTimeNs() - realStart, 50 * kMs);
  EXPECT_EQ(pt::VirtualTimeNs(), 0);
  CloseHandle(event);
}

TEST_F(KernelClockTest, WithoutHighResolutionCounter) {
  pt::SetHighResolutionCounterAvailable(false);
  LARGE_INTEGER value;
  // The 77 is a marker: reading 0 afterwards proves that the failing call wrote to the output.
  value.QuadPart = 77;
  EXPECT_FALSE(QueryPerformanceFrequency(&value));
  EXPECT_EQ(value.QuadPart, 0);
  value.QuadPart = 77;
  EXPECT_FALSE(QueryPerformanceCounter(&value));
  EXPECT_EQ(value.QuadPart, 0);
  platform::detail::ResetKernelTestState();
  EXPECT_TRUE(QueryPerformanceFrequency(&value));
}

TEST_F(KernelClockTest, ResetRestoresTheRealClock) {
  pt::UseVirtualClock(true);
  pt::SetVirtualTimeNs(123 * kMs);
  pt::FailWritesAfter(0);
  platform::detail::ResetKernelTestState();
  EXPECT_FALSE(pt::VirtualClockActive());
  EXPECT_EQ(pt::VirtualTimeNs(), 0);
  // All 100 bytes are granted, so the write limit of 0 set above is gone.
  EXPECT_EQ(platform::detail::ClaimWriteBytes(100), 100);
  // 123 ms is 1,230,000 counts. A counter still on the virtual value would equal that, so the
  // comparison is strict.
  EXPECT_GT(Counter(), 123 * 10'000);
}

}  // namespace
