// The sound device, the volume mapping of the channels and the registry of live sounds.
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/testing/dsound.h"
#include "sound/se_player.h"
#include "sound/sound_channel.h"
#include "sound/sound_manager.h"
#include "sound/stream_player.h"
#include "sound_test_device.h"
#include "support/ogg_files.h"

namespace sound_test {
namespace {

// Checks how a SoundManager turns a game volume into a device volume, keeps its list of live
// sounds, and opens and closes the device. The mapping and registry tests need no device, since
// they never call Create. The device tests choose an audio backend first, compare the counts of
// live devices and buffers with those taken at the start, and switch back to the SDL backend at
// the end, because that choice outlives the test. Sounds must be registered for ReleaseAll to
// reach them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct MapCase {
  float factor;  // the Se channel's; NaN in `unset` rows means the channel has none
  // When set, SetChannelFactor is not called and `factor` is ignored. The row that uses it carries
  // 0.0f, which would give -9600 if it were applied; the expected -1234 shows that it is not.
  bool unset;
  float master;
  int volume;
  int mapped;
};

TEST(SoundManagerMapVolume, Table) {
  // The extreme rows guard the arithmetic: adding 9600 to the largest int would overflow in int,
  // and 3e38f times 9500 exceeds the float range, so the result has to be limited before it is
  // converted back to int.
  const MapCase cases[] = {
      {0.5f, false, 1.0f, 0, -4800},
      {0.5f, false, 1.0f, -4000, -6800},
      {0.5f, false, 1.0f, -9600, -9600},
      {0.0f, false, 1.0f, 0, -9600},
      {1.0f, false, 1.0f, -1234, -1234},
      {0.0f, true, 1.0f, -1234, -1234},  // no factor: 1.0
      // Single-precision products: 0.9f × 9600 and 0.7f × 9600 round to whole numbers.
      {0.9f, false, 1.0f, 0, -960},
      {0.7f, false, 1.0f, 0, -2880},
      {0.6f, false, 1.0f, -4000, -6240},
      {0.5f, false, 0.5f, 0, -7200},  // the master factor multiplies in
      // Held to the game's range.
      {1.5f, false, 1.0f, -1000, 0},
      {-1.0f, false, 1.0f, 0, -9600},
      {1.0f, false, 1.0f, 500, 0},
      {1.0f, false, 1.0f, -10000, -9600},
      {3e38f, false, 1.0f, -100, 0},
      {1.0f, false, 1.0f, std::numeric_limits<int>::max(), 0},
      {1.0f, false, 1.0f, std::numeric_limits<int>::min(), -9600},
      // Factors that are not finite count as 1.0.
      {kNaN, false, 1.0f, -1234, -1234},
      {kInf, false, 1.0f, -1234, -1234},
      {-kInf, false, 1.0f, -1234, -1234},
      {0.5f, false, kNaN, 0, -4800},
      {0.5f, false, kInf, 0, -4800},
  };
  for (const MapCase& c : cases) {
    // A fresh manager for each row keeps the factors of one row out of the next, which the unset
    // row depends on.
    SoundManager manager;
    manager.SetMasterFactor(c.master);
    if (!c.unset) manager.SetChannelFactor(SoundChannel::Se, c.factor);
    EXPECT_EQ(manager.MapVolume(SoundChannel::Se, c.volume), c.mapped)
        << "factor " << c.factor << (c.unset ? " (unset)" : "") << " master " << c.master
        << " volume " << c.volume;
  }
}

TEST(SoundManagerMapVolume, EachChannelKeepsItsLastFactor) {
  SoundManager manager;
  manager.SetChannelFactor(SoundChannel::Bgm, 0.5f);
  manager.SetChannelFactor(SoundChannel::Bgm, 0.0f);
  manager.SetChannelFactor(SoundChannel::Voice, 0.5f);
  // Three calls leave two entries: the second Bgm factor replaced the first, so full volume maps
  // to -9600 instead of -4800. System was never given a factor and maps unchanged.
  EXPECT_EQ(manager.channelFactors.size(), 2u);
  EXPECT_EQ(manager.MapVolume(SoundChannel::Bgm, 0), -9600);
  EXPECT_EQ(manager.MapVolume(SoundChannel::Voice, 0), -4800);
  EXPECT_EQ(manager.MapVolume(SoundChannel::System, 0), 0);
}

// Refill threads map volumes while the settings screen changes factors (and, at start-up,
// inserts them). Meant for the ThreadSanitizer build as much as for the values.
TEST(SoundManagerMapVolume, FactorsChangeWhileAnotherThreadMaps) {
  SoundManager manager;
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!done) {
      for (int channel = 0; channel < 8; ++channel) {
        const int mapped = manager.MapVolume(channel, -1000);
        // The exact value depends on which factors the reader happens to see, so only the range is
        // checked. Bad results are counted here and asserted after the join, on the main thread.
        if (mapped > 0 || mapped < -9600) ++bad;
      }
    }
  });
  // The first eight rounds insert a factor for channels 0 to 7, and the later ones overwrite them.
  // The factors run from 0.0 to 1.0 in steps of 0.2.
  for (int round = 0; round < 2000; ++round) {
    manager.SetChannelFactor(round % 8, (round % 6) * 0.2f);
    manager.SetMasterFactor(round % 2 ? 1.0f : 0.5f);
  }
  // The flag must be set before the join, since the reader loops until it sees it.
  done = true;
  reader.join();
  EXPECT_EQ(bad, 0);
}

// ---- registry ---------------------------------------------------------------------------------

class RecordingSound : public SoundObject {
 public:
  // `leaves` decides whether Release also takes the sound out of the manager's list; the log and
  // the manager are borrowed and must outlive the calls.
  RecordingSound(SoundManager* manager, std::vector<RecordingSound*>* log, bool leaves)
      : manager_(manager), log_(log), leaves_(leaves) {}
  // Unregistering from inside Release changes the manager's list while ReleaseAll is still working
  // through it, which is the situation the ReleaseAll test needs.
  void Release() override {
    log_->push_back(this);
    if (leaves_) manager_->UnregisterSound(this);
  }

 private:
  SoundManager* manager_;
  std::vector<RecordingSound*>* log_;
  bool leaves_;
};

TEST(SoundManagerRegistry, UnregisterRemovesTheFirstEntryAndKeepsTheOrder) {
  SoundManager manager;
  std::vector<RecordingSound*> log;
  RecordingSound a(&manager, &log, true), b(&manager, &log, true);
  manager.RegisterSound(&a);
  manager.RegisterSound(&b);
  manager.RegisterSound(&a);
  // `a` is registered twice, so the list goes from a, b, a to b, a: one call removes one entry,
  // not both.
  EXPECT_TRUE(manager.UnregisterSound(&a));
  EXPECT_EQ(std::vector<SoundObject*>(manager.sounds.begin(), manager.sounds.end()),
            (std::vector<SoundObject*>{&b, &a}));
  RecordingSound stranger(&manager, &log, true);
  EXPECT_FALSE(manager.UnregisterSound(&stranger));
  EXPECT_EQ(manager.sounds.size(), 2u);
  // The manager is declared first and therefore destroyed last. Entries left here would point to
  // sounds that no longer exist when its destructor runs.
  manager.sounds.clear();
}

// The mix of sounds catches two simple loops: stepping an index would skip `stays` once `a` has
// removed itself, and releasing the front until the list is empty would never get past `stays`.
// Each sound must be released once, in order, and the list emptied even of the one that did not
// leave.
TEST(SoundManagerRegistry, ReleaseAllReleasesEverySoundAlsoPastOneThatStays) {
  SoundManager manager;
  std::vector<RecordingSound*> log;
  RecordingSound a(&manager, &log, true), stays(&manager, &log, false), c(&manager, &log, true),
      d(&manager, &log, true);
  for (RecordingSound* s : {&a, &stays, &c, &d}) manager.RegisterSound(s);
  manager.ReleaseAll();
  EXPECT_EQ(log, (std::vector<RecordingSound*>{&a, &stays, &c, &d}));
  EXPECT_TRUE(manager.sounds.empty());
}

// ---- the device -------------------------------------------------------------------------------

TEST(SoundManagerDevice, CreateOpensTheDefaultDeviceAndReleaseAllClosesIt) {
  platform::testing::UseTestAudioBackend(kRate, 2);
  const size_t before = platform::testing::LiveSoundDeviceCount();
  {
    SoundManager manager;
    ASSERT_TRUE(manager.Create(nullptr));
    EXPECT_NE(manager.device, nullptr);
    // DirectSound requires dwSize to be filled in before GetCaps; DSCAPS is 24 DWORDs, 96 bytes.
    EXPECT_EQ(manager.caps.dwSize, 96u);
    EXPECT_EQ(platform::testing::LiveSoundDeviceCount(), before + 1);
    manager.ReleaseAll();
    EXPECT_EQ(manager.device, nullptr);
    EXPECT_EQ(platform::testing::LiveSoundDeviceCount(), before);
    // A manager can be opened again after ReleaseAll. This time the device is left open on purpose
    // for the end of the scope.
    ASSERT_TRUE(manager.Create(nullptr));
  }  // the destructor releases it too
  EXPECT_EQ(platform::testing::LiveSoundDeviceCount(), before);
  platform::testing::UseSdlAudioBackend();
}

// A device whose set-up fails is no use: Create releases it, and the game runs wholly silent,
// every sound failing to load without a word.
TEST(SoundManagerDevice, CreateThatFailsAfterTheDeviceWasMadeReleasesItAndNothingLoads) {
  using platform::testing::DirectSoundCall;
  const struct {
    DirectSoundCall call;
    HRESULT result;
  } cases[] = {
      {DirectSoundCall::SetCooperativeLevel, DSERR_ALLOCATED},
      {DirectSoundCall::GetCaps, DSERR_GENERIC},
  };
  ScratchFolder folder("sound");
  ScratchFolder::Write("click.wav", WavBytes(PcmFormat(1, kRate, 16), std::string(800, '\x11')));
  ASSERT_TRUE(WriteOgg("music.ogg", 1, kRate, Signal(1, kRate, 4000, 1)));
  platform::testing::UseTestAudioBackend(kRate, 2);
  const size_t devicesBefore = platform::testing::LiveSoundDeviceCount();
  const size_t buffersBefore = platform::testing::LiveSoundBufferCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    SoundManager manager;
    // The failure is set for one call only, because Create on the same manager has to succeed
    // further down in this round.
    platform::testing::FailDirectSoundCall(c.call, c.result, 1);
    EXPECT_FALSE(manager.Create(nullptr));
    EXPECT_EQ(manager.device, nullptr);
    EXPECT_EQ(platform::testing::LiveSoundDeviceCount(), devicesBefore);

    SePlayer click;
    EXPECT_FALSE(click.Create(&manager, "click.wav", 4, 0));
    EXPECT_FALSE(click.Play(0, 0));
    StreamPlayer music;
    EXPECT_FALSE(music.Open(&manager, "music.ogg", SoundChannel::Bgm, 32, 5));
    EXPECT_FALSE(music.Play(0, 0));
    // The failed loads must leave neither a buffer nor a registry entry behind.
    EXPECT_EQ(platform::testing::LiveSoundBufferCount(), buffersBefore);
    EXPECT_TRUE(manager.sounds.empty());

    // The failure was the device's, not the files': with a working device both load.
    ASSERT_TRUE(manager.Create(nullptr));
    // The same player objects are used again, so a failed Create or Open must leave them fit for
    // another try.
    EXPECT_TRUE(click.Create(&manager, "click.wav", 4, 0));
    EXPECT_TRUE(music.Open(&manager, "music.ogg", SoundChannel::Bgm, 32, 5));
    // Releases the sounds and the device before the next round, whose checks compare against
    // counts taken once before the loop.
    manager.ReleaseAll();
  }
  platform::testing::UseSdlAudioBackend();
}

TEST(SoundManagerDevice, WithoutAudioCreateFailsAndNothingLoads) {
  platform::testing::UseNoAudioDevice();
  SoundManager manager;
  // Here no device is made at all, unlike the cases above, where one exists and has to be given
  // back.
  EXPECT_FALSE(manager.Create(nullptr));
  EXPECT_EQ(manager.device, nullptr);
  platform::testing::UseSdlAudioBackend();
}

}  // namespace
}  // namespace sound_test
