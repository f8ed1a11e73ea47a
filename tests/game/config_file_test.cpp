// The settings file: what a first run writes, what survives a restart, and that neither a failed
// write, a damaged or overlong file nor a stored value at the end of its range costs the player
// anything.
#include "game/config_file.h"

#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "config_journey.h"
#include "game/config_block.h"
#include "game/effect_setting.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/skip_state.h"
#include "platform/testing/platform.h"
#include "screen_journey.h"
#include "support/game_driver.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;

namespace {

// The block as raw bytes, so that one comparison covers every field. The explicit length matters:
// the block holds zero bytes, and a string built from the pointer alone would end at the first of
// them.
std::string Bytes(const ConfigBlock& config) {
  return std::string(reinterpret_cast<const char*>(&config), sizeof config);
}

// Starts from a zeroed block, so a field that FillConfigDefaults leaves alone has the same value
// in each call and the byte comparisons below stay repeatable.
ConfigBlock Defaults() {
  ConfigBlock config = {};
  FillConfigDefaults(config);
  return config;
}

}  // namespace

TEST(ConfigBlockTest, TheDefaultsSelectOneButtonOfEveryGroup) {
  const ConfigBlock config = Defaults();
  int state[kConfigButtonStateCount];
  DeriveConfigButtonState(config, state);
  // One button index for each of the 13 stored groups. The list is not sorted (45 stands before
  // 38), which the linear search below allows.
  const int selected[] = {4, 8, 10, 12, 15, 20, 26, 33, 45, 38, 48, 49, 53};
  for (int i = 0; i < 58; ++i) {
    const bool isSelected = std::find(std::begin(selected), std::end(selected), i) != std::end(selected);
    EXPECT_EQ(isSelected ? 'c' : 'n', state[i]) << i;
  }
  // Entries 58 and 59 hold values instead of the 'c' and 'n' marks, which is why the loops over
  // the marks stop before 58.
  EXPECT_EQ('g', state[58]);
  EXPECT_EQ(50, state[59]);
  EXPECT_FLOAT_EQ(0.9f, config.bgmVolume);
  EXPECT_FLOAT_EQ(1.0f, config.voiceVolume);
  EXPECT_EQ(300, config.autoWait);
}

TEST(ConfigBlockTest, StoredButtonsOutsideTheTableMarkNothing) {
  ConfigBlock config = {};
  // Thirteen values, as many as the block has groups. Only 0 to 63 index the table, so -1 and 64
  // sit just outside both ends, and the INT32 limits would land far beyond the array if used
  // unchecked. 63 is the last valid index, and the repeated 5 marks the same entry again without
  // harm.
  const int32_t stored[13] = {-1, 64, 1000000, INT32_MIN, INT32_MAX, 63, 0, 5, 5, 5, 5, 5, 5};
  std::memcpy(config.configButtons, stored, sizeof stored);
  int state[kConfigButtonStateCount];
  DeriveConfigButtonState(config, state);
  for (int i = 0; i < 58; ++i) EXPECT_EQ(i == 0 || i == 5 ? 'c' : 'n', state[i]) << i;
  EXPECT_EQ('c', state[63]);
}

TEST(ConfigFileTest, ReadTakesWhatTheFileHoldsAndZeroesTheRest) {
  ScratchFolder folder("config_file");
  fs::create_directories("config");
  ConfigFile file;
  ConfigBlock config;
  // The filler makes leftovers visible: a byte that Read neither takes from the file nor zeroes
  // would still be 0x55. It is laid down again before each case, so that no case can pass on the
  // result of the one before.
  std::memset(&config, 0x55, sizeof config);
  EXPECT_FALSE(file.Read(config)) << "no file";
  EXPECT_EQ(std::string(sizeof config, '\0'), Bytes(config));

  const std::string whole = Bytes(Defaults());
  struct Case {
    const char* name;
    std::string content;
    std::string expected;
  } cases[] = {
      {"empty", "", std::string(sizeof(ConfigBlock), '\0')},
      {"short", whole.substr(0, 10), whole.substr(0, 10) + std::string(sizeof(ConfigBlock) - 10, '\0')},
      {"whole", whole, whole},
      {"longer", whole + "trailing bytes", whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder::Write(kConfigFilePath, c.content);
    std::memset(&config, 0x55, sizeof config);
    // An empty file still counts as read, unlike a missing one, although both leave the block all
    // zero. The result therefore tells whether there was a file, not whether it was complete.
    EXPECT_TRUE(file.Read(config));
    EXPECT_EQ(c.expected, Bytes(config));
  }
}

TEST(ConfigFileTest, AWriteThatFailsHalfwayLeavesThePreviousFileAndIsReportedOnce) {
  ScratchFolder folder("config_file");
  fs::create_directories("config");
  ConfigFile file;
  ConfigBlock config = Defaults();
  ASSERT_EQ(0, file.Write(config));
  const std::string before = ScratchFolder::Read(kConfigFilePath);
  ASSERT_EQ(Bytes(config), before);

  // The block has to differ from the one just stored. Write skips unchanged bytes and returns 0,
  // so without these changes the failing disk would never be reached.
  config.textSpeed = 2;
  config.readFlags[100] = 1;
  ::testing::internal::CaptureStderr();
  pt::FailWritesAfter(sizeof(ConfigBlock) / 2);
  EXPECT_NE(0, file.Write(config));
  // The second failure shows that the first attempt was not remembered as stored; otherwise this
  // call would find nothing to do and return 0.
  EXPECT_NE(0, file.Write(config));
  // Ends the simulated failure before anything else is written; the last part of the test needs a
  // working disk.
  pt::FailWritesAfter(-1);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(before, ScratchFolder::Read(kConfigFilePath));
  EXPECT_NE(std::string::npos, errors.find("config/conf.dat")) << errors;
  // The first and the last newline are the same one, so the two failed calls printed a single line
  // between them.
  EXPECT_EQ(errors.find('\n'), errors.rfind('\n')) << "reported more than once: " << errors;
  // No partly written file may stay behind under another name in the folder.
  for (const std::string& name : ScratchFolder::Names("config")) EXPECT_EQ("conf.dat", name);

  // Once the disk takes writes again, the next write goes through.
  EXPECT_EQ(0, file.Write(config));
  // The block is the one that failed twice, so a failed write must not keep the same bytes from
  // being stored later.
  EXPECT_EQ(Bytes(config), ScratchFolder::Read(kConfigFilePath));
}

TEST(ConfigFileTest, AnUnchangedBlockIsNotWrittenAgain) {
  ScratchFolder folder("config_file");
  fs::create_directories("config");
  ConfigFile file;
  const ConfigBlock config = Defaults();
  ASSERT_EQ(0, file.Write(config));
  // Deleting the file is the probe. A second write would bring it back, whereas comparing contents
  // could not tell a skipped write from a repeated one.
  fs::remove(kConfigFilePath);
  EXPECT_EQ(0, file.Write(config));
  EXPECT_FALSE(fs::exists(kConfigFilePath)) << "the same bytes were written again";

  // Nor a block just read from the file.
  ScratchFolder::Write(kConfigFilePath, Bytes(config));
  // A second object that has written nothing itself: what it knows of the file can only come from
  // its Read.
  ConfigFile reader;
  ConfigBlock read;
  ASSERT_TRUE(reader.Read(read));
  fs::remove(kConfigFilePath);
  EXPECT_EQ(0, reader.Write(read));
  EXPECT_FALSE(fs::exists(kConfigFilePath));
}

TEST(ConfigFileTest, AFileLongerThanTheRecordIsCutBackAtTheNextWrite) {
  ScratchFolder folder("config_file");
  fs::create_directories("config");
  const ConfigBlock config = Defaults();
  // The first bytes are the record unchanged: only the tail differs from what a write gives.
  ScratchFolder::Write(kConfigFilePath, Bytes(config) + "trailing bytes");
  ConfigFile file;
  ConfigBlock read;
  ASSERT_TRUE(file.Read(read));
  ASSERT_TRUE(Bytes(config) == Bytes(read));
  // The block equals the start of the file, so a check of the record's bytes alone would skip this
  // write and leave the tail. Read has to notice the extra length for the file to be cut back.
  EXPECT_EQ(0, file.Write(read));
  const std::string written = ScratchFolder::Read(kConfigFilePath);
  EXPECT_EQ(sizeof(ConfigBlock), written.size());
  EXPECT_TRUE(Bytes(config) == written) << "the record, and nothing after it";
  // From then on the file is the record, and the same bytes are not written again.
  fs::remove(kConfigFilePath);
  EXPECT_EQ(0, file.Write(read));
  EXPECT_FALSE(fs::exists(kConfigFilePath));
}

TEST(ConfigFileTest, WithoutTheFolderNothingIsWrittenAndTheGameGoesOn) {
  ScratchFolder folder("config_file");
  ConfigFile file;
  ::testing::internal::CaptureStderr();
  // Write reports failure through its result and does not create the folder itself. Whatever it
  // prints is captured and dropped unchecked.
  EXPECT_NE(0, file.Write(Defaults()));
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists("config"));
}

TEST(SettingsFileTest, TheFirstRunCreatesTheDefaultsAndTheirFactors) {
  GameDriver driver;
  const fs::path file = driver.ProgramFolder() / "config" / "conf.dat";
  driver.Run([&](GameDriver& d) {
    d.Step(2);
    // Written by the start-up frame, before the logo starts.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(sizeof(ConfigBlock), fs::file_size(file));
    EXPECT_EQ(Bytes(Defaults()), ScratchFolder::Read(file));
    d.Do([] {
      EXPECT_EQ(ScreenMode::Logo, theApp.screenMode);
      EXPECT_FLOAT_EQ(0.9f, theApp.soundManager.channelFactors[2]);
      EXPECT_FLOAT_EQ(0.9f, theApp.soundManager.channelFactors[1]);
      EXPECT_FLOAT_EQ(0.9f, theApp.soundManager.channelFactors[0]);
      EXPECT_FLOAT_EQ(1.0f, theApp.soundManager.channelFactors[3]);
    });
  });
  // Read again after the run has ended: closing the game without changing a setting leaves the
  // defaults byte for byte.
  EXPECT_EQ(Bytes(Defaults()), ScratchFolder::Read(file));
}

TEST(SettingsFileTest, ValuesSurviveARestart) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    d.Step(2);
    // The start-up frame sets up the settings, so the values are changed only after it has run.
    // They are put into memory alone, and the end of the run has to store them.
    d.Do([] {
      theApp.config.textSpeed = 0;
      theApp.config.bgmVolume = 0.4f;
      theApp.config.cgFlags[12][3] = 1;
      theApp.config.readFlags[16383] = 1;
      theApp.config.endingFlags[2] = 3;
    });
  });
  {
    const std::string stored = ScratchFolder::Read(driver.ProgramFolder() / "config" / "conf.dat");
    // The size is checked before the copy, because memcpy would read past the end of a shorter
    // string.
    ASSERT_EQ(sizeof(ConfigBlock), stored.size());
    ConfigBlock block;
    std::memcpy(&block, stored.data(), sizeof block);
    EXPECT_FLOAT_EQ(0.4f, block.bgmVolume);
  }
  // The same driver keeps its program folder, so this run starts from the file the first one left.
  // The stored 0.4 must reach the sound manager's factor 2 as well as the block.
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(d.Step(2));
    d.Do([] {
      EXPECT_EQ(0, theApp.config.textSpeed);
      EXPECT_FLOAT_EQ(0.4f, theApp.config.bgmVolume);
      EXPECT_FLOAT_EQ(0.4f, theApp.soundManager.channelFactors[2]);
      EXPECT_EQ(1, theApp.config.cgFlags[12][3]);
      EXPECT_EQ(1, theApp.config.readFlags[16383]);
      EXPECT_EQ(3, theApp.config.endingFlags[2]);
    });
  });
}

TEST(SettingsFileTest, AFatalErrorInTheLoopStillWritesTheSettings) {
  GameDriver driver;
  const fs::path file = driver.ProgramFolder() / "config" / "conf.dat";
  driver.Run([&](GameDriver& d) {
    d.Step(2);
    // A frame that fails: the run loop reports it and ends at once, skipping its own exit hook.
    d.AnswerNextBox(IDOK);
    d.Do([] { theApp.config.readFlags[5] = 1; });
    // The answer to the error box is queued before this, since the box appears while the steps
    // below are running.
    d.FailNextPresent(E_FAIL);
    EXPECT_FALSE(d.Step(5));
  });
  const std::vector<pt::MessageBoxRecord> boxes = pt::TakeMessageBoxRecords();
  // Exactly one box: the loop ends after the first failed frame instead of reporting the error
  // again on the next.
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("エラーが発生しました。", boxes[0].text);
  ConfigBlock stored = {};
  const std::string bytes = ScratchFolder::Read(file);
  ASSERT_EQ(sizeof stored, bytes.size());
  std::memcpy(&stored, bytes.data(), sizeof stored);
  // The flag was set in memory just before the failing frame, so finding it here shows that the
  // settings were written on the way out of the error.
  EXPECT_EQ(1, stored.readFlags[5]);
}

TEST(SettingsFileTest, DamagedFilesNeverStopTheGame) {
  // A fixed seed gives the same noise in every run, so a failure can be repeated.
  std::mt19937 random(11);
  std::string noise(sizeof(ConfigBlock), '\0');
  for (char& c : noise) c = static_cast<char>(random());
  ConfigBlock wild = Defaults();
  const int32_t buttons[13] = {-7, 64, 9999, INT32_MIN, INT32_MAX, 20, 26, 33, 45, 38, 48, 49, 53};
  std::memcpy(wild.configButtons, buttons, sizeof buttons);
  wild.lastSavePage = 99;
  wild.lastSaveSlot = -3;
  wild.textWindowOpacity = 12345;
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"short", Bytes(Defaults()).substr(0, 37)},
      {"random bytes", noise},
      {"values out of range", Bytes(wild)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDriver driver;
    ScratchFolder::Write(driver.ProgramFolder() / "config" / "conf.dat", c.content);
    const int exitCode = driver.Run([&](GameDriver& d) {
      d.Step(2);
      d.Do([&] {
        for (int i = 0; i < kConfigButtonStateCount; ++i) {
          if (i == 58 || i == 59) continue;
          EXPECT_TRUE(theApp.configButtonState[i] == 'n' || theApp.configButtonState[i] == 'c');
        }
      });
      // Through the logo and attention to the title and its continue button.
      for (int i = 0; i < 400; ++i) {
        // A click every three frames moves the opening screens along, for at most 400 rounds, so a
        // game that hangs there ends the loop instead of blocking the test.
        int mode = 0;
        d.Do([&] { mode = theApp.screenMode; });
        if (mode == ScreenMode::Title) break;
        d.Click(5, 5);
        ASSERT_TRUE(d.Step(3));
      }
      ASSERT_TRUE(d.StepUntil([] { return theApp.screenPhase == ScreenPhase::Interact; }, 500));
      // The continue button hands the stored page to the load screen, which opens a frame or two
      // later and falls back to page 1 on its own: the page is watched on every frame until then.
      d.Click(600, 320);
      // Start values that any page replaces, so the first look sets both. If no page were seen
      // they would pass the range checks below, but then loadOpened would be false.
      int lowest = INT_MAX, highest = INT_MIN;
      const bool loadOpened = d.StepUntil(
          [&] {
            // The page is noted before the mode is tested, so the frame in which the load screen
            // opens is counted too.
            lowest = std::min(lowest, theApp.savePage);
            highest = std::max(highest, theApp.savePage);
            return theApp.screenMode == ScreenMode::Load;
          },
          10);
      EXPECT_TRUE(loadOpened);
      EXPECT_GE(lowest, 0);
      EXPECT_LE(highest, 10);
    });
    EXPECT_EQ(0, exitCode);
  }
  // An empty file is all zero: silence, no button selected, the mincho face.
  GameDriver driver;
  ScratchFolder::Write(driver.ProgramFolder() / "config" / "conf.dat", "");
  driver.Run([&](GameDriver& d) {
    d.Step(2);
    d.Do([] {
      // Every group stored 0, which is no button of any group.
      for (int i = 1; i < 58; ++i) EXPECT_EQ('n', theApp.configButtonState[i]) << i;
      EXPECT_NE('g', theApp.config.fontChar);
      EXPECT_FLOAT_EQ(0.0f, theApp.soundManager.channelFactors[2]);
      EXPECT_FLOAT_EQ(0.0f, theApp.soundManager.channelFactors[3]);
    });
  });
}

TEST(SettingsFileTest, AnAutoWaitNearTheTopOfItsRangeWaitsInsteadOfAdvancingAtOnce) {
  // With the effects off auto mode waits a second longer than the stored wait.
  struct Case {
    // Adding a second to INT32_MAX - 10 goes past the top of the type, and a wait that wrapped to
    // a negative number would be over at once. The row with the effects on has the largest wait
    // without that extra second, and the row with 100 shows that auto mode does advance within the
    // test.
    int32_t autoWait;
    int32_t effects;
    bool advances;  // within the frames the test runs
  } cases[] = {
      {100, EffectSetting::Off, true},
      {INT32_MAX - 10, EffectSetting::Off, false},
      {INT32_MAX, EffectSetting::Off, false},
      {INT32_MAX, EffectSetting::On, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoWait);
    ConfigBlock stored = Defaults();
    stored.autoWait = c.autoWait;
    stored.effects = c.effects;
    GameDriver driver;
    ScratchFolder::Write(driver.ProgramFolder() / "config" / "conf.dat", Bytes(stored));
    // Message 0 is neither of the expected results, so a run that stops before the first message
    // cannot pass as one that waited.
    int reached = 0, autoState = -1;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(config_journey::ReachFirstMessage(d));
      screen_journey::HoldKey(d, SDL_SCANCODE_A);
      // The result is not checked, since running out of the 300 frames is the expected end for the
      // long waits. Stopping at the first change is what makes the short wait end on message 2
      // exactly.
      d.StepUntil([] { return theApp.save.messageId != 1; }, 300);
      d.Do([&] {
        reached = theApp.save.messageId;
        autoState = theApp.autoState;
      });
    });
    EXPECT_EQ(SkipState::On, autoState);
    if (c.advances) {
      EXPECT_EQ(2, reached);
    } else {
      EXPECT_EQ(1, reached);
    }
  }
}
