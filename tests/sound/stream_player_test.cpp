// The Ogg Vorbis stream player on the test audio backend: the output compared sample by sample
// with an ov_read decode of the same file (device rate equal to the file's, volume 0, factor 1).
#include <atomic>
#include <memory>
#include <thread>

#include "platform/testing/dsound.h"
#include "platform/testing/platform.h"
#include "sound/sound_channel.h"
#include "sound/stream_player.h"
#include "sound_test_device.h"
#include "support/ogg_files.h"

namespace sound_test {
namespace {

using platform::testing::PullMixedFrames;

struct RingSetup {
  int segments;
  int seconds;
};
constexpr RingSetup kBgm{32, 5};         // 1250 frames a segment at 8 kHz mono
constexpr RingSetup kSe2{16, 10};        // 5000 frames
constexpr RingSetup kShortVoice{1, 10};  // 80000 frames
constexpr RingSetup kLongVoice{30, 2};   // 532 frames

class StreamPlayerTest : public SoundDeviceTest {
 protected:
  // A mono file of `frames` frames at the device rate.
  std::string MakeOgg(const std::string& name, int frames, unsigned seed = 1) {
    EXPECT_TRUE(WriteOgg(name, 1, kRate, Signal(1, kRate, frames, seed)));
    return name;
  }
  bool Open(const std::string& file, RingSetup setup) {
    return player.Open(&manager, file.c_str(), SoundChannel::Bgm, setup.segments, setup.seconds);
  }
  LONG BufferVolume() {
    LONG volume = 1;
    player.buffer->GetVolume(&volume);
    return volume;
  }
  // Pulls segment after segment until the stream ends by itself (at most `limit`); the count
  // of segments pulled goes to `played`.
  std::vector<float> PlayToEnd(int limit, int* played) {
    std::vector<float> out;
    *played = 0;
    while (player.playing && *played < limit) {
      const std::vector<float> part = PullSegments(player, 1);
      out.insert(out.end(), part.begin(), part.end());
      ++*played;
    }
    return out;
  }

  StreamPlayer player;
};

// ---- playing once -----------------------------------------------------------------------------

struct OnceCase {
  const char* name;
  RingSetup setup;
  int fileFrames;
  int segmentsPlayed;  // the stream ends right after the segment holding the last sample
};

class StreamPlaysOnce : public StreamPlayerTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(StreamPlaysOnce, PlaysTheWholeFileThenSilenceAndEndsAfterItsLastSegment) {
  const OnceCase& c = GetParam();
  const std::string file = MakeOgg("once.ogg", c.fileFrames);
  const std::vector<int16_t> decoded = DecodeOgg(file);
  ASSERT_EQ(decoded.size(), static_cast<size_t>(c.fileFrames));
  ASSERT_TRUE(Open(file, c.setup));
  ASSERT_TRUE(player.Play(0, 0));
  EXPECT_EQ(player.playing, 1);

  int played = 0;
  std::vector<float> out = PlayToEnd(c.segmentsPlayed + 5, &played);
  EXPECT_EQ(played, c.segmentsPlayed);
  EXPECT_EQ(player.playing, 0);
  EXPECT_EQ(MarkOf(player).threadDone, 1);
  // The stopped buffer adds nothing more.
  const std::vector<float> after = PullMixedFrames(SegmentFrames(player));
  out.insert(out.end(), after.begin(), after.end());
  EXPECT_TRUE(OutputMatches(out, decoded, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Setups, StreamPlaysOnce,
    ::testing::Values(
        // 2 s of sound effect in 0.625 s segments: four segments, the last one partly silent.
        OnceCase{"Se2TwoSeconds", kSe2, 2 * kRate, 4},
        // A 3 s voice in one 10 s segment: the voice, then the rest of the segment.
        OnceCase{"ShortVoice", kShortVoice, 3 * kRate, 1},
        // Longer than the 5 s ring: its last, partly filled segment is played too.
        OnceCase{"LongerThanRing", kBgm, 50400, 41},
        OnceCase{"EndsOnSegmentBoundary", kBgm, 8 * 1250, 8},
        OnceCase{"LongVoice", kLongVoice, 4000, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one-segment rings at another rate ---------------------------------------------------------

// The short-voice and backlog rings hold the whole file in one segment that the buffer plays
// once. The device runs at four times the file's rate and mixes in blocks that do not divide the
// segment, so the block that crosses the segment's end reaches past it: nothing of the file may
// come out again there, nor later.
struct OneSegmentCase {
  const char* name;
  int seconds;
  int fileFrames;
};

class OneSegmentRing : public SoundDeviceTest,
                       public ::testing::WithParamInterface<OneSegmentCase> {
 protected:
  OneSegmentRing() : SoundDeviceTest(44100) {}
};

TEST_P(OneSegmentRing, NothingOfTheFileComesOutAfterItsEnd) {
  const OneSegmentCase& c = GetParam();
  constexpr int kFileRate = 11025, kBlock = 1024;
  ASSERT_TRUE(WriteOgg("voice.ogg", 1, kFileRate, Signal(1, kFileRate, c.fileFrames, 7)));
  ASSERT_EQ(DecodeOgg("voice.ogg").size(), static_cast<size_t>(c.fileFrames));
  StreamPlayer player;
  ASSERT_TRUE(player.Open(&manager, "voice.ogg", SoundChannel::Voice, 1, c.seconds));
  ASSERT_NE(44100 * c.seconds % kBlock, 0);
  ASSERT_TRUE(player.Play(0, 0));

  const size_t endFrame = static_cast<size_t>(c.fileFrames) * 4;  // device frames of the file
  const size_t segmentEnd = static_cast<size_t>(c.seconds) * 44100;
  std::vector<float> out;
  while (out.size() / 2 < segmentEnd + 3 * kBlock) {
    ASSERT_TRUE(WaitForFill(player));
    const bool wasPlaying = player.playing;
    const std::vector<float> block = PullMixedFrames(kBlock);
    out.insert(out.end(), block.begin(), block.end());
    // Once a block has crossed the segment's end, the refill thread ends the stream.
    if (wasPlaying && out.size() / 2 >= segmentEnd) {
      for (int i = 0; i < 30000 && player.playing; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_EQ(player.playing, 0);
  EXPECT_EQ(MarkOf(player).threadDone, 1);
  bool heard = false;
  for (size_t f = 0; f < endFrame; ++f) heard = heard || out[2 * f] != 0.0f;
  EXPECT_TRUE(heard);
  for (size_t f = endFrame; f < out.size() / 2; ++f)
    ASSERT_EQ(out[2 * f], 0.0f) << "frame " << f << ", segment end " << segmentEnd;
  player.Release();
}

INSTANTIATE_TEST_SUITE_P(
    Rings, OneSegmentRing,
    ::testing::Values(OneSegmentCase{"ShortVoice", 10, 13120},  // 1.19 s
                      OneSegmentCase{"ShortVoiceFilledExactly", 10, 10 * 11025},
                      OneSegmentCase{"BacklogVoice", 35, 13120}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- chained files ----------------------------------------------------------------------------

// A chained file plays its links while they keep the format the stream was opened with; at the
// first link of other channels or another rate the data ends.
TEST_F(StreamPlayerTest, ChainedFilePlaysOnlyTheLinksOfItsFirstFormat) {
  const struct {
    const char* name;
    int firstChannels, secondChannels, secondRate;
    bool bothPlay;
  } cases[] = {
      {"StereoThenMono", 2, 1, kRate, false},
      {"MonoThenStereo", 1, 2, kRate, false},
      {"StereoThenOtherRate", 2, 2, 11025, false},
      {"MonoThenMono", 1, 1, kRate, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int frames = kRate + 300;
    ASSERT_TRUE(WriteOgg("first.ogg", c.firstChannels, kRate,
                         Signal(c.firstChannels, kRate, frames, 4), 1));
    ASSERT_TRUE(WriteOgg("second.ogg", c.secondChannels, c.secondRate,
                         Signal(c.secondChannels, c.secondRate, frames, 5), 2));
    ScratchFolder::Write("chain.ogg",
                         ScratchFolder::Read("first.ogg") + ScratchFolder::Read("second.ogg"));
    std::vector<int16_t> expected = DecodeOgg("first.ogg");
    if (c.bothPlay) {
      const std::vector<int16_t> second = DecodeOgg("second.ogg");
      expected.insert(expected.end(), second.begin(), second.end());
    }
    ASSERT_TRUE(Open("chain.ogg", kSe2));
    ASSERT_TRUE(player.Play(0, 0));
    int played = 0;
    std::vector<float> out = PlayToEnd(20, &played);
    const size_t segmentFrames = SegmentFrames(player);
    EXPECT_EQ(played, static_cast<int>((expected.size() / c.firstChannels + segmentFrames - 1) /
                                       segmentFrames));
    EXPECT_EQ(player.playing, 0);
    const std::vector<float> after = PullMixedFrames(segmentFrames);
    out.insert(out.end(), after.begin(), after.end());
    EXPECT_TRUE(OutputMatches(out, expected, c.firstChannels));
    player.Release();
  }
}

// ---- looping ----------------------------------------------------------------------------------

TEST_F(StreamPlayerTest, LoopSetBeforePlayRepeatsAFileShorterThanTheRingWithoutGap) {
  const std::string file = MakeOgg("loop.ogg", 10400);  // 8.32 segments
  const std::vector<int16_t> decoded = DecodeOgg(file);
  ASSERT_TRUE(Open(file, kBgm));
  player.SetLoop(1);
  ASSERT_TRUE(player.Play(0, 0));
  const std::vector<float> out = PullSegments(player, 3 * kBgm.segments + 5);
  EXPECT_EQ(player.playing, 1);
  EXPECT_TRUE(OutputMatches(out, Repeated(decoded, 15), 1));
}

TEST_F(StreamPlayerTest, LoopSetAfterPlayRepeatsAFileLongerThanTheRingWithoutGap) {
  const std::string file = MakeOgg("loop.ogg", 50400);
  const std::vector<int16_t> decoded = DecodeOgg(file);
  ASSERT_TRUE(Open(file, kBgm));
  ASSERT_TRUE(player.Play(0, 0));
  player.SetLoop(1);
  const std::vector<float> out = PullSegments(player, 100);  // almost three times the file
  EXPECT_EQ(player.playing, 1);
  EXPECT_TRUE(OutputMatches(out, Repeated(decoded, 3), 1));
}

TEST_F(StreamPlayerTest, LoopSetAfterPlayComesTooLateForAFileThatEndedInTheFirstFill) {
  const std::string file = MakeOgg("short.ogg", 10400);
  const std::vector<int16_t> decoded = DecodeOgg(file);
  ASSERT_TRUE(Open(file, kBgm));
  ASSERT_TRUE(player.Play(0, 0));
  player.SetLoop(1);
  int played = 0;
  const std::vector<float> out = PlayToEnd(40, &played);
  EXPECT_EQ(played, 9);
  EXPECT_TRUE(OutputMatches(out, decoded, 1));
}

// The first fill loops as the flags were at Play, but the flags the caller set are never seen to
// change while the refill thread writes (the game reads them between frames without the lock).
TEST_F(StreamPlayerTest, TheFirstFillLeavesTheLoopFlagsAsTheCallerSetThem) {
  const std::string file = MakeOgg("short.ogg", 4000);
  ASSERT_TRUE(Open(file, kBgm));
  for (int round = 0; round < 20; ++round) {
    player.SetLoop(1);
    ASSERT_TRUE(player.Play(0, 0));
    player.SetLoop(0);
    int seenLooping = 0;
    for (bool filled = false; !filled;) {
      // Reads spread over the time the refill thread holds the lock for a chunk.
      for (int i = 0; i < 1000; ++i) {
        seenLooping += *static_cast<volatile int*>(&player.ogg.loopFlags) != 0;
      }
      EnterCriticalSection(&player.lock);
      filled = player.threadDone || player.fillBytes == 0;
      LeaveCriticalSection(&player.lock);
    }
    EXPECT_EQ(seenLooping, 0) << round;
    EXPECT_EQ(player.ogg.loopFlags, 0);
  }
  // The ring still took the file looping: its first 5 s hold the 0.5 s file ten times.
  const std::vector<int16_t> decoded = DecodeOgg(file);
  EXPECT_TRUE(OutputMatches(PullSegments(player, kBgm.segments), Repeated(decoded, 10), 1));
}

TEST_F(StreamPlayerTest, LoopingFileWithoutSamplesEndsInsteadOfSeekingForEver) {
  const std::string file = MakeOgg("silent.ogg", 0);
  ASSERT_TRUE(Open(file, kBgm));
  player.SetLoop(1);
  ASSERT_TRUE(player.Play(0, 0));
  int played = 0;
  const std::vector<float> out = PlayToEnd(10, &played);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(player.playing, 0);
  EXPECT_TRUE(OutputMatches(out, {}, 1));
}

TEST_F(StreamPlayerTest, HoleInTheDataIsSkippedAndDecodingGoesOn) {
  const std::string whole = MakeOgg("whole.ogg", 20 * kRate);
  std::vector<std::string> pages = OggPages(ScratchFolder::Read(whole));
  ASSERT_GT(pages.size(), 8u);
  pages.erase(pages.begin() + static_cast<long>(pages.size() / 2));
  std::string damaged;
  for (const std::string& page : pages) damaged += page;
  ScratchFolder::Write("holed.ogg", damaged);
  const std::vector<int16_t> decoded = DecodeOgg("holed.ogg");
  ASSERT_GT(decoded.size(), static_cast<size_t>(15 * kRate));  // most of it is left

  ASSERT_TRUE(Open("holed.ogg", kSe2));
  ASSERT_TRUE(player.Play(0, 0));
  int played = 0;
  const std::vector<float> out = PlayToEnd(40, &played);
  EXPECT_LT(decoded.size(), static_cast<size_t>(20 * kRate));
  EXPECT_EQ(played, static_cast<int>((decoded.size() + 4999) / 5000));
  EXPECT_TRUE(OutputMatches(out, decoded, 1));
}

// ---- refills ----------------------------------------------------------------------------------

TEST_F(StreamPlayerTest, NotificationsThatCameWhileTheRefillWasLateAreAllRefilled) {
  const std::string file = MakeOgg("long.ogg", 50400);
  const std::vector<int16_t> decoded = DecodeOgg(file);
  ASSERT_TRUE(Open(file, kBgm));
  player.SetLoop(1);
  ASSERT_TRUE(player.Play(0, 0));
  std::vector<float> out = PullSegments(player, 2);
  // The refill thread cannot run while the test holds the player's lock: three segment ends
  // reach it as one wake-up.
  EnterCriticalSection(&player.lock);
  const std::vector<float> late = PullMixedFrames(3 * SegmentFrames(player));
  LeaveCriticalSection(&player.lock);
  out.insert(out.end(), late.begin(), late.end());
  bool caughtUp = false;
  for (int i = 0; i < 30000 && !caughtUp; ++i) {
    caughtUp = MarkOf(player).writeOffset == 5 * player.segmentBytes;
    if (!caughtUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(caughtUp);
  const std::vector<float> rest = PullSegments(player, 40);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_TRUE(OutputMatches(out, Repeated(decoded, 2), 1));
}

// A refill whose Lock fails ends the stream: the buffer stops, `playing` goes to 0 and the
// refill thread ends instead of waking on and on. A lost buffer is restored and locked once
// more, and only when that lock fails too does the stream end.
TEST_F(StreamPlayerTest, RefillThatCannotLockTheBufferEndsTheStream) {
  const struct {
    const char* name;
    HRESULT result;
    int failingLocks;
    bool ends;
  } cases[] = {
      {"LostThenRestored", DSERR_BUFFERLOST, 1, false},
      {"LostAgainAfterRestore", DSERR_BUFFERLOST, 2, true},
      {"LostForGood", DSERR_BUFFERLOST, -1, true},
      {"OtherError", DSERR_INVALIDCALL, 1, true},
  };
  const std::string file = MakeOgg("long.ogg", 50400);
  const std::vector<int16_t> decoded = DecodeOgg(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(file, kBgm));
    ASSERT_TRUE(player.Play(0, 0));
    std::vector<float> out = PullSegments(player, 2);
    platform::testing::FailDirectSoundCall(platform::testing::DirectSoundCall::Lock, c.result,
                                           c.failingLocks);
    // The end of segment 2 wakes the refill thread, which meets the failing Lock.
    const std::vector<float> third = PullSegments(player, 1);
    out.insert(out.end(), third.begin(), third.end());
    const std::vector<float> rest = c.ends ? PullMixedFrames(9 * SegmentFrames(player))
                                           : PullSegments(player, 9);
    out.insert(out.end(), rest.begin(), rest.end());
    if (c.ends) {
      EXPECT_EQ(player.playing, 0);
      EXPECT_EQ(MarkOf(player).threadDone, 1);
      ASSERT_NE(player.thread, nullptr);
      EXPECT_EQ(WaitForSingleObject(player.thread, 30'000), DWORD{WAIT_OBJECT_0});
      DWORD status = 0;
      player.buffer->GetStatus(&status);
      EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
      // The buffer stopped as the refill failed: three segments were heard, then silence.
      const size_t heardFrames = 3 * SegmentFrames(player);
      const std::vector<int16_t> heard(decoded.begin(), decoded.begin() + heardFrames);
      EXPECT_TRUE(OutputMatches(out, heard, 1));
    } else {
      EXPECT_EQ(player.playing, 1);
      EXPECT_TRUE(OutputMatches(out, decoded, 1));
    }
    platform::testing::ClearDirectSoundFailures();
    player.Release();
  }
}

TEST_F(StreamPlayerTest, PlayWhilePlayingRestartsFromTheFirstSample) {
  const std::string file = MakeOgg("long.ogg", 50400);
  const std::vector<int16_t> decoded = DecodeOgg(file);
  ASSERT_TRUE(Open(file, kBgm));
  ASSERT_TRUE(player.Play(0, 0));
  PullSegments(player, 37);  // past the first refills
  ASSERT_TRUE(player.Play(0, 0));
  EXPECT_EQ(player.playing, 1);
  EXPECT_TRUE(OutputMatches(PullSegments(player, 36), decoded, 1));
}

// ---- fades ------------------------------------------------------------------------------------

class StreamFadeTest : public StreamPlayerTest {
 protected:
  void SetUp() override {
    StreamPlayerTest::SetUp();
    ASSERT_TRUE(Open(MakeOgg("loop.ogg", 10400), kBgm));
    player.SetLoop(1);
  }
};

TEST_F(StreamFadeTest, FadeOutStopStepsDownEverySegmentAndEndsAtSilenceAfter32) {
  ASSERT_TRUE(player.Play(0, 0));
  ASSERT_TRUE(player.FadeOutStop(-300));
  for (int segment = 1; segment < 32; ++segment) {
    PullSegments(player, 1);
    ASSERT_EQ(BufferVolume(), -300 * segment) << segment;
    ASSERT_EQ(player.playing, 1) << segment;
  }
  PullSegments(player, 1);
  EXPECT_EQ(BufferVolume(), SoundVolumeMin);
  EXPECT_EQ(player.playing, 0);
  EXPECT_EQ(MarkOf(player).threadDone, 1);
}

TEST_F(StreamFadeTest, FadeToZeroBy500FromMinus4000TakesEightSegments) {
  player.FadeTo(0, 500);
  ASSERT_TRUE(player.Play(-4000, 0));
  EXPECT_EQ(BufferVolume(), -4000);
  for (int segment = 1; segment <= 8; ++segment) {
    PullSegments(player, 1);
    EXPECT_EQ(BufferVolume(), -4000 + 500 * segment) << segment;
  }
  EXPECT_EQ(player.ramp.flags & RampFlag::Volume, 0);
  PullSegments(player, 4);
  EXPECT_EQ(BufferVolume(), 0);
  EXPECT_EQ(player.playing, 1);
}

TEST_F(StreamFadeTest, FadeStepsGoThroughTheChannelFactor) {
  manager.SetChannelFactor(SoundChannel::Bgm, 0.5f);
  player.FadeTo(0, 500);
  ASSERT_TRUE(player.Play(-4000, 0));
  PullSegments(player, 2);
  EXPECT_EQ(BufferVolume(), manager.MapVolume(SoundChannel::Bgm, -3000));
}

TEST_F(StreamFadeTest, StopEndsAFadeOutSoThatItCannotStopTheNextPlay) {
  ASSERT_TRUE(player.Play(0, 0));
  ASSERT_TRUE(player.FadeOutStop(-300));
  PullSegments(player, 5);
  EXPECT_EQ(player.Stop(), 1);
  EXPECT_EQ(player.playing, 0);
  ASSERT_TRUE(player.Play(0, 0));
  PullSegments(player, 40);
  EXPECT_EQ(player.playing, 1);
  EXPECT_EQ(BufferVolume(), 0);
}

// Stop of a player that is not playing does nothing to its ramp: a fade-out to stop asked for
// before Play still runs, and a stream that ended at silence keeps its flags.
TEST_F(StreamFadeTest, StopOfAPlayerThatIsNotPlayingKeepsItsFadeOutStop) {
  ASSERT_TRUE(player.FadeOutStop(-300));
  EXPECT_EQ(player.Stop(), 1);
  EXPECT_EQ(player.ramp.flags, RampFlag::Volume | RampFlag::StopAtSilence);
  ASSERT_TRUE(player.Play(0, 0));
  int played = 0;
  PlayToEnd(40, &played);
  EXPECT_EQ(played, 32);
  EXPECT_EQ(player.playing, 0);
  EXPECT_EQ(player.ramp.flags, RampFlag::StopAtSilence);
  EXPECT_EQ(player.Stop(), 1);  // ended by itself
  EXPECT_EQ(player.ramp.flags, RampFlag::StopAtSilence);
  EXPECT_EQ(player.ramp.volume, SoundVolumeMin);
}

TEST_F(StreamFadeTest, FadeOutStopNeedsANegativeStep) {
  ASSERT_TRUE(player.Play(0, 0));
  EXPECT_FALSE(player.FadeOutStop(0));
  EXPECT_FALSE(player.FadeOutStop(300));
  EXPECT_EQ(player.ramp.flags, 0);
  player.FadeTo(-2000, 0);  // a step of 0 never arrives
  PullSegments(player, 3);
  EXPECT_EQ(BufferVolume(), 0);
  EXPECT_EQ(player.ramp.flags, RampFlag::Volume);
}

TEST_F(StreamFadeTest, LinearVolumeIsMappedThroughTheChannel) {
  manager.SetChannelFactor(SoundChannel::Bgm, 0.5f);
  ASSERT_TRUE(player.Play(0, 0));
  const struct {
    float factor;
    int volume;
  } cases[] = {{1.0f, 0}, {0.5f, -602}, {0.0f, SoundVolumeMin}, {2.0f, 0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(player.SetLinearVolume(c.factor));
    EXPECT_EQ(player.ramp.volume, c.volume) << c.factor;
    EXPECT_EQ(BufferVolume(), manager.MapVolume(SoundChannel::Bgm, c.volume)) << c.factor;
  }
}

// ---- stopping and releasing -------------------------------------------------------------------

TEST_F(StreamPlayerTest, StopPlayAndReleaseDuringPlayNeverSleepAndEndTheRefillThread) {
  platform::testing::UseVirtualClock(true);  // a Sleep would move the virtual clock
  auto heapPlayer = std::make_unique<StreamPlayer>();
  ASSERT_TRUE(heapPlayer->Open(&manager, MakeOgg("long.ogg", 50400).c_str(), SoundChannel::Bgm,
                               kBgm.segments, kBgm.seconds));
  StreamPlayer& p = *heapPlayer;
  const int64_t start = platform::testing::VirtualTimeNs();

  ASSERT_TRUE(p.Play(0, 0));
  PullSegments(p, 3);
  HANDLE oldStop = p.stopEvent;
  EXPECT_EQ(p.Stop(), 1);
  EXPECT_EQ(p.playing, 0);
  EXPECT_EQ(p.thread, nullptr);
  EXPECT_EQ(p.notify, nullptr);
  EXPECT_FALSE(SetEvent(oldStop));  // closed

  ASSERT_TRUE(p.Play(0, 0));
  PullSegments(p, 3);
  oldStop = p.stopEvent;
  ASSERT_TRUE(p.Play(0, 0));  // stops the running play first
  EXPECT_FALSE(SetEvent(oldStop));
  EXPECT_NE(p.thread, nullptr);
  PullSegments(p, 3);

  p.Release();
  EXPECT_EQ(p.buffer, nullptr);
  EXPECT_EQ(p.thread, nullptr);
  EXPECT_EQ(platform::testing::VirtualTimeNs(), start);
  heapPlayer.reset();  // a refill thread still running would touch freed memory
  EXPECT_TRUE(manager.sounds.empty());
}

TEST_F(StreamPlayerTest, StopPlayAndReleaseWhileTheOutputRunsOnAnotherThread) {
  const std::string file = MakeOgg("long.ogg", 50400);
  std::atomic<bool> done{false};
  std::thread output([&] {
    while (!done) PullMixedFrames(700);
  });
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(Open(file, kLongVoice));
    player.SetLoop(round % 2);
    ASSERT_TRUE(player.Play(0, 0));
    player.FadeOutStop(-300);
    ASSERT_TRUE(player.Play(-4000, 0));
    player.SetVolume(-100);
    player.Stop();
    ASSERT_TRUE(player.Play(0, 0));
    player.Release();
  }
  done = true;
  output.join();
  EXPECT_EQ(player.thread, nullptr);
}

TEST_F(StreamPlayerTest, StopOfAStreamThatEndedByItselfOnlyTidiesUp) {
  ASSERT_TRUE(Open(MakeOgg("short.ogg", 2000), kBgm));
  ASSERT_TRUE(player.Play(0, 0));
  int played = 0;
  PlayToEnd(10, &played);
  ASSERT_EQ(player.playing, 0);
  EXPECT_EQ(player.Stop(), 1);
  EXPECT_EQ(player.thread, nullptr);
  EXPECT_EQ(player.notify, nullptr);
  EXPECT_EQ(player.Stop(), 1);
  ASSERT_TRUE(player.Play(0, 0));  // and it plays again from the start
  EXPECT_EQ(player.playing, 1);
}

TEST_F(StreamPlayerTest, PlayFailsBeforeTheBufferStartsWhenNoThreadCanBeMade) {
  ASSERT_TRUE(Open(MakeOgg("long.ogg", 50400), kBgm));
  platform::testing::FailThreadCreation();
  const int played = player.Play(0, 0);
  platform::testing::FailThreadCreation(0);

  EXPECT_FALSE(played);
  EXPECT_EQ(player.playing, 0);
  EXPECT_EQ(player.notify, nullptr);
  EXPECT_EQ(player.thread, nullptr);
  DWORD status = 0;
  player.buffer->GetStatus(&status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
  ASSERT_TRUE(player.Play(0, 0));  // and it plays once threads can be made again
}

// ---- files that do not open -------------------------------------------------------------------

TEST_F(StreamPlayerTest, FilesThatAreNotOggVorbisDoNotOpenAndLeaveThePlayerInert) {
  const std::string good = ScratchFolder::Read(MakeOgg("good.ogg", 4000));
  ScratchFolder::Write("empty.ogg", "");
  ScratchFolder::Write("text.ogg", "this is not an Ogg Vorbis stream at all\r\n");
  ScratchFolder::Write("head.ogg", good.substr(0, 60));
  ScratchFolder::Write("riff.ogg", WavBytes(PcmFormat(1, kRate, 16), std::string(400, '\0')));
  // A chained file whose second link stops after its first page: its headers are missing.
  ASSERT_TRUE(WriteOgg("link.ogg", 1, kRate, Signal(1, kRate, 4000, 2), 2));
  ScratchFolder::Write("cutchain.ogg", good + OggPages(ScratchFolder::Read("link.ogg"))[0]);
  for (const char* file :
       {"missing.ogg", "empty.ogg", "text.ogg", "head.ogg", "riff.ogg", "cutchain.ogg"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(Open(file, kBgm));
    EXPECT_EQ(player.buffer, nullptr);
    EXPECT_FALSE(player.ogg.isOpen);
    EXPECT_TRUE(player.fileName.empty());
    EXPECT_FALSE(player.Play(0, 0));
    EXPECT_EQ(player.Stop(), 1);
    EXPECT_FALSE(player.SetVolume(0));
    EXPECT_FALSE(player.SetPan(0));
    EXPECT_FALSE(player.SetLinearVolume(1.0f));
    EXPECT_FALSE(player.FadeOutStop(-300));
    player.FadeTo(0, 500);
    player.SetLoop(1);
    EXPECT_EQ(player.ramp.flags, 0);
    EXPECT_EQ(player.ogg.loopFlags, 0);
  }
  EXPECT_TRUE(manager.sounds.empty());
}

TEST_F(StreamPlayerTest, NothingOpensWithoutADevice) {
  const std::string file = MakeOgg("good.ogg", 4000);
  SoundManager silent;
  EXPECT_FALSE(player.Open(&silent, file.c_str(), SoundChannel::Voice, 1, 10));
  EXPECT_EQ(player.buffer, nullptr);
  EXPECT_FALSE(player.Play(0, 0));
  player.Release();
  EXPECT_FALSE(player.ogg.isOpen);
}

// ---- buffer sizes -----------------------------------------------------------------------------

struct SizeCase {
  const char* name;
  RingSetup setup;
  uint32_t segmentBytes;
  uint32_t bufferBytes;
};

class StreamBufferSizes : public SoundDeviceTest, public ::testing::WithParamInterface<SizeCase> {
 protected:
  StreamBufferSizes() : SoundDeviceTest(44100) {}
};

TEST_P(StreamBufferSizes, SegmentsAndNotificationsAt44100HzStereo) {
  const SizeCase& c = GetParam();
  ASSERT_TRUE(WriteOgg("stereo.ogg", 2, 44100, Signal(2, 44100, 4410, 3)));
  StreamPlayer player;
  ASSERT_TRUE(player.Open(&manager, "stereo.ogg", SoundChannel::Se, c.setup.segments,
                          c.setup.seconds));
  EXPECT_EQ(player.segmentBytes, c.segmentBytes);
  EXPECT_EQ(player.bufferBytes, c.bufferBytes);
  EXPECT_EQ(player.bufferDesc.dwBufferBytes, c.bufferBytes);
  EXPECT_EQ(player.bufferDesc.dwFlags, 0x181C8u);
  EXPECT_EQ(player.format.nAvgBytesPerSec, 176400u);
  EXPECT_EQ(player.format.nBlockAlign, 4);

  ASSERT_TRUE(player.Play(0, 0));
  ASSERT_EQ(player.positions.size(), static_cast<size_t>(c.setup.segments));
  for (size_t i = 0; i < player.positions.size(); ++i) {
    EXPECT_EQ(player.positions[i].dwOffset, (i + 1) * c.segmentBytes - 1) << i;
    EXPECT_EQ(player.positions[i].hEventNotify, player.notifyEvent);
  }
  player.Release();
}

INSTANTIATE_TEST_SUITE_P(
    GameSetups, StreamBufferSizes,
    ::testing::Values(SizeCase{"BgmLoad", {32, 5}, 27560, 881920},
                      SizeCase{"TitleMusic", {32, 10}, 55124, 1763968},
                      SizeCase{"RestoredMusic", {16, 5}, 55124, 881984},
                      SizeCase{"RestoredEffects", {16, 5}, 55124, 881984},
                      SizeCase{"Se1", {4, 20}, 882000, 3528000},
                      SizeCase{"Se2", {16, 10}, 110248, 1763968},
                      SizeCase{"ShortVoice", {1, 10}, 1764000, 1764000},
                      SizeCase{"LongVoice", {30, 2}, 11760, 352800},
                      SizeCase{"BacklogVoice", {1, 35}, 6174000, 6174000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StreamPlayerTest, MonoSegmentsAreWholeFrames) {
  ASSERT_TRUE(Open(MakeOgg("mono.ogg", 800), kLongVoice));
  EXPECT_EQ(player.segmentBytes, 1064u);  // 32000 / 30 = 1066, down to a multiple of 4
  EXPECT_EQ(player.bufferBytes, 30u * 1064u);
  EXPECT_FALSE(player.Open(&manager, "mono.ogg", SoundChannel::Bgm, 0, 5));
}

}  // namespace
}  // namespace sound_test
