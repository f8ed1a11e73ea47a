// A sound device on the test output, and helpers to make, fill and hear buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/testing/dsound.h"
#include "platform/win_kernel.h"

namespace dsound_test {

// Gives sound tests a device whose mixed output they pull themselves, frame by frame, so time
// advances only as far as a test asks. SetUp opens a stereo device; the helpers create buffers and
// events and record them in lists that TearDown releases. A typical test makes a buffer, plays it,
// calls Pull, then looks at the samples, the cursor, the status or the events. TearDown ends by
// checking that no buffer or device is still alive, which catches references a test forgot.
constexpr DWORD kAllControls =
    DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPOSITIONNOTIFY;

inline WAVEFORMATEX PcmFormat(WORD channels, WORD bits, DWORD rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = bits;
  // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz the next line gives 176400
  // bytes per second.
  format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  return format;
}

// -32768 becomes exactly -1.0, while 32767 stays just below 1.0.
inline float Sample16(int16_t value) { return value / 32768.0f; }

class DsoundTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;

  void SetUp() override { OpenDevice(kRate, 2); }

  void TearDown() override {
    // Drops one reference per buffer. A test that releases a buffer itself must take it out of the
    // list first.
    for (IDirectSoundBuffer* buffer : buffers_) buffer->Release();
    buffers_.clear();
    for (HANDLE event : events_) CloseHandle(event);
    events_.clear();
    if (device_) device_->Release();
    device_ = nullptr;
    platform::testing::UseSdlAudioBackend();
    EXPECT_EQ(platform::testing::LiveSoundBufferCount(), 0u);
    EXPECT_EQ(platform::testing::LiveSoundDeviceCount(), 0u);
  }

  // Replaces the device by one on a test output of the given rate and channel count.
  void OpenDevice(int rate, int channels) {
    // SetUp has already opened a device, so a test that wants another output calls this again,
    // before making its buffers.
    if (device_) device_->Release();
    device_ = nullptr;
    platform::testing::UseTestAudioBackend(rate, channels);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device_, nullptr), DS_OK);
  }

  // A buffer released by the fixture; null when CreateSoundBuffer fails.
  IDirectSoundBuffer* MakeBuffer(const WAVEFORMATEX& format, DWORD bytes,
                                 DWORD flags = kAllControls) {
    // The descriptor wants a pointer to a non-const format, hence the copy.
    WAVEFORMATEX copy = format;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &copy;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(device_->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
    buffers_.push_back(buffer);
    return buffer;
  }

  // Writes raw bytes from `offset` on through Lock and Unlock (wrapping as Lock does).
  static void WriteBytes(IDirectSoundBuffer* buffer, DWORD offset, const void* data, DWORD bytes) {
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // A failed ASSERT leaves only this helper; the calling test runs on, marked as failed.
    ASSERT_EQ(buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, data, n1);
    // The second part exists only when the range wraps. Writing 8 bytes at offset 396 of a
    // 400-byte buffer gives n1 = 4 and n2 = 4, so this copy starts at data + 4.
    if (p2) std::memcpy(p2, static_cast<const BYTE*>(data) + n1, n2);
    ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  }
  static void Write16(IDirectSoundBuffer* buffer, const std::vector<int16_t>& samples,
                      DWORD offset = 0) {
    // The offset counts bytes, not samples.
    WriteBytes(buffer, offset, samples.data(), static_cast<DWORD>(samples.size() * 2));
  }

  // A buffer of `frames` frames of 16-bit samples, filled with `value(frame, channel)`.
  template <class F>
  IDirectSoundBuffer* MakeFilled16(WORD channels, DWORD rate, DWORD frames, F value,
                                   DWORD flags = kAllControls) {
    IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(channels, 16, rate), frames * channels * 2,
                                            flags);
    if (buffer == nullptr) return nullptr;
    std::vector<int16_t> samples;
    // Frames outside and channels inside give the interleaved order that PCM needs.
    for (DWORD f = 0; f < frames; ++f)
      for (WORD c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(value(f, c)));
    Write16(buffer, samples);
    return buffer;
  }

  HANDLE MakeEvent() {
    // Auto-reset and initially unsignalled: a successful wait resets the event, so Signalled
    // reports one signal once.
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    events_.push_back(event);
    return event;
  }
  static bool Signalled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

  static std::vector<float> Pull(size_t frames) {
    return platform::testing::PullMixedFrames(frames);
  }
  static DWORD PlayCursor(IDirectSoundBuffer* buffer) {
    // The odd start value shows up in a comparison if the call writes nothing.
    DWORD play = 0xDEAD, write = 0xDEAD;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    return play;
  }
  static DWORD Status(IDirectSoundBuffer* buffer) {
    DWORD status = 0xDEAD;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return status;
  }

  IDirectSound8* device_ = nullptr;
  std::vector<IDirectSoundBuffer*> buffers_;
  std::vector<HANDLE> events_;
};

}  // namespace dsound_test
