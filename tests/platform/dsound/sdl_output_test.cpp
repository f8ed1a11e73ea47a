// The SDL output on SDL's "disk" driver, which writes the mix to a file: a played buffer must
// turn up in the written samples.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/dsound.h"
#include "platform/testing/dsound.h"
#include "platform/win_kernel.h"

namespace {

// Plays a known pattern once through the DirectSound interface and looks for it in the float file
// that SDL's disk driver writes. The environment variables are set before the backend is selected
// and the device created, and the file is read only after the device is released, since samples
// may be unwritten until then. Pattern supplies both the samples put in the buffer and those
// expected in the file, so a sample altered on the way fails the test.
constexpr int kFrames = 2000;

// The ramp repeats every 500 frames and peaks at 500 * 40 = 20000, within 16 bits. The right
// channel is the left negated, so swapped channels are noticed. No value is zero (frame 0 gives 40
// and -40), which lets FindPattern treat zeros as leading silence.
int16_t Pattern(int frame, int channel) {
  return static_cast<int16_t>((frame % 500 + 1) * 40 * (channel ? -1 : 1));
}

std::vector<float> ReadFloats(const std::string& path) {
  std::vector<float> samples;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return samples;
  float buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, sizeof(float), 4096, f)) > 0) samples.insert(samples.end(), buffer, buffer + n);
  std::fclose(f);
  return samples;
}

// Where the pattern starts in interleaved stereo floats, or -1.
long FindPattern(const std::vector<float>& samples) {
  for (size_t i = 0; i + 2 * kFrames <= samples.size(); i += 2) {
    if (samples[i] == 0.0f) continue;
    bool all = true;
    for (int f = 0; f < kFrames && all; ++f)
      all = samples[i + 2 * f] == Pattern(f, 0) / 32768.0f &&
            samples[i + 2 * f + 1] == Pattern(f, 1) / 32768.0f;
    // The first nonzero left sample decides: the pattern must start there and run unbroken for
    // kFrames, with no second try further on.
    return all ? static_cast<long>(i) : -1;
  }
  return -1;
}

TEST(SdlOutputTest, APlayedBufferIsWrittenByTheDiskDriver) {
  char pattern[] = "/tmp/sdl_disk_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string file = std::string(pattern) + "/out.raw";
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  const std::string driver = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);  // write as fast as the mixer goes
  platform::testing::UseSdlAudioBackend();

  IDirectSound8* device = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
  ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLPOSITIONNOTIFY;
  desc.dwBufferBytes = kFrames * 4;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  void *p1, *p2;
  DWORD n1, n2;
  ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  auto* samples = static_cast<int16_t*>(p1);
  for (int f = 0; f < kFrames; ++f) {
    samples[2 * f] = Pattern(f, 0);
    samples[2 * f + 1] = Pattern(f, 1);
  }
  ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  IDirectSoundNotify* notify = nullptr;
  ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), S_OK);
  HANDLE stopped = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  DSBPOSITIONNOTIFY stop{DSBPN_OFFSETSTOP, stopped};
  ASSERT_EQ(notify->SetNotificationPositions(1, &stop), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

  // The output thread signals the stop once the buffer has been mixed to its end.
  EXPECT_EQ(WaitForSingleObject(stopped, 20000), WAIT_OBJECT_0);
  // Starts nonzero so that a GetStatus that writes nothing cannot pass for a stopped buffer.
  DWORD status = 1;
  EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  notify->Release();
  buffer->Release();
  device->Release();  // closes the output and flushes the file
  CloseHandle(stopped);

  EXPECT_GE(FindPattern(ReadFloats(file)), 0) << "the buffer's samples are not in " << file;
  std::remove(file.c_str());
  rmdir(pattern);
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
}

}  // namespace
