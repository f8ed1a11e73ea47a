// WAV files, one-shot WAV sounds and the voice sets of the system sounds.
#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/dsound.h"
#include "sound/se_player.h"
#include "sound/sound_channel.h"
#include "sound/wave_file.h"
#include "sound/wave_sound.h"
#include "sound_test_device.h"
#include "support/ogg_files.h"

namespace sound_test {
namespace {

using platform::testing::PullMixedFrames;

// Low byte first, as RIFF files store their numbers: Le16(40) gives the bytes 0x28 0x00. The brace
// list keeps the zero byte, where a C string would end.
std::string Le16(int value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// The same seed gives the same samples on every run, so a test can compare sound output with them.
// The unsigned state simply wraps on overflow.
std::vector<int16_t> Samples(int count, unsigned seed) {
  std::vector<int16_t> samples(count);
  uint32_t state = seed;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    // The upper 16 bits less 32768 lie in -32768..32767. Halved they lie in -16384..16383, so two
    // voices added together still fit in 16 bits.
    samples[i] = static_cast<int16_t>(static_cast<int>(state >> 16) - 32768) / 2;
  }
  return samples;
}

// ---- the format chunk -------------------------------------------------------------------------

struct FormatCase {
  const char* name;
  std::string chunk;  // the "fmt " chunk's body
  bool opens;
  size_t formatBytes;  // 18 + extra
  int extra;
};

class WaveFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WaveFormat, FormatChunkGivesTheFormatAndItsExtraBytes) {
  const FormatCase& c = GetParam();
  ScratchFolder folder("sound");
  ScratchFolder::Write("sound.wav", WavBytes(c.chunk, std::string(64, '\x11')));
  WaveFile wave;
  ASSERT_EQ(wave.Open("sound.wav"), c.opens);
  // A refused file has no format to look at, so the columns after opens are not used for it.
  if (!c.opens) return;
  ASSERT_NE(wave.format, nullptr);
  EXPECT_EQ(wave.format->cbSize, c.extra);
  EXPECT_EQ(wave.format->nChannels, 1);
  EXPECT_EQ(wave.format->nSamplesPerSec, 8000u);
  EXPECT_EQ(wave.dataChunk.cksize, 64u);
  // The extra bytes are the chunk's, never what follows it.
  const unsigned char* extra = reinterpret_cast<const unsigned char*>(wave.format + 1);
  // ExtraBytes wrote byte i as 0xA0 + i, so bytes taken from a wrong offset show up here at once.
  for (int i = 0; i < c.extra; ++i) EXPECT_EQ(extra[i], 0xA0 + i) << i;
  EXPECT_EQ(c.formatBytes, sizeof(WAVEFORMATEX) + c.extra);
  BYTE data[64];
  EXPECT_EQ(wave.Read(data, sizeof data), 64);
  EXPECT_EQ(data[63], 0x11);
}

// The values rise by one from 0xA0, so each position can be told from its neighbours. The longest
// run used here, 32 bytes, ends at 0xBF.
std::string ExtraBytes(int n) {
  std::string bytes;
  for (int i = 0; i < n; ++i) bytes += static_cast<char>(0xA0 + i);
  return bytes;
}

// The 16 bytes that all format chunks here are built from. It must stay above kAdpcm, which is
// made from it during static initialization: objects of one source file are built in the order
// they are written.
const std::string kPcm = PcmFormat(1, 8000, 16);
// The same fields with another format tag (IMA ADPCM).
const std::string kAdpcm = Le16(0x11) + kPcm.substr(2);

// The extra-size field counts only for a tag other than PCM, and only as far as the chunk reaches.
// OtherExtraPastChunk claims 40 bytes, but its chunk is 16 + 2 + 6 = 24 bytes long, so 6 remain. A
// chunk of fewer than the 16 basic bytes is refused. gtest puts the returned name into the test's
// name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Chunks, WaveFormat,
    ::testing::Values(
        FormatCase{"Pcm", kPcm, true, 18, 0},
        FormatCase{"PcmWithExtraField", kPcm + Le16(0), true, 18, 0},
        FormatCase{"PcmIgnoresAnExtraSize", kPcm + Le16(20) + ExtraBytes(20), true, 18, 0},
        FormatCase{"OtherWith32Extra", kAdpcm + Le16(32) + ExtraBytes(32), true, 50, 32},
        // Without room for the extra-size field there are no extra bytes.
        FormatCase{"OtherOf16Bytes", kAdpcm, true, 18, 0},
        FormatCase{"OtherOf17Bytes", kAdpcm + "\x05", true, 18, 0},
        // An extra size larger than the chunk is cut at the chunk's end.
        FormatCase{"OtherExtraPastChunk", kAdpcm + Le16(40) + ExtraBytes(6), true, 24, 6},
        FormatCase{"Of14Bytes", kPcm.substr(0, 14), false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveFileStructure, DamagedFilesDoNotOpen) {
  ScratchFolder folder("sound");
  const std::string good = WavBytes(kPcm, std::string(100, '\x22'));
  std::string notWave = good;
  // Offset 8 is the form type, after "RIFF" and its four size bytes.
  notWave.replace(8, 4, "AVI ");
  std::string noData = good;
  // The new name is as long as the old one, so the chunk sizes still hold and the search runs to
  // the end of the file without finding data.
  noData.replace(good.find("data"), 4, "junk");
  // In wrapping.wav the chunk header is at offset 12, its body at 20 and its size is 0xFFFFFFF8.
  // In 32 bits 20 + 0xFFFFFFF8 is 12 again, so a search that trusted the sum would read the same
  // chunk for ever.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"empty.wav", ""},
      {"short.wav", good.substr(0, 10)},
      {"notwave.wav", notWave},
      {"nodata.wav", noData},
      {"nofmt.wav", "RIFF\x0c\0\0\0WAVEdata\0\0\0\0"},
      {"cut.wav", good.substr(0, 30)},
      // A chunk whose skip ends 4 GB on, where a 32-bit offset wraps back to the chunk itself.
      {"wrapping.wav", std::string("RIFF\xff\xff\xff\x7fWAVEjunk\xf8\xff\xff\xff", 20)},
  };
  for (const auto& [name, bytes] : files) {
    ScratchFolder::Write(name, bytes);
    WaveFile wave;
    EXPECT_FALSE(wave.Open(name)) << name;
    // A failed Open leaves no format behind that a caller could mistake for a loaded one.
    EXPECT_EQ(wave.format, nullptr) << name;
  }
  WaveFile wave;
  EXPECT_FALSE(wave.Open("missing.wav"));
}

TEST(WaveFileStructure, ReadsTheDataChunkPastOtherChunksAndAcrossTheIoBuffer) {
  ScratchFolder folder("sound");
  const std::vector<int16_t> samples = Samples(12000, 5);  // more than one I/O buffer
  std::string body = "WAVE";
  // The size says 3, but the next chunk starts after 4 bytes, because RIFF chunks begin at even
  // offsets. The explicit length 8 keeps the zero bytes in the string.
  body += "LIST" + std::string("\x03\0\0\0abc\0", 8);  // an odd chunk with its pad byte
  body += "fmt " + std::string("\x10\0\0\0", 4) + kPcm;
  const std::string data = PcmBytes(samples);
  // 12000 samples are 24000 bytes, 0x5DC0, so the low two size bytes are C0 5D and the upper two
  // are zero. This way of writing sizes works only below 65536.
  body += "data" + std::string{static_cast<char>(data.size() & 0xFF),
                               static_cast<char>((data.size() >> 8) & 0xFF), 0, 0} +
          data;
  ScratchFolder::Write("long.wav",
                       "RIFF" + std::string{static_cast<char>(body.size() & 0xFF),
                                            static_cast<char>((body.size() >> 8) & 0xFF), 0, 0} +
                           body);
  WaveFile wave;
  ASSERT_TRUE(wave.Open("long.wav"));
  std::string read(data.size() + 10, '\0');
  EXPECT_EQ(wave.Read(reinterpret_cast<BYTE*>(read.data()), 1000), 1000);
  // Read counts cksize down, so it holds what is left to read, not the chunk's full size: 24000 -
  // 1000 = 23000.
  EXPECT_EQ(wave.dataChunk.cksize, data.size() - 1000);
  // More is asked for than the 23000 bytes left; Read stops at the chunk's end and returns the
  // smaller number.
  EXPECT_EQ(wave.Read(reinterpret_cast<BYTE*>(read.data()) + 1000, read.size()),
            static_cast<int>(data.size() - 1000));
  EXPECT_EQ(read.substr(0, data.size()), data);
  EXPECT_EQ(wave.Read(reinterpret_cast<BYTE*>(read.data()), 10), 0);
}

// ---- sounds and voice sets --------------------------------------------------------------------

class WaveSoundTest : public SoundDeviceTest {
 protected:
  // The base class goes first. The samples are kept beside the file made from them, so the tests
  // can compare what they hear with what was written.
  void SetUp() override {
    SoundDeviceTest::SetUp();
    samples = Samples(3000, 9);
    ScratchFolder::Write("data/sysse/sysclick.wav", WavBytes(kPcm, PcmBytes(samples)));
  }
  // DirectSound volumes run from -10000 to 0, so a 1 that comes back means GetVolume did not fill
  // it in. Like the two helpers below, it needs a sound whose buffer exists.
  static LONG VolumeOf(const WaveSound& sound) {
    LONG volume = 1;
    sound.buffer->GetVolume(&volume);
    return volume;
  }
  // The play position in bytes, not frames; a frame of the 16-bit mono test sound is 2 bytes.
  static DWORD CursorOf(const WaveSound& sound) {
    DWORD cursor = 0;
    sound.buffer->GetCurrentPosition(&cursor, nullptr);
    return cursor;
  }
  static bool IsPlaying(const WaveSound& sound) {
    DWORD status = 0;
    sound.buffer->GetStatus(&status);
    return status & DSBSTATUS_PLAYING;
  }

  std::vector<int16_t> samples;
};

TEST_F(WaveSoundTest, PlaysItsSamplesOnceAndRestartsWhenPlayedAgain) {
  WaveSound sound;
  ASSERT_TRUE(sound.Load("data/sysse/sysclick.wav", &manager, SoundChannel::System));
  EXPECT_EQ(manager.sounds.size(), 1u);
  ASSERT_TRUE(sound.Play(0, 0));
  std::vector<float> out = PullMixedFrames(1000);
  ASSERT_TRUE(sound.Play(0, 0));  // back to its start while it still sounds
  const std::vector<float> rest = PullMixedFrames(4000);
  out.insert(out.end(), rest.begin(), rest.end());
  // The first 1000 samples are heard before the second Play, then all 3000 from the start. The
  // 5000 frames pulled go 1000 past that end, so the sound has stopped by itself.
  std::vector<int16_t> expected(samples.begin(), samples.begin() + 1000);
  expected.insert(expected.end(), samples.begin(), samples.end());
  EXPECT_TRUE(OutputMatches(out, expected, 1));
  EXPECT_FALSE(IsPlaying(sound));
  sound.Release();
  EXPECT_TRUE(manager.sounds.empty());
  EXPECT_FALSE(sound.Play(0, 0));
}

// A lost DirectSound buffer keeps its object but not its contents, so Play has to read the file
// again. The file must therefore stay in place after Load.
TEST_F(WaveSoundTest, ALostBufferIsRefilledFromItsFileByTheNextPlay) {
  WaveSound sound;
  ASSERT_TRUE(sound.Load("data/sysse/sysclick.wav", &manager, SoundChannel::System));
  platform::testing::LoseAllSoundBuffers();
  ASSERT_TRUE(sound.Play(0, 0));
  EXPECT_TRUE(OutputMatches(PullMixedFrames(3200), samples, 1));
}

TEST_F(WaveSoundTest, BrokenFilesAndNoDeviceDoNotLoad) {
  std::string truncated = WavBytes(kPcm, PcmBytes(samples));
  truncated.resize(truncated.size() / 2);  // the data chunk claims more than the file holds
  ScratchFolder::Write("cut.wav", truncated);
  // A stereo 8-bit frame is 2 bytes, so 3 bytes of data end in the middle of a frame.
  ScratchFolder::Write("stereo8.wav", WavBytes(PcmFormat(2, 8000, 8), std::string(3, 'x')));
  WaveSound sound;
  EXPECT_FALSE(sound.Load("cut.wav", &manager, SoundChannel::System));
  EXPECT_FALSE(sound.Load("stereo8.wav", &manager, SoundChannel::System));  // not whole frames
  EXPECT_FALSE(sound.Load("missing.wav", &manager, SoundChannel::System));
  // This manager was never given a device, so even a good file cannot get a buffer.
  SoundManager silent;
  EXPECT_FALSE(sound.Load("data/sysse/sysclick.wav", &silent, SoundChannel::System));
  EXPECT_EQ(sound.buffer, nullptr);
  EXPECT_TRUE(manager.sounds.empty());
  SePlayer player;
  EXPECT_FALSE(player.Create(&silent, "data/sysse/sysclick.wav", 10, 0));
  EXPECT_FALSE(player.Play(0, 0));
}

TEST_F(WaveSoundTest, VoiceSetPlaysItsVoicesInTurnAndWrapsAfterTheLast) {
  SePlayer player;
  EXPECT_FALSE(player.Create(&manager, "data/sysse/sysclick.wav", 0, 0));
  ASSERT_TRUE(player.Create(&manager, "data/sysse/sysclick.wav", 10, 0));
  EXPECT_EQ(manager.sounds.size(), 10u);
  EXPECT_EQ(player.count, 10u);
  // Ten plays with 100 frames after each take 1000 frames, less than the 3000 of the sound, so
  // voice 0 is still playing when the last one starts.
  for (unsigned i = 0; i < 10; ++i) {
    ASSERT_TRUE(player.Play(0, 0));
    PullMixedFrames(100);
  }
  // Voice i started (10 - i) × 100 frames ago.
  for (unsigned i = 0; i < 10; ++i) {
    EXPECT_TRUE(IsPlaying(player.voices[i])) << i;
    // The factor 2 turns frames into bytes: voice 0 stands at 2000, voice 9 at 200.
    EXPECT_EQ(CursorOf(player.voices[i]), (10 - i) * 100 * 2) << i;
  }
  ASSERT_TRUE(player.Play(0, 0));  // the eleventh restarts voice 0
  EXPECT_EQ(CursorOf(player.voices[0]), 0u);
  // No frames were pulled since the eleventh Play, so voice 1 still stands at 900 frames: only the
  // restarted voice moved.
  EXPECT_EQ(CursorOf(player.voices[1]), 900u * 2);
  EXPECT_EQ(player.next, 1u);
  player.Release();
  EXPECT_EQ(player.voices, nullptr);
  EXPECT_TRUE(manager.sounds.empty());
  EXPECT_FALSE(player.Play(0, 0));
}

// A failed Create leaves a set that indexes only its new voices: Play stays on voice 0 of the
// new array whatever the old set had reached.
TEST_F(WaveSoundTest, FailedCreateOverALargerSetKeepsPlayInsideTheNewVoices) {
  SePlayer player;
  ASSERT_TRUE(player.Create(&manager, "data/sysse/sysclick.wav", 10, 0));
  // Seven plays bring next to 7, which would lie outside the array of 3 voices asked for below if
  // it were kept.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(player.Play(0, 0));
  ASSERT_EQ(player.next, 7u);
  EXPECT_FALSE(player.Create(&manager, "missing.wav", 3, 0));
  EXPECT_EQ(player.count, 0u);
  EXPECT_EQ(player.next, 0u);
  EXPECT_FALSE(player.Play(0, 0));  // voice 0 has no buffer
  // A Play that fails does not move on to the next voice.
  EXPECT_EQ(player.next, 0u);
  EXPECT_TRUE(manager.sounds.empty());
  // A good Create afterwards starts from voice 0 again.
  ASSERT_TRUE(player.Create(&manager, "data/sysse/sysclick.wav", 2, 0));
  EXPECT_EQ(player.count, 2u);
  ASSERT_TRUE(player.Play(0, 0));
  EXPECT_EQ(player.next, 1u);
}

TEST_F(WaveSoundTest, DuplicatedVoicesShareTheSamplesOfTheFirst) {
  SePlayer player;
  ASSERT_TRUE(player.Create(&manager, "data/sysse/sysclick.wav", 3, 0));
  // Only the first voice is loaded from the file. The others are duplicates of its buffer and
  // carry no file name.
  EXPECT_EQ(player.voices[0].fileName, "data/sysse/sysclick.wav");
  EXPECT_TRUE(player.voices[2].fileName.empty());
  // No frames are pulled between the two plays, so both voices start on the same output frame.
  player.Play(0, 0);
  player.Play(0, 0);
  // Two voices of the same samples in step: twice each sample (clipped to full scale).
  const std::vector<float> out = PullMixedFrames(3000);
  for (size_t f = 0; f < samples.size(); ++f)
    ASSERT_FLOAT_EQ(out[2 * f], std::clamp(2 * samples[f] / 32768.0f, -1.0f, 1.0f)) << f;
}

// The volume is scaled as its distance from -9600: -2000 is 7600 above it, half of that is 3800,
// and 3800 - 9600 = -5800. Scaling -2000 itself would give -1000, which is louder.
TEST_F(WaveSoundTest, VoiceVolumeGoesThroughTheSystemFactorAndPanStraightThrough) {
  manager.SetChannelFactor(SoundChannel::System, 0.5f);
  SePlayer player;
  ASSERT_TRUE(player.Create(&manager, "data/sysse/sysclick.wav", 2, 0));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(player.Play(-2000, 1500));
    const WaveSound& voice = player.voices[i];
    EXPECT_EQ(VolumeOf(voice), -5800) << i;  // trunc(0.5 × 7600) − 9600
    LONG pan = 0;
    voice.buffer->GetPan(&pan);
    EXPECT_EQ(pan, 1500) << i;
  }
  // A later factor applies from the next play.
  manager.SetChannelFactor(SoundChannel::System, 1.0f);
  EXPECT_EQ(VolumeOf(player.voices[0]), -5800);
  // Two voices have played twice in all, so the turn is back at voice 0, the one looked at next.
  player.Play(-2000, 0);
  EXPECT_EQ(VolumeOf(player.voices[0]), -2000);
  // On the output: the left side at the volume, the right side 15 dB lower still.
  player.Release();
  ASSERT_TRUE(player.Create(&manager, "data/sysse/sysclick.wav", 1, 0));
  player.Play(-2000, -1500);
  const std::vector<float> out = PullMixedFrames(100);
  // DirectSound counts in hundredths of a decibel, so the amplitude is 10^(v / 2000): -2000 gives
  // 0.1. A negative pan lowers the right side, here to -2000 - 1500 = -3500, about 0.018.
  const float left = std::pow(10.0f, -2000 / 2000.0f), right = std::pow(10.0f, -3500 / 2000.0f);
  for (size_t f = 0; f < 100; ++f) {
    EXPECT_NEAR(out[2 * f], samples[f] / 32768.0f * left, 1e-6) << f;
    EXPECT_NEAR(out[2 * f + 1], samples[f] / 32768.0f * right, 1e-6) << f;
  }
}

TEST_F(WaveSoundTest, AVoiceSetUsesTheSystemChannelWhateverItIsGiven) {
  // With the system factor at zero, the lowest volume below shows that the system factor was
  // applied and not the one of the channel passed in.
  manager.SetChannelFactor(SoundChannel::System, 0.0f);
  SePlayer player;
  ASSERT_TRUE(player.Create(&manager, "data/sysse/sysclick.wav", 1, SoundChannel::Bgm));
  EXPECT_EQ(player.voices[0].channel, SoundChannel::System);
  player.Play(0, 0);
  EXPECT_EQ(VolumeOf(player.voices[0]), SoundVolumeMin);
}

}  // namespace
}  // namespace sound_test
