// The sound commands on the real stream players over the test audio backend: which stream each
// command drives, what it leaves playing or looping, the save block's fields, and the plain
// plays and stops that replace fades while the script skips.
#include <filesystem>
#include <string>

#include "sound/ogg_file.h"
#include "sound/stream_slot.h"
#include "sound/volume_ramp.h"
#include "support/ogg_files.h"
#include "script_fixture.h"

namespace script_test {
namespace {

// Runs short scripts of sound commands for a frame and compares what they leave in two places: the
// fields of theApp.save and the state of the stream player itself, with its ramp and loop flags.
// The tests hand their lines to RunSound and then read the player through Stream with a StreamSlot
// number. Scripts started within one test share theApp and its streams, so music begun by one
// RunSound call is still there for the next.
class SoundTest : public ScriptTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it prepares the scratch folder in which the relative
    // paths below are meant to land.
    ScriptTest::SetUp();
    std::filesystem::create_directories("data/bgm");
    std::filesystem::create_directories("data/se");
    // 16000 samples at 8000 Hz give two seconds of sound, far more than the single 16 ms frame
    // that RunSound steps.
    ASSERT_TRUE(sound_test::WriteOgg("data/bgm/m.ogg", 1, 8000,
                                     sound_test::Signal(1, 8000, 16000, 1)));
  }
  // Runs the lines, then one frame.
  ScriptObject* RunSound(std::vector<std::string> lines, bool skipping = false) {
    // The closing wait holds the script after its last sound command, so the object does not run
    // off its end within the stepped frame.
    lines.push_back("#WaitTime,100;");
    ScriptObject* script = Run(Lines(lines));
    // The script's own flag and the game-wide state are set together, and before Step, because the
    // sound commands run inside that step.
    script->skipping = skipping ? 1 : 0;
    theApp.skipState = skipping ? 1 : 0;
    Step();
    return script;
  }
  StreamPlayer& Stream(int slot) { return theApp.streams[slot]; }
};

struct DrawCase {
  const char* operation;
  bool skipping;
  int playing;  // the save field and the player
  int loop;     // the save field and the whole-file loop
  bool fading;  // a volume ramp runs
};

TEST_F(SoundTest, BgmDrawPlaysLoopsFadesAndStops) {
  const DrawCase cases[] = {
      {"Sound_Play_Loop", false, 1, 1, false},
      {"Sound_Play_Loop_Fade", false, 1, 1, true},
      {"Sound_Play_Fade", false, 1, 0, true},
      {"Sound_Play", false, 1, 0, false},
      {"", false, 1, 0, false},
      {"Sound_Stop", false, 0, 0, false},
      {"Sound_Play_Loop_Fade", true, 1, 1, false},
      {"Sound_Play_Fade", true, 1, 0, false},
  };
  for (const DrawCase& c : cases) {
    RunSound({"#BGMLoad\"\"\"data/bgm/m.ogg\";",
              std::string("#BGMDraw\"\"\"") + c.operation + "\";"},
             c.skipping);
    StreamPlayer& bgm = Stream(StreamSlot::Bgm);
    EXPECT_EQ(c.playing, theApp.save.bgmPlaying) << c.operation;
    EXPECT_EQ(c.loop, theApp.save.bgmLoop) << c.operation;
    EXPECT_EQ(c.playing, bgm.playing.load()) << c.operation;
    // The masked flag is compared with 0 or 1 directly, so this also relies on OggLoopFlag::Whole
    // being bit 0; the ramp flag below is turned into a bool first.
    EXPECT_EQ(c.loop, bgm.ogg.loopFlags & OggLoopFlag::Whole) << c.operation;
    EXPECT_EQ(c.fading, (bgm.ramp.flags & RampFlag::Volume) != 0) << c.operation;
    EXPECT_STREQ("data/bgm/m.ogg", theApp.save.bgmFile);
    EXPECT_EQ(2, bgm.channel);
    // 32 segments over 5 seconds make each refill about 0.16 s of sound.
    EXPECT_EQ(32, bgm.segmentCount);
    EXPECT_EQ(5, bgm.bufferSeconds);
    // Without this, the scripts of earlier cases would be stepped along with the next one. The
    // object is deleted before its pointer is dropped from the list that TearDown deletes.
    DeleteScriptObject(scripts.back());
    scripts.pop_back();
  }
  EXPECT_EQ("", ErrorText());
}

TEST_F(SoundTest, AStopWhileSkippingLeavesTheMusicLoopField) {
  RunSound({"#BGMLoad\"\"\"data/bgm/m.ogg\";", "#BGMDraw\"\"\"Sound_Play_Loop\";"});
  RunSound({"#BGMDraw\"\"\"Sound_Stop_Fade\";"}, true);
  EXPECT_EQ(0, theApp.save.bgmPlaying);
  // Only the playing field was cleared: the 1 comes from the first script's Sound_Play_Loop. The
  // plain Sound_Stop below, run without skipping, does reset the loop field.
  EXPECT_EQ(1, theApp.save.bgmLoop);
  EXPECT_EQ(0, Stream(StreamSlot::Bgm).playing.load());
  RunSound({"#BGMDraw\"\"\"Sound_Play_Loop\";", "#BGMDraw\"\"\"Sound_Stop\";"});
  EXPECT_EQ(0, theApp.save.bgmLoop);
}

TEST_F(SoundTest, AFadeOutRampsDownToSilence) {
  RunSound({"#BGMLoad\"\"\"data/bgm/m.ogg\";", "#BGMDraw\"\"\"Sound_Play\";",
            "#BGMDraw\"\"\"Sound_Stop_Fade\";"});
  StreamPlayer& bgm = Stream(StreamSlot::Bgm);
  EXPECT_NE(0, bgm.ramp.flags & RampFlag::StopAtSilence);
  // At -300 a step, going from full volume 0 down to -9600 takes 32 steps.
  EXPECT_EQ(-300, bgm.ramp.volumeStep);
  // The save field already reads stopped when the fade starts, not when silence is reached.
  EXPECT_EQ(0, theApp.save.bgmPlaying);
}

TEST_F(SoundTest, TheChannelTextChoosesTheEffectStream) {
  ASSERT_TRUE(sound_test::WriteOgg("data/se/a.ogg", 1, 8000, sound_test::Signal(1, 8000, 8000, 2)));
  // The channel text is matched exactly, case included: "SE1Lay" selects Se1, while "se1lay" and
  // "other" both end up on Se2.
  RunSound({"#SELoad\"SE1Lay\"\"data/se/a.ogg\";", "#SELoad\"se1lay\"\"data/se/a.ogg\";",
            "#SEDraw\"SE1Lay\"\"Sound_Play_Loop\";", "#SEDraw\"other\"\"Sound_Play_Fade\";"});
  StreamPlayer& se1 = Stream(StreamSlot::Se1);
  StreamPlayer& se2 = Stream(StreamSlot::Se2);
  EXPECT_STREQ("data/se/a.ogg", theApp.save.se1File);
  EXPECT_STREQ("data/se/a.ogg", theApp.save.se2File);
  // The two effect streams are cut differently: Se1 has 4 segments of 5 s, Se2 has 16 of 0.625 s.
  EXPECT_EQ(4, se1.segmentCount);
  EXPECT_EQ(20, se1.bufferSeconds);
  EXPECT_EQ(16, se2.segmentCount);
  EXPECT_EQ(10, se2.bufferSeconds);
  EXPECT_EQ(1, se1.channel);
  EXPECT_EQ(1, theApp.save.se1Loop);
  EXPECT_EQ(1, theApp.save.se1Playing);
  EXPECT_EQ(0, theApp.save.se2Loop);
  EXPECT_EQ(1, theApp.save.se2Playing);
  EXPECT_NE(0, se2.ramp.flags & RampFlag::Volume);
  // A new load on a playing stream stops it until the next SEDraw.
  RunSound({"#SELoad\"SE1Lay\"\"data/se/a.ogg\";"});
  EXPECT_EQ(0, theApp.save.se1Playing);
  EXPECT_EQ(0, se1.playing.load());
}

TEST_F(SoundTest, WhileSkippingEffectsPlayOnceAtFullVolume) {
  ASSERT_TRUE(sound_test::WriteOgg("data/se/a.ogg", 1, 8000, sound_test::Signal(1, 8000, 8000, 2)));
  RunSound({"#SELoad\"SE1Lay\"\"data/se/a.ogg\";", "#SELoad\"x\"\"data/se/a.ogg\";",
            "#SEDraw\"x\"\"Sound_Play_Fade\";", "#SEDraw\"SE1Lay\"\"Sound_Play_Fade\";"},
           true);
  for (int slot : {StreamSlot::Se1, StreamSlot::Se2}) {
    EXPECT_EQ(1, Stream(slot).playing.load()) << slot;
    EXPECT_EQ(0, Stream(slot).ramp.flags & RampFlag::Volume) << slot;
    // Volume 0 is full volume, so the fade-in was dropped altogether rather than left at its quiet
    // start.
    EXPECT_EQ(0, Stream(slot).ramp.volume) << slot;
    EXPECT_EQ(0, Stream(slot).ogg.loopFlags & OggLoopFlag::Whole) << slot;
  }
  EXPECT_EQ(1, theApp.save.se1Playing);
  EXPECT_EQ(0, theApp.save.se1Loop);
  EXPECT_EQ(1, theApp.save.se2Playing);
}

TEST_F(SoundTest, AMissingFileIsNotReportedAndItsFieldsAreWritten) {
  RunSound({"#BGMLoad\"\"\"data/bgm/none.ogg\";", "#BGMDraw\"\"\"Sound_Play_Loop\";"});
  EXPECT_EQ("", ErrorText());
  EXPECT_STREQ("data/bgm/none.ogg", theApp.save.bgmFile);
  // The save field records what the script asked for, while the player, which has no file to play,
  // stays stopped; the two agree only when the file loads.
  EXPECT_EQ(1, theApp.save.bgmPlaying);
  EXPECT_EQ(0, Stream(StreamSlot::Bgm).playing.load());
}

}  // namespace
}  // namespace script_test
