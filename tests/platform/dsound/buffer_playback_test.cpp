// Playing, stopping and moving the play cursor of a buffer.
#include "dsound_fixture.h"

namespace dsound_test {
namespace {

// Gives each frame its own sample value, so that the output tells which frames were heard and in
// what order. A frame takes 4 bytes, two 16-bit channels, and cursor positions are in bytes, hence
// the factor 4 in the tests.
class PlaybackTest : public DsoundTest {
 protected:
  static constexpr DWORD kFrames = 100;
  // Adding 1 keeps frame 0 apart from silence: it has the value 100, and frame 99 has 10000, well
  // within 16 bits.
  static int16_t Value(DWORD frame) { return static_cast<int16_t>((frame + 1) * 100); }

  void SetUp() override {
    DsoundTest::SetUp();
    // The right channel is the negated left one, which lets FramesHeard notice swapped or mixed
    // channels.
    buffer_ = MakeFilled16(2, kRate, kFrames, [](DWORD f, WORD c) { return c ? -Value(f) : Value(f); });
    ASSERT_NE(buffer_, nullptr);
  }

  // The frames of the buffer that `out` holds from output frame `from` on, or -1 for silence.
  static std::vector<int> FramesHeard(const std::vector<float>& out) {
    std::vector<int> frames;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
      // The half rounds to the nearest integer, since the cast cuts towards zero. A sample of 300
      // comes back as 300 / 100 - 1, which is frame 2.
      const int value = static_cast<int>(out[i] * 32768.0f + (out[i] > 0 ? 0.5f : -0.5f));
      EXPECT_FLOAT_EQ(out[i + 1], -out[i]);
      frames.push_back(value == 0 ? -1 : value / 100 - 1);
    }
    return frames;
  }
  // Sequence(95, 10) gives 95 to 99 and then 0 to 4.
  static std::vector<int> Sequence(int from, int count, int wrap = kFrames) {
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) frames.push_back((from + i) % wrap);
    return frames;
  }

  IDirectSoundBuffer* buffer_ = nullptr;
};

TEST_F(PlaybackTest, AOneShotBufferPlaysToItsEndThenStopsAtPositionZero) {
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Status(buffer_), DSBSTATUS_PLAYING);
  std::vector<int> heard = FramesHeard(Pull(kFrames + 20));
  std::vector<int> expected = Sequence(0, kFrames);
  expected.insert(expected.end(), 20, -1);
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(Status(buffer_), 0u);
  EXPECT_EQ(PlayCursor(buffer_), 0u);
}

TEST_F(PlaybackTest, ALoopingBufferWrapsWithoutAGapUntilStopped) {
  ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(buffer_), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  EXPECT_EQ(FramesHeard(Pull(250)), Sequence(0, 250));
  // 250 frames are two full rounds of 100 and 50 more, so the cursor stands at byte 200.
  EXPECT_EQ(PlayCursor(buffer_), 50u * 4);
  ASSERT_EQ(buffer_->Stop(), DS_OK);
  EXPECT_EQ(Status(buffer_), 0u);
  EXPECT_EQ(FramesHeard(Pull(3)), std::vector<int>(3, -1));
}

TEST_F(PlaybackTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
  Pull(30);
  ASSERT_EQ(buffer_->Stop(), DS_OK);
  EXPECT_EQ(PlayCursor(buffer_), 30u * 4);
  Pull(10);
  EXPECT_EQ(PlayCursor(buffer_), 30u * 4);  // a stopped buffer does not move
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(FramesHeard(Pull(5)), Sequence(30, 5));
}

TEST_F(PlaybackTest, PlayWhilePlayingOnlyChangesTheLoopFlag) {
  ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Pull(90);
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);  // no restart: the buffer now ends at its end
  std::vector<int> expected = Sequence(90, 10);
  expected.insert(expected.end(), 5, -1);
  EXPECT_EQ(FramesHeard(Pull(15)), expected);
}

TEST_F(PlaybackTest, SetCurrentPositionMovesAPlayingCursorRoundedDownToAFrame) {
  ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(FramesHeard(Pull(10)), Sequence(0, 10));
  // Byte 243 lies inside frame 60, which starts at byte 240.
  ASSERT_EQ(buffer_->SetCurrentPosition(60 * 4 + 3), DS_OK);
  EXPECT_EQ(PlayCursor(buffer_), 60u * 4);
  EXPECT_EQ(FramesHeard(Pull(50)), Sequence(60, 50));
  ASSERT_EQ(buffer_->SetCurrentPosition(0), DS_OK);
  EXPECT_EQ(FramesHeard(Pull(2)), Sequence(0, 2));
  // Byte 400 is one past the end. The refused call leaves the cursor after the two frames just
  // pulled.
  EXPECT_EQ(buffer_->SetCurrentPosition(kFrames * 4), DSERR_INVALIDPARAM);
  EXPECT_EQ(PlayCursor(buffer_), 2u * 4);
}

TEST_F(PlaybackTest, ASilentBufferStillAdvances) {
  ASSERT_EQ(buffer_->SetVolume(DSBVOLUME_MIN), DS_OK);
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(FramesHeard(Pull(40)), std::vector<int>(40, -1));
  // The output can't show progress at minimum volume, so the cursor has to.
  EXPECT_EQ(PlayCursor(buffer_), 40u * 4);
}

TEST_F(PlaybackTest, ALostBufferStopsRefusesLockAndPlayAndIsSilentAfterRestore) {
  ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Pull(5);
  platform::testing::LoseAllSoundBuffers();
  // The lost flag stands alone: playing and looping are cleared with it.
  EXPECT_EQ(Status(buffer_), DSBSTATUS_BUFFERLOST);
  void *p1, *p2;
  DWORD n1, n2;
  EXPECT_EQ(buffer_->Lock(0, 4, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer_->Play(0, 0, 0), DSERR_BUFFERLOST);
  ASSERT_EQ(buffer_->Restore(), DS_OK);
  EXPECT_EQ(Status(buffer_), 0u);
  ASSERT_EQ(buffer_->SetCurrentPosition(0), DS_OK);
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(FramesHeard(Pull(3)), std::vector<int>(3, -1));  // the samples are gone
  Write16(buffer_, {100, -100});
  // The buffer is still playing and has moved on to frame 3, so it must go back to hear the
  // rewritten frame 0, whose samples 100 and -100 match Value(0).
  ASSERT_EQ(buffer_->SetCurrentPosition(0), DS_OK);
  EXPECT_EQ(FramesHeard(Pull(1)), Sequence(0, 1));
}

}  // namespace
}  // namespace dsound_test
