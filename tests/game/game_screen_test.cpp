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
#include "game/config_button.h"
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
#include "golden_pixels.h"

namespace {

namespace fs = std::filesystem;
using screen_journey::ClickUntil;
using screen_journey::GameLayer;
using screen_journey::InnermostScript;
using screen_journey::IsAt;
using screen_journey::kSceneX;
using screen_journey::kSceneY;
using screen_journey::ReachTitle;
using screen_journey::ResumeAsLoaded;
using screen_journey::StartNewGame;
using screen_journey::StepUntilInteractive;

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

TEST(GameScreenTest, ANewGamePlaysTheDemoToItsEndingAndReturnsToTheTitle) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    ASSERT_TRUE(StartNewGame(d));
    ASSERT_TRUE(d.StepUntil([] { return MessageShown(1); }, 400));
    d.Step(20);
    ExpectGolden(d, "game_first_message");

    // On to the choice, which waits for the player.
    ASSERT_TRUE(ClickUntil(d, [] { return InnermostScript() != nullptr && InnermostScript()->choiceMode == 1; }));
    d.MoveMouse(400, 170);  // over the first button
    d.Step(20);
    ExpectGolden(d, "game_choice");
    d.Click(400, 170);
    d.Step(2);

    ASSERT_TRUE(ClickUntil(d, [] { return MessageShown(12); }));
    d.Step(60);
    ExpectGolden(d, "game_ending");
    d.Do([] {
      ASSERT_NE(nullptr, theApp.variables);
      EXPECT_EQ(1, theApp.config.endingFlags[0]);  // the ending's routing mark
      EXPECT_EQ(1, theApp.config.cgFlags[1][1]);
      EXPECT_EQ(1, theApp.config.sceneFlags[1][1]);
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

namespace more {

// A new game from the title, stopped on its first message, which waits for a click.
bool ReachFirstMessage(GameDriver& d) {
  return ReachTitle(d) && StartNewGame(d) && d.StepUntil([] { return MessageShown(1); }, 400);
}

// A key pressed in one frame and released before the next: its release edge is seen then.
void TapKey(GameDriver& d, int scancode) {
  d.Key(scancode, true);
  d.Step(1);
  d.Key(scancode, false);
}

bool Visible(const Layer* layer) { return layer != nullptr && layer->A != 0.0; }

// Puts the game back on its scene as the other screens do when they return.
void ReturnToGame(GameDriver& d) {
  d.Do([] {
    theApp.screenMode = ScreenMode::Game;
    theApp.screenPhase = ScreenPhase::Interact;
  });
}

TEST(GameScreenTest, EachButtonAndItsShortcutDoTheirActionAndTheClickNeverReachesTheScript) {
  struct Case {
    const char* name;
    std::function<void(GameDriver&)> input;
    int mode;  // the screen that opens, or Game
  };
  const auto key = [](int scancode) { return [scancode](GameDriver& d) { TapKey(d, scancode); }; };
  const auto click = [](int x, int y) { return [x, y](GameDriver& d) { d.Click(x, y); }; };
  const Case cases[] = {
      {"S", key(SDL_SCANCODE_S), ScreenMode::Save},
      {"save button", click(50, 590), ScreenMode::Save},
      {"save button's lower edge, shared with load", click(100, 590), ScreenMode::Save},
      {"L", key(SDL_SCANCODE_L), ScreenMode::LoadFromGame},
      {"load button", click(150, 590), ScreenMode::LoadFromGame},
      {"C", key(SDL_SCANCODE_C), ScreenMode::Config},
      {"config button", click(450, 590), ScreenMode::Config},
      {"B", key(SDL_SCANCODE_B), ScreenMode::Backlog},
      {"backlog button", click(550, 590), ScreenMode::Backlog},
      {"wheel forward", [](GameDriver& d) { d.Wheel(1); }, ScreenMode::Backlog},
  };
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachFirstMessage(d));
    d.Do([] { theApp.config.lastSavePage = 3; });
    for (const Case& c : cases) {
      c.input(d);
      d.Do([] {
        theApp.skipState = SkipState::On;  // every screen switch stops skip and auto
        theApp.autoState = SkipState::On;
        theApp.savePage = 1;
      });
      d.Step(1);
      d.Do([&] {
        EXPECT_EQ(c.mode, theApp.screenMode) << c.name;
        EXPECT_EQ(ScreenPhase::Enter, theApp.screenPhase) << c.name;
        EXPECT_EQ(SkipState::Off, theApp.skipState) << c.name;
        EXPECT_EQ(SkipState::Off, theApp.autoState) << c.name;
        if (c.mode == ScreenMode::Save || c.mode == ScreenMode::LoadFromGame) {
          EXPECT_EQ(ScreenMode::Game, theApp.saveLoadReturnMode) << c.name;
        }
        if (c.mode == ScreenMode::LoadFromGame) {
          EXPECT_EQ(3, theApp.savePage) << c.name;
        }
        if (c.mode == ScreenMode::Config) {
          EXPECT_EQ(ScreenMode::Game, theApp.configReturnMode) << c.name;
        }
      });
      ReturnToGame(d);
      d.Step(5);
      d.Do([&] { EXPECT_EQ(1, theApp.save.messageId) << c.name << ": the click went on to the script"; });
    }

    // The voice button and V replay the last message's voice with the pressed look.
    ASSERT_TRUE(ClickUntil(d, [] { return MessageShown(2); }));
    d.Do([] { theApp.streams[StreamSlot::Voice].Stop(); });
    d.Key(SDL_SCANCODE_V, true);
    d.Step(1);
    d.Do([] {
      const Layer* overlay = Bar(BarSprite::Overlay);
      EXPECT_STREQ("data/if/if06btn_voice_c.png", overlay->imageFile);
      EXPECT_EQ(600, overlay->X);
      EXPECT_TRUE(Visible(overlay));
      EXPECT_EQ(BarSprite::Voice, theApp.barPressShown);
      EXPECT_TRUE(theApp.streams[StreamSlot::Voice].playing.load() != 0);
    });
    d.Key(SDL_SCANCODE_V, false);
    d.Step(2);
    d.Do([] { EXPECT_FALSE(Visible(Bar(BarSprite::Overlay))); });
    d.Do([] { theApp.streams[StreamSlot::Voice].Stop(); });
    d.Click(650, 590);
    d.Step(1);
    d.Do([] {
      EXPECT_TRUE(theApp.streams[StreamSlot::Voice].playing.load() != 0);
      EXPECT_EQ(2, theApp.save.messageId);
    });

    // The window: its button, Space and a right press hide it; a click, Space, Enter or a right
    // press bring it back.
    // An Enter release that shows the window is also a key release the script sees.
    struct Toggle {
      const char* name;
      std::function<void(GameDriver&)> hide, show;
      bool scriptSeesTheShow = false;
    };
    const auto rightPress = [](GameDriver& d) {
      d.Press(3, kSceneX, kSceneY);
      d.Step(1);
      d.Release(3, kSceneX, kSceneY);
    };
    const auto quickRightClick = [](GameDriver& d) { d.Click(kSceneX, kSceneY, 3); };
    const Toggle toggles[] = {
        {"window button, click", click(750, 590), click(kSceneX, kSceneY)},
        {"Space", key(SDL_SCANCODE_SPACE), key(SDL_SCANCODE_SPACE)},
        {"right press, Enter", rightPress, key(SDL_SCANCODE_RETURN), true},
        {"right press twice", rightPress, rightPress},
        // A tap: the press and its release reach the window between two frames.
        {"quick right click twice", quickRightClick, quickRightClick},
    };
    for (const Toggle& t : toggles) {
      int id = 0;
      d.Do([&] { id = theApp.save.messageId; });
      t.hide(d);
      d.Step(2);
      d.Do([&] {
        EXPECT_EQ(1, theApp.messageHidden) << t.name;
        EXPECT_EQ(0.0, GameLayer("MSG1Lay")->A) << t.name;
        for (int b = 0; b < BarSprite::Count; ++b) EXPECT_FALSE(Visible(Bar(b))) << t.name << " " << b;
        EXPECT_TRUE(Visible(GameLayer("bg"))) << t.name;
      });
      t.show(d);
      d.Step(2);
      d.Do([&] {
        EXPECT_EQ(0, theApp.messageHidden) << t.name;
        EXPECT_EQ(1.0, GameLayer("MSG1Lay")->A) << t.name;
        for (int b = BarSprite::Save; b <= BarSprite::Window; ++b) EXPECT_TRUE(Visible(Bar(b))) << t.name << " " << b;
        if (!t.scriptSeesTheShow) {
          EXPECT_EQ(id, theApp.save.messageId) << t.name;
        }
      });
    }
  });
  EXPECT_EQ(0, exitCode);
}

TEST(GameScreenTest, AHiddenWindowHoldsTheSceneEvenInAutoMode) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachFirstMessage(d));
    TapKey(d, SDL_SCANCODE_A);
    d.Step(1);
    TapKey(d, SDL_SCANCODE_SPACE);
    d.Step(1);
    int line = 0;
    d.Do([&] {
      EXPECT_EQ(SkipState::On, theApp.autoState);
      EXPECT_EQ(1, theApp.messageHidden);
      line = MainScript()->fileLine;
    });
    d.Step(600);
    d.Do([&] {
      EXPECT_EQ(1, theApp.save.messageId);
      EXPECT_EQ(line, MainScript()->fileLine);
    });
    // The click that shows the window again is not passed on.
    d.Click(kSceneX, kSceneY);
    d.Step(1);
    d.Do([&] {
      EXPECT_EQ(0, theApp.messageHidden);
      EXPECT_EQ(1, theApp.save.messageId);
    });
    EXPECT_TRUE(d.StepUntil([] { return theApp.save.messageId == 2; }, 900));
  });
  EXPECT_EQ(0, exitCode);
}

// Skip and auto: the key that turns each on and off, the x of its button on the bar, its state
// and indicator flag, and the bar sprite and picture of the lit indicator.
struct BarMode {
  const char* name;
  int scancode;
  int x;
  int* state;
  int* shown;
  int sprite;
  const char* image;
};
const BarMode kBarModes[] = {
    {"skip", SDL_SCANCODE_T, 250, &theApp.skipState, &theApp.skipIconShown, BarSprite::Skip,
     "data/if/if06btn_skip_c.png"},
    {"auto", SDL_SCANCODE_A, 350, &theApp.autoState, &theApp.autoIconShown, BarSprite::Auto,
     "data/if/if06btn_auto_c.png"},
};

// The mode's flag is up and its bar sprite shows the lit picture.
void ExpectIndicatorLit(GameDriver& d, const BarMode& m) {
  d.Do([&] {
    EXPECT_EQ(1, *m.shown) << m.name;
    EXPECT_STREQ(m.image, Bar(m.sprite)->imageFile) << m.name;
    EXPECT_TRUE(Visible(Bar(m.sprite))) << m.name;
  });
}

TEST(GameScreenTest, SkipAndAutoShowTheirIndicatorsUntilTurnedOff) {
  for (const BarMode& m : kBarModes) {
    GameDriver driver;
    const int exitCode = driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachFirstMessage(d));
      TapKey(d, m.scancode);
      d.Step(1);
      ExpectIndicatorLit(d, m);
      // The mode runs the scenario on without clicks (skip until an unread message stops it).
      EXPECT_TRUE(d.StepUntil([] { return theApp.save.messageId >= 2; }, 900)) << m.name;
      d.Do([&] { *m.state = SkipState::On; });
      d.Click(m.x, 590);  // the second click turns it off in the same frame
      d.Step(1);
      d.Do([&] {
        EXPECT_EQ(SkipState::Off, *m.state) << m.name;
        EXPECT_EQ(0, *m.shown) << m.name;
        EXPECT_STREQ("data/dmy/null.png", Bar(m.sprite)->imageFile) << m.name;
      });
      int id = 0;
      d.Do([&] { id = theApp.save.messageId; });
      d.Step(600);
      d.Do([&] { EXPECT_EQ(id, theApp.save.messageId) << m.name << ": still running on"; });
    });
    EXPECT_EQ(0, exitCode);
  }
}

TEST(GameScreenTest, ANewGameStartsFromAZeroedSaveBlockAndForgetsTheOldSceneIds) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Do([] {
      theApp.save.routeFlags[2] = 1;
      theApp.save.choicePending = 1;
      theApp.save.savedLineCount = 55;
      std::strcpy(theApp.save.voiceFile, "data/voice/old.ogg");
      std::strcpy(theApp.save.resumeScript, "data/scp/old.txt");
      theApp.messageLayerId = 5;
      theApp.messageMotionId = 17;
    });
    ASSERT_TRUE(StartNewGame(d));
    d.Do([] {
      const SaveBlock zero = {};
      EXPECT_EQ(0, std::memcmp(&zero, &theApp.save, sizeof zero));
      EXPECT_EQ(-1, theApp.messageLayerId);
      EXPECT_EQ(-1, theApp.messageMotionId);
      ASSERT_NE(nullptr, MainScript());
      EXPECT_STREQ("data/scp/AppAccess.txt", MainScript()->path);
    });
    ASSERT_TRUE(d.StepUntil([] { return MessageShown(1); }, 400));
    d.Do([] { EXPECT_EQ(0, theApp.save.routeFlags[2]); });
  });
  EXPECT_EQ(0, exitCode);
}

// A game resumed as the load screen resumes it: the set-up scripts rebuild the scene, and the
// main script, skipping to its last message, shows the same picture as before.
TEST(GameScreenTest, AResumedGameRebuildsItsSceneAndShowsItsLastMessageAgain) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachFirstMessage(d));
    // A message shown again is read: its text would be pale yellow with the read-text colour.
    d.Do([] { theApp.config.configButtons[ConfigButtonGroup::ReadTextColour] = ConfigButton::TextColourOff; });
    ASSERT_TRUE(ClickUntil(d, [] { return MessageShown(3); }));
    d.Step(30);
    const std::vector<uint32_t> before = d.Frame();
    d.Do([] { ResumeAsLoaded(/*newRun=*/false); });
    int savedLines = 0;
    d.Do([&] { savedLines = theApp.save.savedLineCount; });
    d.Step(1);
    d.Do([&] {
      EXPECT_EQ(1, theApp.save.resumeFlag);
      EXPECT_EQ(savedLines - 1, theApp.save.savedLineCount);
      ASSERT_EQ(1u, theApp.scriptObjects.size());
      EXPECT_STREQ("data/scp/demo_01.txt", MainScript()->path);
      EXPECT_NE(nullptr, GameLayer("MSG1Lay"));
    });
    // The restored layers fade in again and the message types itself out anew.
    d.Step(400);
    d.Do([] {
      EXPECT_TRUE(MessageShown(3));
    });
    const std::vector<uint32_t> after = d.Frame();
    ASSERT_EQ(before.size(), after.size());
    size_t differing = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      const int x = static_cast<int>(i % 800), y = static_cast<int>(i / 800);
      const bool clickIcon = x >= 740 && y >= 520 && y < 580;  // animated
      differing += !clickIcon && ChannelDistance(before[i], after[i]) > 2;
    }
    EXPECT_EQ(0u, differing);
    if (differing != 0) d.SaveFrame(fs::path(TEST_BINARY_DIR) / "game_resumed.png");
  });
  EXPECT_EQ(0, exitCode);
}

// A replay as the galleries start it: the set-up scripts build the scene and the bar shows the
// back button; the replay starts without a pending choice or route flags; its back button asks
// before it returns.
TEST(GameScreenTest, AReplayStartsCleanAndItsBackButtonAsks) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Do([] {
      delete theApp.titleLayers;
      theApp.titleLayers = nullptr;
      theApp.titleBuilt = 0;
      theApp.replayState = ReplayState::Running;
      std::strcpy(theApp.save.resumeScript, "data/scp/demo_02.txt");
      theApp.save.resumeFlag = 0;
      theApp.save.savedLineCount = 0;
      theApp.save.choicePending = 1;
      for (int& flag : theApp.save.routeFlags) flag = 1;
      theApp.screenMode = ScreenMode::Game;
      theApp.screenPhase = ScreenPhase::Enter;
    });
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(0, theApp.save.choicePending);
      for (int flag : theApp.save.routeFlags) EXPECT_EQ(0, flag);
      EXPECT_EQ(0, theApp.save.resumeFlag);
      ASSERT_EQ(1u, theApp.scriptObjects.size());
      EXPECT_STREQ("data/scp/demo_02.txt", MainScript()->path);
      EXPECT_STREQ("data/if/if06btn_back_n.png", Bar(BarSprite::Save)->imageFile);
      EXPECT_STREQ("data/if/if06btn_null_n.png", Bar(BarSprite::Load)->imageFile);
      EXPECT_NE(nullptr, GameLayer("MSG1Lay"));  // from the set-up scripts
      EXPECT_EQ(1, theApp.messageActive);
    });
    ASSERT_TRUE(d.StepUntil([] { return MessageShown(9); }, 400));

    // The load button shows no look and opens nothing.
    d.MoveMouse(150, 590);
    d.Step(2);
    d.Do([] { EXPECT_FALSE(Visible(Bar(BarSprite::Overlay))); });
    d.Click(150, 590);
    d.Step(1);
    d.Do([] { EXPECT_EQ(ScreenMode::Game, theApp.screenMode); });

    d.AnswerNextBox(IDNO);
    d.Click(50, 590);
    d.Step(2);
    d.Do([] {
      EXPECT_EQ(ScreenMode::Game, theApp.screenMode);
      EXPECT_EQ(ReplayState::Running, theApp.replayState);
      EXPECT_EQ(9, theApp.save.messageId);
    });
    d.AnswerNextBox(IDYES);
    d.Click(50, 590);
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(ReplayState::Finished, theApp.replayState);
      EXPECT_EQ(ScreenPhase::Leave, theApp.screenPhase);
    });
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(ScreenMode::Title, theApp.screenMode);
      EXPECT_EQ(nullptr, theApp.gameLayers);
    });
  });
  EXPECT_EQ(0, exitCode);
}

// Scenes that lack the message layer or its motions: the toggle changes what exists and no other
// layer.
TEST(GameScreenTest, TheWindowToggleTouchesOnlyTheMessageLayerAndWhatExists) {
  struct Scene {
    const char* name;
    std::vector<std::string> lines;
    double hiddenA;  // of MSG1Lay, or -1 when there is none
  };
  const std::vector<std::string> common = {
      "#Layer\"other\";",
      "#LayerLoad\"other\"\"data/bg/demo_bg01.png\";",
      "#LayerDraw\"other\"\"sysShow_0ms\";",
      "#MsgMove\"type\",0;",
      ",0,\"A\",1;",
      ",1,\"END\",1;",
      "}",
      "#IFMode,1;",
  };
  const auto message = [](const char* layer) {
    return std::vector<std::string>{std::string("#MsgDraw,1,\"") + layer + "\"\"type\";", "hello", "}",
                                    "#InputWait;", "#InputWait;"};
  };
  auto join = [&](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Scene scenes[] = {
      {"no ShowMsg or HideMsg", join(join({"#TextLayer\"MSG1Lay\",70,470;"}, common), message("MSG1Lay")), 0.0},
      {"no MSG1Lay", join(join({"#TextLayer\"MSG2Lay\",70,470;"}, common), message("MSG2Lay")), -1},
      {"MSG1Lay an image layer",
       join(join({"#Layer\"MSG1Lay\";", "#LayerDraw\"MSG1Lay\"\"sysShow_0ms\";", "#TextLayer\"MSG2Lay\",70,470;"},
                 common),
            message("MSG2Lay")),
       0.0},
  };
  for (const Scene& scene : scenes) {
    GameDriver driver;
    std::string text;
    for (const std::string& line : scene.lines) text += line + "\r\n";
    fs::create_directories(driver.ProgramFolder() / "data/scp");
    std::ofstream(driver.ProgramFolder() / "data/scp/AppAccess.txt", std::ios::binary) << text;
    const int exitCode = driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachTitle(d));
      ASSERT_TRUE(StartNewGame(d));
      ASSERT_TRUE(d.StepUntil([] { return theApp.save.messageId == 1 && theApp.messageActive == 1; }, 200))
          << scene.name;
      d.Step(10);
      TapKey(d, SDL_SCANCODE_SPACE);
      d.Step(2);
      d.Do([&] {
        EXPECT_EQ(1, theApp.messageHidden) << scene.name;
        for (int b = 0; b < BarSprite::Count; ++b) EXPECT_FALSE(Visible(Bar(b))) << scene.name << " " << b;
        EXPECT_EQ(1.0, GameLayer("other")->A) << scene.name;
        if (Layer* msg2 = GameLayer("MSG2Lay")) {
          EXPECT_EQ(1.0, msg2->A) << scene.name;
        }
        if (scene.hiddenA >= 0) EXPECT_EQ(scene.hiddenA, GameLayer("MSG1Lay")->A) << scene.name;
        else EXPECT_EQ(nullptr, GameLayer("MSG1Lay"));
      });
      TapKey(d, SDL_SCANCODE_SPACE);
      d.Step(2);
      d.Do([&] {
        EXPECT_EQ(0, theApp.messageHidden) << scene.name;
        EXPECT_TRUE(Visible(Bar(BarSprite::Save))) << scene.name;
        EXPECT_EQ(1.0, GameLayer("other")->A) << scene.name;
        if (scene.hiddenA >= 0) {
          EXPECT_EQ(1.0, GameLayer("MSG1Lay")->A) << scene.name;
        }
        EXPECT_EQ(ScriptState::Running, MainScript()->state) << scene.name;
      });
    });
    EXPECT_EQ(0, exitCode);
  }
}

// Message mode shows the whole bar from its first message on, the window button with the rest.
TEST(GameScreenTest, MessageModeShowsEveryButtonOfTheBarFromTheStart) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachFirstMessage(d));
    d.Do([] {
      for (int b = BarSprite::Save; b <= BarSprite::Window; ++b) EXPECT_TRUE(Visible(Bar(b))) << b;
      EXPECT_STREQ("data/if/if06btn_window_n.png", Bar(BarSprite::Window)->imageFile);
    });
  });
  EXPECT_EQ(0, exitCode);
}

// A click or an Enter release that brings the hidden window back is spent on that: the bar
// button under the pointer is not pressed by it.
TEST(GameScreenTest, TheInputThatShowsTheWindowPressesNoButtonUnderThePointer) {
  struct Case {
    const char* name;
    int x, y;
    bool enter;  // Enter released with the pointer there, else a click there
  };
  const Case cases[] = {
      {"click on the window button", 750, 590, false},
      {"click on the save button", 50, 590, false},
      {"Enter on the window button", 750, 590, true},
      {"Enter on the skip button", 250, 590, true},
  };
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachFirstMessage(d));
    for (const Case& c : cases) {
      d.MoveMouse(kSceneX, kSceneY);
      TapKey(d, SDL_SCANCODE_SPACE);
      d.Step(2);
      d.Do([&] { ASSERT_EQ(1, theApp.messageHidden) << c.name; });
      d.MoveMouse(c.x, c.y);
      d.Step(1);
      if (c.enter) {
        TapKey(d, SDL_SCANCODE_RETURN);
      } else {
        d.Click(c.x, c.y);
      }
      d.Step(2);
      d.Do([&] {
        EXPECT_EQ(0, theApp.messageHidden) << c.name;
        EXPECT_EQ(ScreenMode::Game, theApp.screenMode) << c.name;
        EXPECT_EQ(SkipState::Off, theApp.skipState) << c.name;
        for (int b = BarSprite::Save; b <= BarSprite::Window; ++b)
          EXPECT_TRUE(Visible(Bar(b))) << c.name << " " << b;
      });
      if (!IsAt(d, ScreenMode::Game, ScreenPhase::Interact)) ReturnToGame(d);
    }
  });
  EXPECT_EQ(0, exitCode);
}

// Two frames on: whether `state` holds with no choice open.
bool SettlesOutsideAChoice(GameDriver& d, const std::function<bool()>& state) {
  d.Step(2);
  bool holds = false;
  d.Do([&] { holds = state() && InnermostScript()->choiceMode == 0; });
  return holds;
}

// Ctrl skips while it is held and lights the skip indicator; a release the script could not
// see as it happened, during a choice, while the window is hidden or the help screen is open,
// still puts the light out.
TEST(GameScreenTest, ReleasingCtrlPutsTheSkipIndicatorOutWhereverItHappens) {
  struct Case {
    const char* name;
    std::function<bool(GameDriver&)> hold;   // Ctrl down, on to where it is let go
    std::function<void(GameDriver&)> after;  // back to the scene, the key up
  };
  const auto choiceOpen = [] {
    return InnermostScript() != nullptr && InnermostScript()->choiceMode == 1;
  };
  const Case cases[] = {
      {"during a choice",
       [&](GameDriver& d) {
         d.Key(SDL_SCANCODE_LCTRL, true);
         return d.StepUntil(choiceOpen, 900);
       },
       [](GameDriver& d) {
         d.Do([] {
           EXPECT_EQ(1, InnermostScript()->choiceMode);
           EXPECT_STREQ("data/dmy/null.png", Bar(BarSprite::Skip)->imageFile) << "while choosing";
         });
         d.Click(400, 170);  // the first button
         d.Step(2);
       }},
      {"while the window is hidden",
       [](GameDriver& d) {
         // One frame of skipping, then the window goes away before the scene reaches its choice.
         d.Key(SDL_SCANCODE_SPACE, true);
         d.Key(SDL_SCANCODE_LCTRL, true);
         d.Step(1);
         d.Key(SDL_SCANCODE_SPACE, false);
         return SettlesOutsideAChoice(d, [] { return theApp.messageHidden == 1; });
       },
       [](GameDriver& d) {
         TapKey(d, SDL_SCANCODE_SPACE);
         d.Step(2);
       }},
      {"while the help screen is open",
       [](GameDriver& d) {
         d.Key(SDL_SCANCODE_LCTRL, true);
         d.Step(1);
         TapKey(d, SDL_SCANCODE_H);
         return SettlesOutsideAChoice(d, [] { return theApp.helpOverlayActive == 1; });
       },
       [](GameDriver& d) {
         TapKey(d, SDL_SCANCODE_H);
         d.Step(2);
         d.Do([] { EXPECT_EQ(0, theApp.helpOverlayActive); });
       }},
  };
  for (const Case& c : cases) {
    GameDriver driver;
    const int exitCode = driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachFirstMessage(d));
      ASSERT_TRUE(c.hold(d)) << c.name;
      d.Do([&] {
        EXPECT_STREQ("data/if/if06btn_skip_c.png", Bar(BarSprite::Skip)->imageFile) << c.name;
      });
      d.Key(SDL_SCANCODE_LCTRL, false);
      d.Step(2);
      c.after(d);
      d.Do([&] {
        EXPECT_EQ(0, theApp.messageHidden) << c.name;
        EXPECT_EQ(0, InnermostScript()->choiceMode) << c.name;
        EXPECT_STREQ("data/dmy/null.png", Bar(BarSprite::Skip)->imageFile) << c.name;
      });
      // Nothing skips any more: the next message types and waits for its click.
      int id = 0;
      d.Do([&] { id = theApp.save.messageId; });
      ASSERT_TRUE(ClickUntil(d, [&] { return theApp.save.messageId > id; })) << c.name;
      d.Step(1);
      d.Do([&] {
        EXPECT_EQ(1, InnermostScript()->typing) << c.name;
        EXPECT_EQ(0, InnermostScript()->skipping) << c.name;
        EXPECT_STREQ("data/dmy/null.png", Bar(BarSprite::Skip)->imageFile) << c.name;
      });
    });
    EXPECT_EQ(0, exitCode);
  }
}

// A game that ends leaves nothing of its bar behind: the next game is not in message mode until
// its script says so, and its skip and auto indicators light as in a first game, also when the
// game before ended with skip or auto on.
TEST(GameScreenTest, ANewGameStartsWithoutTheMessageModeAndIndicatorsOfTheGameBefore) {
  // A short scene: a pause before message mode, one message, then back to the title.
  const char* const scene =
      "#TextLayer\"MSG1Lay\",70,470;\r\n"
      "#MsgMove\"type\",0;\r\n,0,\"A\",1;\r\n,1,\"END\",1;\r\n}\r\n"
      "#WaitTime,0.5;\r\n"
      "#IFMode,1;\r\n"
      "#MsgDraw,1,\"MSG1Lay\"\"type\";\r\nhello\r\n}\r\n"
      "#InputWait;\r\n"
      "#TitleBack;\r\n";
  for (const BarMode& m : kBarModes) {
    GameDriver driver;
    fs::create_directories(driver.ProgramFolder() / "data/scp");
    std::ofstream(driver.ProgramFolder() / "data/scp/AppAccess.txt", std::ios::binary) << scene;
    const int exitCode = driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachTitle(d));
      ASSERT_TRUE(StartNewGame(d));
      ASSERT_TRUE(d.StepUntil([] { return theApp.save.messageId == 1; }, 200)) << m.name;
      // The mode carries the scene on to its end and back to the title.
      TapKey(d, m.scancode);
      d.Step(1);
      d.Do([&] { EXPECT_EQ(SkipState::On, *m.state) << m.name; });
      ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Title, 900)) << m.name;
      d.Do([&] {
        EXPECT_EQ(0, theApp.messageActive) << m.name;
        EXPECT_EQ(0, *m.shown) << m.name;
      });

      ASSERT_TRUE(StartNewGame(d)) << m.name;
      d.Do([&] { EXPECT_EQ(0, theApp.messageActive) << m.name; });
      TapKey(d, SDL_SCANCODE_S);  // no bar yet: the key stands for no button
      d.Step(1);
      d.Do([&] { EXPECT_EQ(ScreenMode::Game, theApp.screenMode) << m.name; });
      if (!IsAt(d, ScreenMode::Game, ScreenPhase::Interact)) ReturnToGame(d);
      ASSERT_TRUE(
          d.StepUntil([] { return theApp.save.messageId == 1 && theApp.messageActive == 1; }, 200))
          << m.name;
      TapKey(d, m.scancode);
      d.Step(1);
      ExpectIndicatorLit(d, m);
    });
    EXPECT_EQ(0, exitCode);
  }
}

}  // namespace more

}  // namespace
