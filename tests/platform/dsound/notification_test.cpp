// Position notifications: the output frame on which each event is signalled.
#include <map>

#include "dsound_fixture.h"

namespace dsound_test {
namespace {

// Attaches events to byte offsets of a buffer, plays it and checks after how many pulled output
// frames each event is found signalled. SetPositions makes the events and must run before Play,
// because a playing buffer refuses new positions. FiringFrames then pulls single frames and polls
// every event after each one. An offset belongs to the frame that contains it, and its event fires
// once the cursor has moved past that frame. The fixture closes the events.
class NotificationTest : public DsoundTest {
 protected:
  static constexpr DWORD kFrames = 100;  // 16-bit stereo: 400 bytes

  // Returns a new reference that the caller must release; it keeps the buffer alive, so a
  // forgotten one would fail the live count in TearDown.
  IDirectSoundNotify* NotifyOf(IDirectSoundBuffer* buffer) {
    IDirectSoundNotify* notify = nullptr;
    EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)),
              S_OK);
    return notify;
  }

  // Sets one event per offset and returns them in the same order.
  std::vector<HANDLE> SetPositions(IDirectSoundBuffer* buffer, const std::vector<DWORD>& offsets) {
    std::vector<HANDLE> events;
    std::vector<DSBPOSITIONNOTIFY> positions;
    for (DWORD offset : offsets) {
      events.push_back(MakeEvent());
      positions.push_back({offset, events.back()});
    }
    IDirectSoundNotify* notify = NotifyOf(buffer);
    if (notify == nullptr) return {};
    EXPECT_EQ(notify->SetNotificationPositions(static_cast<DWORD>(positions.size()), positions.data()),
              DS_OK);
    // The positions stay set on the buffer after the interface is gone.
    notify->Release();
    return events;
  }

  // Pulls one frame at a time and records, per event, the counts of pulled frames after which it
  // was found signalled.
  static std::map<HANDLE, std::vector<int>> FiringFrames(const std::vector<HANDLE>& events,
                                                         int frames) {
    std::map<HANDLE, std::vector<int>> fired;
    // Counts from 1, so an entry of 1 means the event was signalled by the first frame.
    for (int f = 1; f <= frames; ++f) {
      Pull(1);
      // Polling resets a signalled event, so each entry is a new firing and not an old signal seen
      // twice.
      for (HANDLE event : events)
        if (Signalled(event)) fired[event].push_back(f);
    }
    return fired;
  }
};

TEST_F(NotificationTest, EachEventFiresOnceTheCursorHasPassedItsOffset) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), kFrames * 4);
  ASSERT_NE(buffer, nullptr);
  // The first byte, a segment's last byte (frame 24), a byte inside frame 50, the last byte.
  const std::vector<HANDLE> events = SetPositions(buffer, {0, 99, 202, 399, DSBPN_OFFSETSTOP});
  ASSERT_EQ(events.size(), 5u);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  auto fired = FiringFrames(events, 230);
  EXPECT_EQ(fired[events[0]], (std::vector<int>{1, 101, 201}));
  // Byte 99 is in frame 99 / 4 = 24, which has been passed after 25 frames, and again every 100
  // frames as the buffer loops.
  EXPECT_EQ(fired[events[1]], (std::vector<int>{25, 125, 225}));
  EXPECT_EQ(fired[events[2]], (std::vector<int>{51, 151}));
  EXPECT_EQ(fired[events[3]], (std::vector<int>{100, 200}));
  // Looping past the end is not a stop, so this event waits for the call below.
  EXPECT_TRUE(fired[events[4]].empty());
  ASSERT_EQ(buffer->Stop(), DS_OK);
  EXPECT_TRUE(Signalled(events[4]));
  ASSERT_EQ(buffer->Stop(), DS_OK);  // stopping a stopped buffer signals nothing
  EXPECT_FALSE(Signalled(events[4]));
}

TEST_F(NotificationTest, AOneShotBufferSignalsItsLastOffsetAndTheStopTogether) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), kFrames * 4);
  ASSERT_NE(buffer, nullptr);
  const std::vector<HANDLE> events = SetPositions(buffer, {399, DSBPN_OFFSETSTOP});
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // Runs 20 frames past the end to show that neither event fires again.
  auto fired = FiringFrames(events, 120);
  EXPECT_EQ(fired[events[0]], std::vector<int>{100});
  EXPECT_EQ(fired[events[1]], std::vector<int>{100});
}

TEST_F(NotificationTest, OffsetsAreReachedAtTheBuffersOwnRate) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, 22050), kFrames * 4);
  ASSERT_NE(buffer, nullptr);
  const std::vector<HANDLE> events = SetPositions(buffer, {99, 399});
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  auto fired = FiringFrames(events, 260);
  // At half the output rate the cursor moves half a frame per output frame. It passes frame 24
  // after 25 / 0.5 = 50 of them, and one loop takes 200, hence 250.
  EXPECT_EQ(fired[events[0]], (std::vector<int>{50, 250}));
  EXPECT_EQ(fired[events[1]], std::vector<int>{200});
}

TEST_F(NotificationTest, OnePullPastSeveralOffsetsSignalsThemAll) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), kFrames * 4);
  ASSERT_NE(buffer, nullptr);
  const std::vector<HANDLE> events = SetPositions(buffer, {99, 199, 299, 399});
  // The position is in bytes: 40 frames of 4 bytes.
  ASSERT_EQ(buffer->SetCurrentPosition(40 * 4), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Pull(70);  // frames 40 to 109: past 49, 74 and 99, wrapping, not yet 24 again
  // The cursor ends at 40 + 70 - 100 = 10, still short of frame 24.
  EXPECT_FALSE(Signalled(events[0]));
  EXPECT_TRUE(Signalled(events[1]));
  EXPECT_TRUE(Signalled(events[2]));
  EXPECT_TRUE(Signalled(events[3]));
}

TEST_F(NotificationTest, PositionsAreSetOnlyOnAStoppedBufferWithTheControl) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), kFrames * 4);
  ASSERT_NE(buffer, nullptr);
  IDirectSoundNotify* notify = NotifyOf(buffer);
  ASSERT_NE(notify, nullptr);
  // The buffer has 400 bytes, so 399 is the last valid offset.
  DSBPOSITIONNOTIFY position{400, MakeEvent()};
  EXPECT_EQ(notify->SetNotificationPositions(1, &position), DSERR_INVALIDPARAM);
  EXPECT_EQ(notify->SetNotificationPositions(1, nullptr), DSERR_INVALIDPARAM);
  // Now a valid offset, so the next refusal can only come from the buffer playing.
  position.dwOffset = 3;
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(notify->SetNotificationPositions(1, &position), DSERR_INVALIDCALL);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  EXPECT_EQ(notify->SetNotificationPositions(1, &position), DS_OK);
  EXPECT_EQ(notify->SetNotificationPositions(0, nullptr), DS_OK);  // clears them
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Offset 3 is in frame 0 and would have fired after the first frame had the position not been
  // cleared.
  Pull(10);
  EXPECT_FALSE(Signalled(position.hEventNotify));
  notify->Release();

  IDirectSoundBuffer* plain = MakeBuffer(PcmFormat(2, 16, kRate), 400, DSBCAPS_CTRLVOLUME);
  ASSERT_NE(plain, nullptr);
  // Starts non-null, so that the check below proves the failed query wrote null.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
}

TEST_F(NotificationTest, TheNotificationInterfaceKeepsTheBufferAlive) {
  IDirectSoundBuffer* buffer = MakeBuffer(PcmFormat(2, 16, kRate), kFrames * 4);
  ASSERT_NE(buffer, nullptr);
  IDirectSoundBuffer8* buffer8 = nullptr;
  ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer8)), S_OK);
  IDirectSoundNotify* notify = NotifyOf(buffer);
  // This test drops the references itself; with the buffer still listed, TearDown would release it
  // once more.
  buffers_.clear();
  // Three references share one count: the creation, buffer8 and notify. The calls therefore return
  // 2, 1 and 0, and the buffer lives until the last one.
  EXPECT_EQ(buffer->Release(), 2u);
  EXPECT_EQ(buffer8->Release(), 1u);
  EXPECT_EQ(platform::testing::LiveSoundBufferCount(), 1u);
  EXPECT_EQ(notify->Release(), 0u);
  EXPECT_EQ(platform::testing::LiveSoundBufferCount(), 0u);
}

}  // namespace
}  // namespace dsound_test
