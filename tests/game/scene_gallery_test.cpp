// The scene gallery through the game driver: reached from the title; from a fresh settings file
// every covered cell is covered; a scene counts as seen by its int 1 alone; paging round both
// ends; a seen scene on page 2, cell 3 replays scene 24 on the game screen, which comes back to
// page 2; a replay left by another way to the title leaves nothing behind for the next game;
// and the first interactive frame against a reviewed one.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <string>
#include <vector>

#include "game/gallery_cells.h"
#include "game/gallery_flags.h"
#include "game/game_application.h"
#include "game/replay_state.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "gallery_journey.h"
#include "screen_journey.h"
#include "support/game_driver.h"
#include "support/test_device.h"

namespace {

using gallery_journey::CellX;
using gallery_journey::CellY;
using gallery_journey::Covered;
using gallery_journey::TitleButtonX;
using gallery_journey::TitleButtonY;
using screen_journey::IsAt;
using screen_journey::StepUntilInteractive;

// From the title, with the flags set there, into the gallery until input counts.
bool EnterGallery(GameDriver& d) {
  d.Click(TitleButtonX(), TitleButtonY(TitleButton::Scene));
  if (!StepUntilInteractive(d, ScreenMode::SceneGallery, 20)) return false;
  return d.Step(10);
}

int Page(GameDriver& d) {
  int page = 0;
  d.Do([&] { page = theApp.scenePage; });
  return page;
}

TEST(SceneGalleryTest, CoversUnseenScenesAndCountsOnlyTheSeenFlag) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    d.Do([] {
      *SceneFlag(theApp.config, 2, 1) = 1;
      *SceneFlag(theApp.config, 3, 2) = 1;  // int 2 alone is not seen
      *SceneFlag(theApp.config, 4, 0) = 1;  // nor int 0 alone: Enter renews it from int 1
    });
    ASSERT_TRUE(EnterGallery(d));
    d.Do([] { EXPECT_EQ(0, theApp.config.sceneFlags[4][0]); });
    for (int page = 1; page <= 4; ++page) {
      ASSERT_EQ(page, Page(d));
      const std::vector<uint32_t> frame = d.Frame();
      for (int i = 0; i < 20; ++i) {
        const bool covered = (page < 4 || i < 1) && !(page == 1 && i == 1);
        EXPECT_EQ(covered, Covered(frame, i)) << "page " << page << " cell " << i;
      }
      d.Click(770, 20);  // PageNext
      d.Step(12);
    }
    EXPECT_EQ(1, Page(d));
    d.Click(650, 20);  // PagePrev on page 1 shows page 4
    d.Step(1);
    EXPECT_EQ(4, Page(d));
    d.Do([] { EXPECT_EQ(116, theApp.sceneGalleryLayers->layers[GalleryLayer::PageUnits]->SY); });
    d.Step(11);
    d.Key(SDL_SCANCODE_RIGHT, true);
    d.Step(1);
    d.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_EQ(1, Page(d));
    d.Step(11);
    // Only the seen scene reacts to the pointer.
    d.MoveMouse(CellX(2), CellY(2));
    d.Step(1);
    d.Do([] { EXPECT_EQ(0, theApp.sceneHoverTarget); });
    d.MoveMouse(CellX(1), CellY(1));
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(2, theApp.sceneHoverTarget);
      EXPECT_STREQ("data/if/if09obj_thum02_s_o.png",
                   theApp.sceneGalleryLayers->layers[GalleryLayer::Highlight]->imageFile);
    });
  });
  EXPECT_EQ(0, exitCode);
}

TEST(SceneGalleryTest, AReplayFromPageTwoCellThreeRunsSceneTwentyFourAndComesBackToPageTwo) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    d.Do([] { *SceneFlag(theApp.config, 24, 1) = 1; });
    ASSERT_TRUE(EnterGallery(d));
    d.Click(770, 20);
    d.Step(12);
    ASSERT_EQ(2, Page(d));
    d.Click(CellX(3), CellY(3));
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(ReplayState::Running, theApp.replayState);
      EXPECT_STREQ("data/scp/sceview24.txt", theApp.save.resumeScript);
      EXPECT_EQ(1, theApp.save.resumeFlag);
      EXPECT_EQ(ScreenMode::Game, theApp.sceneGalleryReturnMode);
    });
    d.Step(1);
    EXPECT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Enter));
    d.Do([] { EXPECT_EQ(nullptr, theApp.sceneGalleryLayers); });
    // The replay script ends with TitleBack; the game screen comes back here.
    ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::SceneGallery, 600));
    EXPECT_EQ(2, Page(d));
    d.Do([] { EXPECT_EQ(ScreenMode::Title, theApp.sceneGalleryReturnMode); });
    // The back button returns to the title, which clears the replay.
    d.Step(10);
    d.Click(700, 570);
    ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Title, 200));
    d.Do([] {
      EXPECT_EQ(ReplayState::None, theApp.replayState);
      EXPECT_EQ(ScreenMode::Title, theApp.sceneGalleryReturnMode);
    });
  });
  EXPECT_EQ(0, exitCode);
}

TEST(SceneGalleryTest, AReplayLeftByAnotherWayToTheTitleDoesNotReachTheNextGame) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    d.Do([] { *SceneFlag(theApp.config, 1, 1) = 1; });
    ASSERT_TRUE(EnterGallery(d));
    d.Click(CellX(0), CellY(0));
    ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Game, 20));
    // A screen of the replay (the settings screen's way back, for one) goes to the title.
    d.Do([] {
      theApp.extrasReturnMode = ScreenMode::Game;  // as a replay from the extras would leave it
      theApp.screenMode = ScreenMode::Title;
      theApp.screenPhase = ScreenPhase::Enter;
    });
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(ReplayState::None, theApp.replayState);
      EXPECT_EQ(ScreenMode::Title, theApp.sceneGalleryReturnMode);
      EXPECT_EQ(ScreenMode::Title, theApp.extrasReturnMode);
    });
  });
  EXPECT_EQ(0, exitCode);
}

TEST(SceneGalleryTest, TheFirstInteractiveFrameLooksAsReviewed) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    d.Do([] {
      *SceneFlag(theApp.config, 1, 1) = 1;
      *SceneFlag(theApp.config, 5, 1) = 1;
    });
    d.MoveMouse(TitleButtonX(), TitleButtonY(TitleButton::Scene));
    ASSERT_TRUE(EnterGallery(d));
    d.MoveMouse(CellX(4), CellY(4));
    d.Step(1);
    ExpectGolden(d, "scene_gallery_interactive");
  });
  EXPECT_EQ(0, exitCode);
}

}  // namespace
