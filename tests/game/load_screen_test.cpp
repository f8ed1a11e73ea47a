// The load screen through the game driver: a save read back after the program has been started
// again, with its streams restored and the message history cleared; missing, empty, truncated and
// random-byte save files, and saves that name files outside the game's folder, none of which
// crashes or leaves the player without the running game unless a save was actually loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/game_application.h"
#include "game/save_files.h"
#include "game/screen_mode.h"
#include "game/screens/save_load_frame.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "platform/testing/platform.h"
#include "screen_journey.h"
#include "sound/stream_slot.h"
#include "support/game_driver.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using screen_journey::IsAt;
using screen_journey::ReachTitle;

// One file serves all three streams, so what the load test sees differ between them comes from the
// playing and loop flags alone.
constexpr char kMusic[] = "data/bgm/bgm08.ogg";

// Rows count from 0, while pages and save numbers count from 1. At ten rows a page, page 3 row 4
// is save (3 - 1) * 10 + 4 + 1 = 25.
int RowY(int row) { return SaveLoadFrame::kRowTop + SaveLoadFrame::kRowPitch * row + 20; }

// The stream is a temporary, so the file is flushed and closed when the statement ends and is
// complete before a driver's Run can read it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The records are taken inside Do, like the other accesses to the program's state, and the result
// relies on Do having finished the callback when it returns.
std::vector<pt::MessageBoxRecord> Boxes(GameDriver& d) {
  std::vector<pt::MessageBoxRecord> boxes;
  d.Do([&] { boxes = pt::TakeMessageBoxRecords(); });
  return boxes;
}

// Opens the load face on `page`, from the title or from a stand-in game scene, and waits out
// the settle frames.
void OpenLoad(GameDriver& d, int returnMode, int page) {
  ASSERT_TRUE(ReachTitle(d));
  d.Do([&] {
    GameApplication& app = theApp;
    // The jump skips the title's own way out, so its layers are released here and the pointer
    // cleared.
    delete app.titleLayers;
    app.titleLayers = nullptr;
    if (returnMode == ScreenMode::Game) {
      app.gameLayers = new LayerGroup(app.device, 800, 600, &app.mouse, nullptr);
      app.gameLayers->CreateLayer("BG1Lay", 800, 600);
      // This text and the backlog entry below are markers: a refused load must leave both as they
      // are.
      std::strcpy(app.save.messageText, "the running game");
    }
    app.backlogUsed[3] = 1;
    std::strcpy(app.backlogText[3], "an old line");
    // The mode tells the load face where it was opened from. Starting at Enter makes the next
    // frame build the face, which is the 1 in the step count below.
    app.screenMode = returnMode == ScreenMode::Game ? ScreenMode::LoadFromGame : ScreenMode::Load;
    app.screenPhase = ScreenPhase::Enter;
    app.saveLoadReturnMode = returnMode;
    app.savePage = page;
  });
  d.Step(1 + SaveLoadFrame::kSettleFrames);
}

TEST(LoadScreen, SaveOfAnEarlierRunLoadsWithItsStreams) {
  // The first run saves page 3, row 4 from a game whose music loops, whose first sound effect
  // loops and whose second played once.
  SaveBlock saved = {};
  fs::path firstSaves;
  // Declared outside the run because its program folder is read after the run has ended.
  GameDriver first;
  first.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Do([] {
      GameApplication& app = theApp;
      app.gameLayers = new LayerGroup(app.device, 800, 600, &app.mouse, nullptr);
      app.gameLayers->CreateLayer("BG1Lay", 800, 600)->A = 1.0;
      SaveBlock& s = app.save;
      std::strcpy(s.resumeScript, "data/scp/demo.txt");
      s.savedLineCount = 42;
      std::strcpy(s.messageText, "saved message");
      std::strcpy(s.layerName[0], "BG1Lay");
      std::strcpy(s.layerImage[0], "data/bg/bg01.png");
      std::strcpy(s.bgmFile, kMusic);
      s.bgmPlaying = 1;
      s.bgmLoop = 1;
      std::strcpy(s.se1File, kMusic);
      s.se1Playing = 1;
      s.se1Loop = 1;
      std::strcpy(s.se2File, kMusic);
      // The second effect is marked as playing but not looping; after the load it is expected to
      // be silent, since a sound that plays once is not started again.
      s.se2Playing = 1;
      s.se2Loop = 0;
      s.routeFlags[2] = 1;
      app.screenMode = ScreenMode::Save;
      app.screenPhase = ScreenPhase::Enter;
      app.saveLoadReturnMode = ScreenMode::Game;
      app.savePage = 3;
    });
    d.Step(1 + SaveLoadFrame::kSettleFrames);
    d.Click(400, RowY(4));
    d.Step(2);
    ASSERT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
    // Copied after the save has been made, so the block also holds whatever saving itself changed
    // in it.
    d.Do([&] { saved = theApp.save; });
  });
  ASSERT_TRUE(fs::exists(first.ProgramFolder() / "save/save25.dat"));

  // What the player keeps from the first run: the saves, the page files and the settings.
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* name : {"save/save25.dat", "save/svl01.dat", "save/svl03.dat", "config/conf.dat"}) {
    std::ifstream in(first.ProgramFolder() / name, std::ios::binary);
    kept.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // A second driver has its own program folder, so the state of the first run can reach it only
  // through the files written here, which must be in place before Run.
  GameDriver second;
  for (const auto& [name, bytes] : kept) WriteBytes(second.ProgramFolder() / name, bytes);
  second.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Click(600, 314 + 16);  // continue: the page of the last save
    // The title changes screens in its own time, so this waits for the load face to accept input,
    // up to 300 steps.
    ASSERT_TRUE(d.StepUntil([] { return theApp.screenMode == ScreenMode::Load &&
                                        theApp.screenPhase == ScreenPhase::Interact; },
                            300));
    d.Do([] {
      EXPECT_EQ(theApp.savePage, 3);
      // Six characters take in the line break, so a longer number beginning with 25 would not
      // pass.
      EXPECT_EQ(std::string(theApp.saveList.header[4]).substr(0, 6), "No.25\n");
      // Marks the backlog as used, so that finding it cleared after the load proves something.
      theApp.backlogUsed[0] = 1;
    });
    d.Step(SaveLoadFrame::kSettleFrames);
    d.Click(400, RowY(4));
    d.Step(2);
    // A load starts the game screen from Enter, whereas returning from a save resumes it at
    // Interact.
    EXPECT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Enter));
    EXPECT_EQ(Boxes(d).size(), 0u);
    d.Do([&] {
      SaveBlock expected = saved;
      // The resume flag is the one field that may differ from the block that was saved; the
      // comparison covers all other bytes.
      expected.resumeFlag = 1;
      EXPECT_EQ(std::memcmp(&theApp.save, &expected, sizeof expected), 0);
      EXPECT_EQ(theApp.saveLoadReturnMode, ScreenMode::Game);
      EXPECT_TRUE(theApp.streams[StreamSlot::Bgm].playing != 0);
      EXPECT_TRUE(theApp.streams[StreamSlot::Se1].playing != 0);
      EXPECT_FALSE(theApp.streams[StreamSlot::Se2].playing != 0);
      EXPECT_EQ(theApp.backlogUsed[0], 0);
      EXPECT_EQ(theApp.saveLoadLayers, nullptr);
    });
  });
}

TEST(LoadScreen, DamagedSavesNeverCostTheRunningGame) {
  std::mt19937 random(7);
  auto noise = [&](size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(1 + random() % 255);
    return s;
  };
  // A save of the demo's first scene with one name changed.
  auto naming = [](void (*change)(SaveBlock&)) {
    SaveBlock block = {};
    std::strcpy(block.resumeScript, "data/scp/demo_01.txt");
    block.savedLineCount = 9;
    std::strcpy(block.bgmFile, "data/bgm/bgm01.ogg");
    std::strcpy(block.layerName[0], "bg");
    std::strcpy(block.layerImage[0], "data/bg/demo_bg01.png");
    change(block);
    return std::string(reinterpret_cast<const char*>(&block), sizeof block);
  };
  const struct {
    const char* name;
    bool present;
    std::string bytes;
    bool loads;  // the game is replaced by the save
    size_t boxes;
  } cases[] = {
      {"missing", false, "", false, 0},
      {"empty", true, "", false, 1},
      {"truncated", true, noise(300), true, 0},
      {"random", true, noise(6984), true, 0},
      // Its random names include one that is absolute or climbs out of the folder.
      {"oversized random", true, noise(20000), false, 1},
      {"names inside the folder", true, naming([](SaveBlock&) {}), true, 0},
      {"script outside the folder", true,
       naming([](SaveBlock& b) { std::strcpy(b.resumeScript, "../../../../etc/passwd"); }), false,
       1},
      {"absolute music", true,
       naming([](SaveBlock& b) { std::strcpy(b.bgmFile, "/tmp/bgm01.ogg"); }), false, 1},
      {"sound effect on a drive", true,
       naming([](SaveBlock& b) { std::strcpy(b.se2File, "C:\\se01.ogg"); }), false, 1},
      {"voice outside the folder", true,
       naming([](SaveBlock& b) { std::strcpy(b.voiceFile, "data\\..\\..\\v.ogg"); }), false, 1},
      {"absolute image", true,
       naming([](SaveBlock& b) { std::strcpy(b.layerImage[0], "/etc/demo_bg01.png"); }), false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameDriver driver;
    if (c.present) WriteBytes(driver.ProgramFolder() / "save/save01.dat", c.bytes);
    driver.Run([&](GameDriver& d) {
      OpenLoad(d, ScreenMode::Game, 1);
      LayerGroup* scene = nullptr;
      d.Do([&] { scene = theApp.gameLayers; });
      if (c.boxes > 0) d.AnswerNextBox(IDOK);
      d.Click(400, RowY(0));
      d.Step(2);
      EXPECT_EQ(Boxes(d).size(), c.boxes);
      if (!c.loads) {
        EXPECT_TRUE(IsAt(d, ScreenMode::LoadFromGame, ScreenPhase::Interact));
        d.Do([&] {
          EXPECT_EQ(theApp.gameLayers, scene);
          EXPECT_STREQ(theApp.save.messageText, "the running game");
          EXPECT_EQ(theApp.backlogUsed[3], 1);
        });
        return;
      }
      EXPECT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Enter));
      d.Do([&] {
        const SaveBlock& s = theApp.save;
        EXPECT_EQ(theApp.gameLayers, nullptr);
        EXPECT_EQ(s.resumeFlag, 1);
        EXPECT_GE(s.savedLineCount, 0);
        EXPECT_LT(std::strlen(s.resumeScript), sizeof s.resumeScript);
        EXPECT_LT(std::strlen(s.messageText), sizeof s.messageText);
        EXPECT_LT(std::strlen(s.bgmFile), sizeof s.bgmFile);
        EXPECT_LT(std::strlen(s.layerImage[31]), sizeof s.layerImage[31]);
        if (c.bytes.size() < sizeof s) {
          const char* raw = reinterpret_cast<const char*>(&s);
          for (size_t i = c.bytes.size(); i < sizeof s; ++i) ASSERT_EQ(raw[i], 0) << i;
        }
      });
    });
  }
}

TEST(LoadScreen, SwitchesToTheSaveFaceOnItsPage) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    OpenLoad(d, ScreenMode::Game, 6);
    EXPECT_TRUE(d.SaveFrame(fs::path(TEST_BINARY_DIR) / "load_screen.png"));
    d.Click(100, 570);  // ToOther: the save face
    d.Step(2 + SaveLoadFrame::kSettleFrames);  // the click's frame, Enter, the settle frames
    EXPECT_TRUE(IsAt(d, ScreenMode::Save, ScreenPhase::Interact));
    d.Do([] {
      // The page carries over from one face to the other.
      EXPECT_EQ(theApp.savePage, 6);
      EXPECT_STREQ(theApp.saveLoadLayers->layers[SaveLoadSprite::Background]->imageFile,
                   "data/if/if04bg_save.png");
    });
    // And back, then to the game: the game goes on where it stood.
    d.Click(100, 570);
    d.Step(2 + SaveLoadFrame::kSettleFrames);
    EXPECT_TRUE(IsAt(d, ScreenMode::LoadFromGame, ScreenPhase::Interact));
    // Leaving without loading goes back to Interact with the scene still there, unlike a load,
    // which drops the layers and starts from Enter.
    d.Click(700, 570);
    d.Step(2);
    EXPECT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
    d.Do([] { EXPECT_NE(theApp.gameLayers, nullptr); });
  });
}

}  // namespace
