// A save of the demo game loaded back after the program has been started again: the same
// message on the same picture, the music of the save playing looped; and a save made right after
// a load, before the resumed script has run, that loads back to the same message.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/game_application.h"
#include "game/save_files.h"
#include "game/screen_mode.h"
#include "game/screens/save_load_frame.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "script/script_object.h"
#include "screen_journey.h"
#include "sound/stream_slot.h"
#include "support/game_driver.h"

namespace {

namespace fs = std::filesystem;
using screen_journey::HoldKey;
using screen_journey::IsAt;
using screen_journey::ReachTitle;
using screen_journey::StepUntilInteractive;

constexpr int kSceneX = 400;
constexpr int kSceneY = 400;
const char* const kKeptFiles[] = {"save/save25.dat", "save/svl01.dat", "save/svl03.dat",
                                  "config/conf.dat"};

int RowY(int row) { return SaveLoadFrame::kRowTop + SaveLoadFrame::kRowPitch * row + 20; }

bool MessageShown(int n) {
  if (theApp.screenMode != ScreenMode::Game || theApp.gameLayers == nullptr) return false;
  const int id = theApp.gameLayers->FindLayerByName("MSG1Lay");
  return id >= 0 && theApp.save.messageId == n &&
         theApp.gameLayers->layers[static_cast<size_t>(id)]->IsFinished();
}

bool ClickUntil(GameDriver& d, const std::function<bool()>& done, int clicks = 60) {
  for (int i = 0; i < clicks; ++i) {
    if (d.StepUntil(done, 40)) return true;
    d.Click(kSceneX, kSceneY);
  }
  return d.StepUntil(done, 40);
}

// Saves into page 3, row 4 through the S key; returns when the game is back.
void SaveWithKey(GameDriver& d) {
  d.Do([] { theApp.savePage = 3; });
  HoldKey(d, SDL_SCANCODE_S);
  ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Save, 10));
  d.Step(SaveLoadFrame::kSettleFrames);
  d.Click(400, RowY(4));
  d.Step(2);
  ASSERT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
}

// From the title, a new game played by clicks, the first choice taken, up to message 9, the
// first of the sub-scene (a script reached through ScpCall, so the save knows what to resume).
void PlayToTheSubScene(GameDriver& d) {
  ASSERT_TRUE(ReachTitle(d));
  d.Click(TitleScreen::kButtonX + 100, TitleScreen::kButtonTop[TitleButton::NewGame] + 16);
  ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Game, 200));
  ASSERT_TRUE(ClickUntil(d, [] {
    if (theApp.scriptObjects.empty()) return false;
    // The choice runs in the scene the main script called: the innermost running script.
    const ScriptObject* script = theApp.scriptObjects.front();
    while (!script->children.empty()) script = script->children.back();
    return script->choiceMode == 1;
  }));
  d.MoveMouse(400, 170);
  d.Step(5);
  d.Click(400, 170);
  d.Step(2);
  ASSERT_TRUE(ClickUntil(d, [] { return MessageShown(9); }));
}

// From the title's continue button, loads page 3, row 4 (the page of the last save).
void LoadFromTitle(GameDriver& d) {
  d.Click(TitleScreen::kButtonX + 100, TitleScreen::kButtonTop[TitleButton::Continue] + 16);
  ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Load, 300));
  d.Step(SaveLoadFrame::kSettleFrames);
  d.Do([] { EXPECT_EQ(theApp.savePage, 3); });
  d.Click(400, RowY(4));
  d.Step(2);
}

std::vector<std::pair<std::string, std::string>> KeptFiles(const GameDriver& d) {
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* name : kKeptFiles) {
    std::ifstream in(d.ProgramFolder() / name, std::ios::binary);
    kept.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return kept;
}

void Restore(const GameDriver& d, const std::vector<std::pair<std::string, std::string>>& kept) {
  for (const auto& [name, bytes] : kept) {
    fs::create_directories((d.ProgramFolder() / name).parent_path());
    std::ofstream(d.ProgramFolder() / name, std::ios::binary | std::ios::trunc) << bytes;
  }
}

size_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return SIZE_MAX;
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int worst = 0;
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
    differing += worst > 2;
  }
  return differing;
}

TEST(SaveRoundTrip, LoadAfterRestartShowsTheSavedMessage) {
  std::vector<uint32_t> before;
  int messageId = 0;
  std::vector<std::pair<std::string, std::string>> kept;
  {
    GameDriver first;
    first.Run([&](GameDriver& d) {
      PlayToTheSubScene(d);
      d.Step(30);
      before = d.Frame();
      d.SaveFrame(fs::path(TEST_BINARY_DIR) / "before_save.png");
      d.Do([&] { messageId = theApp.save.messageId; });
      SaveWithKey(d);
    });
    kept = KeptFiles(first);
  }
  ASSERT_EQ(kept[0].second.size(), 6984u);

  GameDriver second;
  Restore(second, kept);
  second.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    LoadFromTitle(d);
    ASSERT_TRUE(d.StepUntil([] { return theApp.save.resumeFlag == 0; }, 10));
    ASSERT_TRUE(d.StepUntil([&] { return MessageShown(messageId); }, 400));
    // The restored layers replay their saved motions (fade-ins) before the scene stands still.
    EXPECT_TRUE(d.StepUntil([] {
      for (Layer* layer : theApp.gameLayers->layers)
        if (!layer->IsFinished()) return false;
      return true;
    }, 1200));
    d.Step(30);
    const std::vector<uint32_t> after = d.Frame();
    // The scene above the message window is the same picture; the message itself is drawn in
    // the colour of a message already read.
    constexpr size_t kSceneRows = 440;
    const size_t differing = DifferingPixels({before.begin(), before.begin() + 800 * kSceneRows},
                                             {after.begin(), after.begin() + 800 * kSceneRows});
    EXPECT_EQ(differing, 0u);
    d.SaveFrame(fs::path(TEST_BINARY_DIR) / "resumed_game.png");
    d.Do([] {
      const StreamPlayer& music = theApp.streams[StreamSlot::Bgm];
      EXPECT_NE(music.playing, 0);
      EXPECT_EQ(theApp.save.bgmLoop, 1);
    });
  });
}

TEST(SaveRoundTrip, SaveRightAfterALoadDoesNotDrift) {
  std::vector<std::pair<std::string, std::string>> kept;
  int messageId = 0, lineCount = 0;
  {
    GameDriver first;
    first.Run([&](GameDriver& d) {
      PlayToTheSubScene(d);
      d.Step(10);
      d.Do([&] {
        messageId = theApp.save.messageId;
        lineCount = theApp.save.savedLineCount;
      });
      SaveWithKey(d);
    });
    kept = KeptFiles(first);
  }
  // Load, and save again in the game's first frame, before its script has run; then load that.
  for (int round = 0; round < 2; ++round) {
    GameDriver next;
    Restore(next, kept);
    next.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachTitle(d));
      LoadFromTitle(d);
      ASSERT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Enter));
      if (round == 0) {
        d.Key(SDL_SCANCODE_S, true);
        d.Step(1);  // the game's Enter
        d.Key(SDL_SCANCODE_S, false);
        d.Step(1);  // its first Interact: the S key opens the save screen before the scripts run
        ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Save, 10));
        d.Step(SaveLoadFrame::kSettleFrames);
        d.AnswerNextBox(IDYES);
        d.Click(400, RowY(4));
        d.Step(2);
        kept = KeptFiles(d);
        SaveBlock again;
        ASSERT_EQ(kept[0].second.size(), sizeof again);
        std::memcpy(&again, kept[0].second.data(), sizeof again);
        EXPECT_EQ(again.savedLineCount, lineCount);
        EXPECT_EQ(again.messageId, messageId);
      }
      ASSERT_TRUE(d.StepUntil([] { return theApp.save.resumeFlag == 0; }, 10));
      ASSERT_TRUE(d.StepUntil([&] { return MessageShown(messageId); }, 400));
      d.Do([&] { EXPECT_EQ(theApp.save.savedLineCount, lineCount); });
    });
  }
}

}  // namespace
