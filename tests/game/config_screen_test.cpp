// The settings screen as the player meets it from the title, through the game driver: the
// selections of a first run, every group's click with its value, look and effect, the volumes
// heard in the mix, the screen buttons and Alt+Enter, the Default question, the settings file on
// leaving and after a restart, the fonts it replaces, and the message redraw on the way back to
// the game, which only touches a message its ids really name.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/config_block.h"
#include "game/config_button.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/config_screen.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion.h"
#include "graphics/motion_library.h"
#include "graphics/text_layer.h"
#include "graphics/text_sprite_layer.h"
#include "config_journey.h"
#include "golden_pixels.h"
#include "platform/testing/d3d.h"
#include "platform/testing/gdi.h"
#include "screen_journey.h"
#include "sound/sound_channel.h"
#include "support/game_driver.h"

namespace {

namespace fs = std::filesystem;
using config_journey::BackToGame;
using config_journey::ClickSprite;
using config_journey::MessageShown;
using config_journey::OpenFromGame;
using config_journey::ReachConfig;
using config_journey::ReachFirstMessage;
using config_journey::SpriteAt;
using screen_journey::HoldKey;
using screen_journey::IsAt;
using screen_journey::Rms;

// Copies the name into a std::string inside Do, so the caller can compare it after later frames
// have changed the sprite's image.
std::string ImageOf(GameDriver& d, int index) {
  std::string image;
  d.Do([&] { image = SpriteAt(index)->imageFile; });
  return image;
}

// Level of the mix over the given number of frames. The first TakeAudio throws away the sound
// gathered so far, including the six settling frames, so the second one holds just the measured
// stretch.
double MixLevel(GameDriver& d, int frames = 40) {
  d.Step(6);  // the refill threads catch up with the change
  d.TakeAudio();
  d.Step(frames);
  return Rms(d.TakeAudio());
}

// One button for each of the thirteen groups, in the order of the group numbers and not of the
// buttons: voice (45, group 8) therefore stands before system (38, group 9).
const int kDefaultSelection[] = {4, 8, 10, 12, 15, 20, 26, 33, 45, 38, 48, 49, 53};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, which the size checks of the callers then report.
std::vector<char> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ConfigScreenTest, AFirstRunShowsTheDefaultSelectionsAndWritesTheFile) {
  GameDriver driver;
  // The 64 entries hold more than button states: the FontChar and TextWindowOpacity slots, outside
  // the range checked as buttons below, carry a letter and a percentage.
  std::vector<int> state(64);
  std::vector<std::string> images(ConfigScreen::Count);
  int temporaryShown = -1;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    d.Step(2);
    d.Do([&] {
      for (int i = 0; i < 64; ++i) state[static_cast<size_t>(i)] = theApp.configButtonState[i];
      for (int i = 0; i < ConfigScreen::Count; ++i) images[static_cast<size_t>(i)] = SpriteAt(i)->imageFile;
      // The overlay sprite always exists; an alpha of 0 is what hides it, so its alpha is read
      // here and not its image.
      temporaryShown = SpriteAt(ConfigScreen::Temporary)->A > 0;
    });
    ExpectGolden(d, "config_from_title");
  });
  // The states are checked from button 1 on, but the image names from 4 on, where the selectable
  // buttons with an _n and a _c picture begin.
  for (int i = 1; i <= ConfigScreen::Default; ++i) {
    const bool selected = std::count(std::begin(kDefaultSelection), std::end(kDefaultSelection), i) > 0;
    EXPECT_EQ(state[static_cast<size_t>(i)], selected ? 'c' : 'n') << "button " << i;
    if (i >= 4) {
      EXPECT_NE(images[static_cast<size_t>(i)].find(selected ? "_c.png" : "_n.png"),
                std::string::npos)
          << i;
    }
  }
  EXPECT_EQ(images[0], "data/if/if07bg_config_t.png");
  EXPECT_EQ(images[ConfigScreen::FaceName], "data/if/if07obj_font_gothic.png");
  EXPECT_EQ(images[ConfigScreen::SampleBox], "data/if/if07obj_samplebox_50.png");
  EXPECT_EQ(state[ConfigButton::FontChar], 'g');
  EXPECT_EQ(state[ConfigButton::TextWindowOpacity], 50);
  EXPECT_EQ(temporaryShown, 0);
  // A literal and not sizeof(ConfigBlock): a change to the size of the block fails here, even
  // where file and struct would still agree with each other.
  EXPECT_EQ(FileBytes(driver.ProgramFolder() / "config" / "conf.dat").size(), 101656u);
}

TEST(ConfigScreenTest, EachGroupsClickSetsItsValueAndItsLooks) {
  // The group is the index into configButtons, and first to last is the group's range of buttons.
  // The value check returns true for the groups whose click is judged by selection and looks
  // alone.
  struct Case {
    int button;
    int group, first, last;
    std::function<bool(const ConfigBlock&)> value;
    const char* what;
  };
  // The cases share one session, so their order counts. Buttons 4, 8 and 49 are selected on a
  // first run; they come after another button of their group, so that their click has something to
  // change. The last click of a group also decides the values checked after the loop.
  const Case cases[] = {
      {5, 0, 4, 6, [](const ConfigBlock& c) { return c.textSpeed == 2; }, "text fast"},
      {6, 0, 4, 6, [](const ConfigBlock& c) { return c.textSpeed == 0; }, "text quick"},
      {4, 0, 4, 6, [](const ConfigBlock& c) { return c.textSpeed == 5; }, "text normal"},
      {7, 1, 7, 9, [](const ConfigBlock& c) { return c.autoWait == 400; }, "auto slow"},
      {8, 1, 7, 9, [](const ConfigBlock& c) { return c.autoWait == 200; }, "auto normal"},
      {9, 1, 7, 9, [](const ConfigBlock& c) { return c.autoWait == 100; }, "auto fast"},
      {11, 2, 10, 11, [](const ConfigBlock&) { return true; }, "skip all"},
      {13, 3, 12, 13, [](const ConfigBlock&) { return true; }, "read colour off"},
      {18, 5, 18, 22, [](const ConfigBlock& c) { return c.textWindowOpacity == 0; }, "window 0"},
      {22, 5, 18, 22, [](const ConfigBlock& c) { return c.textWindowOpacity == 100; }, "window 100"},
      {23, 6, 23, 28, [](const ConfigBlock& c) { return c.bgmVolume == 0.0f; }, "music 0"},
      {25, 6, 23, 28, [](const ConfigBlock& c) { return c.bgmVolume == 0.7f; }, "music 2"},
      {34, 7, 29, 34, [](const ConfigBlock& c) { return c.seVolume == 1.0f; }, "effects 5"},
      {36, 9, 35, 40, [](const ConfigBlock& c) { return c.systemVolume == 0.6f; }, "system 1"},
      {41, 8, 41, 46, [](const ConfigBlock& c) { return c.voiceVolume == 0.0f; }, "voice 0"},
      {50, 11, 49, 50, [](const ConfigBlock& c) { return c.effects == 6; }, "effects off"},
      {49, 11, 49, 50, [](const ConfigBlock& c) { return c.effects == 1; }, "effects on"},
      {54, 12, 53, 54, [](const ConfigBlock&) { return true; }, "choices stop"},
  };
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    for (const Case& c : cases) {
      ClickSprite(d, c.button);
      d.Do([&] {
        EXPECT_TRUE(c.value(theApp.config)) << c.what;
        EXPECT_EQ(theApp.config.configButtons[c.group], c.button) << c.what;
        // Walks the whole group, so the button selected before must have gone back to 'n' and to
        // its _n picture. After 5 and then 6, for example, button 5 is tested for having let go.
        for (int b = c.first; b <= c.last; ++b) {
          EXPECT_EQ(theApp.configButtonState[b], b == c.button ? 'c' : 'n') << c.what << " " << b;
          const std::string image = SpriteAt(b)->imageFile;
          // Both endings are six characters long, which is where the 6 comes from.
          EXPECT_EQ(image.substr(image.size() - 6), b == c.button ? "_c.png" : "_n.png") << c.what;
        }
      });
    }
    d.Do([] {
      EXPECT_EQ(theApp.configButtonState[ConfigButton::TextWindowOpacity], 100);
      EXPECT_STREQ(SpriteAt(ConfigScreen::SampleBox)->imageFile, "data/if/if07obj_samplebox_100.png");
      // The volumes are those left by the last click of each group. Music at 0.7 gives about 6720
      // - 9600 = -2880 hundredths of a decibel, system at 0.6 about 5760 - 9600 = -3840, and
      // effects at 1.0 give 0.
      EXPECT_EQ(theApp.soundManager.MapVolume(SoundChannel::Bgm, 0), int(0.7f * 9600) - 9600);
      EXPECT_EQ(theApp.soundManager.MapVolume(SoundChannel::Se, 0), 0);
      EXPECT_EQ(theApp.soundManager.MapVolume(SoundChannel::System, 0), int(0.6f * 9600) - 9600);
      EXPECT_LE(theApp.soundManager.MapVolume(SoundChannel::Voice, 0), -9600);
    });
  });
}

TEST(ConfigScreenTest, TheMusicVolumeIsHeardAtOnceInTheMix) {
  GameDriver driver;
  double atStart = 0, silenced = 0, level3 = 0, level5 = 0;
  bool sameStream = false;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    // Button 35 is level 0 of the system sounds. Without it the clicks on the volume buttons would
    // sound in the mix and be measured together with the music.
    ClickSprite(d, 35);  // the click sounds silent
    atStart = MixLevel(d);
    ClickSprite(d, 23);
    silenced = MixLevel(d);
    ClickSprite(d, 26);
    level3 = MixLevel(d);
    ClickSprite(d, 28);
    level5 = MixLevel(d);
    // Level 0 is reached through the volume: the music stream still counts as playing after it has
    // been silent and been turned up again.
    d.Do([&] { sameStream = theApp.streams[0].playing != 0; });
  });
  EXPECT_GT(atStart, 0.001);
  EXPECT_LT(silenced, 1e-5);
  // Factor 0.8 on the full-scale hundredths of a decibel: -19.2 dB against level 5's 0 dB.
  ASSERT_GT(level5, 0.001) << atStart << " " << level3;
  // Dividing by 2000 turns hundredths of a decibel into an amplitude ratio: 10 to the power of
  // -0.96 is about 0.11, and for the first run below 10 to the power of -0.48 is about 0.33.
  EXPECT_NEAR(level3 / level5, std::pow(10.0, -1920.0 / 2000.0), 0.02);
  // The first run's factor is 0.9 although the level-3 button is the one shown: -9.6 dB.
  EXPECT_NEAR(atStart / level5, std::pow(10.0, -960.0 / 2000.0), 0.03);
  EXPECT_TRUE(sameStream);
}

namespace {

// The display mode, the states of the two screen buttons and the stored selection, read on the
// program's thread.
struct ScreenModeSeen {
  // The fields full and window hold the state letters 'c' or 'n', while stored holds a button
  // number.
  int fullscreen, full, window, stored;
};
// Reads the program's state directly, so it has to be called from within Do.
ScreenModeSeen SeeScreenMode() {
  return {theApp.fullscreen, theApp.configButtonState[ConfigButton::ScreenFull],
          theApp.configButtonState[ConfigButton::ScreenWindow],
          theApp.config.configButtons[ConfigButtonGroup::Screen]};
}

}  // namespace

TEST(ConfigScreenTest, TheScreenButtonsAndAltEnterAgree) {
  GameDriver driver;
  std::vector<ScreenModeSeen> seen;
  // Adds one snapshot to the list and checks at the same moment that the picture of the
  // full-screen button agrees with its state. The expectations at the end depend on the order of
  // these calls.
  auto look = [&](GameDriver& d) {
    d.Do([&] {
      seen.push_back(SeeScreenMode());
      EXPECT_EQ(std::string(SpriteAt(ConfigButton::ScreenFull)->imageFile).find(
                    theApp.configButtonState[ConfigButton::ScreenFull] == 'c' ? "_c" : "_n") != std::string::npos,
                true);
    });
  };
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    ClickSprite(d, ConfigButton::ScreenFull);
    look(d);
    // The second argument holds Alt down with the key. ClickSprite runs two frames by itself;
    // after a key tap they are stepped here, so that the snapshot shows the finished switch.
    d.TapKey(SDL_SCANCODE_RETURN, true);
    d.Step(2);
    look(d);
    d.TapKey(SDL_SCANCODE_RETURN, true);
    d.Step(2);
    look(d);
    // In full screen at this point, so the click lands on the sprite only because ClickSprite
    // converts its point to window pixels.
    ClickSprite(d, ConfigButton::ScreenWindow);
    look(d);
  });
  // A failed ASSERT inside the lambda leaves just the lambda, and the test goes on here. The size
  // is therefore asserted before the snapshots are indexed.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].fullscreen, 1);
  EXPECT_EQ(seen[0].full, 'c');
  EXPECT_EQ(seen[0].window, 'n');
  EXPECT_EQ(seen[0].stored, ConfigButton::ScreenFull);
  // Alt+Enter moves the selection, not the stored entry.
  EXPECT_EQ(seen[1].fullscreen, 0);
  EXPECT_EQ(seen[1].full, 'n');
  EXPECT_EQ(seen[1].window, 'c');
  EXPECT_EQ(seen[1].stored, ConfigButton::ScreenFull);
  EXPECT_EQ(seen[2].fullscreen, 1);
  EXPECT_EQ(seen[2].full, 'c');
  EXPECT_EQ(seen[3].fullscreen, 0);
  EXPECT_EQ(seen[3].window, 'c');
  // This time the window was chosen with its button, so the stored entry follows as well, unlike
  // after Alt+Enter.
  EXPECT_EQ(seen[3].stored, ConfigButton::ScreenWindow);
}

TEST(ConfigScreenTest, AFailedSwitchToFullScreenKeepsTheWindowSelectedAndStored) {
  GameDriver driver;
  // The -1 is no possible display mode, so a snapshot that was never taken cannot pass for a
  // window.
  ScreenModeSeen seen{-1, 0, 0, 0};
  std::string fullImage;
  std::vector<char> written;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    // The display mode cannot be read: the device stays in its window.
    d.Do([] {
      // Armed after the settings screen has been reached, so the start of the program has already
      // passed, and before the click that has to meet the failure.
      platform::testing::FailD3dCall(platform::testing::D3dCall::GetAdapterDisplayMode, E_FAIL, 1);
    });
    ClickSprite(d, ConfigButton::ScreenFull);
    d.Do([&] {
      seen = SeeScreenMode();
      fullImage = SpriteAt(ConfigButton::ScreenFull)->imageFile;
    });
    // The right click leaves for the title. The file is read while the program still runs there,
    // so the settings must have been written by then and not merely at the end of the program.
    d.Click(400, 300, 3);
    ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::Title, 100));
    written = FileBytes(d.ProgramFolder() / "config" / "conf.dat");
  });
  EXPECT_EQ(seen.fullscreen, 0);
  EXPECT_EQ(seen.full, 'n');
  EXPECT_EQ(seen.window, 'c');
  EXPECT_EQ(fullImage, "data/if/if07btn_screen_full_n.png");
  EXPECT_EQ(seen.stored, ConfigButton::ScreenWindow);
  ASSERT_EQ(written.size(), sizeof(ConfigBlock));
  ConfigBlock stored{};
  // Copied and not cast, since the byte buffer is not a ConfigBlock object. The size assertion
  // before it keeps the copy from reading past the end of a short file.
  std::memcpy(&stored, written.data(), sizeof stored);
  EXPECT_EQ(stored.configButtons[ConfigButtonGroup::Screen], ConfigButton::ScreenWindow);
}

// The Default button goes back to a window; when that switch fails the screen stays full and so
// do its selection and the stored entry.
TEST(ConfigScreenTest, AFailedSwitchBackByDefaultKeepsFullScreenSelected) {
  GameDriver driver;
  ScreenModeSeen seen{-1, 0, 0, 0};
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    // This switch has to succeed, so the failure is armed after it and is met by the switch back
    // to the window.
    ClickSprite(d, ConfigButton::ScreenFull);
    d.Do([] {
      platform::testing::FailD3dCall(platform::testing::D3dCall::GetAdapterDisplayMode, E_FAIL, 1);
    });
    // The question comes up while the click on Default is handled, so its answer has to be waiting
    // beforehand.
    d.AnswerNextBox(IDYES);
    ClickSprite(d, ConfigScreen::Default);
    d.Do([&] { seen = SeeScreenMode(); });
  });
  EXPECT_EQ(seen.fullscreen, 1);
  EXPECT_EQ(seen.full, 'c');
  EXPECT_EQ(seen.window, 'n');
  EXPECT_EQ(seen.stored, ConfigButton::ScreenFull);
}

TEST(ConfigScreenTest, DefaultAnsweredNoKeepsAndYesRestoresButNotTheFlags) {
  GameDriver driver;
  ConfigBlock afterNo{}, afterYes{};
  int fullscreenAfterYes = -1, modeAfterYes = -1, stateAfterYes = 0;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    // One button from each of the thirteen groups, none of them the default, so a group that
    // Default left alone would show. Full screen comes last; from then on ClickSprite has to scale
    // its points.
    for (int b : {6, 9, 11, 13, 18, 23, 29, 35, 41, 50, 54, 16, int(ConfigButton::ScreenFull)}) ClickSprite(d, b);
    d.Do([] {
      // Marks of play and saving that share the block with the settings but belong to no button.
      // They are set before the question, so a restore that filled the whole block would wipe
      // them.
      theApp.config.readFlags[77] = 1;
      theApp.config.cgFlags[3][1] = 1;
      theApp.config.lastSavePage = 4;
      theApp.config.lastSaveSlot = 7;
    });
    d.AnswerNextBox(IDNO);
    ClickSprite(d, ConfigScreen::Default);
    d.Do([&] { afterNo = theApp.config; });
    // An answer serves one box, so the second click on Default needs its own.
    d.AnswerNextBox(IDYES);
    ClickSprite(d, ConfigScreen::Default);
    d.Do([&] {
      afterYes = theApp.config;
      fullscreenAfterYes = theApp.fullscreen;
      modeAfterYes = theApp.screenMode;
      stateAfterYes = theApp.configButtonState[ConfigButton::ScreenWindow];
    });
  });
  EXPECT_EQ(afterNo.textSpeed, 0);
  EXPECT_EQ(afterNo.fontChar, 'm');
  EXPECT_EQ(afterNo.bgmVolume, 0.0f);
  EXPECT_EQ(afterNo.configButtons[ConfigButtonGroup::Choices], 54);

  // The selections are compared with what FillConfigDefaults writes, but the values below are
  // literals, so a changed default shows up here too. Two of them differ from what the selected
  // button sets when clicked: autoWait is 300 where button 8 gives 200, and bgmVolume is 0.9 where
  // level 3 gives 0.8.
  ConfigBlock defaults{};
  FillConfigDefaults(defaults);
  EXPECT_EQ(std::memcmp(afterYes.configButtons, defaults.configButtons, sizeof defaults.configButtons), 0);
  EXPECT_EQ(afterYes.textSpeed, 5);
  EXPECT_EQ(afterYes.autoWait, 300);
  EXPECT_EQ(afterYes.effects, 1);
  EXPECT_EQ(afterYes.fontChar, 'g');
  EXPECT_EQ(afterYes.textWindowOpacity, 50);
  EXPECT_EQ(afterYes.bgmVolume, 0.9f);
  EXPECT_EQ(afterYes.voiceVolume, 1.0f);
  EXPECT_EQ(afterYes.readFlags[77], 1);
  EXPECT_EQ(afterYes.cgFlags[3][1], 1);
  EXPECT_EQ(afterYes.lastSavePage, 4);
  EXPECT_EQ(afterYes.lastSaveSlot, 7);
  EXPECT_EQ(fullscreenAfterYes, 0);
  // Restoring the defaults also switches the display back, yet the player stays on the settings
  // screen.
  EXPECT_EQ(modeAfterYes, ScreenMode::Config);
  EXPECT_EQ(stateAfterYes, 'c');
}

TEST(ConfigScreenTest, TheSettingsReachTheFileOnLeavingAndAreBackAfterARestart) {
  std::vector<char> written;
  {
    // The inner scope ends this driver before the second one is made; what passes from one run to
    // the other is the bytes in written.
    GameDriver driver;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachConfig(d));
      for (int b : {5, 9, 19, 27, 16}) ClickSprite(d, b);
      d.Do([&] { EXPECT_EQ(theApp.config.textSpeed, 2); });
      // A right click from the title is the way back, without a question.
      d.Click(400, 300, 3);
      ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::Title, 100));
      written = FileBytes(d.ProgramFolder() / "config" / "conf.dat");
    });
  }
  ASSERT_EQ(written.size(), sizeof(ConfigBlock));
  ConfigBlock stored{};
  std::memcpy(&stored, written.data(), sizeof stored);
  EXPECT_EQ(stored.textSpeed, 2);
  EXPECT_EQ(stored.autoWait, 100);
  EXPECT_EQ(stored.textWindowOpacity, 25);
  // Also the factor of a first run, so this value alone does not prove the click. The state of
  // button 27 after the restart does.
  EXPECT_EQ(stored.bgmVolume, 0.9f);
  EXPECT_EQ(stored.fontChar, 'm');

  GameDriver again;
  fs::create_directories(again.ProgramFolder() / "config");
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete before the program starts and reads it.
  std::ofstream(again.ProgramFolder() / "config" / "conf.dat", std::ios::binary)
      .write(written.data(), static_cast<std::streamsize>(written.size()));
  std::vector<int> state(64);
  std::string face, box;
  again.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    d.Do([&] {
      for (int i = 0; i < 64; ++i) state[static_cast<size_t>(i)] = theApp.configButtonState[i];
      face = SpriteAt(ConfigScreen::FaceName)->imageFile;
      box = SpriteAt(ConfigScreen::SampleBox)->imageFile;
    });
  });
  EXPECT_EQ(state[5], 'c');
  EXPECT_EQ(state[9], 'c');
  EXPECT_EQ(state[19], 'c');
  EXPECT_EQ(state[27], 'c');
  // The default text speed must have given way; otherwise two buttons of one group would be lit.
  EXPECT_EQ(state[4], 'n');
  EXPECT_EQ(face, "data/if/if07obj_font_mintyo.png");
  EXPECT_EQ(box, "data/if/if07obj_samplebox_25.png");
}

TEST(ConfigScreenTest, TheFontButtonsToggleTheFaceAndReleaseOnlyUnusedFonts) {
  GameDriver driver;
  std::vector<std::string> faces;
  // Both start with the opposite of what is expected, so a run that stops early cannot pass.
  BOOL firstStillLive = TRUE, keptLive = FALSE;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    HFONT first = nullptr, second = nullptr;
    d.Do([&] { first = theApp.systemFonts[2]; });
    ClickSprite(d, ConfigScreen::FontLeft);
    faces.push_back(ImageOf(d, ConfigScreen::FaceName));
    d.Do([&] {
      // The replaced font is gone: deleting it again fails.
      firstStillLive = DeleteObject(first);
      second = theApp.systemFonts[2];
      // A motion that holds the font stands for something still drawing with it. The next change
      // of face must then leave this font alive.
      theApp.motions->motions[0]->keyframeList.font = second;  // now a motion uses it
    });
    ClickSprite(d, ConfigScreen::FontRight);
    faces.push_back(ImageOf(d, ConfigScreen::FaceName));
    d.Do([&] {
      // The motion lets go of the font first, since the next line really deletes it and would
      // leave the motion with a dead handle.
      theApp.motions->motions[0]->keyframeList.font = nullptr;
      // Success proves that the font had survived the second change, and at the same time frees
      // it.
      keptLive = DeleteObject(second);
      EXPECT_NE(theApp.systemFonts[2], second);
    });
  });
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0], "data/if/if07obj_font_mintyo.png");
  EXPECT_EQ(faces[1], "data/if/if07obj_font_gothic.png");
  EXPECT_FALSE(firstStillLive);
  EXPECT_TRUE(keptLive);
}

TEST(ConfigScreenTest, VisitsFromTheGameKeepNoReplacedFontAlive) {
  // Game after game from the title, each with visits to the settings screen: plain visits, and
  // visits that change the face each time (a new sample and message font).
  for (const bool toggleFace : {false, true}) {
    SCOPED_TRACE(toggleFace ? "changing the face" : "plain visits");
    GameDriver driver;
    // The count is taken at the same point of each game, with message 1 typed out. One font left
    // behind per visit would show as three more in every following game: 0, 3, 6 and so on above
    // the first.
    std::vector<size_t> liveAtFirstMessage;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachFirstMessage(d));
      for (int game = 0; game < 5; ++game) {
        d.Do([&] { liveAtFirstMessage.push_back(platform::testing::LiveFontCount()); });
        for (int visit = 0; visit < 3; ++visit) {
          ASSERT_TRUE(OpenFromGame(d));
          if (toggleFace) ClickSprite(d, ConfigScreen::FontLeft);
          ASSERT_TRUE(BackToGame(d));
          d.Step(2);
        }
        // What the scene draws with is alive: the message motion has the message font.
        d.Do([] {
          // The other half of the rule: releasing too much is as wrong as keeping too much. If the
          // motion still held the replaced font, the message would be drawn with a deleted handle.
          const Motion* motion =
              theApp.motions->motions[static_cast<size_t>(theApp.messageMotionId)];
          EXPECT_EQ(motion->keyframeList.font, theApp.messageFont);
        });
        // Back to the title through the settings screen, and a new game.
        ASSERT_TRUE(OpenFromGame(d));
        // Leaving a running game for the title asks a question, so the answer is set before the
        // click.
        d.AnswerNextBox(IDYES);
        ClickSprite(d, ConfigScreen::ToTitle);
        ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::Title, 200));
        d.Click(TitleScreen::kButtonX + 100, TitleScreen::kButtonTop[TitleButton::NewGame] + 16);
        ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::Game, 200));
        // Waits for the typed-out message so that the next count starts from the same state as the
        // first one did.
        ASSERT_TRUE(d.StepUntil([] { return MessageShown(1); }, 400));
      }
    });
    ASSERT_EQ(liveAtFirstMessage.size(), 5u);
    // The first game is the baseline; the absolute number of fonts does not matter.
    for (size_t count : liveAtFirstMessage) EXPECT_EQ(liveAtFirstMessage[0], count);
  }
}

TEST(ConfigScreenTest, HoverAndPressLooksAppearOnTheOverlayOnlyOverAButton) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    // Level 1 of the music row: 619 to 643.
    d.MoveMouse(630, 120);
    d.Step(2);
    d.Do([] {
      // The overlay borrows the picture and the place of the button under the pointer: x 630 lies
      // within 619 to 643, so it stands at 619. Button 24 is level 1 because the row starts with
      // level 0 at 23.
      EXPECT_STREQ(SpriteAt(ConfigScreen::Temporary)->imageFile, "data/if/if07btn_volume_1_o.png");
      EXPECT_GT(SpriteAt(ConfigScreen::Temporary)->A, 0);
      EXPECT_EQ(SpriteAt(ConfigScreen::Temporary)->X, 619);
      EXPECT_EQ(theApp.configHoverShown, 24);
    });
    d.MoveMouse(647, 120);  // between two level buttons
    d.Step(2);
    d.Do([] {
      EXPECT_EQ(SpriteAt(ConfigScreen::Temporary)->A, 0);
      // With the pointer at 647, past the right edge at 643, no button is hit, and 0 stands for
      // none.
      EXPECT_EQ(theApp.configHoverShown, 0);
    });
    d.MoveMouse(100, 480);
    d.Step(1);
    // Pressed without a release, because a whole click would be over before the pressed look could
    // be read.
    d.Press(1, 100, 480);  // the help button, held
    d.Step(2);
    d.Do([] {
      EXPECT_STREQ(SpriteAt(ConfigScreen::Temporary)->imageFile, "data/if/if07btn_shortcut_c.png");
      EXPECT_EQ(theApp.configPressShown, ConfigScreen::Shortcut);
    });
    d.Release(1, 100, 480);
    d.Step(2);
    // The help opens by the time the button has been let go; the pressed look was checked before
    // that.
    d.Do([] { EXPECT_EQ(theApp.helpOverlayActive, 1); });
  });
}

namespace {

// A game scene for the way back: a text layer showing a message with a text motion.
struct Scene {
  // Indexes into the layer group and the motion library, with -1 for not made yet.
  int textLayer = -1, imageLayer = -1, motion = -1;
};

// Has to run within Do. The order matters to the test below: the box is made first and the text
// layer second, so the text layer is layers[1], and the motion is added last, so it is
// motions.back().
Scene MakeScene() {
  Scene scene;
  theApp.gameLayers = new LayerGroup(theApp.device, 800, 600, &theApp.mouse, nullptr);
  scene.imageLayer = theApp.gameLayers->CreateLayer("box", 800, 600)->id;
  scene.textLayer = theApp.gameLayers->CreateTextLayer("msg", 40, 460, 29, 29)->id;
  Motion* motion = theApp.motions->Add("msgMotion");
  // Add returns the motion itself, but messageMotionId needs its index, which the search by name
  // gives.
  scene.motion = theApp.motions->FindByName("msgMotion");
  motion->keyframeList.charDelay = 5;
  std::snprintf(theApp.save.messageText, sizeof theApp.save.messageText, "%s", "Hello");
  return scene;
}

}  // namespace

TEST(ConfigScreenTest, TheWayBackRedrawsTheMessageOnlyWhenItsIdsNameOne) {
  struct Case {
    const char* what;
    int layer;   // 0 text layer, 1 image layer, 2 out of range, 3 negative
    int motion;  // 0 the motion, 1 out of range, 2 negative
    int messageId;
    bool redrawn;
    bool marked;  // read flag 12 set; an id without a read flag marks none
  };
  // Two separate rules: the layer and motion ids decide whether the message is redrawn, the
  // message id whether a read flag is set. Ids 0, -1 and 16384 therefore still redraw but mark
  // nothing.
  const Case cases[] = {
      {"valid", 0, 0, 12, true, true},
      {"message id 0", 0, 0, 0, true, false},
      {"message id -1", 0, 0, -1, true, false},
      {"message id past the table", 0, 0, 16384, true, false},
      {"image layer", 1, 0, 12, false, false},
      {"layer past the group", 2, 0, 12, false, false},
      {"negative layer", 3, 0, 12, false, false},
      {"motion past the library", 0, 1, 12, false, false},
      {"negative motion", 0, 2, 12, false, false},
  };
  for (const Case& c : cases) {
    GameDriver driver;
    int read = -1, readOfNone = -1;
    HFONT listFont = nullptr, messageFont = nullptr;
    size_t glyphs = 0;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachConfig(d));
      d.Do([&] {
        const Scene scene = MakeScene();
        const int layers = static_cast<int>(theApp.gameLayers->layers.size());
        const int motions = static_cast<int>(theApp.motions->motions.size());
        // The size of the group is the first index out of range: with the two layers of the scene,
        // 0 and 1 are valid and 2 is one past the end. The motion id below is chosen in the same
        // way.
        theApp.messageLayerId = c.layer == 0   ? scene.textLayer
                                : c.layer == 1 ? scene.imageLayer
                                : c.layer == 2 ? layers
                                               : -1;
        theApp.messageMotionId = c.motion == 0 ? scene.motion : c.motion == 1 ? motions : -7;
        theApp.save.messageId = c.messageId;
        // The screen was opened from the title. Setting the return mode and going back to the
        // Enter phase makes the next frame enter it again as if it had been opened from the game.
        theApp.configReturnMode = ScreenMode::Game;
        theApp.screenPhase = ScreenPhase::Enter;
      });
      d.Step(1);
      ClickSprite(d, ConfigScreen::ToGame);
      d.Do([&] {
        EXPECT_EQ(theApp.screenMode, ScreenMode::Game) << c.what;
        EXPECT_EQ(theApp.screenPhase, ScreenPhase::Interact) << c.what;
        read = theApp.config.readFlags[12];
        readOfNone = theApp.config.readFlags[0];
        listFont = theApp.motions->motions.back()->keyframeList.font;
        messageFont = theApp.messageFont;
        // The scene's text layer, whichever layer id the case uses, so the image-layer case also
        // shows that no glyphs appeared here.
        auto* text = static_cast<TextLayer*>(theApp.gameLayers->layers[1]);
        glyphs = text->chars.size();
        theApp.motions->motions.back()->keyframeList.font = nullptr;
      });
    });
    // Ruling out null gives the comparison below its meaning, as two null handles would be equal
    // and count as a redraw.
    EXPECT_NE(messageFont, nullptr) << c.what;
    EXPECT_EQ(read, c.marked ? 1 : 0) << c.what;
    EXPECT_EQ(readOfNone, 0) << c.what;
    EXPECT_EQ(listFont == messageFont, c.redrawn) << c.what;
    EXPECT_EQ(glyphs > 0, c.redrawn) << c.what;
  }
}

namespace {

// Clicks the scene for the next message and counts the frames until it has typed out.
int FramesToTypeNext(GameDriver& d) {
  // First the id now on screen, and from the moment the next message begins the id of that one.
  // Returns -1 if no new message comes.
  int message = 0;
  d.Do([&] { message = theApp.save.messageId; });
  bool next = false;
  // More than one click may be needed, since a click on a message still typing just completes it.
  for (int click = 0; click < 3 && !next; ++click) {
    d.Click(400, 400);
    // The predicate stores the new id as it succeeds, so the loop below waits for the right
    // message. Ids of 0 or less are not taken for a message.
    next = d.StepUntil([&message] {
      if (theApp.save.messageId == message || theApp.save.messageId <= 0) return false;
      message = theApp.save.messageId;
      return true;
    }, 100);
  }
  if (!next) return -1;
  int frames = 0;
  // The check comes before the step, so text that is complete at once gives 0. The cap ends the
  // loop for a message that never finishes, with 1000 as the result.
  while (frames < 1000 && !MessageShown(message)) {
    d.Step(1);
    ++frames;
  }
  return frames;
}

}  // namespace

TEST(ConfigScreenTest, FromTheGameItRedrawsTheMessageAndTheNextMessagesFollowTheSettings) {
  GameDriver driver;
  HFONT before = nullptr;
  std::string background, textbox;
  double toGameX = 0;
  int read = 0, quickFrames = -1, normalFrames = -1;
  bool listHasFont = false;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachFirstMessage(d));
    d.Do([&] {
      before = theApp.messageFont;
      // Message 1 has already been shown. Clearing its flag lets the test see that the redraw on
      // the way back marks it again.
      theApp.config.readFlags[1] = 0;
    });
    ASSERT_TRUE(OpenFromGame(d));
    d.Do([&] {
      background = SpriteAt(0)->imageFile;
      toGameX = SpriteAt(ConfigScreen::ToGame)->X;
    });
    ClickSprite(d, ConfigScreen::FontLeft);
    ClickSprite(d, 18);  // the text window at 0
    ClickSprite(d, 6);   // quick text
    // Takes the pointer off the button clicked last, whose hover look would otherwise be in the
    // compared picture.
    d.MoveMouse(400, 590);
    d.Step(2);
    ExpectGolden(d, "config_mincho_window_0");
    ASSERT_TRUE(BackToGame(d));
    d.Step(2);
    ExpectGolden(d, "config_back_in_game");
    d.Do([&] {
      read = theApp.config.readFlags[1];
      const Motion* motion = theApp.motions->motions[static_cast<size_t>(theApp.messageMotionId)];
      // Both halves are needed: the motion uses the current message font, and that font is a new
      // one since the face was changed.
      listHasFont = motion->keyframeList.font == theApp.messageFont && theApp.messageFont != before;
      textbox = theApp.gameLayers->layers[static_cast<size_t>(theApp.textboxLayerId)]->imageFile;
    });
    quickFrames = FramesToTypeNext(d);
  });
  GameDriver normal;
  normal.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachFirstMessage(d));
    ASSERT_TRUE(OpenFromGame(d));
    // Normal is already selected on a first run, so quick is clicked first to make the click on
    // normal a real change.
    ClickSprite(d, 6);
    ClickSprite(d, 4);  // quick, then normal again
    ASSERT_TRUE(BackToGame(d));
    normalFrames = FramesToTypeNext(d);
  });
  // Opened from the game, the screen has its own background, without the _t of the one seen from
  // the title, and the button back to the game has its place.
  EXPECT_EQ(background, "data/if/if07bg_config.png");
  EXPECT_EQ(toGameX, 599);
  EXPECT_EQ(read, 1);
  EXPECT_TRUE(listHasFont);
  EXPECT_EQ(textbox, "data/if/if06obj_textbox_0.png");
  // The -1 for a message that never came would satisfy the upper bound, so the lower bound is
  // checked as well.
  EXPECT_GE(quickFrames, 0);
  EXPECT_LE(quickFrames, 2);
  EXPECT_GT(normalFrames, 20);
}

TEST(ConfigScreenTest, TheAutoWaitIsTheNumberOfFramesBeforeAutoAdvances) {
  std::vector<int> waits;
  for (int button : {9, 7}) {  // fast (100), slow (400)
    GameDriver driver;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachFirstMessage(d));
      ASSERT_TRUE(OpenFromGame(d));
      ClickSprite(d, button);
      ASSERT_TRUE(BackToGame(d));
      // Auto mode starts during message 1, whose wait is partly spent by then. The count is
      // therefore taken on message 2, from the frame in which it has typed out.
      HoldKey(d, SDL_SCANCODE_A);
      ASSERT_TRUE(d.StepUntil([] { return theApp.save.messageId == 2; }, 800));
      ASSERT_TRUE(d.StepUntil([] { return MessageShown(2); }, 800));
      int frames = 0;
      // MessageShown turns false as soon as auto moves on, which ends the count. The cap of 1000
      // lies well above the slow wait of 400.
      while (frames < 1000 && MessageShown(2)) {
        d.Step(1);
        ++frames;
      }
      waits.push_back(frames);
    });
  }
  ASSERT_EQ(waits.size(), 2u);
  // The same scene time beyond the wait both times: the wait itself is 100 and 400 frames.
  EXPECT_GE(waits[0], 100);
  // Subtracting cancels whatever the scene adds to both waits: 400 - 100 = 300, with two frames of
  // tolerance.
  EXPECT_NEAR(waits[1] - waits[0], 300, 2);
}
