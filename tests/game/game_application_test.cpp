// The whole program as a player meets it: start-up, the first frames, the window's commands,
// the help screen, the exit question and the settings file, through the headless driver.
#include <gtest/gtest.h>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "support/game_driver.h"

TEST(GameStartTest, BootCostsOneFrameAndTheLogoEntersInFrameThree) {
  GameDriver driver;
  std::vector<std::pair<int, int>> seen;  // screen mode and phase after each frame
  const int exitCode = driver.Run([&](GameDriver& d) {
    for (int frame = 1; frame <= 4; ++frame) {
      d.Do([&] { seen.emplace_back(theApp.screenMode, theApp.screenPhase); });
      if (frame < 4) d.Step(1);
    }
  });
  EXPECT_EQ(0, exitCode);
  const std::vector<std::pair<int, int>> expected = {
      {ScreenMode::Init, 0},
      {ScreenMode::Logo, ScreenPhase::Enter},
      {ScreenMode::Logo, ScreenPhase::Interact},
      {ScreenMode::Logo, ScreenPhase::Interact},
  };
  EXPECT_EQ(expected, seen);
}
