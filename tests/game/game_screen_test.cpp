// The game screen as the player meets it, through the game driver: the demo scenario from a new
// game to its ending and back to the title by clicks alone (frames compared with reviewed ones),
// the bar's buttons and shortcut keys, the hidden message window holding the scene, skip and
// auto with their indicators, a new game and a replay starting clean, and the window toggle on
// scenes without the message layer or its motions.
#include <gtest/gtest.h>
#include <png.h>

#include <SDL_scancode.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/bar_sprite.h"
#include "game/game_application.h"
#include "game/replay_state.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "game/skip_state.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/text_layer.h"
#include "platform/testing/platform.h"
#include "screen_journey.h"
#include "script/script_object.h"
#include "sound/stream_slot.h"
#include "support/game_driver.h"
#include "support/test_device.h"

namespace {

namespace fs = std::filesystem;
using screen_journey::IsAt;
using screen_journey::ReachTitle;
using screen_journey::StepUntilInteractive;

// A point on the scene that is neither on the bar nor on a choice button.
constexpr int kSceneX = 400;
constexpr int kSceneY = 400;

Layer* GameLayer(const char* name) {
  if (theApp.gameLayers == nullptr) return nullptr;
  const int id = theApp.gameLayers->FindLayerByName(name);
  return id >= 0 ? theApp.gameLayers->layers[static_cast<size_t>(id)] : nullptr;
}

Layer* Bar(int sprite) {
  if (theApp.systemButtons == nullptr) return nullptr;
  return theApp.systemButtons->layers[static_cast<size_t>(sprite)];
}

ScriptObject* MainScript() {
  return theApp.scriptObjects.empty() ? nullptr : theApp.scriptObjects.front();
}

// Message n is on screen and has typed out.
bool MessageShown(int n) {
  Layer* layer = GameLayer("MSG1Lay");
  return theApp.screenMode == ScreenMode::Game && theApp.save.messageId == n && layer != nullptr &&
         layer->IsFinished();
}

// From the title, a click on "new game" and the game screen's first interactive frame.
bool StartNewGame(GameDriver& d) {
  d.Click(TitleScreen::kButtonX + 100, TitleScreen::kButtonTop[TitleButton::NewGame] + 16);
  return StepUntilInteractive(d, ScreenMode::Game, 200);
}

// Clicks on the scene, letting each click settle, until `done` holds after a frame.
bool ClickUntil(GameDriver& d, const std::function<bool()>& done, int clicks = 60) {
  for (int i = 0; i < clicks; ++i) {
    if (d.StepUntil(done, 40)) return true;
    d.Click(kSceneX, kSceneY);
  }
  return d.StepUntil(done, 40);
}

std::vector<uint32_t> ReadPng(const fs::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(image.width * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}

// Compares the frame just presented with the reviewed one in tests/game/golden/ (written there
// instead when SORVANE_UPDATE_GOLDEN is 1).
void ExpectReviewedFrame(GameDriver& d, const std::string& name) {
  const fs::path golden = fs::path(TEST_SOURCE_DIR) / "game/golden" / ("game_" + name + ".png");
  if (const char* update = std::getenv("SORVANE_UPDATE_GOLDEN"); update && *update == '1') {
    EXPECT_TRUE(d.SaveFrame(golden));
  }
  int width = 0, height = 0;
  const std::vector<uint32_t> frame = d.Frame(&width, &height);
  SaveTestFrame(TEST_BINARY_DIR, frame, width, height, "game_" + name);
  int gw = 0, gh = 0;
  const std::vector<uint32_t> expected = ReadPng(golden, gw, gh);
  ASSERT_EQ(800, gw) << golden;
  ASSERT_EQ(600, gh);
  ASSERT_EQ(expected.size(), frame.size());
  int worst = 0;
  size_t differing = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const int distance = ChannelDistance(expected[i], frame[i]);
    worst = std::max(worst, distance);
    differing += distance > 2;
  }
  EXPECT_EQ(0u, differing) << name << ": worst channel difference " << worst;
}

TEST(GameScreenTest, ANewGamePlaysTheDemoToItsEndingAndReturnsToTheTitle) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    ASSERT_TRUE(StartNewGame(d));
    ASSERT_TRUE(d.StepUntil([] { return MessageShown(1); }, 400));
    d.Step(20);
    ExpectReviewedFrame(d, "first_message");

    // On to the choice, which waits for the player.
    ASSERT_TRUE(ClickUntil(d, [] { return MainScript() != nullptr && MainScript()->choiceMode == 1; }));
    d.MoveMouse(400, 170);  // over the first button
    d.Step(20);
    ExpectReviewedFrame(d, "choice");
    d.Click(400, 170);
    d.Step(2);

    ASSERT_TRUE(ClickUntil(d, [] { return MessageShown(12); }));
    d.Step(60);
    ExpectReviewedFrame(d, "ending");
    d.Do([] {
      ASSERT_NE(nullptr, theApp.variables);
      EXPECT_EQ(1, theApp.config.endingFlags[0]);  // the ending's routing mark
      EXPECT_EQ(1, theApp.config.cgFlags[1][0]);
      EXPECT_EQ(1, theApp.config.sceneFlags[1][0]);
      EXPECT_STREQ("data/scp/SceEnd_CE.txt", theApp.save.resumeScript);
      EXPECT_EQ(ScriptState::WaitingForChild, MainScript()->state);
    });

    ASSERT_TRUE(ClickUntil(d, [] { return theApp.screenMode == ScreenMode::Title; }, 5));
    d.Do([] {
      EXPECT_EQ(nullptr, theApp.gameLayers);
      EXPECT_EQ(nullptr, theApp.systemButtons);
      EXPECT_TRUE(theApp.scriptObjects.empty());
    });
    EXPECT_TRUE(StepUntilInteractive(d, ScreenMode::Title, 200));
  });
  EXPECT_EQ(0, exitCode);
}

}  // namespace
