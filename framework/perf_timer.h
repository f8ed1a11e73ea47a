// High-resolution timer in seconds: a lap mark, a start mark and a one-shot or repeating
// interval test. Falls back to the millisecond clock where no performance counter exists.
#pragma once

#include <cstdint>

class PerfTimer {
 public:
  PerfTimer();

  void Start();
  void Resume();
  double PeekLap();
  double Lap();
  double Elapsed();
  double AbsoluteSeconds();
  bool IntervalElapsed(double seconds, int count, bool whenExhausted);

  int hiRes;
  int stopped;
  int64_t stopTime;
  int64_t frequency;
  int64_t lapMark;
  int64_t startMark;
  int64_t intervalMark;
  int remaining;
  double secondsPerTick;

 private:
  // The raw counter, or the millisecond clock widened to 64 bits so that measuring goes on
  // across its wrap after 2^32 ms.
  int64_t Raw();
  // Raw, or stopTime while the timer is stopped at a mark.
  int64_t Now();

  uint32_t lastClockMs = 0;
  int64_t clockWraps = 0;
};
