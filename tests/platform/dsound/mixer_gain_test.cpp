// What reaches the output from one buffer: sample formats, volume and pan.
#include "dsound_fixture.h"

namespace dsound_test {
namespace {

using GainTest = DsoundTest;

// Plays buffers with known samples and compares the pulled floats with the expected level of each
// side. Stereo output is interleaved, so frame i is out[2 * i] on the left and out[2 * i + 1] on
// the right. Samples are scaled to the range -1 to 1, then volume and pan are applied, the playing
// buffers are added and the sum is clipped. Each row of this struct is one volume and pan setting
// with the gains it must give.
struct GainCase {
  LONG volume;
  LONG pan;
  float left;  // expected gain of each side
  float right;
};

TEST_F(GainTest, VolumeAndPanScaleEachSideInHundredthsOfADecibel) {
  // A gain is 10 to the power of hundredths / 2000, and pan adds to the volume on the side it
  // cuts. Volume -1000 with pan -1000 gives -1000 on the left, 0.316228, and -2000 on the right,
  // 0.1. At -10000 the formula would give 0.00001, but the expected value is true silence.
  const GainCase cases[] = {
      {0, 0, 1.0f, 1.0f},
      {-600, 0, 0.501187f, 0.501187f},
      {-2000, 0, 0.1f, 0.1f},
      {-6000, 0, 0.001f, 0.001f},
      {-10000, 0, 0.0f, 0.0f},
      {0, -2173, 1.0f, 0.081941f},  // pan left: the right side is cut by 21.73 dB
      {0, 870, 0.367282f, 1.0f},    // pan right: the left side is cut by 8.7 dB
      {-1000, -1000, 0.316228f, 0.1f},
      {0, DSBPAN_LEFT, 1.0f, 0.0f},
      {0, DSBPAN_RIGHT, 0.0f, 1.0f},
      {-5000, -6000, 0.003162f, 0.0f},  // -110 dB in all is silence
  };
  const int16_t level = 16384;  // 0.5
  // Each sample is the same, so the result does not depend on where the looping cursor stands when
  // a case begins.
  IDirectSoundBuffer* buffer = MakeFilled16(1, kRate, 64, [&](DWORD, WORD) { return level; });
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  for (const GainCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << ", pan " << c.pan);
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    // No row uses 1, so a getter that writes nothing is noticed.
    LONG volume = 1, pan = 1;
    EXPECT_EQ(buffer->GetVolume(&volume), DS_OK);
    EXPECT_EQ(buffer->GetPan(&pan), DS_OK);
    EXPECT_EQ(volume, c.volume);
    EXPECT_EQ(pan, c.pan);
    const std::vector<float> out = Pull(4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(out[2 * i], 0.5f * c.left, 2e-6f);
      EXPECT_NEAR(out[2 * i + 1], 0.5f * c.right, 2e-6f);
    }
  }
}

TEST_F(GainTest, StereoSidesStayApartAndPanScalesEachSide) {
  IDirectSoundBuffer* buffer =
      MakeFilled16(2, kRate, 8, [](DWORD, WORD c) { return c == 0 ? 8192 : -16384; });
  ASSERT_NE(buffer, nullptr);
  // Cuts the left side by 8.7 dB: 8192 is 0.25 and gets scaled, while -16384 on the right stays at
  // -0.5.
  ASSERT_EQ(buffer->SetPan(870), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const std::vector<float> out = Pull(2);
  EXPECT_NEAR(out[0], 0.25f * 0.367282f, 1e-6f);
  EXPECT_FLOAT_EQ(out[1], -0.5f);
}

TEST_F(GainTest, SampleFormatsDecodeToFullScale) {
  struct FormatCase {
    WORD channels;
    WORD bits;
    std::vector<BYTE> frameBytes;
    float left, right;
  };
  // 8-bit samples are unsigned around 0x80, so 0xC0 gives (192 - 128) / 128 = 0.5. 16-bit samples
  // are signed and divided by 32768.
  const FormatCase cases[] = {
      {1, 8, {0x80}, 0.0f, 0.0f},
      {1, 8, {0x00}, -1.0f, -1.0f},
      {1, 8, {0xC0}, 0.5f, 0.5f},  // mono goes to both sides
      {1, 8, {0xFF}, 127 / 128.0f, 127 / 128.0f},
      {2, 8, {0x40, 0xE0}, -0.5f, 0.75f},
      {1, 16, {0x00, 0x80}, -1.0f, -1.0f},
      {1, 16, {0xFF, 0x7F}, 32767 / 32768.0f, 32767 / 32768.0f},
      {2, 16, {0x00, 0x20, 0x00, 0xF0}, 0.25f, -0.125f},  // little-endian samples
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.channels << " channels, " << c.bits << " bits, first byte "
                                      << int(c.frameBytes[0]));
    const DWORD frameSize = static_cast<DWORD>(c.frameBytes.size());
    IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(c.channels, c.bits, kRate), frameSize * 4);
    ASSERT_NE(buffer, nullptr);
    std::vector<BYTE> bytes;
    for (int f = 0; f < 4; ++f) bytes.insert(bytes.end(), c.frameBytes.begin(), c.frameBytes.end());
    WriteBytes(buffer, 0, bytes.data(), static_cast<DWORD>(bytes.size()));
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // One frame more than the buffer holds, so the fifth must be silent. The buffer has then ended
    // and adds nothing to the next case, although it is released only in TearDown.
    const std::vector<float> out = Pull(5);
    for (int f = 0; f < 4; ++f) {
      EXPECT_FLOAT_EQ(out[2 * f], c.left);
      EXPECT_FLOAT_EQ(out[2 * f + 1], c.right);
    }
    EXPECT_FLOAT_EQ(out[8], 0.0f);  // played once
    EXPECT_FLOAT_EQ(out[9], 0.0f);
  }
}

TEST_F(GainTest, NewBuffersAreSilentInBothSampleSizes) {
  // Silence is 0x80 in 8-bit and 0 in 16-bit data. An 8-bit buffer filled with zeros would play at
  // -1.0, and since both buffers loop together, it would show in the sum.
  for (WORD bits : {8, 16}) {
    IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(1, bits, kRate), 64);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  }
  for (float sample : Pull(16)) EXPECT_EQ(sample, 0.0f);
}

TEST_F(GainTest, PlayingBuffersAddUpAndTheSumIsClippedAtFullScale) {
  IDirectSoundBuffer* a = MakeFilled16(1, kRate, 4, [](DWORD, WORD) { return 8192; });
  IDirectSoundBuffer* b = MakeFilled16(2, kRate, 4, [](DWORD, WORD c) { return c ? 4096 : -24576; });
  IDirectSoundBuffer* loud = MakeFilled16(1, kRate, 4, [](DWORD, WORD) { return 30000; });
  ASSERT_TRUE(a && b && loud);
  ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Pull(1);
  EXPECT_FLOAT_EQ(out[0], 0.25f - 0.75f);
  EXPECT_FLOAT_EQ(out[1], 0.25f + 0.125f);
  // Joins while the other two stand on their second frame, so the next pull mixes all three.
  ASSERT_EQ(loud->Play(0, 0, 0), DS_OK);
  out = Pull(1);
  EXPECT_FLOAT_EQ(out[0], 0.25f - 0.75f + 30000 / 32768.0f);
  // The right side sums to 0.375 + 0.9155 = 1.29 and is cut to 1.0; the left side reaches about
  // 0.416 and stays as it is.
  EXPECT_FLOAT_EQ(out[1], 1.0f);
}

TEST_F(GainTest, MonoOutputGetsTheMeanOfBothSides) {
  OpenDevice(kRate, 1);
  IDirectSoundBuffer* buffer =
      MakeFilled16(2, kRate, 4, [](DWORD, WORD c) { return c ? 16384 : -8192; });
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  const std::vector<float> out = Pull(2);
  // Mono output has one float per frame, so two frames are two values. The sides -0.25 and 0.5
  // have the mean 0.125.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FLOAT_EQ(out[0], 0.125f);
}

}  // namespace
}  // namespace dsound_test
