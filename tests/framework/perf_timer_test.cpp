#include "framework/perf_timer.h"

#include <gtest/gtest.h>

#include "platform/testing/platform.h"

namespace {

using platform::testing::AdvanceClockMs;

class PerfTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::UseVirtualClock(true);
    platform::testing::SetVirtualTimeNs(5'000'000'000);  // 5 s
  }
};

TEST_F(PerfTimerTest, LapAndPeekLapMeasureFromTheLastLap) {
  PerfTimer timer;
  timer.Start();
  timer.Resume();
  AdvanceClockMs(16);
  EXPECT_NEAR(timer.PeekLap(), 0.016, 1e-9);
  EXPECT_NEAR(timer.PeekLap(), 0.016, 1e-9);  // the mark stays
  AdvanceClockMs(4);
  EXPECT_NEAR(timer.Lap(), 0.020, 1e-9);  // same measure, and the mark moves
  EXPECT_NEAR(timer.PeekLap(), 0.0, 1e-9);
  AdvanceClockMs(30);
  EXPECT_NEAR(timer.Elapsed(), 0.050, 1e-9);
  EXPECT_NEAR(timer.AbsoluteSeconds(), 5.050, 1e-9);
}

TEST_F(PerfTimerTest, NeverStartedTimerMeasuresFromCounterZero) {
  PerfTimer timer;
  EXPECT_EQ(timer.stopped, 1);
  EXPECT_EQ(timer.remaining, -1);
  EXPECT_NEAR(timer.PeekLap(), 5.0, 1e-9);
}

TEST_F(PerfTimerTest, StartThenResumeRestarts) {
  PerfTimer timer;
  timer.Start();
  timer.Resume();
  AdvanceClockMs(500);
  timer.Start();
  timer.Resume();
  EXPECT_NEAR(timer.Elapsed(), 0.0, 1e-9);
  EXPECT_NEAR(timer.PeekLap(), 0.0, 1e-9);
}

// Calls IntervalElapsed every 16 ms for the given time and returns the call numbers that fired.
std::vector<int> Firings(PerfTimer& timer, double seconds, int count, bool whenExhausted,
                         int calls) {
  std::vector<int> fired;
  for (int i = 0; i < calls; ++i) {
    if (timer.IntervalElapsed(seconds, count, whenExhausted)) fired.push_back(i);
    AdvanceClockMs(16);
  }
  return fired;
}

TEST_F(PerfTimerTest, IntervalTests) {
  struct Case {
    const char* name;
    double seconds;
    int count;
    bool whenExhausted;
    int calls;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // 1 s at 16 ms a call: the first firing at call 63 (1.008 s); the next period is measured
      // from the call after a firing, so each later one comes 64 calls on.
      {"forever", 1.0, 0, false, 260, {63, 127, 191, 255}},
      {"negative count is forever", 1.0, -4, false, 140, {63, 127}},
      {"three times then never", 0.030, 3, false, 30, {2, 5, 8}},
  };
  for (const Case& c : cases) {
    PerfTimer timer;
    EXPECT_EQ(Firings(timer, c.seconds, c.count, c.whenExhausted, c.calls), c.expected) << c.name;
  }
}

TEST_F(PerfTimerTest, ExhaustedIntervalAnswersWhenExhausted) {
  PerfTimer timer;
  EXPECT_EQ(Firings(timer, 0.010, 3, true, 6), (std::vector<int>{1, 3, 5}));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(timer.IntervalElapsed(0.016, 3, true));
    AdvanceClockMs(1);
  }
  PerfTimer other;
  Firings(other, 0.016, 1, false, 4);
  EXPECT_FALSE(other.IntervalElapsed(0.0, 1, false));
}

TEST_F(PerfTimerTest, MillisecondFallbackClock) {
  platform::testing::SetHighResolutionCounterAvailable(false);
  PerfTimer timer;
  EXPECT_EQ(timer.hiRes, 0);
  EXPECT_EQ(timer.frequency, 1000);
  timer.Start();
  timer.Resume();
  platform::testing::AdvanceClockNs(1'700'000);  // 1.7 ms reads as a 1 ms step
  EXPECT_DOUBLE_EQ(timer.PeekLap(), 0.001);

  // Millisecond steps make an exact comparison possible: a difference equal to the interval
  // fires.
  PerfTimer interval;
  EXPECT_EQ(Firings(interval, 0.016, 2, false, 6), (std::vector<int>{1, 3}));
}

TEST_F(PerfTimerTest, MillisecondFallbackClockGoesOnAcrossItsWrap) {
  platform::testing::SetHighResolutionCounterAvailable(false);
  platform::testing::SetVirtualTimeNs((int64_t{1} << 32) * 1'000'000 - 10'000'000);  // 10 ms before
  PerfTimer timer;
  timer.Start();
  timer.Resume();
  AdvanceClockMs(30);
  EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.030);
  EXPECT_DOUBLE_EQ(timer.Lap(), 0.030);
  AdvanceClockMs(5);
  EXPECT_DOUBLE_EQ(timer.PeekLap(), 0.005);
}

}  // namespace
