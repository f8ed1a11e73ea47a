// The event-picture gallery through the game driver: reached from the title; from a fresh
// settings file every covered cell is covered; the pictures flagged in the settings block show
// and open in the viewer, which steps through their seen variations and closes; the pages turn
// by the buttons and by the arrow keys; the settling frames; the way back to the title and its
// music; the flags' one accessor with picture 100 in scene record 0; and the first interactive
// frame against a reviewed one.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/gallery_cells.h"
#include "game/gallery_flags.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "gallery_journey.h"
#include "screen_journey.h"
#include "sound/stream_slot.h"
#include "support/game_driver.h"
#include "support/test_device.h"

namespace {

using gallery_journey::CellX;
using gallery_journey::CellY;
using gallery_journey::Covered;
using gallery_journey::ReachFromTitle;
using screen_journey::IsAt;

bool ReachGallery(GameDriver& d) { return ReachFromTitle(d, TitleButton::Cg, ScreenMode::CgGallery, 10); }

// A key held for one frame and let go.
void PressKey(GameDriver& d, int scancode) {
  d.Key(scancode, true);
  d.Step(1);
  d.Key(scancode, false);
}

void Flag(int picture, int variation) { *PictureFlag(theApp.config, picture, variation) = 1; }

struct Snapshot {
  int page = 0, viewerOpen = 0, picture = 0, variation = 0, phase = 0, mode = 0;
  double unitsSY = 0;
  std::string viewerImage;
};
Snapshot Take(GameDriver& d) {
  Snapshot s;
  d.Do([&] {
    const GameApplication& a = theApp;
    s.page = a.cgPage;
    s.viewerOpen = a.cgViewerOpen;
    s.picture = a.cgViewerPicture;
    s.variation = a.cgVariation;
    s.phase = a.screenPhase;
    s.mode = a.screenMode;
    if (a.cgGalleryLayers != nullptr) {
      s.unitsSY = a.cgGalleryLayers->layers[GalleryLayer::PageUnits]->SY;
      s.viewerImage = a.cgGalleryLayers->layers[GalleryLayer::Viewer]->imageFile;
    }
  });
  return s;
}

TEST(CgGalleryFlagsTest, OneAccessorKeepsEveryFlagInsideTheFlagTables) {
  auto config = std::make_unique<ConfigBlock>();
  std::memset(config.get(), 0, sizeof *config);
  auto* low = reinterpret_cast<char*>(config->cgFlags);
  auto* high = reinterpret_cast<char*>(config->sceneFlags) + sizeof config->sceneFlags;
  for (int picture = -1; picture <= 101; ++picture)
    for (int variation = -1; variation <= 30; ++variation) {
      int32_t* flag = PictureFlag(*config, picture, variation);
      const bool inside = picture >= 1 && picture <= 100 && variation >= 0 && variation <= 29;
      ASSERT_EQ(inside, flag != nullptr) << picture << "," << variation;
      if (flag == nullptr) continue;
      EXPECT_TRUE(reinterpret_cast<char*>(flag) >= low && reinterpret_cast<char*>(flag) < high);
    }
  for (int scene = -1; scene <= 200; ++scene)
    for (int variation = -1; variation <= 30; ++variation) {
      const bool inside = scene >= 1 && scene <= 199 && variation >= 0 && variation <= 29;
      int32_t* flag = SceneFlag(*config, scene, variation);
      ASSERT_EQ(inside, flag != nullptr) << scene << "," << variation;
      if (flag != nullptr) {
        EXPECT_EQ(&config->sceneFlags[scene][variation], flag);
      }
    }
  // Stored settings files keep picture 100 in the bytes of scene record 0.
  EXPECT_EQ(&config->sceneFlags[0][7], PictureFlag(*config, 100, 7));
  EXPECT_EQ(&config->cgFlags[99][29], PictureFlag(*config, 99, 29));
}

TEST(CgGalleryTest, AFreshSettingsFileCoversEveryCoveredCellOfEveryPage) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(ReachGallery(d));
    for (int page = 1; page <= 5; ++page) {
      ASSERT_EQ(page, Take(d).page);
      const std::vector<uint32_t> frame = d.Frame();
      for (int i = 0; i < 20; ++i)
        EXPECT_EQ(page < 5 || i < 3, Covered(frame, i)) << "page " << page << " cell " << i;
      // No unseen cell reacts to the pointer.
      d.MoveMouse(CellX(4), CellY(4));
      d.Step(1);
      d.Do([] { EXPECT_EQ(0, theApp.cgHoverTarget); });
      PressKey(d, SDL_SCANCODE_RIGHT);
      d.Step(11);
    }
    EXPECT_EQ(1, Take(d).page);
  });
  EXPECT_EQ(0, exitCode);
}

TEST(CgGalleryTest, FlaggedPicturesShowAndTheViewerStepsThroughTheirSeenVariations) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    d.Do([] {
      Flag(1, 1);
      Flag(2, 2);
      Flag(2, 5);
      Flag(3, 0);  // a variation 0 alone is no seen variation
      Flag(21, 1);
    });
    d.Click(gallery_journey::TitleButtonX(), gallery_journey::TitleButtonY(TitleButton::Cg));
    ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::CgGallery, 20));
    d.Step(10);
    std::vector<uint32_t> frame = d.Frame();
    EXPECT_FALSE(Covered(frame, 0));
    EXPECT_FALSE(Covered(frame, 1));
    EXPECT_TRUE(Covered(frame, 2));
    EXPECT_TRUE(Covered(frame, 3));
    d.Do([] { EXPECT_EQ(0, theApp.config.cgFlags[3][0]); });

    // The hover look of the cell under the pointer.
    d.MoveMouse(CellX(1), CellY(1));
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(2, theApp.cgHoverTarget);
      const Layer* highlight = theApp.cgGalleryLayers->layers[GalleryLayer::Highlight];
      EXPECT_STREQ("data/if/if08obj_thum02_s_o.png", highlight->imageFile);
      EXPECT_EQ(ThumbnailCells[1].left, highlight->X);
    });
    d.Click(CellX(1), CellY(1));
    d.Step(1);
    Snapshot s = Take(d);
    EXPECT_EQ(1, s.viewerOpen);
    EXPECT_EQ(2, s.picture);
    EXPECT_EQ(2, s.variation);
    EXPECT_EQ("data/ev/EV02_02.png", s.viewerImage);
    frame = d.Frame();
    EXPECT_FALSE(Covered(frame, 2));  // the viewer hides the page and its covers
    d.Click(400, 300);
    d.Step(1);
    s = Take(d);
    EXPECT_EQ(5, s.variation);
    EXPECT_EQ("data/ev/EV02_05.png", s.viewerImage);
    d.Click(400, 300);
    d.Step(1);
    EXPECT_EQ(0, Take(d).viewerOpen);
    frame = d.Frame();
    EXPECT_TRUE(Covered(frame, 2));
    EXPECT_FALSE(Covered(frame, 1));

    // A right click closes the viewer; it does not leave the gallery.
    d.Click(CellX(0), CellY(0));
    d.Step(1);
    EXPECT_EQ(1, Take(d).viewerOpen);
    d.Click(400, 300, 3);
    d.Step(1);
    s = Take(d);
    EXPECT_EQ(0, s.viewerOpen);
    EXPECT_EQ(ScreenMode::CgGallery, s.mode);

    // Picture 21 on the second page.
    PressKey(d, SDL_SCANCODE_RIGHT);
    d.Step(11);
    frame = d.Frame();
    EXPECT_FALSE(Covered(frame, 0));
    EXPECT_TRUE(Covered(frame, 1));
  });
  EXPECT_EQ(0, exitCode);
}

TEST(CgGalleryTest, PagesTurnByButtonsAndArrowKeysRoundBothEnds) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(ReachFromTitle(d, TitleButton::Cg, ScreenMode::CgGallery, 0));
    // The settling frames ignore clicks and keys.
    d.Click(770, 20);
    d.Step(1);
    PressKey(d, SDL_SCANCODE_LEFT);
    EXPECT_EQ(1, Take(d).page);
    d.Step(9);

    struct Turn {
      int button;  // 0: the Left key, 1: the Right key, 2: PagePrev, 3: PageNext
      int page;
    };
    const Turn turns[] = {{2, 5}, {3, 1}, {3, 2}, {0, 1}, {0, 5}, {1, 1}};
    for (const Turn& t : turns) {
      if (t.button == 0) d.Key(SDL_SCANCODE_LEFT, true);
      if (t.button == 1) d.Key(SDL_SCANCODE_RIGHT, true);
      if (t.button == 2) d.Click(650, 20);
      if (t.button == 3) d.Click(770, 20);
      d.Step(1);
      if (t.button == 0) d.Key(SDL_SCANCODE_LEFT, false);
      if (t.button == 1) d.Key(SDL_SCANCODE_RIGHT, false);
      const Snapshot s = Take(d);
      EXPECT_EQ(t.page, s.page);
      EXPECT_EQ(29.0 * t.page, s.unitsSY);  // the page digits read "0" and the page
      if (t.button < 2) {
        d.Do([&] {
          EXPECT_EQ(t.button == 0 ? 644 : 762, theApp.mouse.x);
          EXPECT_EQ(9, theApp.mouse.y);
        });
      }
      d.Step(11);
      d.Do([&] {
        char name[64];
        std::snprintf(name, sizeof name, "data/if/if08bg_cg%d.png", t.page);
        EXPECT_STREQ(name, theApp.cgGalleryLayers->layers[GalleryLayer::Background]->imageFile);
      });
    }
  });
  EXPECT_EQ(0, exitCode);
}

TEST(CgGalleryTest, ARightClickOrTheBackButtonReturnsToTheTitleAndItsMusic) {
  for (bool rightClick : {true, false}) {
    GameDriver driver;
    const int exitCode = driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachGallery(d));
      d.Do([] { EXPECT_TRUE(theApp.streams[StreamSlot::Bgm].playing); });  // the title music goes on
      if (rightClick) {
        d.Click(100, 300, 3);
      } else {
        d.Click(700, 570);
      }
      d.Step(2);
      EXPECT_TRUE(IsAt(d, ScreenMode::Title, ScreenPhase::Enter));
      d.Do([] {
        EXPECT_EQ(nullptr, theApp.cgGalleryLayers);
        EXPECT_FALSE(theApp.streams[StreamSlot::Bgm].playing);
      });
      ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::Title, 200));
      d.Step(2);
      d.Do([] { EXPECT_TRUE(theApp.streams[StreamSlot::Bgm].playing); });
      // The gallery opens again on the page last shown.
      d.Do([] { EXPECT_EQ(1, theApp.cgPage); });
    });
    EXPECT_EQ(0, exitCode) << rightClick;
  }
}

TEST(CgGalleryTest, TheFirstInteractiveFrameLooksAsReviewed) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    d.Do([] {
      Flag(1, 1);
      Flag(2, 2);
      Flag(7, 1);
    });
    d.MoveMouse(gallery_journey::TitleButtonX(), gallery_journey::TitleButtonY(TitleButton::Cg));
    d.Click(gallery_journey::TitleButtonX(), gallery_journey::TitleButtonY(TitleButton::Cg));
    ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::CgGallery, 20));
    d.MoveMouse(CellX(1), CellY(1));
    d.Step(11);
    ExpectGolden(d, "cg_gallery_interactive");
  });
  EXPECT_EQ(0, exitCode);
}

}  // namespace
