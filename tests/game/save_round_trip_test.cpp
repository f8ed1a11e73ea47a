// A save of the demo game loaded back after the program has been started again: the same
// message on the same picture, the music of the save playing looped; a save made right after a
// load, before the resumed script has run, that loads back to the same message; and saves made
// at every message and on the way from a called script's start to its first message, each of
// which resumes at that message in the script it names.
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

#include "framework/data_file.h"
#include "game/game_application.h"
#include "game/index_cycler.h"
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
#include "support/ogg_files.h"

namespace {

namespace fs = std::filesystem;
using screen_journey::ClickUntil;
using screen_journey::HoldKey;
using screen_journey::IsAt;
using screen_journey::kSceneX;
using screen_journey::kSceneY;
using screen_journey::Match;
using screen_journey::ReachTitle;
using screen_journey::Rms;
using screen_journey::StartNewGame;
using screen_journey::StepUntilInteractive;

const char* const kKeptFiles[] = {"save/save25.dat", "save/svl01.dat", "save/svl03.dat",
                                  "config/conf.dat"};

int RowY(int row) { return SaveLoadFrame::kRowTop + SaveLoadFrame::kRowPitch * row + 20; }

bool MessageShown(int n) {
  if (theApp.screenMode != ScreenMode::Game || theApp.gameLayers == nullptr) return false;
  const int id = theApp.gameLayers->FindLayerByName("MSG1Lay");
  return id >= 0 && theApp.save.messageId == n &&
         theApp.gameLayers->layers[static_cast<size_t>(id)]->IsFinished();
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
  ASSERT_TRUE(StartNewGame(d));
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
  d.TakeAudio();  // what is heard from the load on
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
    // The saved music plays from the load on, and after its last sample it starts again.
    std::string musicFile;
    d.Do([&] { musicFile = theApp.streamFiles[2].name; });
    const std::vector<int16_t> music = sound_test::DecodeOgg(musicFile);
    const size_t musicFrames = music.size() / 2;
    ASSERT_GT(musicFrames, 2u * 44100);
    std::vector<float> mixed = d.TakeAudio();
    while (mixed.size() / 2 < musicFrames + 44100 && d.Step(60)) {
      const std::vector<float> more = d.TakeAudio();
      mixed.insert(mixed.end(), more.begin(), more.end());
    }
    // Where the music began: found a second into it, clear of the load's click.
    long start = -1;
    for (size_t at = 0; at < 44100 / 4 && start < 0; ++at)
      if (Match(mixed, at + 44100, music, 44100, 2048) > 0.95) start = static_cast<long>(at);
    ASSERT_GE(start, 0) << "the saved music is not in the mix";
    EXPECT_GT(Match(mixed, start + musicFrames, music, 0, 2048), 0.95);
    EXPECT_GT(Rms(mixed, 2 * (start + musicFrames), 2 * (start + musicFrames + 44100 / 2)), 0.01);
    d.Do([] { EXPECT_NE(theApp.streams[StreamSlot::Bgm].playing, 0); });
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

// ---- a save at every message and between each called script and its first message ----

// Two small scripts that stand in for the demo's first scene: it shows a message, calls an aside
// that shows one of its own and returns, and goes on with a fade-in and a third message.
const std::pair<const char*, const char*> kReturningScene[] = {
    {"data/scp/demo_01.txt",
     "// a scene that calls an aside and goes on after it\r\n"
     "#LayerLoad\"bg\"\"data/bg/demo_bg01.png\";\r\n"
     "#LayerDraw\"bg\"\"sysFadein_500ms\";\r\n"
     "#MoveWait;\r\n"
     "#TextLayerLoad\"MSG1Lay\"\"box\";\r\n"
     "#TextLayerDraw\"MSG1Lay\"\"show\";\r\n"
     "#IFMode,1;\r\n"
     "#MsgDraw,1,\"MSG1Lay\"\"type\";\r\n"
     "Beforetheaside.\r\n"
     "}\r\n"
     "#InputWait;\r\n"
     "#ScpCall\"data/scp/aside.txt\";\r\n"
     "#LayerLoad\"chara\"\"data/ch/demo_ch01.png\";\r\n"
     "#LayerDraw\"chara\"\"sysFadein_250ms\";\r\n"
     "#MoveWait;\r\n"
     "#MsgDraw,3,\"MSG1Lay\"\"type\";\r\n"
     "Aftertheaside.\r\n"
     "}\r\n"
     "#InputWait;\r\n"
     "#TitleBack;\r\n"},
    {"data/scp/aside.txt",
     "#MsgDraw,2,\"MSG1Lay\"\"type\";\r\n"
     "Theaside.\r\n"
     "}\r\n"
     "#InputWait;\r\n"
     "#ExitScp;\r\n"},
};

// What the block holds once a message has been shown: a resume must show the same.
struct ShownMessage {
  int id = 0;
  int lineCount = 0;
  std::string script;   // the save's script, which must be the one running
  std::string running;  // the innermost running script
  std::string text;
};

// A save, and the message a load of it must show first.
struct MadeSave {
  int slot = 0;  // 0 to 99: page 1 + slot / 10, row slot % 10
  std::string when;
  ShownMessage next;
  bool known = false;  // `next` has been seen
};

// The innermost running script (the one a called script stands in for while it runs).
const ScriptObject* Innermost() {
  if (theApp.scriptObjects.empty()) return nullptr;
  const ScriptObject* script = theApp.scriptObjects.front();
  while (!script->children.empty()) script = script->children.back();
  return script;
}

std::string RunningPath() {
  const ScriptObject* script = Innermost();
  return script != nullptr ? script->path : "";
}

ShownMessage LastShown() {
  ShownMessage m;
  m.id = theApp.save.messageId;
  m.lineCount = theApp.save.savedLineCount;
  m.script = theApp.save.resumeScript;
  m.running = RunningPath();
  m.text = theApp.save.messageText;
  return m;
}

// The middle of the first button of the open choice.
void ChoicePoint(int& x, int& y) {
  const ScriptObject* script = Innermost();
  const Layer* button = script->layers->layers.at(static_cast<size_t>(script->choices[0].layerId));
  // Alignment 0 places the layer's corner at X, Y, 1 its middle, 2 its far corner.
  const int alignedX[] = {button->areaWidth / 2, 0, -button->areaWidth / 2};
  const int alignedY[] = {button->areaHeight / 2, 0, -button->areaHeight / 2};
  x = static_cast<int>(button->X) + alignedX[std::clamp(static_cast<int>(button->ALIGNX), 0, 2)];
  y = static_cast<int>(button->Y) + alignedY[std::clamp(static_cast<int>(button->ALIGNY), 0, 2)];
}

bool AnyBacklogEntry() {
  return std::any_of(std::begin(theApp.backlogUsed), std::end(theApp.backlogUsed),
                     [](auto used) { return used != 0; });
}

// Saves into the slot. The S key has been held since the last save: its release opens the save
// screen in the next frame, before much of the scene has moved on.
void SaveInto(GameDriver& d, int slot) {
  d.Do([slot] { theApp.savePage = 1 + slot / 10; });
  d.Key(SDL_SCANCODE_S, false);
  const bool opened = StepUntilInteractive(d, ScreenMode::Save, 10);
  if (opened) {
    d.Step(SaveLoadFrame::kSettleFrames);
    d.Click(400, RowY(slot % 10));
    d.Step(2);
  }
  d.Key(SDL_SCANCODE_S, true);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
}

// Plays a new game to its end, clicking on through every message and taking the first entry of
// every choice; saves at each message, in the frame after a script has been called or has
// returned, and 12 frames later when no message has come by then (while the bar is on: a new
// game has none before its first message).
std::vector<MadeSave> PlayAndSaveEverywhere(GameDriver& d) {
  std::vector<MadeSave> saves;
  EXPECT_TRUE(ReachTitle(d));
  EXPECT_TRUE(StartNewGame(d));
  d.Key(SDL_SCANCODE_S, true);
  std::string running;
  int ring = 0;
  d.Do([&] {
    running = RunningPath();
    ring = theApp.backlogRing->current;
  });
  int savesOnTheWay = 0;  // since the last message or call
  bool ended = false;     // the scenario has left the game screen
  // True when a save was made.
  auto save = [&](const std::string& when) {
    // Before the scenario turns the bar on, the game cannot be saved.
    bool barOn = false;
    d.Do([&] { barOn = theApp.messageActive >= 1; });
    if (!barOn) return false;
    MadeSave made;
    made.slot = static_cast<int>(saves.size());
    made.when = when;
    SaveInto(d, made.slot);
    saves.push_back(made);
    return true;
  };
  for (int turn = 0; turn < 200; ++turn) {
    bool left = false, called = false, shown = false, choosing = false;
    const int wait = savesOnTheWay == 1 ? 12 : 600;
    d.StepUntil(
        [&] {
          left = theApp.screenMode != ScreenMode::Game;
          if (left) return true;
          called = RunningPath() != running;
          shown = theApp.backlogRing->current != ring;
          const ScriptObject* script = Innermost();
          choosing = script != nullptr && script->choiceMode == 1;
          return called || shown || choosing;
        },
        wait);
    if (left) {
      ended = true;
      break;
    }
    if (shown) {
      ShownMessage message;
      d.Do([&] {
        message = LastShown();
        ring = theApp.backlogRing->current;
        running = message.running;
      });
      for (MadeSave& made : saves) {
        if (!made.known) made.next = message, made.known = true;
      }
      savesOnTheWay = 0;
      // Typed out at once by a click, then saved.
      d.Click(kSceneX, kSceneY);
      d.StepUntil([] { return MessageShown(theApp.save.messageId); }, 60);
      if (save("at message " + std::to_string(message.id))) {
        saves.back().next = message;
        saves.back().known = true;
      }
      d.Click(kSceneX, kSceneY);
    } else if (called) {
      d.Do([&] { running = RunningPath(); });
      savesOnTheWay = 1;
      save("in the first frame of " + running);
    } else if (choosing) {
      int x = 0, y = 0;
      d.Do([&] { ChoicePoint(x, y); });
      d.MoveMouse(x, y);
      d.Step(5);
      d.Click(x, y);
      d.Step(2);
    } else if (savesOnTheWay == 1) {
      savesOnTheWay = 2;
      save("on the way to the next message in " + running);
    } else {
      ADD_FAILURE() << "the game stands still";
      break;
    }
  }
  EXPECT_TRUE(ended) << "the game did not come to its end";
  d.Key(SDL_SCANCODE_S, false);
  d.Step(1);
  return saves;
}

// Loads the slot from the title or from the game and runs until the resumed script has shown
// its first message; false when the game went elsewhere.
bool LoadAndShowFirstMessage(GameDriver& d, int slot, ShownMessage& shown) {
  const int page = 1 + slot / 10;
  if (!IsAt(d, ScreenMode::Game, ScreenPhase::Interact) &&
      !StepUntilInteractive(d, ScreenMode::Title, 300))
    return false;
  bool fromTitle = false;
  d.Do([&] {
    fromTitle = theApp.screenMode == ScreenMode::Title;
    theApp.config.lastSavePage = page;
  });
  if (fromTitle) {
    d.Click(TitleScreen::kButtonX + 100, TitleScreen::kButtonTop[TitleButton::Continue] + 16);
    if (!StepUntilInteractive(d, ScreenMode::Load, 300)) return false;
  } else {
    HoldKey(d, SDL_SCANCODE_L);
    if (!StepUntilInteractive(d, ScreenMode::LoadFromGame, 10)) return false;
  }
  d.Step(SaveLoadFrame::kSettleFrames);
  d.Click(400, RowY(slot % 10));
  d.Step(2);
  if (!IsAt(d, ScreenMode::Game, ScreenPhase::Enter)) return false;
  d.Step(1);
  bool inGame = false;
  d.StepUntil(
      [&] {
        inGame = theApp.screenMode == ScreenMode::Game;
        return !inGame || (theApp.save.resumeFlag == 0 && AnyBacklogEntry());
      },
      300);
  if (!inGame) return false;
  bool resumed = false;
  d.Do([&] {
    shown = LastShown();
    resumed = theApp.save.resumeFlag == 0 && AnyBacklogEntry();
  });
  return resumed;
}

// A save made before a script's first message (its line count 0) resumes at the top of that
// script, and the message reached from there stores its own line, not the one before it.
TEST(SaveRoundTrip, ASaveBeforeTheFirstMessageCountsFromTheTopOfTheScript) {
  GameDriver driver;
  SaveBlock block = {};
  std::strcpy(block.resumeScript, "data/scp/demo_02.txt");
  std::strcpy(block.messageText, "the message before the call");
  const fs::path file = driver.ProgramFolder() / "save/save01.dat";
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      << std::string(reinterpret_cast<const char*>(&block), sizeof block);
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    // The line of the script's first MsgDraw, counted from 1.
    int firstMessageLine = 0;
    d.Do([&] {
      DataFile script;
      script.Load("data/scp/demo_02.txt");
      char line[256];
      while (script.ReadLine(line, sizeof line) == 0) {
        ++firstMessageLine;
        if (std::strncmp(line, "#MsgDraw", 8) == 0) return;
      }
      firstMessageLine = 0;
    });
    ASSERT_GT(firstMessageLine, 1);
    ShownMessage shown;
    ASSERT_TRUE(LoadAndShowFirstMessage(d, 0, shown));
    EXPECT_EQ(shown.script, "data/scp/demo_02.txt");
    EXPECT_EQ(shown.lineCount, firstMessageLine);
  });
}

struct Scenario {
  const char* name;
  bool returningScene;  // the first scene calls a script that returns to it
};

class EverySave : public testing::TestWithParam<Scenario> {};

// A save at every message of a game, and between each call of a script (or return from one) and
// the next message, loads back to that message, shown by the script the save named.
TEST_P(EverySave, ResumesAtTheMessageItWasMadeAt) {
  const Scenario& scenario = GetParam();
  GameDriver driver;
  if (scenario.returningScene) {
    for (const auto& [name, text] : kReturningScene)
      std::ofstream(driver.ProgramFolder() / name, std::ios::binary | std::ios::trunc) << text;
  }
  driver.Run([&](GameDriver& d) {
    const std::vector<MadeSave> saves = PlayAndSaveEverywhere(d);
    ASSERT_LE(saves.size(), 100u);
    // Each call is saved on its way to the next message.
    const auto between = std::count_if(saves.begin(), saves.end(), [](const MadeSave& s) {
      return s.when.rfind("at message", 0) != 0;
    });
    EXPECT_GE(between, 2);
    for (const MadeSave& made : saves) {
      SCOPED_TRACE("a save " + made.when);
      ASSERT_TRUE(made.known);
      // The save named the script that ran and a line count in it.
      EXPECT_EQ(made.next.running, made.next.script);
      ShownMessage shown;
      ASSERT_TRUE(LoadAndShowFirstMessage(d, made.slot, shown));
      EXPECT_EQ(shown.id, made.next.id);
      EXPECT_EQ(shown.text, made.next.text);
      EXPECT_EQ(shown.lineCount, made.next.lineCount);
      EXPECT_EQ(shown.script, made.next.script);
      EXPECT_EQ(shown.running, made.next.script);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EverySave,
                         testing::Values(Scenario{"TheDemo", false},
                                         Scenario{"ACalledScriptThatReturns", true}),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           return info.param.name;
                         });

}  // namespace
