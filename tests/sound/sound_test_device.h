// A sound manager on the test audio backend, and helpers that pull its mixed output one stream
// segment at a time, waiting each time until the stream's refill thread has dealt with it and
// has written the ring ahead of the play position.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/dsound.h"
#include "support/scratch_folder.h"
#include "support/stream_fill.h"
#include "sound/sound_manager.h"
#include "sound/stream_player.h"

namespace sound_test {

// Test-backend output rate of the fixtures: the rate of their files, so that samples pass the
// mixer unchanged.
inline constexpr int kRate = 8000;

class SoundDeviceTest : public ::testing::Test {
 protected:
  explicit SoundDeviceTest(int rate = kRate) : rate_(rate) {}
  void SetUp() override {
    platform::testing::UseTestAudioBackend(rate_, 2);
    ASSERT_TRUE(manager.Create(nullptr));
  }
  void TearDown() override {
    manager.ReleaseAll();
    platform::testing::UseSdlAudioBackend();
  }

  ScratchFolder folder{"sound"};
  SoundManager manager;

 private:
  int rate_;
};

// What the refill thread changes when it deals with a notification.
struct RefillMark {
  uint32_t writeOffset;
  uint32_t position;
  uint8_t threadDone;
  bool operator==(const RefillMark&) const = default;
};

inline RefillMark MarkOf(StreamPlayer& player) {
  EnterCriticalSection(&player.lock);
  RefillMark mark{player.writeOffset, player.ogg.position, player.threadDone};
  LeaveCriticalSection(&player.lock);
  return mark;
}

// Waits until the mark moves away from `before`; false when it does not within many seconds.
inline bool WaitForRefill(StreamPlayer& player, const RefillMark& before) {
  for (int i = 0; i < 30000; ++i) {
    if (!(MarkOf(player) == before)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

inline uint32_t SegmentFrames(const StreamPlayer& player) {
  return player.segmentBytes / player.format.nBlockAlign;
}

// Pulls `segments` segments of output (stereo floats); after each one waits for the refill
// while the stream is still running.
inline std::vector<float> PullSegments(StreamPlayer& player, int segments) {
  std::vector<float> out;
  for (int i = 0; i < segments; ++i) {
    EXPECT_TRUE(WaitForFill(player)) << "segment " << i;
    const RefillMark before = MarkOf(player);
    const std::vector<float> part = platform::testing::PullMixedFrames(SegmentFrames(player));
    out.insert(out.end(), part.begin(), part.end());
    if (!before.threadDone) {
      EXPECT_TRUE(WaitForRefill(player, before)) << "segment " << i;
      EXPECT_TRUE(WaitForFill(player)) << "segment " << i;
    }
  }
  return out;
}

// The 16-bit value of a mixed output sample played at full volume.
inline int ToPcm(float sample) { return static_cast<int>(sample * 32768.0f); }

// Compares stereo output with interleaved samples of `channels` channels, a mono file feeding
// both sides; past the end of `expected` the output must be silent. Reports the first
// difference.
inline ::testing::AssertionResult OutputMatches(const std::vector<float>& output,
                                                const std::vector<int16_t>& expected,
                                                int channels, size_t startFrame = 0) {
  const size_t frames = output.size() / 2;
  for (size_t f = 0; f < frames; ++f) {
    for (int side = 0; side < 2; ++side) {
      const size_t index = (startFrame + f) * channels + (channels == 2 ? side : 0);
      const int want = index < expected.size() ? expected[index] : 0;
      const int got = ToPcm(output[2 * f + side]);
      if (got != want)
        return ::testing::AssertionFailure()
               << "output frame " << f << " side " << side << ": " << got << ", expected "
               << want << " (sample " << index << " of " << expected.size() << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// `times` copies of the samples one after the other.
inline std::vector<int16_t> Repeated(const std::vector<int16_t>& samples, int times) {
  std::vector<int16_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

}  // namespace sound_test
