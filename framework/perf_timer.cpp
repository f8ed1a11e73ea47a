/*
 * Measures time as differences between 64-bit tick counts, scaled to seconds. The constructor
 * picks the tick source and its scale, and Raw reads it. Laps and elapsed time go through Now,
 * which can return a frozen stopTime, while intervals and absolute time use Raw directly.
 */
#include "framework/perf_timer.h"

#include "platform/windows.h"

PerfTimer::PerfTimer()
    : hiRes(0),
      stopped(1),
      stopTime(0),
      frequency(1000),
      lapMark(0),
      startMark(0),
      intervalMark(0),
      remaining(-1),
      secondsPerTick(0.0) {
  LARGE_INTEGER f;
  if (QueryPerformanceFrequency(&f) && f.QuadPart > 0) {
    hiRes = 1;
    frequency = f.QuadPart;
  }
  secondsPerTick = 1.0 / static_cast<double>(frequency);
}

int64_t PerfTimer::Raw() {
  if (hiRes) {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
  }
  const uint32_t ms = timeGetTime();
  // A reading below the last one counts as a wrap, so Raw must run at least once in each 2^32 ms,
  // about 49.7 days.
  if (ms < lastClockMs) ++clockWraps;
  lastClockMs = ms;
  return (clockWraps << 32) + static_cast<int64_t>(ms);
}

int64_t PerfTimer::Now() {
  if (hiRes && stopTime != 0) return stopTime;
  return Raw();
}

void PerfTimer::Start() {
  startMark = lapMark = Now();
  stopTime = 0;
  stopped = 0;
}

void PerfTimer::Resume() {
  if (stopped) startMark += Now() - stopTime;
  stopTime = 0;
  lapMark = Now();
  stopped = 0;
}

double PerfTimer::PeekLap() { return static_cast<double>(Now() - lapMark) * secondsPerTick; }

double PerfTimer::Lap() {
  // One reading serves as both this lap's end and the next one's start, so no ticks fall between
  // laps.
  const int64_t now = Now();
  const double seconds = static_cast<double>(now - lapMark) * secondsPerTick;
  lapMark = now;
  return seconds;
}

double PerfTimer::Elapsed() { return static_cast<double>(Now() - startMark) * secondsPerTick; }

double PerfTimer::AbsoluteSeconds() { return static_cast<double>(Raw()) * secondsPerTick; }

bool PerfTimer::IntervalElapsed(double seconds, int count, bool whenExhausted) {
  // A zero mark means no interval is running. A count of 0 or less rearms remaining to 1 each time
  // and so repeats endlessly; a positive count loads only while remaining is negative, so 2 gives
  // true twice, then whenExhausted.
  if (intervalMark == 0) {
    if (count <= 0)
      remaining = 1;
    else if (remaining < 0)
      remaining = count;
    intervalMark = Raw();
  }
  if (remaining >= 1) {
    if (static_cast<double>(Raw() - intervalMark) * secondsPerTick >= seconds) {
      --remaining;
      intervalMark = 0;
      return true;
    }
    return false;
  }
  return whenExhausted;
}
