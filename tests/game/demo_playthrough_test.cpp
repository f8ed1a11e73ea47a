// The demo played from a new game through its choice and the seaside route to its ending, the
// way a player may play it: by clicks, holding Ctrl, with the bar's skip button, with the effects
// turned off and in auto mode. Every way must show the same settled pictures at the choice and at
// the ending; the choice must take the first click on a button once its buttons are shown; and two
// games in one run must each follow their own choice.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/config_block.h"
#include "game/config_button.h"
#include "game/effect_setting.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "game/skip_state.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "screen_journey.h"
#include "script/script_object.h"
#include "support/game_driver.h"
#include "support/test_device.h"

namespace {

using screen_journey::ClickUntil;
using screen_journey::GameLayer;
using screen_journey::InnermostScript;
using screen_journey::kSceneX;
using screen_journey::kSceneY;
using screen_journey::ReachTitle;
using screen_journey::ResumeAsLoaded;
using screen_journey::StartNewGame;
using screen_journey::StepUntilInteractive;

// The middle of the first and of the second choice button.
constexpr int kButtonX = 400;
constexpr int kSeaButtonY = 170;
constexpr int kMountainButtonY = 230;
// Frames after which the slowest fade of the demo has run out.
constexpr int kSettleFrames = 300;

bool ChoiceOpen() {
  ScriptObject* script = InnermostScript();
  return script != nullptr && script->choiceMode == 1;
}

// A choice button is on screen.
bool ButtonsShown() {
  const Layer* button = GameLayer("sel1");
  return theApp.screenMode == ScreenMode::Game && button != nullptr && button->A > 0.0;
}

bool OnMessage(int n) {
  return theApp.screenMode == ScreenMode::Game && theApp.save.messageId == n;
}

// How the player goes on through the scenario.
enum class Way { Clicks, Ctrl, SkipButton, EffectsOff, Auto };

struct Journey {
  const char* name;
  Way way;
};

// The mode's button on the bar, clicked, with the pointer taken back to the scene so that no
// hover look stays on the bar.
void ClickBar(GameDriver& d, int x) {
  d.Click(x, 590);
  d.Step(1);
  d.MoveMouse(kSceneX, kSceneY);
}
constexpr int kSkipButtonX = 250;
constexpr int kAutoButtonX = 350;

// Turns the journey's mode on (again) where it is off.
void ModeOn(GameDriver& d, Way way) {
  bool off = false;
  d.Do([&] {
    off = (way == Way::SkipButton && theApp.skipState == SkipState::Off) ||
          (way == Way::Auto && theApp.autoState == SkipState::Off);
  });
  if (off) ClickBar(d, way == Way::SkipButton ? kSkipButtonX : kAutoButtonX);
}

// Runs on until `done` holds: by clicks, or by letting the mode run.
bool GoOnUntil(GameDriver& d, Way way, const std::function<bool()>& done) {
  if (way == Way::Clicks || way == Way::EffectsOff) return ClickUntil(d, done);
  return d.StepUntil(done, 4000);
}

// Leaves the mode at once where it would run on past the ending's message.
void ModeOff(GameDriver& d, Way way) {
  if (way == Way::Ctrl) d.Key(SDL_SCANCODE_LCTRL, false);
  if (way == Way::SkipButton) ClickBar(d, kSkipButtonX);
  if (way == Way::Auto) ClickBar(d, kAutoButtonX);
}

struct SettledFrames {
  std::vector<uint32_t> choice, ending;
};

std::vector<uint32_t> Settle(GameDriver& d, const Journey& j, const char* where) {
  d.MoveMouse(kSceneX, kSceneY);
  d.Step(kSettleFrames);
  int width = 0, height = 0;
  std::vector<uint32_t> frame = d.Frame(&width, &height);
  EXPECT_EQ(800, width);
  EXPECT_EQ(600, height);
  SaveTestFrame(TEST_BINARY_DIR, frame, width, height, std::string(j.name) + "-" + where);
  return frame;
}

// From the title through a new game, the choice (its first button) and the seaside route to the
// ending's message.
void Play(GameDriver& d, const Journey& j, SettledFrames& frames) {
  ASSERT_TRUE(ReachTitle(d)) << j.name;
  d.Do([&] {
    if (j.way == Way::EffectsOff) theApp.config.effects = EffectSetting::Off;
    // The skip button skips only read messages unless the settings say otherwise.
    if (j.way == Way::SkipButton) {
      theApp.config.configButtons[ConfigButtonGroup::SkipMode] = ConfigButton::SkipAll;
    }
  });
  ASSERT_TRUE(StartNewGame(d)) << j.name;
  if (j.way == Way::Ctrl) {
    d.Key(SDL_SCANCODE_LCTRL, true);
  } else {
    ASSERT_TRUE(d.StepUntil([] { return OnMessage(1); }, 400)) << j.name;
    if (j.way == Way::SkipButton) ClickBar(d, kSkipButtonX);
    if (j.way == Way::Auto) ClickBar(d, kAutoButtonX);
  }

  // The buttons are live from the frame they are shown in.
  ASSERT_TRUE(GoOnUntil(d, j.way, ButtonsShown)) << j.name;
  d.Do([&] { EXPECT_TRUE(ChoiceOpen()) << j.name << ": buttons shown before the choice opened"; });
  frames.choice = Settle(d, j, "choice");

  d.Click(kButtonX, kSeaButtonY);
  d.Step(1);
  d.Do([&] {
    EXPECT_FALSE(ChoiceOpen()) << j.name << ": the first click on a button did not pick it";
  });
  ModeOn(d, j.way);

  ASSERT_TRUE(GoOnUntil(d, j.way, [] { return OnMessage(12); })) << j.name;
  ModeOff(d, j.way);
  frames.ending = Settle(d, j, "ending");
  d.Do([&] {
    EXPECT_TRUE(OnMessage(12)) << j.name << ": ran on past the ending's message";
    EXPECT_EQ(1, theApp.config.cgFlags[1][1]) << j.name << ": the seaside route was not taken";
  });
}

// Pixels of two frames that differ, leaving out what shows the way itself: the skip and auto
// indicators on the bar and the click-wait icon, which animates while a click is awaited.
size_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return SIZE_MAX;
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int x = static_cast<int>(i % 800), y = static_cast<int>(i / 800);
    const bool indicators = x >= 200 && x < 400 && y >= 580;
    const bool clickIcon = x >= 740 && y >= 520 && y < 580;
    differing += !indicators && !clickIcon && ChannelDistance(a[i], b[i]) > 2;
  }
  return differing;
}

// The scene is drawn: most of the frame is not black.
bool ShowsTheScene(const std::vector<uint32_t>& frame) {
  size_t black = 0;
  for (uint32_t pixel : frame) black += (pixel & 0x00FFFFFF) == 0;
  return !frame.empty() && black < frame.size() / 10;
}

// The pictures reached by clicks, played once per test process for the ways compared with them.
const SettledFrames& ClickedFrames() {
  static const SettledFrames frames = [] {
    SettledFrames clicked;
    GameDriver driver;
    const int exitCode = driver.Run([&](GameDriver& d) {
      Play(d, {"clicks", Way::Clicks}, clicked);
    });
    EXPECT_EQ(0, exitCode) << "clicks";
    return clicked;
  }();
  return frames;
}

class DemoPlaythroughTest : public ::testing::TestWithParam<Journey> {};

TEST_P(DemoPlaythroughTest, SettlesOnThePicturesReachedByClicks) {
  const Journey& j = GetParam();
  const SettledFrames& clicks = ClickedFrames();
  ASSERT_TRUE(ShowsTheScene(clicks.choice)) << "clicks at the choice";
  ASSERT_TRUE(ShowsTheScene(clicks.ending)) << "clicks at the ending";
  SettledFrames frames;
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) { Play(d, j, frames); });
  EXPECT_EQ(0, exitCode) << j.name;
  EXPECT_EQ(0u, DifferingPixels(clicks.choice, frames.choice)) << j.name << " at the choice";
  EXPECT_EQ(0u, DifferingPixels(clicks.ending, frames.ending)) << j.name << " at the ending";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoPlaythroughTest,
    ::testing::Values(Journey{"ctrl", Way::Ctrl}, Journey{"skip_button", Way::SkipButton},
                      Journey{"effects_off", Way::EffectsOff}, Journey{"auto", Way::Auto}),
    [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.name); });

// The route variable lives as long as the program: each game's choice must still set it.
TEST(DemoRoutesTest, TwoGamesInOneRunFollowTheirOwnChoices) {
  struct Game {
    int buttonY;
    int routeMessage;  // the first message of the chosen route
  };
  const Game games[] = {{kSeaButtonY, 6}, {kMountainButtonY, 7}, {kSeaButtonY, 6}};
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    for (const Game& game : games) {
      ASSERT_TRUE(StartNewGame(d));
      d.Key(SDL_SCANCODE_LCTRL, true);
      ASSERT_TRUE(d.StepUntil(ChoiceOpen, 2000));
      d.Click(kButtonX, game.buttonY);
      ASSERT_TRUE(d.StepUntil([] { return OnMessage(6) || OnMessage(7); }, 2000));
      d.Do([&] { EXPECT_EQ(game.routeMessage, theApp.save.messageId); });
      ASSERT_TRUE(d.StepUntil([] { return theApp.screenMode == ScreenMode::Title; }, 4000));
      d.Key(SDL_SCANCODE_LCTRL, false);
      ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Title, 400));
    }
  });
  EXPECT_EQ(0, exitCode);
}

// A game resumed at its choice, as the load screen resumes it, in a run in which the route was
// never defined before: the choice opens again and the pick takes its route.
TEST(DemoRoutesTest, AGameResumedAtTheChoiceTakesTheRoutePicked) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    ASSERT_TRUE(StartNewGame(d));
    ASSERT_TRUE(ClickUntil(d, ChoiceOpen));
    d.Do([] { ResumeAsLoaded(/*newRun=*/true); });
    ASSERT_TRUE(d.StepUntil(ButtonsShown, 400));
    d.Do([] { EXPECT_TRUE(ChoiceOpen()); });
    // The first click, in the frame after the buttons appear, picks.
    d.Click(kButtonX, kSeaButtonY);
    d.Step(1);
    d.Do([] { EXPECT_FALSE(ChoiceOpen()) << "the first click on a shown button did not pick it"; });
    ASSERT_TRUE(ClickUntil(d, [] { return OnMessage(6) || OnMessage(7); }));
    d.Do([] { EXPECT_EQ(6, theApp.save.messageId); });
  });
  EXPECT_EQ(0, exitCode);
}

}  // namespace
