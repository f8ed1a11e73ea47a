// The backlog screen through the game driver, over a store filled as the message commands fill
// it: the three slots after 5 and after 120 messages, scrolling by entry and by page to both
// ends with the buttons, the arrow keys and the wheel, the voice of an entry played again (also
// with fewer than three messages), and the way back to the game's Interact phase.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_application.h"
#include "game/index_cycler.h"
#include "game/screen_mode.h"
#include "game/screens/backlog_screen.h"
#include "game/screens/screen_table.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "script/script_object.h"
#include "golden_pixels.h"
#include "screen_journey.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"
#include "support/game_driver.h"
#include "support/ogg_files.h"

namespace {

namespace fs = std::filesystem;
using Slots = std::array<int, 3>;
using screen_journey::HoldKey;
using screen_journey::Rms;

const BacklogScreen* Screen() {
  return static_cast<const BacklogScreen*>(theApp.screenTable->Find(ScreenMode::Backlog));
}

Slots Shown(GameDriver& d) {
  Slots slots{};
  d.Do([&] {
    for (int i = 0; i < 3; ++i) slots[static_cast<size_t>(i)] = Screen()->SlotEntry(i);
  });
  return slots;
}

// `count` messages as the message commands store them; every message whose number is in
// `voiced` has the voice file "voice/v<number>.ogg".
void StoreMessages(int count, const std::vector<int>& voiced = {}) {
  for (int m = 0; m < count; ++m) {
    const int entry = theApp.backlogRing->current;
    std::snprintf(theApp.backlogText[entry], sizeof theApp.backlogText[entry], "Message %d", m);
    theApp.backlogVoice[entry][0] = '\0';
    for (int v : voiced)
      if (v == m) std::snprintf(theApp.backlogVoice[entry], sizeof theApp.backlogVoice[entry], "voice/v%d.ogg", m);
    theApp.backlogUsed[entry] = 1;
    theApp.backlogRing->Next();
  }
}

// From the title, with the store filled, into the backlog as the game screen opens it.
bool OpenBacklog(GameDriver& d, int count, const std::vector<int>& voiced = {}) {
  if (!screen_journey::ReachTitle(d)) return false;
  d.Do([&] {
    theApp.streams[StreamSlot::Bgm].Stop();
    StoreMessages(count, voiced);
    theApp.screenMode = ScreenMode::Backlog;
    theApp.screenPhase = ScreenPhase::Enter;
  });
  return screen_journey::StepUntilInteractive(d, ScreenMode::Backlog, 5);
}

void ClickButton(GameDriver& d, int sprite) {
  int x = 0, y = 0;
  d.Do([&] {
    const Layer* layer = theApp.backlogLayers->layers[static_cast<size_t>(sprite)];
    x = static_cast<int>(layer->X) + layer->hitWidth / 2;
    y = static_cast<int>(layer->Y) + layer->hitHeight / 2;
  });
  d.Click(x, y);
  d.Step(1);
}

// The Leave frame follows the frame of the click.
bool InGame(GameDriver& d) {
  if (screen_journey::IsAt(d, ScreenMode::Backlog, ScreenPhase::Leave)) d.Step(1);
  return screen_journey::IsAt(d, ScreenMode::Game, ScreenPhase::Interact);
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Which of the voice files the replay's stream file is a copy of ("" for none).
std::string ReplayedVoice(GameDriver& d, const std::vector<int>& voiced) {
  std::string copy;
  d.Do([&] { copy = Bytes(theApp.streamFiles[1].name); });
  for (int v : voiced) {
    const std::string name = "v" + std::to_string(v) + ".ogg";
    if (!copy.empty() && copy == Bytes(d.ProgramFolder() / "voice" / name)) return name;
  }
  return "";
}

void WriteVoices(const fs::path& folder, const std::vector<int>& voiced) {
  fs::create_directories(folder / "voice");
  for (int v : voiced)
    ASSERT_TRUE(sound_test::WriteOgg((folder / "voice" / ("v" + std::to_string(v) + ".ogg")).string(), 2,
                                     44100, sound_test::Signal(2, 44100, 44100, unsigned(v)), 1));
}

}  // namespace

TEST(BacklogScreenTest, FiveMessagesScrollByEntryAndByPageToBothEnds) {
  GameDriver driver;
  std::vector<Slots> seen;
  bool leftOnNext = false, leftOnBack = false;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(OpenBacklog(d, 5));
    seen.push_back(Shown(d));                         // 0: the newest three
    ClickButton(d, BacklogScreen::Up);
    seen.push_back(Shown(d));                         // 1
    HoldKey(d, SDL_SCANCODE_UP);
    seen.push_back(Shown(d));                         // 2: the top
    ClickButton(d, BacklogScreen::Up);
    seen.push_back(Shown(d));                         // 3: up at the top does nothing
    HoldKey(d, SDL_SCANCODE_DOWN);
    seen.push_back(Shown(d));                         // 4
    ClickButton(d, BacklogScreen::Last);
    seen.push_back(Shown(d));                         // 5
    ClickButton(d, BacklogScreen::Down);
    seen.push_back(Shown(d));                         // 6: down at the end does nothing
    ClickButton(d, BacklogScreen::Prev);
    seen.push_back(Shown(d));                         // 7: the first page
    ClickButton(d, BacklogScreen::Top);
    seen.push_back(Shown(d));                         // 8
    ClickButton(d, BacklogScreen::Next);              // the last page is within reach: leave
    leftOnNext = InGame(d);
    ASSERT_TRUE(leftOnNext);
    d.Do([] { theApp.screenMode = ScreenMode::Backlog; theApp.screenPhase = ScreenPhase::Enter; });
    d.Step(1);
    d.Click(300, 300, 3);  // a right click anywhere is the back button
    d.Step(1);
    leftOnBack = InGame(d);
  });
  const std::vector<Slots> expected = {{2, 3, 4}, {1, 2, 3}, {0, 1, 2}, {0, 1, 2}, {1, 2, 3},
                                       {2, 3, 4}, {2, 3, 4}, {0, 1, 2}, {0, 1, 2}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(leftOnNext);
  EXPECT_TRUE(leftOnBack);
}

TEST(BacklogScreenTest, AHundredAndTwentyMessagesWrapTheRingAndPageToBothEnds) {
  GameDriver driver;
  Slots opened{}, top{}, afterUpAtTop{}, afterWheelForward{}, lastBeforeLeaving{}, afterWheelBack{};
  int oldest = -1, newest = -1, pagesToEnd = 0;
  bool leftByWheel = false;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(OpenBacklog(d, 120));
    opened = Shown(d);
    d.Do([&] { oldest = theApp.backlogOldest; newest = theApp.backlogNewest; });
    ClickButton(d, BacklogScreen::Top);
    top = Shown(d);
    ClickButton(d, BacklogScreen::Up);
    afterUpAtTop = Shown(d);
    // Page down until the next page would be the last: the screen then leaves.
    while (pagesToEnd < 40 && !InGame(d)) {
      lastBeforeLeaving = Shown(d);
      ClickButton(d, BacklogScreen::Next);
      ++pagesToEnd;
    }
    ASSERT_TRUE(InGame(d));
    d.Do([] { theApp.screenMode = ScreenMode::Backlog; theApp.screenPhase = ScreenPhase::Enter; });
    d.Step(1);
    d.Wheel(1);  // forward: a page back
    d.Step(1);
    afterWheelForward = Shown(d);
    d.Wheel(-1);  // backward from one page before the end: the last page, then the game
    d.Step(1);
    afterWheelBack = Shown(d);
    leftByWheel = InGame(d);
    if (!leftByWheel) {
      d.Wheel(-1);
      d.Step(1);
      leftByWheel = InGame(d);
    }
  });
  EXPECT_EQ(newest, 19);
  EXPECT_EQ(oldest, 20);
  EXPECT_EQ(opened, (Slots{17, 18, 19}));
  EXPECT_EQ(top, (Slots{20, 21, 22}));
  EXPECT_EQ(afterUpAtTop, (Slots{20, 21, 22}));
  EXPECT_EQ(pagesToEnd, 33);
  EXPECT_EQ(lastBeforeLeaving, (Slots{16, 17, 18}));
  EXPECT_EQ(afterWheelForward, (Slots{14, 15, 16}));
  EXPECT_EQ(afterWheelBack, (Slots{17, 18, 19}));
  EXPECT_TRUE(leftByWheel);
}

TEST(BacklogScreenTest, AClickOnAVoicedEntryPlaysItsVoiceOnce) {
  GameDriver driver;
  WriteVoices(driver.ProgramFolder(), {21, 119});
  std::string firstVoice, secondVoice;
  int iconsAtTop = 0;
  double silentLevel = 1, voiceLevel = 0;
  bool stoppedOnLeave = false;
  driver.Run([&](GameDriver& d) {
    // Message 21 is in entry 21, the second entry of the log; message 119 is entry 19, the newest
    // and the hundredth.
    ASSERT_TRUE(OpenBacklog(d, 120, {21, 119}));
    ClickButton(d, BacklogScreen::Top);
    d.Do([&] {
      for (int i = 0; i < 3; ++i) iconsAtTop |= theApp.backlogSlotVoice[i] << i;
      theApp.soundManager.SetChannelFactor(SoundChannel::System, 0.0f);  // no click sounds heard
    });
    d.Step(20);
    d.TakeAudio();
    d.Click(400, 35 + 180 * 0 + 60);  // slot 0: entry 20, no voice
    d.Step(10);
    silentLevel = Rms(d.TakeAudio());
    d.Click(400, 35 + 180 * 1 + 60);  // slot 1: entry 21
    d.Step(2);
    firstVoice = ReplayedVoice(d, {21, 119});
    ClickButton(d, BacklogScreen::Last);
    d.Click(400, 35 + 180 * 2 + 60);  // slot 2: entry 19
    d.Step(2);
    secondVoice = ReplayedVoice(d, {21, 119});
    d.TakeAudio();
    d.Step(20);
    voiceLevel = Rms(d.TakeAudio());
    d.Click(300, 300, 3);
    d.Step(1);
    EXPECT_TRUE(InGame(d));
    d.Do([&] { stoppedOnLeave = theApp.streams[StreamSlot::BacklogVoice].playing == 0; });
  });
  EXPECT_EQ(iconsAtTop, 0b010);
  EXPECT_LT(silentLevel, 1e-4);
  EXPECT_EQ(firstVoice, "v21.ogg");
  EXPECT_EQ(secondVoice, "v119.ogg");
  EXPECT_GT(voiceLevel, 0.01);
  EXPECT_TRUE(stoppedOnLeave);
}

TEST(BacklogScreenTest, FewerThanThreeMessagesShowWhatThereIsAndReplayItsVoice) {
  GameDriver driver;
  WriteVoices(driver.ProgramFolder(), {0});
  Slots shown{};
  std::string voice;
  int newest = 0, playing = 0;
  Slots afterButtons{};
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(OpenBacklog(d, 1, {0}));
    shown = Shown(d);
    d.Do([&] { newest = theApp.backlogNewest; });
    for (int b : {BacklogScreen::Top, BacklogScreen::Prev, BacklogScreen::Up, BacklogScreen::Down,
                  BacklogScreen::Last})
      ClickButton(d, b);
    afterButtons = Shown(d);
    d.Click(400, 35 + 60);  // slot 0 shows entry 0 and its voice
    d.Step(2);
    voice = ReplayedVoice(d, {0});
    d.Do([&] { playing = theApp.backlogVoicePlaying; });
  });
  EXPECT_EQ(newest, -1);
  EXPECT_EQ(shown, (Slots{0, -1, -1}));
  EXPECT_EQ(afterButtons, shown);
  EXPECT_EQ(voice, "v0.ogg");
  EXPECT_EQ(playing, 1);
}

TEST(BacklogScreenTest, OpenedFromTheGameItShowsItsMessagesAndReturnsToTheSameLine) {
  GameDriver driver;
  Slots shown{};
  int before = 0, after = 0, line = -1, lineAfter = -2;
  std::string text;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    d.Click(525 + 100, 275 + 16);  // new game
    ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::Game, 200));
    // Three messages, each typed out before the click for the next.
    for (int i = 0; i < 200 && theApp.backlogRing->HistoryAt(2) < 0; ++i) {
      d.Step(30);
      d.Click(400, 400);
    }
    d.Step(60);
    d.Do([&] {
      before = theApp.save.messageId;
      line = theApp.scriptObjects.front()->lineNumber;
    });
    d.Key(SDL_SCANCODE_B, true);
    d.Step(1);
    d.Key(SDL_SCANCODE_B, false);
    ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::Backlog, 5));
    shown = Shown(d);
    d.Do([&] { text = theApp.backlogText[shown[2]]; });
    d.Step(2);
    ExpectGolden(d, "backlog_from_game");
    ClickButton(d, BacklogScreen::Back);
    ASSERT_TRUE(InGame(d));
    d.Do([&] {
      after = theApp.save.messageId;
      lineAfter = theApp.scriptObjects.front()->lineNumber;
    });
  });
  EXPECT_EQ(shown, (Slots{0, 1, 2}));  // the first three messages
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(after, before);
  EXPECT_EQ(lineAfter, line);
}
