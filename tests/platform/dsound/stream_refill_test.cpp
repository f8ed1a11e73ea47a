// A streaming ring refilled by a second thread on its notifications while the output mixes: the
// output must be the unbroken sequence the thread writes.
#include <atomic>
#include <thread>

#include "dsound_fixture.h"

namespace dsound_test {
namespace {

using StreamRefillTest = DsoundTest;

constexpr DWORD kSegmentFrames = 256;
constexpr DWORD kSegments = 4;
constexpr DWORD kFrameBytes = 4;  // 16-bit stereo

int16_t SequenceValue(DWORD absoluteFrame) { return static_cast<int16_t>(absoluteFrame % 30000 + 1); }

void WriteSegment(IDirectSoundBuffer* buffer, DWORD segment, DWORD absoluteSegment) {
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  ASSERT_EQ(buffer->Lock(segment * kSegmentFrames * kFrameBytes, kSegmentFrames * kFrameBytes, &p1,
                         &n1, &p2, &n2, 0),
            DS_OK);
  ASSERT_EQ(n1, kSegmentFrames * kFrameBytes);
  ASSERT_EQ(p2, nullptr);
  auto* samples = static_cast<int16_t*>(p1);
  for (DWORD f = 0; f < kSegmentFrames; ++f)
    samples[2 * f] = samples[2 * f + 1] = SequenceValue(absoluteSegment * kSegmentFrames + f);
  ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
}

TEST_F(StreamRefillTest, TheRefillThreadKeepsTheRingAheadOfTheCursor) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), kSegments * kSegmentFrames * kFrameBytes,
                                          0x181C8);
  ASSERT_NE(buffer, nullptr);
  for (DWORD s = 0; s < kSegments; ++s) WriteSegment(buffer, s, s);
  HANDLE notifyEvent = MakeEvent(), stopEvent = MakeEvent();
  std::vector<DSBPOSITIONNOTIFY> positions;
  for (DWORD s = 0; s < kSegments; ++s)
    positions.push_back({(s + 1) * kSegmentFrames * kFrameBytes - 1, notifyEvent});
  IDirectSoundNotify* notify = nullptr;
  ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), S_OK);
  ASSERT_EQ(notify->SetNotificationPositions(kSegments, positions.data()), DS_OK);

  std::atomic<DWORD> segmentsWritten{kSegments};
  std::thread refill([&] {
    const HANDLE handles[] = {notifyEvent, stopEvent};
    for (;;) {
      if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) return;
      const DWORD next = segmentsWritten.load();
      WriteSegment(buffer, next % kSegments, next);
      segmentsWritten.store(next + 1);
    }
  });

  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  constexpr DWORD kPull = 100;  // not a divisor of the segment, so pulls straddle boundaries
  DWORD heard = 0;
  bool ok = true;
  while (heard < 200 * kSegmentFrames && ok) {
    // The thread refills one segment per wake-up and the event does not count, so every
    // notification must have been taken before the cursor passes the next segment's end.
    while (segmentsWritten.load() < kSegments + heard / kSegmentFrames) std::this_thread::yield();
    const std::vector<float> out = Pull(kPull);
    for (DWORD i = 0; i < kPull && ok; ++i) {
      const float expected = Sample16(SequenceValue(heard + i));
      ok = out[2 * i] == expected && out[2 * i + 1] == expected;
      EXPECT_TRUE(ok) << "output frame " << heard + i;
    }
    heard += kPull;
  }
  SetEvent(stopEvent);
  refill.join();
  buffer->Stop();
  notify->Release();
}

}  // namespace
}  // namespace dsound_test
