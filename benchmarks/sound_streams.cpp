// Sound figures: the decoding and mixing cost of the five streams and the system sounds playing
// at once, the decoding cost alone, and how long StreamPlayer::Play and StreamPlayer::Stop hold
// the main thread, each beside the decode it waited for when the main thread decoded whole
// rings and segments. Runs on the test audio backend (44,100 Hz stereo), which mixes only when
// pulled, so the figures are the work itself, not real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/dsound.h"
#include "platform/win_kernel.h"
#include "sound/ogg_file.h"
#include "sound/se_player.h"
#include "sound/sound_channel.h"
#include "sound/sound_manager.h"
#include "sound/stream_player.h"
#include "sound/stream_slot.h"
#include "support/ogg_files.h"  // the tests' file makers: signals, the Ogg encoder, WAV bytes

namespace {

constexpr int kRate = 44100;

double Seconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

LONGLONG Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

struct StreamUse {
  const char* name;
  int slot;
  int channel;
  int segments;
  int seconds;
};

// The configurations of the game's five streams while a scene plays.
constexpr StreamUse kFiveStreams[] = {
    {"Bgm", StreamSlot::Bgm, SoundChannel::Bgm, 32, 5},
    {"Voice", StreamSlot::Voice, SoundChannel::Voice, 30, 2},
    {"Se1", StreamSlot::Se1, SoundChannel::Se, 4, 20},
    {"Se2", StreamSlot::Se2, SoundChannel::Se, 16, 10},
    {"BacklogVoice", StreamSlot::BacklogVoice, SoundChannel::Voice, 1, 35},
};

constexpr StreamUse kPlayStalls[] = {
    {"BgmLoad_32x5s", StreamSlot::Bgm, SoundChannel::Bgm, 32, 5},
    {"TitleMusic_32x10s", StreamSlot::Bgm, SoundChannel::Bgm, 32, 10},
    {"Se1_4x20s", StreamSlot::Se1, SoundChannel::Se, 4, 20},
    {"Se2_16x10s", StreamSlot::Se2, SoundChannel::Se, 16, 10},
    {"ShortVoice_1x10s", StreamSlot::Voice, SoundChannel::Voice, 1, 10},
    {"LongVoice_30x2s", StreamSlot::Voice, SoundChannel::Voice, 30, 2},
    {"BacklogVoice_1x35s", StreamSlot::BacklogVoice, SoundChannel::Voice, 1, 35},
};

// Files made once per run in a folder of their own.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / "sound_streams_bench";
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "data" / "sysse");
    for (int i = 0; i < 5; ++i)
      sound_test::WriteOgg((path / ("stream" + std::to_string(i) + ".ogg")).string(), 2, kRate,
                           sound_test::Signal(2, kRate, 3 * kRate, 10 + i));
    std::vector<int16_t> click(kRate / 10);
    for (size_t i = 0; i < click.size(); ++i) click[i] = static_cast<int16_t>((i * 37) % 8000);
    for (const char* name : {"sysover.wav", "sysclick.wav"})
      std::ofstream(path / "data" / "sysse" / name, std::ios::binary)
          << sound_test::WavBytes(sound_test::PcmFormat(1, kRate, 16),
                                  sound_test::PcmBytes(click));
    return path;
  }();
  return folder;
}

std::string StreamFile(int i) { return (Folder() / ("stream" + std::to_string(i) + ".ogg")).string(); }

// A device on the test backend with the game's factors.
struct Device {
  Device() {
    platform::testing::UseTestAudioBackend(kRate, 2);
    ok = manager.Create(nullptr);
    manager.SetMasterFactor(1.0f);
    manager.SetChannelFactor(SoundChannel::Se, 0.9f);
    manager.SetChannelFactor(SoundChannel::Bgm, 0.9f);
    manager.SetChannelFactor(SoundChannel::System, 0.9f);
    manager.SetChannelFactor(SoundChannel::Voice, 1.0f);
  }
  ~Device() {
    manager.ReleaseAll();
    platform::testing::UseSdlAudioBackend();
  }
  SoundManager manager;
  bool ok = false;
};

// Waits until the refill thread has written everything it may ahead of the play position. (A
// one-segment ring always reports its one segment as due; its notification is not looked for.)
void WaitForRefills(StreamPlayer& player) {
  for (;;) {
    EnterCriticalSection(&player.lock);
    const bool caughtUp = !player.playing || player.threadDone ||
                          (player.fillBytes == 0 && player.dueSegments == 0 &&
                           !player.checkOwed &&
                           (player.segmentCount == 1 || player.SegmentsDue() == 0));
    LeaveCriticalSection(&player.lock);
    if (caughtUp) return;
    std::this_thread::yield();
  }
}

// What the main thread waited for before the refill thread decoded in chunks, measured on the
// same file in the same run: Play decoded the whole ring, and Stop could wait for the decoding
// of a whole segment. The longest of `rounds` decodes of `bytes` from the file's start.
double LongestDecode(uint32_t bytes, int rounds) {
  OggFile ogg;
  if (!ogg.Open(StreamFile(0).c_str())) return 0;
  ogg.loopFlags = OggLoopFlag::Whole;
  std::vector<char> out(bytes);
  double longest = 0;
  for (int i = 0; i < rounds; ++i) {
    ov_pcm_seek(&ogg.file, 0);
    const LONGLONG start = Now();
    ogg.Read(out.data(), static_cast<int>(out.size()));
    longest = std::max(longest, Seconds(Now() - start));
  }
  return longest;
}

// One iteration: one second of audio pulled as an SDL output would, in blocks of 1024 frames,
// with the five streams looping and a system sound started every tenth of a second.
void BM_FiveStreamsAndSystemSounds(benchmark::State& state) {
  const std::string folder = Folder().string();
  Device device;
  if (!device.ok) return state.SkipWithError("no test device");
  SePlayer over, click;
  over.Create(&device.manager, (folder + "/data/sysse/sysover.wav").c_str(), 10, 0);
  click.Create(&device.manager, (folder + "/data/sysse/sysclick.wav").c_str(), 10, 0);
  std::vector<std::unique_ptr<StreamPlayer>> streams;
  for (int i = 0; i < 5; ++i) {
    const StreamUse& use = kFiveStreams[i];
    auto player = std::make_unique<StreamPlayer>();
    player->Open(&device.manager, StreamFile(i).c_str(), use.channel, use.segments, use.seconds);
    player->SetLoop(1);
    player->Play(0, 0);
    streams.push_back(std::move(player));
  }
  const std::clock_t cpuStart = std::clock();
  int block = 0;
  for (auto _ : state) {
    for (int frames = 0; frames < kRate; frames += 1024) {
      if (++block % 4 == 0) (block % 8 ? over : click).Play(0, 0);
      benchmark::DoNotOptimize(platform::testing::PullMixedFrames(1024));
      for (auto& player : streams) WaitForRefills(*player);
    }
  }
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  state.counters["cpu_ms_per_audio_s"] = 1000.0 * cpu / static_cast<double>(state.iterations());
  for (auto& player : streams) player->Release();
}
BENCHMARK(BM_FiveStreamsAndSystemSounds)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One iteration: one second of 44,100 Hz stereo decoded from a looping file.
void BM_DecodeOneSecond(benchmark::State& state) {
  OggFile ogg;
  if (!ogg.Open(StreamFile(0).c_str())) return state.SkipWithError("no file");
  ogg.loopFlags = OggLoopFlag::Whole;
  std::vector<char> second(4 * kRate);
  for (auto _ : state) {
    ogg.Read(second.data(), static_cast<int>(second.size()));
    benchmark::DoNotOptimize(second.data());
  }
}
BENCHMARK(BM_DecodeOneSecond)->Unit(benchmark::kMillisecond);

// The player of a stall run: the stream use of the run's argument (its name the label) on the
// first file, looping. False, the run skipped, when it cannot be opened.
bool OpenStallPlayer(benchmark::State& state, Device& device, StreamPlayer& player) {
  const StreamUse& use = kPlayStalls[state.range(0)];
  state.SetLabel(use.name);
  if (!device.ok || !player.Open(&device.manager, StreamFile(0).c_str(), use.channel,
                                 use.segments, use.seconds)) {
    state.SkipWithError("no player");
    return false;
  }
  player.SetLoop(1);
  return true;
}

// Play on a stopped player: only the first chunk is decoded on the main thread. Beside the
// longest stall: the longest decode of the whole ring, what Play decoded before (same run).
void BM_PlayStall(benchmark::State& state) {
  Device device;
  StreamPlayer player;
  if (!OpenStallPlayer(state, device, player)) return;
  double longest = 0;
  for (auto _ : state) {
    const LONGLONG start = Now();
    player.Play(0, 0);
    longest = std::max(longest, Seconds(Now() - start));
    state.PauseTiming();
    WaitForRefills(player);
    player.Stop();
    state.ResumeTiming();
  }
  state.counters["longest_ms"] = 1000.0 * longest;
  state.counters["ref_whole_ring_decode_ms"] = 1000.0 * LongestDecode(player.bufferBytes, 5);
  player.Release();
}
BENCHMARK(BM_PlayStall)->DenseRange(0, 6)->Iterations(20)->Unit(benchmark::kMillisecond);

// Stop right after a segment has ended, while the refill thread decodes its refill, and Stop
// right after Play, while the refill thread decodes the rest of the ring: Stop waits for one
// chunk at most. Beside the longest stall: the longest decode of one whole segment, what Stop
// could wait for before (same run). A bounded count of iterations, so that the run takes
// seconds, not minutes.
void BM_StopStall(benchmark::State& state) {
  Device device;
  StreamPlayer player;
  if (!OpenStallPlayer(state, device, player)) return;
  const size_t segmentFrames = player.segmentBytes / player.format.nBlockAlign;
  double longest = 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    player.Play(0, 0);
    // A one-segment ring's refill thread is busy with its first fill until the segment ends.
    if (++round % 2 == 0 && player.segmentCount > 1) {
      WaitForRefills(player);
      platform::testing::PullMixedFrames(segmentFrames);  // the refill thread starts decoding
    }
    state.ResumeTiming();
    const LONGLONG start = Now();
    player.Stop();
    longest = std::max(longest, Seconds(Now() - start));
  }
  state.counters["longest_ms"] = 1000.0 * longest;
  state.counters["ref_segment_decode_ms"] = 1000.0 * LongestDecode(player.segmentBytes, 5);
  player.Release();
}
BENCHMARK(BM_StopStall)->DenseRange(0, 6)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
