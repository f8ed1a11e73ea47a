// Lock regions, their wrap around the end of the buffer, and duplicates sharing the memory.
#include "dsound_fixture.h"

namespace dsound_test {
namespace {

using LockTest = DsoundTest;

TEST_F(LockTest, ALockPastTheEndWrapsIntoASecondRegionAtTheStart) {
  struct LockCase {
    DWORD offset, bytes, flags;
    bool wantSecond;    // the caller passes the second pointer
    DWORD first, second;  // expected sizes; the first region starts at `start`
    DWORD start;
  };
  const LockCase cases[] = {
      {300, 200, 0, true, 100, 100, 300},
      {0, 400, 0, true, 400, 0, 0},
      {396, 4, 0, true, 4, 0, 396},
      {100, 400, 0, true, 300, 100, 100},
      {300, 200, 0, false, 100, 0, 300},  // without a second pointer the lock stops at the end
      {0, 0, DSBLOCK_ENTIREBUFFER, true, 400, 0, 0},
      {123, 0, DSBLOCK_ENTIREBUFFER, true, 277, 123, 123},  // only the byte count is ignored
      {0, 8, DSBLOCK_FROMWRITECURSOR, true, 8, 0, 40},  // the cursor stands at frame 10
  };
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), 400);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Pull(10);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  void* base = nullptr;
  DWORD all = 0;
  ASSERT_EQ(buffer->Lock(0, 400, &base, &all, nullptr, nullptr, 0), DS_OK);
  ASSERT_EQ(buffer->Unlock(base, all, nullptr, 0), DS_OK);
  for (const LockCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset << ", bytes " << c.bytes << ", flags "
                                      << c.flags);
    void *p1 = nullptr, *p2 = reinterpret_cast<void*>(1);
    DWORD n1 = 0, n2 = 77;
    ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &p1, &n1, c.wantSecond ? &p2 : nullptr,
                           c.wantSecond ? &n2 : nullptr, c.flags),
              DS_OK);
    EXPECT_EQ(p1, static_cast<BYTE*>(base) + c.start);
    EXPECT_EQ(n1, c.first);
    if (c.wantSecond) {
      EXPECT_EQ(p2, c.second ? base : nullptr);
      EXPECT_EQ(n2, c.second);
    }
    EXPECT_EQ(buffer->Unlock(p1, n1, c.wantSecond ? p2 : nullptr, c.wantSecond ? n2 : 0), DS_OK);
  }
}

TEST_F(LockTest, BadLocksAndUnlocksAreRefused) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), 400);
  ASSERT_NE(buffer, nullptr);
  void *p1, *p2;
  DWORD n1, n2;
  EXPECT_EQ(buffer->Lock(400, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 401, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 4, nullptr, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  ASSERT_EQ(buffer->Lock(300, 200, &p1, &n1, &p2, &n2, 0), DS_OK);
  int outside = 0;
  EXPECT_EQ(buffer->Unlock(&outside, 4, p2, n2), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(p1, n1 + 1, p2, n2), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
}

TEST_F(LockTest, DataWrittenThroughBothRegionsPlaysInBufferOrder) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(1, 16, kRate), 16);  // 8 frames
  ASSERT_NE(buffer, nullptr);
  // Frames 6, 7, then 0, 1, 2 through one wrapped lock.
  Write16(buffer, {6000, 7000, 100, 1000, 2000}, 12);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const std::vector<float> out = Pull(8);
  const int16_t expected[] = {100, 1000, 2000, 0, 0, 0, 6000, 7000};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i], Sample16(expected[i])) << i;
}

TEST_F(LockTest, DuplicatesShareTheSamplesButPlayOnTheirOwn) {
  IDirectSoundBuffer* original = MakeFilled16(1, kRate, 8, [](DWORD f, WORD) { return 1000 * (f + 1); });
  ASSERT_NE(original, nullptr);
  ASSERT_EQ(original->SetVolume(-2000), DS_OK);
  IDirectSoundBuffer* duplicate = nullptr;
  ASSERT_EQ(device_->DuplicateSoundBuffer(original, &duplicate), DS_OK);
  ASSERT_NE(duplicate, nullptr);
  buffers_.push_back(duplicate);

  LONG volume = 0;
  EXPECT_EQ(duplicate->GetVolume(&volume), DS_OK);
  EXPECT_EQ(volume, -2000);  // starts with the original's settings
  ASSERT_EQ(duplicate->SetVolume(0), DS_OK);

  // A write through the original after duplicating is heard through the duplicate.
  Write16(original, {-4000}, 0);
  ASSERT_EQ(duplicate->Play(0, 0, 0), DS_OK);
  std::vector<float> out = Pull(2);
  EXPECT_FLOAT_EQ(out[0], Sample16(-4000));
  EXPECT_FLOAT_EQ(out[2], Sample16(2000));
  EXPECT_EQ(Status(original), 0u);
  EXPECT_EQ(PlayCursor(original), 0u);

  // Both play at once, each at its own position and volume.
  ASSERT_EQ(original->Play(0, 0, 0), DS_OK);
  out = Pull(1);
  EXPECT_NEAR(out[0], Sample16(3000) + 0.1f * Sample16(-4000), 1e-6f);

  // The duplicate keeps the memory after the original is released.
  original->Release();
  buffers_.erase(buffers_.begin());
  out = Pull(1);
  EXPECT_FLOAT_EQ(out[0], Sample16(4000));
}

}  // namespace
}  // namespace dsound_test
