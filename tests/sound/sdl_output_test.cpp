// Sound through the SDL audio backend: the disk driver's written samples hold the system sounds
// and a looping stream; on the dummy driver a stream's refill keeps up with real time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/dsound.h"
#include "sound/se_player.h"
#include "sound/sound_channel.h"
#include "sound/sound_manager.h"
#include "sound/stream_player.h"
#include "sound_test_device.h"
#include "support/ogg_files.h"

namespace sound_test {
namespace {

constexpr int kSdlRate = 44100;  // the rate of the SDL output

// Chooses an SDL audio driver for the devices made while it lives.
class SdlDriver {
 public:
  SdlDriver(const char* driver, const std::string& file) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    previous_ = old ? old : "";
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    platform::testing::UseSdlAudioBackend();
  }
  ~SdlDriver() {
    setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");
  }

 private:
  std::string previous_;
};

// Waits (in steps of a few milliseconds, for at most about half a minute) until `done`.
template <typename Condition>
bool WaitUntil(Condition done) {
  for (int i = 0; i < 10000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  return false;
}

bool VoicePlaying(const WaveSound& voice) {
  DWORD status = 0;
  voice.buffer->GetStatus(&status);
  return status & DSBSTATUS_PLAYING;
}

uint32_t DecodedBytes(StreamPlayer& player) { return MarkOf(player).position; }

// The first index of `left` at which `pattern` starts, from `from` on; -1 when it is not there.
long Find(const std::vector<int>& left, const std::vector<int16_t>& pattern, size_t from) {
  for (size_t i = from; i + pattern.size() <= left.size(); ++i) {
    size_t k = 0;
    while (k < pattern.size() && left[i + k] == pattern[k]) ++k;
    if (k == pattern.size()) return static_cast<long>(i);
  }
  return -1;
}

std::vector<int16_t> Noise(int count, unsigned seed) {
  std::vector<int16_t> samples(count);
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    samples[i] = static_cast<int16_t>(static_cast<int>(seed >> 16) - 32768) / 3;
  }
  return samples;
}

TEST(SoundThroughSdl, DiskDriverRecordsTheSystemSoundsAndALoopingStream) {
  ScratchFolder folder("sound");
  const std::vector<int16_t> over = Noise(2205, 1), click = Noise(2205, 2);
  ScratchFolder::Write("data/sysse/sysover.wav",
                       WavBytes(PcmFormat(1, kSdlRate, 16), PcmBytes(over)));
  ScratchFolder::Write("data/sysse/sysclick.wav",
                       WavBytes(PcmFormat(1, kSdlRate, 16), PcmBytes(click)));
  ASSERT_TRUE(WriteOgg("loop.ogg", 1, kSdlRate, Signal(1, kSdlRate, kSdlRate / 2, 4)));
  const std::vector<int16_t> decoded = DecodeOgg("loop.ogg");
  const std::string recording = (folder.Root() / "output.raw").string();
  {
    SdlDriver driver("disk", recording);
    SoundManager manager;
    ASSERT_TRUE(manager.Create(nullptr));
    SePlayer overSound, clickSound;
    ASSERT_TRUE(overSound.Create(&manager, "data/sysse/sysover.wav", 10, 0));
    ASSERT_TRUE(clickSound.Create(&manager, "data/sysse/sysclick.wav", 10, 0));
    // One after the other, so that each sound is alone in the mix.
    ASSERT_TRUE(overSound.Play(0, 0));
    ASSERT_TRUE(WaitUntil([&] { return !VoicePlaying(overSound.voices[0]); }));
    ASSERT_TRUE(clickSound.Play(0, 0));
    ASSERT_TRUE(WaitUntil([&] { return !VoicePlaying(clickSound.voices[0]); }));

    StreamPlayer stream;  // long voices' ring: 2 s in segments of 1/15 s
    ASSERT_TRUE(stream.Open(&manager, "loop.ogg", SoundChannel::Voice, 30, 2));
    stream.SetLoop(1);
    ASSERT_TRUE(stream.Play(0, 0));
    // Three seconds of refills: a second past the end of the 2 s ring's first fill.
    const uint32_t target = stream.bufferBytes + 3 * stream.format.nAvgBytesPerSec;
    ASSERT_TRUE(WaitUntil([&] { return DecodedBytes(stream) >= target; }));
    EXPECT_EQ(stream.playing, 1);
    stream.Release();
    manager.ReleaseAll();
  }

  const std::string bytes = ScratchFolder::Read(recording);
  ASSERT_GT(bytes.size(), 0u);
  std::vector<int> left(bytes.size() / 8);
  for (size_t i = 0; i < left.size(); ++i) {
    float sample;
    std::memcpy(&sample, bytes.data() + 8 * i, sizeof sample);
    left[i] = ToPcm(sample);
  }
  const long overAt = Find(left, over, 0);
  ASSERT_GE(overAt, 0) << "hover sound";
  const long clickAt = Find(left, click, overAt + over.size());
  ASSERT_GE(clickAt, 0) << "click sound";
  const long streamAt = Find(left, decoded, clickAt + click.size());
  ASSERT_GE(streamAt, 0) << "stream";
  // The file loops without a gap, past the first fill of the ring and into the refills.
  const size_t laps = (left.size() - streamAt) / decoded.size();
  ASSERT_GE(laps, 5u);
  for (size_t lap = 1; lap < laps; ++lap)
    EXPECT_EQ(Find(left, decoded, streamAt + lap * decoded.size()),
              static_cast<long>(streamAt + lap * decoded.size()))
        << "lap " << lap;
}

TEST(SoundThroughSdl, DummyDriverStreamRefillKeepsUpForSeconds) {
  ScratchFolder folder("sound");
  ASSERT_TRUE(WriteOgg("music.ogg", 2, kSdlRate, Signal(2, kSdlRate, kSdlRate, 6)));
  SdlDriver driver("dummy", "");
  SoundManager manager;
  ASSERT_TRUE(manager.Create(nullptr));
  StreamPlayer stream;
  ASSERT_TRUE(stream.Open(&manager, "music.ogg", SoundChannel::Voice, 30, 2));
  stream.SetLoop(1);
  ASSERT_TRUE(stream.Play(0, 0));
  const uint32_t segments = static_cast<uint32_t>(stream.segmentCount);
  // Segments the play position is ahead of the refills, watched until three seconds of sound
  // were decoded past the first fill; while the first fill goes on, the play position must stay
  // behind it.
  uint32_t worstLag = 0;
  bool overtook = false;
  const uint32_t target = stream.bufferBytes + 3 * stream.format.nAvgBytesPerSec;
  ASSERT_TRUE(WaitUntil([&] {
    EnterCriticalSection(&stream.lock);
    DWORD cursor = 0;
    stream.buffer->GetCurrentPosition(&cursor, nullptr);
    if (stream.firstLapBytes > 0) {
      overtook = overtook || cursor >= stream.writeOffset;
    } else {
      const uint32_t lag =
          (cursor / stream.segmentBytes + segments - stream.writeOffset / stream.segmentBytes) %
          segments;
      worstLag = std::max(worstLag, lag);
    }
    const uint32_t decodedBytes = stream.ogg.position;
    LeaveCriticalSection(&stream.lock);
    return decodedBytes >= target;
  }));
  EXPECT_EQ(stream.playing, 1);
  EXPECT_FALSE(overtook) << "the play position overtook the first fill";
  EXPECT_LT(worstLag, segments / 2) << "the refills fell behind the play position";
  std::printf("worst refill lag: %u of %u segments\n", worstLag, segments);
  stream.Release();
}

}  // namespace
}  // namespace sound_test
