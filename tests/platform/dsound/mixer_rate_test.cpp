// Buffers whose rate differs from the output's: linear interpolation and the play cursor.
#include <cmath>

#include "dsound_fixture.h"

namespace dsound_test {
namespace {

using RateTest = DsoundTest;

// Frame f of the test ramp.
int16_t Ramp(DWORD f) { return static_cast<int16_t>(f * 100 + 50); }

// The ramp read at a fractional frame position, as linear interpolation gives it.
float RampAt(double position) {
  const double base = std::floor(position);
  const double t = position - base;
  const double a = Ramp(static_cast<DWORD>(base)), b = Ramp(static_cast<DWORD>(base) + 1);
  return static_cast<float>((a + (b - a) * t) / 32768.0);
}

TEST_F(RateTest, ResamplesLinearlyToTheOutputRate) {
  struct RateCase {
    DWORD bufferRate;
    int outputRate;
  };
  const RateCase cases[] = {{22050, 44100}, {88200, 44100}, {48000, 44100}, {44100, 48000},
                            {11025, 48000}, {32000, 44100}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bufferRate << " Hz on " << c.outputRate << " Hz");
    OpenDevice(c.outputRate, 2);
    IDirectSoundBuffer* buffer = MakeFilled16(1, c.bufferRate, 300, [](DWORD f, WORD) { return Ramp(f); });
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const double step = static_cast<double>(c.bufferRate) / c.outputRate;
    const size_t frames = static_cast<size_t>(250 / step);
    const std::vector<float> out = Pull(frames);
    for (size_t i = 0; i < frames; ++i) {
      ASSERT_NEAR(out[2 * i], RampAt(i * step), 1e-5f) << "output frame " << i;
      ASSERT_EQ(out[2 * i], out[2 * i + 1]);
    }
    // The cursor stands on the frame the next output frame starts from.
    EXPECT_EQ(PlayCursor(buffer), static_cast<DWORD>(std::floor(frames * step + 1e-9)) * 2);
    buffer->Stop();
  }
}

TEST_F(RateTest, SetFrequencyChangesTheSpeedAndZeroRestoresTheFormatRate) {
  IDirectSoundBuffer* buffer = MakeFilled16(1, kRate, 100, [](DWORD f, WORD) { return Ramp(f); });
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->SetFrequency(22050), DS_OK);
  DWORD frequency = 0;
  EXPECT_EQ(buffer->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, 22050u);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Pull(4);
  EXPECT_FLOAT_EQ(out[2], RampAt(0.5));
  EXPECT_FLOAT_EQ(out[6], RampAt(1.5));
  ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  out = Pull(2);
  EXPECT_FLOAT_EQ(out[0], RampAt(2));
  EXPECT_FLOAT_EQ(out[2], RampAt(3));
  EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
}

TEST_F(RateTest, ALoopingBufferInterpolatesAcrossItsEndIntoItsStart) {
  IDirectSoundBuffer* buffer = MakeFilled16(1, 22050, 4, [](DWORD f, WORD) { return Ramp(f); });
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const std::vector<float> out = Pull(9);
  EXPECT_FLOAT_EQ(out[2 * 6], Sample16(Ramp(3)));
  EXPECT_NEAR(out[2 * 7], (Sample16(Ramp(3)) + Sample16(Ramp(0))) / 2, 1e-6f);
  EXPECT_FLOAT_EQ(out[2 * 8], Sample16(Ramp(0)));
}

// Play without the loop flag on a looping buffer lets it play to its end and stop there; the
// frames between its last frame and the end are not drawn toward its first frame.
TEST_F(RateTest, ALoopingBufferSwitchedToOneShotEndsWithoutReachingIntoItsStart) {
  OpenDevice(44100, 2);
  IDirectSoundBuffer* buffer = MakeFilled16(1, 11025, 4, [](DWORD f, WORD) { return Ramp(f); });
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Pull(4);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  const std::vector<float> out = Pull(20);
  for (size_t i = 0; i < 9; ++i) ASSERT_NEAR(out[2 * i], RampAt(1 + i * 0.25), 1e-5f) << i;
  for (size_t i = 9; i < 12; ++i) EXPECT_FLOAT_EQ(out[2 * i], Sample16(Ramp(3))) << i;
  for (size_t i = 12; i < 20; ++i) EXPECT_EQ(out[2 * i], 0.0f) << i;
  EXPECT_EQ(Status(buffer), 0u);
}

}  // namespace
}  // namespace dsound_test
