// Waiting for a stream player's refill thread: on the test audio backend output is pulled by the
// test, so before it pulls, the thread must have written what it may write ahead of the play
// position.
#pragma once

// <thread> brings the durations; <chrono> itself holds a literal that CP932 cannot encode.
#include <thread>

#include "sound/stream_player.h"

namespace sound_test {

// Waits until the refill thread has written all that it may write ahead of the play position
// (or the stream has ended, or never started); false when it does not within many seconds.
inline bool WaitForFill(StreamPlayer& player) {
  if (player.buffer == nullptr) return true;  // not open: no lock, no thread
  for (int i = 0; i < 300000; ++i) {
    EnterCriticalSection(&player.lock);
    const bool done = player.threadDone || player.notify == nullptr ||
                      (player.fillBytes == 0 && player.dueSegments == 0 && !player.checkOwed);
    LeaveCriticalSection(&player.lock);
    if (done) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

}  // namespace sound_test
