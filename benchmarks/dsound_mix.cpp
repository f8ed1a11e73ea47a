// Mixing cost of the DirectSound layer: one second of 44.1 kHz stereo output with the game's
// busiest load, five streaming buffers (music, voice, two effects, backlog voice) and the two
// system sounds, mixed on the test output so that only the mixer is measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/dsound.h"
#include "platform/testing/dsound.h"

namespace {

constexpr int kOutputRate = 44100;

IDirectSoundBuffer* MakeBuffer(IDirectSound8* device, WORD channels, DWORD rate, DWORD seconds,
                               DWORD flags) {
  WAVEFORMATEX format{WAVE_FORMAT_PCM, channels, rate, rate * channels * 2u,
                      static_cast<WORD>(channels * 2), 16, 0};
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = flags;
  desc.dwBufferBytes = seconds * format.nAvgBytesPerSec;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
  void *p1, *p2;
  DWORD n1, n2;
  buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER);
  auto* samples = static_cast<int16_t*>(p1);
  for (DWORD i = 0; i < n1 / 2; ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.01 * (channels + rate / 11025.0)));
  buffer->Unlock(p1, n1, p2, n2);
  return buffer;
}

void BM_MixOneSecondSevenBuffers(benchmark::State& state) {
  platform::testing::UseTestAudioBackend(kOutputRate, 2);
  IDirectSound8* device = nullptr;
  if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr))) {
    state.SkipWithError("no device");
    return;
  }
  const DWORD streamFlags = 0x181C8, waveFlags = 0x80E0;
  std::vector<IDirectSoundBuffer*> buffers = {
      MakeBuffer(device, 2, 44100, 5, streamFlags),  // music
      MakeBuffer(device, 1, 22050, 2, streamFlags),  // voice, resampled
      MakeBuffer(device, 2, 44100, 5, streamFlags),  // effect 1
      MakeBuffer(device, 2, 48000, 5, streamFlags),  // effect 2, resampled
      MakeBuffer(device, 1, 44100, 2, streamFlags),  // backlog voice
      MakeBuffer(device, 1, 22050, 1, waveFlags),    // system sounds
      MakeBuffer(device, 1, 22050, 1, waveFlags),
  };
  LONG volume = 0;
  for (IDirectSoundBuffer* buffer : buffers) {
    buffer->SetVolume(volume -= 300);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
  }
  for (auto _ : state) {
    std::vector<float> out = platform::testing::PullMixedFrames(kOutputRate);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["audio_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  for (IDirectSoundBuffer* buffer : buffers) buffer->Release();
  device->Release();
  platform::testing::UseSdlAudioBackend();
}
BENCHMARK(BM_MixOneSecondSevenBuffers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
