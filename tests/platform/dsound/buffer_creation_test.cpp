// Devices and buffers that are refused, and controls a buffer was not made with.
#include "dsound_fixture.h"

namespace dsound_test {
namespace {

using CreationTest = DsoundTest;

// Each row is sent through one descriptor, and the limits are tried on both sides: DSBSIZE_MIN
// passes and one byte less fails, and the same goes for the lowest and highest rates.
TEST_F(CreationTest, CreateSoundBufferRefusesWhatDirectSoundRefuses) {
  struct Case {
    const char* what;
    WAVEFORMATEX format;
    DWORD bytes;
    DWORD flags;
    DWORD descSize;
    HRESULT expected;
  };
  // A frame here is 2 channels of 2 bytes, so 4 bytes. A size of 400 makes 100 whole frames, while
  // 402 leaves 2 bytes over and is refused as a partial frame.
  const WAVEFORMATEX stereo16 = PcmFormat(2, 16, 44100);
  WAVEFORMATEX floatFormat = stereo16;
  // The tag alone changes, so the refusal can't come from the other fields, which still describe
  // valid 16-bit stereo.
  floatFormat.wFormatTag = 3;
  WAVEFORMATEX wrongAlign = stereo16;
  // Contradicts the 4 bytes that two 16-bit channels take.
  wrongAlign.nBlockAlign = 2;
  // The descriptor size of 36 is the one with a 4-byte format pointer: four DWORDs, the pointer
  // and a 16-byte GUID. It must be accepted also where sizeof(DSBUFFERDESC) is larger, while 0
  // matches no known layout.
  const Case cases[] = {
      {"the stream buffer", stereo16, 881920, 0x181C8, sizeof(DSBUFFERDESC), DS_OK},
      {"a WAV buffer", PcmFormat(1, 16, 22050), 5000, 0x80E0, sizeof(DSBUFFERDESC), DS_OK},
      {"the 32-bit size", stereo16, 400, 0, 36, DS_OK},
      {"the smallest", PcmFormat(1, 8, 8000), DSBSIZE_MIN, 0, sizeof(DSBUFFERDESC), DS_OK},
      {"the lowest rate", PcmFormat(1, 8, DSBFREQUENCY_MIN), 4, 0, sizeof(DSBUFFERDESC), DS_OK},
      {"the highest rate", PcmFormat(1, 8, DSBFREQUENCY_MAX), 4, 0, sizeof(DSBUFFERDESC), DS_OK},
      {"too small", PcmFormat(1, 8, 8000), DSBSIZE_MIN - 1, 0, sizeof(DSBUFFERDESC), DSERR_INVALIDPARAM},
      {"too large", PcmFormat(1, 8, 8000), DSBSIZE_MAX + 1, 0, sizeof(DSBUFFERDESC), DSERR_INVALIDPARAM},
      {"a partial frame", stereo16, 402, 0, sizeof(DSBUFFERDESC), DSERR_INVALIDPARAM},
      {"not PCM", floatFormat, 400, 0, sizeof(DSBUFFERDESC), DSERR_BADFORMAT},
      {"3 channels", PcmFormat(3, 16, 44100), 600, 0, sizeof(DSBUFFERDESC), DSERR_BADFORMAT},
      {"24 bits", PcmFormat(2, 24, 44100), 600, 0, sizeof(DSBUFFERDESC), DSERR_BADFORMAT},
      {"a wrong block align", wrongAlign, 400, 0, sizeof(DSBUFFERDESC), DSERR_BADFORMAT},
      {"rate too low", PcmFormat(1, 8, DSBFREQUENCY_MIN - 1), 4, 0, sizeof(DSBUFFERDESC), DSERR_INVALIDPARAM},
      {"rate too high", PcmFormat(1, 8, DSBFREQUENCY_MAX + 1), 4, 0, sizeof(DSBUFFERDESC), DSERR_INVALIDPARAM},
      {"an unknown size", stereo16, 400, 0, 0, DSERR_INVALIDPARAM},
      {"both locations", stereo16, 400, DSBCAPS_LOCHARDWARE | DSBCAPS_LOCSOFTWARE, sizeof(DSBUFFERDESC), DSERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The descriptor takes a pointer to a format that isn't const, so the const row is copied
    // first.
    WAVEFORMATEX format = c.format;
    DSBUFFERDESC desc{};
    desc.dwSize = c.descSize;
    desc.dwFlags = c.flags;
    desc.dwBufferBytes = c.bytes;
    desc.lpwfxFormat = &format;
    // A non-null start makes the null check below prove that a refused call clears the pointer.
    IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected);
    if (c.expected == DS_OK) {
      ASSERT_NE(buffer, nullptr);
      buffer->Release();
    } else {
      EXPECT_EQ(buffer, nullptr);
    }
  }
  // Zero initialisation leaves lpwfxFormat null, while size and byte count are valid.
  DSBUFFERDESC noFormat{};
  noFormat.dwSize = sizeof(noFormat);
  noFormat.dwBufferBytes = 400;
  IDirectSoundBuffer* buffer = nullptr;
  EXPECT_EQ(device_->CreateSoundBuffer(&noFormat, &buffer, nullptr), DSERR_INVALIDPARAM);
  // Accepted buffers were released in the loop, so a count above 0 would mean a leak, perhaps from
  // a refused call.
  EXPECT_EQ(platform::testing::LiveSoundBufferCount(), 0u);
}

TEST_F(CreationTest, ControlsNeedTheirFlagAndValuesInRange) {
  // Flags of 0 ask for no controls, so even values within range are refused. The second buffer
  // uses the default flags of MakeBuffer, which allow volume and pan, and there the range decides.
  IDirectSoundBuffer* bare = MakeBuffer(PcmFormat(2, 16, kRate), 400, 0);
  ASSERT_NE(bare, nullptr);
  LONG value;
  EXPECT_EQ(bare->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(bare->GetVolume(&value), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(bare->SetPan(100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(bare->SetFrequency(22050), DSERR_CONTROLUNAVAIL);

  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), 400);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->SetVolume(DSBVOLUME_MIN - 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetVolume(DSBVOLUME_MAX + 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetPan(DSBPAN_LEFT - 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
  // The refused volumes must not have changed the setting, which is still 0, or full volume.
  EXPECT_EQ(buffer->GetVolume(&value), DS_OK);
  EXPECT_EQ(value, 0);
}

TEST_F(CreationTest, TheDeviceReportsItsCapsAndAcceptsThePriorityLevel) {
  EXPECT_EQ(device_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  EXPECT_EQ(device_->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
  DSCAPS caps{};
  EXPECT_EQ(device_->GetCaps(&caps), DSERR_INVALIDPARAM);  // the size must be set
  // DSCAPS consists of 24 DWORDs, which makes 96 bytes.
  caps.dwSize = 96;
  ASSERT_EQ(device_->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwMinSecondarySampleRate, static_cast<DWORD>(DSBFREQUENCY_MIN));
  EXPECT_EQ(caps.dwMaxSecondarySampleRate, static_cast<DWORD>(DSBFREQUENCY_MAX));
  EXPECT_TRUE(caps.dwFlags & DSCAPS_SECONDARY16BIT);
}

TEST_F(CreationTest, WithoutAnAudioDeviceOrForAnotherDeviceCreationFails) {
  const GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // Reset to a non-null value before both calls, so that each must write null itself.
  IDirectSound8* second = reinterpret_cast<IDirectSound8*>(1);
  EXPECT_EQ(DirectSoundCreate8(&other, &second, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(second, nullptr);
  // The fixture's device exists already and stays alive, which is why the count at the end is 1.
  // The null GUID below asks for the default device, so that failure comes from the missing audio
  // device and not from the GUID.
  platform::testing::UseNoAudioDevice();
  second = reinterpret_cast<IDirectSound8*>(1);
  EXPECT_EQ(DirectSoundCreate8(nullptr, &second, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(platform::testing::LiveSoundDeviceCount(), 1u);  // only the fixture's
}

TEST_F(CreationTest, BuffersOutliveTheirReleasedDeviceWithoutBeingMixed) {
  IDirectSoundBuffer* buffer = MakeFilled16(1, kRate, 4, [](DWORD, WORD) { return 1000; });
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  device_->Release();
  // The reference was given back above, so the pointer is cleared to keep it from being used or
  // released again.
  device_ = nullptr;
  // Without the device there is no output, not even silence, yet the buffer still reports that it
  // is playing and looping and can be stopped.
  EXPECT_TRUE(Pull(4).empty());
  EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  EXPECT_EQ(buffer->Stop(), DS_OK);
}

}  // namespace
}  // namespace dsound_test
