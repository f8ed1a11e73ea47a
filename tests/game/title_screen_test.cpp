// The title screen as the player meets it, through the game driver: its 25 layers fading in, the
// title music that starts only after the last fade-in and loops, the eight buttons with their
// looks, keyboard order and sounds, the continue button's save page, the exit question from
// Escape and from the end button, and the interactive title compared with a reviewed frame.
#include <gtest/gtest.h>
#include <png.h>

#include <SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "platform/testing/platform.h"
#include "screen_journey.h"
#include "sound/stream_slot.h"
#include "support/game_driver.h"
#include "support/ogg_files.h"
#include "support/test_device.h"
#include "golden_pixels.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using screen_journey::IsAt;
using screen_journey::Match;
using screen_journey::ReachTitle;
using screen_journey::Rms;

constexpr int kRate = 44100;

int ButtonTop(int b) { return TitleScreen::kButtonTop[b]; }
// A point well inside a button.
int ButtonX() { return TitleScreen::kButtonX + 100; }
int ButtonY(int b) { return ButtonTop(b) + 16; }

// Which of a button's three looks (0 normal, 1 hovered, 2 pressed) are shown, as a bit set.
int ShownLooks(int button) {
  int shown = 0;
  for (int k = 0; k < 3; ++k)
    if (theApp.titleLayers->layers[static_cast<size_t>(3 * button + 1 + k)]->A > 0) shown |= 1 << k;
  return shown;
}

// The plays of a set of voices since `before` (the set plays its voices in turn).
unsigned PlaysSince(const SePlayer& player, unsigned before) {
  return player.count ? (player.next + player.count - before) % player.count : 0;
}

// Where in the music the audio from frame `at` is: the music frame within `reach` of `musicAt`
// that matches best, and how well.
std::pair<size_t, double> FindInMusic(const std::vector<float>& mixed, size_t at,
                                      const std::vector<int16_t>& music, size_t musicAt,
                                      size_t window, size_t reach) {
  std::pair<size_t, double> best{0, 0.0};
  for (size_t m = musicAt > reach ? musicAt - reach : 0; m <= musicAt + reach; ++m) {
    const double match = Match(mixed, at, music, m, window);
    if (match > best.second) best = {m, match};
  }
  return best;
}

// The title music as the game finds it in the program folder, decoded.
std::vector<int16_t> DecodedTitleMusic(const fs::path& programFolder) {
  DataFile file;
  if (file.Load((programFolder / "data/bgm/bgm08.ogg").string()) != DataFileResult::Ok) return {};
  const fs::path copy = programFolder / "music-under-test.ogg";
  std::ofstream(copy, std::ios::binary | std::ios::trunc)
      .write(file.Data(), static_cast<std::streamsize>(file.Size()));
  return sound_test::DecodeOgg(copy.string());
}

TEST(TitleScreenTest, TwentyFiveLayersFadeInAndTheMusicStartsOnlyAfterTheLast) {
  GameDriver driver;
  struct EnterFrame {
    int phase;
    bool musicPlaying;
    bool allFinished;
  };
  std::vector<EnterFrame> enterFrames;
  std::vector<std::string> names, images;
  std::vector<std::pair<double, double>> positions;
  std::vector<float> enterAudio, interactAudio;
  std::vector<int16_t> music;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachAttention(d));
    d.Click(400, 300);
    ASSERT_TRUE(d.StepUntil([] { return theApp.titleLayers != nullptr; }, 5));
    d.Do([&] {
      for (Layer* layer : theApp.titleLayers->layers) {
        names.push_back(layer->name);
        images.push_back(layer->imageFile);
        positions.emplace_back(layer->X, layer->Y);
      }
    });
    d.TakeAudio();
    ASSERT_TRUE(d.StepUntil(
        [&] {
          bool finished = theApp.titleLayers != nullptr;
          if (finished)
            for (Layer* layer : theApp.titleLayers->layers) finished = finished && layer->IsFinished();
          enterFrames.push_back({theApp.screenPhase, theApp.streams[StreamSlot::Bgm].playing != 0, finished});
          return theApp.screenPhase == ScreenPhase::Interact;
        },
        200));
    enterAudio = d.TakeAudio();
    d.Step(120);
    interactAudio = d.TakeAudio();
    music = DecodedTitleMusic(d.ProgramFolder());
  });
  EXPECT_EQ(0, exitCode);

  ASSERT_EQ(size_t{TitleScreen::kLayerCount}, names.size());
  EXPECT_EQ("lay_bg01", names[0]);
  EXPECT_EQ("data/if/if03bg_title.png", images[0]);
  EXPECT_EQ(std::make_pair(0.0, 0.0), positions[0]);
  const char* words[] = {"hazime", "tuzuki", "cg", "scene", "bgm", "config", "omake", "end"};
  const char looks[] = {'n', 'o', 'c'};
  for (int b = 0; b < 8; ++b)
    for (int k = 0; k < 3; ++k) {
      const size_t i = static_cast<size_t>(3 * b + 1 + k);
      EXPECT_EQ("lay_if0" + std::to_string(b + 1) + looks[k], names[i]);
      EXPECT_EQ(std::string("data/if/if03btn_") + words[b] + "_" + looks[k] + ".png", images[i]);
      EXPECT_EQ(std::make_pair(525.0, double(ButtonTop(b))), positions[i]) << names[i];
    }

  // The fade-in lasts about 34 frames; the music is silent through all of it and starts in the
  // frame the screen turns interactive, the first one that finds every layer finished.
  ASSERT_GE(enterFrames.size(), 30u);
  for (size_t i = 0; i + 1 < enterFrames.size(); ++i) {
    EXPECT_EQ(ScreenPhase::Enter, enterFrames[i].phase) << i;
    EXPECT_FALSE(enterFrames[i].musicPlaying) << i;
  }
  EXPECT_TRUE(enterFrames.back().musicPlaying);
  EXPECT_LT(Rms(enterAudio, 0, enterAudio.size() - 2 * 800), 1e-4);

  // What plays is the title music from its start.
  ASSERT_FALSE(music.empty());
  EXPECT_GT(Rms(interactAudio), 0.02);
  // The music started within the frame that turned interactive, before this audio.
  const auto [offset, match] = FindInMusic(interactAudio, 0, music, 0, kRate / 10, 2000);
  EXPECT_GT(match, 0.95);
  EXPECT_LE(offset, 800u);
}

TEST(TitleScreenTest, TheTitleMusicLoopsOverItsEnd) {
  GameDriver driver;
  std::vector<float> audio;
  std::vector<int16_t> music;
  bool playing = false;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.TakeAudio();
    music = DecodedTitleMusic(d.ProgramFolder());
    ASSERT_FALSE(music.empty());
    const double seconds = double(music.size() / 2) / kRate;
    d.Step(static_cast<int>((seconds + 3) * 1000 / 16));  // past the end, into the second round
    audio = d.TakeAudio();
    d.Do([&] { playing = theApp.streams[StreamSlot::Bgm].playing != 0; });
  });
  EXPECT_EQ(0, exitCode);
  ASSERT_FALSE(music.empty());
  EXPECT_TRUE(playing);
  const size_t length = music.size() / 2;
  // audio[i] is music[i + offset]; one file length on it is the music's start again.
  const auto [offset, match] = FindInMusic(audio, 0, music, 0, kRate / 10, 2000);
  ASSERT_GT(match, 0.95);
  const size_t loopPoint = length - offset;
  EXPECT_GT(Match(audio, loopPoint, music, 0, kRate / 2), 0.95);
  EXPECT_GT(Match(audio, loopPoint - kRate / 2, music, length - kRate / 2, kRate / 2), 0.95);
  EXPECT_GT(Rms(audio, (loopPoint - kRate / 4) * 2, (loopPoint + kRate / 4) * 2), 0.02)
      << "no gap at the loop point";
}

TEST(TitleScreenTest, MusicShorterThanTheStreamRingLoopsToo) {
  GameDriver driver;
  // A two-second tune as a plain file: it wins over the archive and ends within the initial fill
  // of the ten-second ring, so only a loop set before the play keeps it going.
  const fs::path shortTune = driver.ProgramFolder() / "data/bgm/bgm08.ogg";
  fs::create_directories(shortTune.parent_path());
  ASSERT_TRUE(sound_test::WriteOgg(shortTune.string(), 2, kRate, sound_test::Signal(2, kRate, 2 * kRate, 7)));
  std::vector<float> late;
  bool playing = false;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Step(12 * 1000 / 16);
    d.TakeAudio();
    d.Step(60);
    late = d.TakeAudio();
    d.Do([&] { playing = theApp.streams[StreamSlot::Bgm].playing != 0; });
  });
  EXPECT_EQ(0, exitCode);
  EXPECT_TRUE(playing);
  EXPECT_GT(Rms(late), 0.01);
}

TEST(TitleScreenTest, TheKeyboardVisitsAllEightButtonsTopToBottom) {
  GameDriver driver;
  std::vector<int> downOrder, upOrder;
  std::vector<std::pair<int, int>> pointer;
  std::vector<int> looks;
  int afterMove = 0;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    for (int i = 0; i < 9; ++i) {
      d.Key(SDL_SCANCODE_DOWN, true);
      d.Step(1);
      d.Do([&] {
        downOrder.push_back(theApp.titleCursor);
        pointer.emplace_back(theApp.mouse.x, theApp.mouse.y);
        looks.push_back(ShownLooks(theApp.titleCursor));
      });
      d.Key(SDL_SCANCODE_DOWN, false);
      d.Step(1);
    }
    for (int i = 0; i < 2; ++i) {
      d.Key(SDL_SCANCODE_UP, true);
      d.Step(1);
      d.Do([&] { upOrder.push_back(theApp.titleCursor); });
      d.Key(SDL_SCANCODE_UP, false);
      d.Step(1);
    }
    d.MoveMouse(100, 100);
    d.Step(1);
    d.Do([&] { afterMove = theApp.titleCursor; });
  });
  EXPECT_EQ(0, exitCode);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}), downOrder);
  EXPECT_EQ((std::vector<int>{7, 6}), upOrder);
  for (size_t i = 0; i < downOrder.size(); ++i) {
    EXPECT_EQ(std::make_pair(526, ButtonTop(downOrder[i]) + 1), pointer[i]) << i;
    EXPECT_EQ(0b010, looks[i]) << "hovered look only, button " << downOrder[i];
  }
  EXPECT_EQ(-1, afterMove) << "moving the mouse cancels the keyboard choice";
}

TEST(TitleScreenTest, HoverSoundOncePerVisitAndTheCountStopsAtTwo) {
  GameDriver driver;
  std::vector<unsigned> plays;  // hover sounds after each step below
  int restingCount = 0;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    unsigned before = 0;
    d.Do([&] { before = theApp.overSound.next; });
    auto record = [&] { d.Do([&] { plays.push_back(PlaysSince(theApp.overSound, before)); }); };
    d.MoveMouse(ButtonX(), ButtonY(1));  // onto "continue" and resting there
    d.Step(30);
    record();
    d.Do([&] { restingCount = theApp.titleHoverFrames[2]; });
    d.MoveMouse(ButtonX() + 20, ButtonY(1));  // moving within the button
    d.Step(30);
    record();
    d.MoveMouse(ButtonX(), ButtonY(3));  // onto "scene", a button whose screen is not there yet
    d.Step(30);
    record();
    d.MoveMouse(100, 100);  // off every button
    d.Step(30);
    record();
    d.MoveMouse(ButtonX(), ButtonY(3));  // back again
    d.Step(30);
    record();
  });
  EXPECT_EQ(0, exitCode);
  EXPECT_EQ((std::vector<unsigned>{1, 1, 2, 2, 3}), plays);
  EXPECT_EQ(2, restingCount);
}

// The gallery, music room and extras buttons show their looks and open their screens.
TEST(TitleScreenTest, TheGalleryButtonsShowTheirLooksAndOpenTheirScreens) {
  const struct {
    int button;
    int screen;
  } cases[] = {{TitleButton::Cg, ScreenMode::CgGallery},
               {TitleButton::Scene, ScreenMode::SceneGallery},
               {TitleButton::Bgm, ScreenMode::MusicRoom},
               {TitleButton::Omake, ScreenMode::Extras}};
  for (const auto& c : cases) {
    GameDriver driver;
    int hovered = 0, pressed = 0;
    unsigned clicks = 99;
    bool opened = false;
    const int exitCode = driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachTitle(d));
      unsigned before = 0;
      d.Do([&] { before = theApp.clickSound.next; });
      d.MoveMouse(ButtonX(), ButtonY(c.button));
      d.Step(2);
      d.Do([&] { hovered = ShownLooks(c.button); });
      d.Press(1, ButtonX(), ButtonY(c.button));
      d.Step(2);
      d.Do([&] { pressed = ShownLooks(c.button); });
      d.Release(1, ButtonX(), ButtonY(c.button));
      d.Step(1);
      d.Do([&] { clicks = PlaysSince(theApp.clickSound, before); });
      opened = screen_journey::StepUntilInteractive(d, c.screen, 5);
    });
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(0b010, hovered) << c.button;
    EXPECT_EQ(0b100, pressed) << c.button;
    EXPECT_EQ(1u, clicks) << c.button;
    EXPECT_TRUE(opened) << c.button;
  }
}

TEST(TitleScreenTest, AClickOnContinueWithinOneFrameSetsTheSavePage) {
  GameDriver driver;
  int savePage = 0, nextMode = 0, phase = 0, returnMode = 0;
  unsigned clicks = 0;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    unsigned before = 0;
    d.Do([&] {
      theApp.config.lastSavePage = 4;
      theApp.savePage = 1;
      before = theApp.clickSound.next;
    });
    d.Click(ButtonX(), ButtonY(1));  // press and release before the next frame
    d.Step(1);
    d.Do([&] {
      savePage = theApp.savePage;
      nextMode = theApp.titleNextMode;
      phase = theApp.screenPhase;
      returnMode = theApp.saveLoadReturnMode;
      clicks = PlaysSince(theApp.clickSound, before);
    });
  });
  EXPECT_EQ(0, exitCode);
  EXPECT_EQ(4, savePage);
  EXPECT_EQ(ScreenMode::Load, nextMode);
  EXPECT_EQ(ScreenPhase::Leave, phase);
  EXPECT_EQ(ScreenMode::Title, returnMode);
  EXPECT_EQ(1u, clicks);
}

// A press and a release of the left button (or of Enter), and what the title then does.
struct PressCase {
  const char* name;
  int pressAt, releaseAt;  // buttons; -1 outside every button
  bool withEnter;          // Enter instead of the mouse, the pointer resting where it was pressed
  int nextMode;            // titleNextMode after the release; -1 the title stays interactive
};

class TitlePressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(TitlePressTest, TheReleaseDecides) {
  const PressCase& c = GetParam();
  GameDriver driver;
  int pressedLooks = -1, phase = 0, nextMode = 0, configReturn = 0;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Do([] { theApp.titleNextMode = -1; });
    const int px = c.pressAt >= 0 ? ButtonX() : 100, py = c.pressAt >= 0 ? ButtonY(c.pressAt) : 100;
    const int rx = c.releaseAt >= 0 ? ButtonX() : 100, ry = c.releaseAt >= 0 ? ButtonY(c.releaseAt) : 100;
    d.MoveMouse(px, py);
    d.Step(1);
    if (c.withEnter) d.Key(SDL_SCANCODE_RETURN, true);
    else d.Press(1, px, py);
    d.Step(2);
    if (c.pressAt >= 0) d.Do([&] { pressedLooks = ShownLooks(c.pressAt); });
    if (c.withEnter) {
      d.Key(SDL_SCANCODE_RETURN, false);
    } else {
      d.MoveMouse(rx, ry);
      d.Release(1, rx, ry);
    }
    d.Step(1);
    d.Do([&] {
      phase = theApp.screenPhase;
      nextMode = theApp.titleNextMode;
      configReturn = theApp.configReturnMode;
    });
  });
  EXPECT_EQ(0, exitCode);
  if (c.pressAt >= 0) {
    EXPECT_EQ(0b100, pressedLooks) << "the pressed look while held";
  }
  if (c.nextMode < 0) {
    EXPECT_EQ(ScreenPhase::Interact, phase);
    EXPECT_EQ(-1, nextMode);
  } else {
    EXPECT_EQ(ScreenPhase::Leave, phase);
    EXPECT_EQ(c.nextMode, nextMode);
  }
  if (c.nextMode == ScreenMode::Config) {
    EXPECT_EQ(ScreenMode::Title, configReturn);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitlePressTest,
    ::testing::Values(PressCase{"OnNewGame", 0, 0, false, ScreenMode::Game},
                      PressCase{"NewGameReleasedOnSettings", 0, 5, false, ScreenMode::Config},
                      PressCase{"NewGameReleasedOutside", 0, -1, false, -1},
                      PressCase{"PressedOutsideReleasedOnContinue", -1, 1, false, ScreenMode::Load},
                      PressCase{"EnterOnSettings", 5, 5, true, ScreenMode::Config},
                      PressCase{"EnterWithThePointerOutside", -1, -1, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Alt+Enter with the pointer resting on "new game": the display mode changes, and its Enter is
// no click, whether the keys come a frame apart or all between two frames.
TEST(TitleScreenTest, AltEnterClicksNoButton) {
  for (bool quick : {false, true}) {
    GameDriver driver;
    int phase = 0, nextMode = 0, fullscreen = 0;
    const int exitCode = driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachTitle(d));
      d.Do([] { theApp.titleNextMode = -1; });
      d.MoveMouse(ButtonX(), ButtonY(0));
      d.Step(1);
      if (quick) {
        d.TapKey(SDL_SCANCODE_RETURN, true);
      } else {
        d.Key(SDL_SCANCODE_LALT, true, true);
        d.Step(1);
        d.Key(SDL_SCANCODE_RETURN, true, true);
        d.Step(2);
        d.Key(SDL_SCANCODE_RETURN, false, true);
        d.Step(1);
        d.Key(SDL_SCANCODE_LALT, false);
      }
      d.Step(3);
      d.Do([&] {
        phase = theApp.screenPhase;
        nextMode = theApp.titleNextMode;
        fullscreen = theApp.fullscreen;
      });
    });
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(1, fullscreen) << quick;
    EXPECT_EQ(ScreenPhase::Interact, phase) << quick;
    EXPECT_EQ(-1, nextMode) << quick;
  }
}

// The exit question, from Escape or from the end button, answered No: the title stays live with
// its music.
class TitleExitQuestionTest : public ::testing::TestWithParam<bool> {};

TEST_P(TitleExitQuestionTest, AnsweredNoLeavesTheTitleLiveWithItsMusic) {
  const bool fromEndButton = GetParam();
  GameDriver driver;
  std::vector<pt::MessageBoxRecord> boxes;
  unsigned clicks = 0;
  int exitRequest = -1;
  bool interactive = false, playing = false;
  std::vector<float> afterwards;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Step(30);
    d.Do([] { pt::TakeMessageBoxRecords(); });
    unsigned before = 0;
    d.Do([&] { before = theApp.clickSound.next; });
    d.AnswerNextBox(IDNO);
    if (fromEndButton) d.Click(ButtonX(), ButtonY(7));
    else d.Key(SDL_SCANCODE_ESCAPE, true);
    d.Step(2);
    if (!fromEndButton) d.Key(SDL_SCANCODE_ESCAPE, false);
    d.TakeAudio();
    d.Step(60);
    afterwards = d.TakeAudio();
    d.Do([&] {
      boxes = pt::TakeMessageBoxRecords();
      clicks = PlaysSince(theApp.clickSound, before);
      exitRequest = theApp.exitRequest;
      interactive = theApp.screenMode == ScreenMode::Title && theApp.screenPhase == ScreenPhase::Interact;
      playing = theApp.streams[StreamSlot::Bgm].playing != 0;
    });
  });
  EXPECT_EQ(0, exitCode);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("終了しますか？", boxes[0].text);
  EXPECT_EQ(IDNO, boxes[0].answer);
  EXPECT_EQ(fromEndButton ? 1u : 0u, clicks);
  EXPECT_EQ(0, exitRequest);
  EXPECT_TRUE(interactive);
  EXPECT_TRUE(playing);
  EXPECT_GT(Rms(afterwards), 0.02);
}

INSTANTIATE_TEST_SUITE_P(From, TitleExitQuestionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EndButton" : "Escape"; });

// The interactive title with the pointer resting on "continue", against the frame reviewed by
// eye.
TEST(TitleScreenTest, TheInteractiveTitleLooksAsReviewed) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.MoveMouse(ButtonX(), ButtonY(1));
    d.Step(10);
    ExpectGolden(d, "title_interactive");
  });
  EXPECT_EQ(0, exitCode);
}

}  // namespace
