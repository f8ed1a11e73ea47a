// The extras screen through the game driver: reached from the title; with no ending reached
// every extra is locked (no look, no sound, no replay) and the background says so; an ending
// unlocks its extra alone, which replays its script on the game screen and comes back here; a
// right click anywhere returns to the title; and the first interactive frame against a
// reviewed one.
#include <gtest/gtest.h>

#include <string>

#include "game/game_application.h"
#include "game/replay_state.h"
#include "game/screen_mode.h"
#include "game/screens/extras_screen.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "gallery_journey.h"
#include "screen_journey.h"
#include "support/game_driver.h"

namespace {

using gallery_journey::TitleButtonX;
using gallery_journey::TitleButtonY;
using screen_journey::IsAt;
using screen_journey::StepUntilInteractive;

// Callers count k from 1 for the three extras, so kPlaces takes k as it is while the unlocked
// table in the first test takes k - 1.
int ExtraX(int k) { return ExtrasScreen::kPlaces[k].x + 100; }
int ExtraY(int k) { return ExtrasScreen::kPlaces[k].y + 200; }

// The title must be live before the call. The default of ten settling frames is there because the
// screen ignores clicks right after it turns interactive; a caller passes 0 to land on that first
// frame.
bool EnterExtras(GameDriver& d, int settle = 10) {
  d.Click(TitleButtonX(), TitleButtonY(TitleButton::Omake));
  if (!StepUntilInteractive(d, ScreenMode::Extras, 20)) return false;
  return d.Step(settle);
}

// The tests compare two readings of next and take a change as a sound played; the number itself is
// not checked.
unsigned Plays(const SePlayer& player) { return player.next; }

TEST(ExtrasTest, LockedExtrasIgnoreThePointerAndAnEndingUnlocksItsOwnExtraOnly) {
  struct Case {
    // Each slot holds an ending's number or 0, and the number, not the slot, picks the extra: {3,
    // 0, 1} unlocks extras 1 and 3, and {0, 2, 0} unlocks extra 2.
    int endings[3];
    const char* background;
    bool unlocked[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, "data/if/if13bg_special_0_0_0.png", {false, false, false}},
      {{0, 2, 0}, "data/if/if13bg_special_0_1_0.png", {false, true, false}},
      {{3, 0, 1}, "data/if/if13bg_special_1_0_1.png", {true, false, true}},
  };
  for (const Case& c : cases) {
    GameDriver driver;
    const int exitCode = driver.Run([&](GameDriver& d) {
      // A failed ASSERT leaves only this lambda, so the remaining cases still run.
      ASSERT_TRUE(screen_journey::ReachTitle(d));
      d.Do([&] {
        for (int j = 0; j < 3; ++j) theApp.config.endingFlags[j] = c.endings[j];
      });
      ASSERT_TRUE(EnterExtras(d));
      d.Do([&] { EXPECT_STREQ(c.background, theApp.extrasLayers->layers[0]->imageFile); });
      for (int k = 1; k <= 3; ++k) {
        // Read anew for each extra, since an unlocked one earlier in the loop has already moved
        // the counter.
        unsigned overBefore = 0;
        d.Do([&] { overBefore = Plays(theApp.overSound); });
        d.MoveMouse(ExtraX(k), ExtraY(k));
        d.Step(1);
        d.Do([&] {
          // The shown hover is k + 100 over an unlocked extra, so 101 over the first. In the last
          // case the pointer then moves on to locked extra 2, and the value must fall back to 0.
          EXPECT_EQ(c.unlocked[k - 1] ? k + 100 : 0, theApp.extrasHoverShown) << k;
          EXPECT_EQ(c.unlocked[k - 1], Plays(theApp.overSound) != overBefore) << k;
          if (c.unlocked[k - 1]) {
            EXPECT_EQ("data/if/if13btn_0" + std::to_string(k) + "_o.png",
                      std::string(theApp.extrasLayers->layers[5]->imageFile));
          }
        });
        // A click on an unlocked extra would start its replay and leave the screen, so only locked
        // ones are clicked here.
        if (c.unlocked[k - 1]) continue;
        unsigned clickBefore = 0;
        d.Do([&] { clickBefore = Plays(theApp.clickSound); });
        d.Click(ExtraX(k), ExtraY(k));
        d.Step(1);
        d.Do([&] {
          EXPECT_EQ(clickBefore, Plays(theApp.clickSound)) << k;
          EXPECT_EQ(ScreenMode::Extras, theApp.screenMode);
          EXPECT_EQ(ScreenPhase::Interact, theApp.screenPhase);
          EXPECT_EQ(ReplayState::None, theApp.replayState);
        });
      }
      // A right click anywhere returns to the title.
      d.Click(ExtraX(2), ExtraY(2), 3);
      // In the second case extra 2 is unlocked, so this also shows that a right click on it leaves
      // for the title and starts no replay.
      d.Step(2);
      EXPECT_TRUE(IsAt(d, ScreenMode::Title, ScreenPhase::Enter));
    });
    EXPECT_EQ(0, exitCode) << c.background;
  }
}

TEST(ExtrasTest, TheSettlingFramesIgnoreClicks) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    ASSERT_TRUE(EnterExtras(d, 0));
    d.Click(700, 570);
    d.Step(3);
    EXPECT_TRUE(IsAt(d, ScreenMode::Extras, ScreenPhase::Interact));
    // With the three frames before, eleven have passed since the screen turned interactive, one
    // more than the usual settling time.
    d.Step(8);
    // The same point now leads to the title, which proves that the first click was ignored and did
    // not merely miss.
    d.Click(700, 570);
    d.Step(2);
    EXPECT_TRUE(IsAt(d, ScreenMode::Title, ScreenPhase::Enter));
  });
  EXPECT_EQ(0, exitCode);
}

TEST(ExtrasTest, AnUnlockedExtraReplaysItsScriptAndComesBackHere) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    // The 3 lies in slot 1 on purpose: extra 3 must open by the stored number, wherever it is
    // stored.
    d.Do([] { theApp.config.endingFlags[1] = 3; });  // the third ending reached
    ASSERT_TRUE(EnterExtras(d));
    d.Click(ExtraX(3), ExtraY(3));
    d.Step(1);
    // One frame after the click the replay is only prepared; the game screen is entered in the
    // frame after that.
    d.Do([] {
      EXPECT_EQ(ReplayState::Running, theApp.replayState);
      EXPECT_EQ(1, theApp.replayFromExtras);
      EXPECT_STREQ("data/scp/sceServ_03.txt", theApp.save.resumeScript);
      EXPECT_EQ(1, theApp.save.resumeFlag);
      EXPECT_EQ(ScreenMode::Game, theApp.extrasReturnMode);
    });
    d.Step(1);
    EXPECT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Enter));
    // No input is given, so the script has to run to its end and lead back here by itself.
    ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Extras, 600));
    d.Do([] { EXPECT_EQ(ScreenMode::Extras, theApp.extrasReturnMode); });
    // The click below would be lost without these settling frames.
    d.Step(10);
    d.Click(700, 570);
    ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Title, 200));
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(ReplayState::None, theApp.replayState);
      EXPECT_EQ(0, theApp.replayFromExtras);
      EXPECT_EQ(ScreenMode::Title, theApp.extrasReturnMode);
    });
  });
  EXPECT_EQ(0, exitCode);
}

TEST(ExtrasTest, TheFirstInteractiveFrameLooksAsReviewed) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    // Ending 1 unlocks the first extra, so the picture holds its hover look beside two locked
    // extras.
    d.Do([] { theApp.config.endingFlags[0] = 1; });
    d.MoveMouse(TitleButtonX(), TitleButtonY(TitleButton::Omake));
    ASSERT_TRUE(EnterExtras(d));
    d.MoveMouse(ExtraX(1), ExtraY(1));
    d.Step(1);
    ExpectGolden(d, "extras_interactive");
  });
  EXPECT_EQ(0, exitCode);
}

}  // namespace
