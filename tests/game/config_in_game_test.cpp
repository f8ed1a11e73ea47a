// What the settings screen's choices do once the player is back in the game, through the game
// driver on the demo scenario: the effects setting and the transitions, skip mode and unread
// messages, the colour of text read before, and the levels of the effects, voice and system
// sounds measured in the mixed audio, and the text box reloaded for a new opacity.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config_journey.h"
#include "game/config_button.h"
#include "game/effect_setting.h"
#include "game/game_application.h"
#include "game/replay_state.h"
#include "game/screen_mode.h"
#include "game/skip_state.h"
#include "screen_journey.h"
#include "sound/stream_slot.h"
#include "support/game_driver.h"

namespace {

using config_journey::BackToGame;
using config_journey::ClickSprite;
using config_journey::MessageShown;
using config_journey::OpenFromGame;
using config_journey::ReachConfig;
using config_journey::ReachFirstMessage;
using screen_journey::HoldKey;
using screen_journey::Rms;

// Buttons of the settings screen, by group.
constexpr int kMusicOff = 23;
constexpr int kEffectsLevel[] = {29, 30, 31, 32, 33, 34};
constexpr int kSystemLevel[] = {35, 36, 37, 38, 39, 40};
constexpr int kVoiceLevel[] = {41, 42, 43, 44, 45, 46};
constexpr int kTransitionsOn = 49;
constexpr int kTransitionsOff = 50;
constexpr int kTextWindow0 = 18;

int MessageId(GameDriver& d) {
  int id = 0;
  d.Do([&] { id = theApp.save.messageId; });
  return id;
}

// Clicks the scene until message `n` has begun (a click on a typing message completes it).
bool ClickUntilMessage(GameDriver& d, int n) {
  for (int click = 0; click < 12; ++click) {
    d.Click(400, 400);
    if (d.StepUntil([n] { return theApp.save.messageId == n; }, 60)) return true;
  }
  return false;
}

// From the first message of a new game into the settings screen, the given clicks there, and
// back to the game.
bool ChangeSettingsInGame(GameDriver& d, std::initializer_list<int> buttons) {
  if (!ReachFirstMessage(d) || !OpenFromGame(d)) return false;
  for (int button : buttons) ClickSprite(d, button);
  return BackToGame(d);
}

}  // namespace

TEST(ConfigInGameTest, WithTransitionsOffAFadeInEndsInTheFrameItStarts) {
  // Message 1's click starts a 250 ms fade-in of the character and waits for it.
  int frames[2] = {-1, -1};
  for (int off = 0; off < 2; ++off) {
    GameDriver driver;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ChangeSettingsInGame(d, {off ? kTransitionsOff : kTransitionsOn}));
      d.Do([&] { EXPECT_EQ(theApp.config.effects, off ? EffectSetting::Off : EffectSetting::On); });
      d.Step(2);
      d.Click(400, 400);
      int n = 0;
      while (n < 200 && MessageId(d) != 2) {
        d.Step(1);
        ++n;
      }
      frames[off] = n;
    });
  }
  EXPECT_GE(frames[0], 15) << "the fade-in runs its 250 ms";
  EXPECT_LT(frames[0], 200);
  EXPECT_LE(frames[1], 2) << "the fade-in is skipped";
}

TEST(ConfigInGameTest, SkipReadOnlyStopsAtTheFirstUnreadMessageAndSkipAllGoesOn) {
  struct Case {
    int button;
    bool stopsAtFour;
  };
  for (const Case c :
       {Case{ConfigButton::SkipReadOnly, true}, Case{ConfigButton::SkipAll, false}}) {
    GameDriver driver;
    int reached = 0, skip = -1;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ChangeSettingsInGame(d, {c.button}));
      // Messages 1 to 3 were read in an earlier play; 4 never was.
      d.Do([] {
        theApp.config.readFlags[2] = 1;
        theApp.config.readFlags[3] = 1;
        theApp.config.readFlags[4] = 0;
      });
      d.Step(2);
      HoldKey(d, SDL_SCANCODE_T);
      ASSERT_TRUE(d.StepUntil([] { return theApp.save.messageId >= 4; }, 600));
      d.Step(300);
      d.Do([&] {
        reached = theApp.save.messageId;
        skip = theApp.skipState;
      });
    });
    if (c.stopsAtFour) {
      EXPECT_EQ(reached, 4);
      EXPECT_EQ(skip, SkipState::Off);
    } else {
      EXPECT_GT(reached, 4);
    }
  }
}

TEST(ConfigInGameTest, TheTextBoxReloadedOnTheWayBackIsTheReplaysBoxDuringAReplay) {
  struct Case {
    int replayState;
    const char* box;
  } cases[] = {
      {ReplayState::None, "data/if/if06obj_textbox_0.png"},
      {ReplayState::Running, "data/if/if06obj_textbox_sce_0.png"},
  };
  for (const Case& c : cases) {
    GameDriver driver;
    std::string box;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachFirstMessage(d));
      // The scene as a replay from the gallery shows it: the box the scene loaded stays in place.
      d.Do([&] { theApp.replayState = c.replayState; });
      ASSERT_TRUE(OpenFromGame(d));
      ClickSprite(d, kTextWindow0);
      ASSERT_TRUE(BackToGame(d));
      d.Do([&] {
        box = theApp.gameLayers->layers[static_cast<size_t>(theApp.textboxLayerId)]->imageFile;
      });
    });
    EXPECT_EQ(c.box, box);
  }
}

namespace {

// Pixels of the message text that are clearly yellow: the read-text colour is 0xFFFF99 and new
// text is white, over the dark demo text box.
int YellowTextPixels(const std::vector<uint32_t>& frame) {
  int count = 0;
  for (int y = 470; y < 570; ++y) {
    for (int x = 70; x < 730; ++x) {
      const uint32_t p = frame[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      count += r > 200 && g > 200 && r - b > 60 && g - b > 60;
    }
  }
  return count;
}

}  // namespace

TEST(ConfigInGameTest, TextReadBeforeIsDrawnInTheReadColourOnlyWhileThatIsOn) {
  struct Seen {
    int unread = -1, read = -1;
  };
  Seen seen[2];
  for (int off = 0; off < 2; ++off) {
    GameDriver driver;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ChangeSettingsInGame(
          d, {off ? ConfigButton::TextColourOff : ConfigButton::TextColourOn}));
      d.Do([] { theApp.config.readFlags[3] = 1; });  // 2 is new, 3 was read before
      ASSERT_TRUE(ClickUntilMessage(d, 2));
      ASSERT_TRUE(d.StepUntil([] { return MessageShown(2); }, 600));
      d.Step(3);
      seen[off].unread = YellowTextPixels(d.Frame());
      ASSERT_TRUE(ClickUntilMessage(d, 3));
      ASSERT_TRUE(d.StepUntil([] { return MessageShown(3); }, 600));
      d.Step(3);
      seen[off].read = YellowTextPixels(d.Frame());
    });
  }
  EXPECT_EQ(seen[0].unread, 0);
  EXPECT_GT(seen[0].read, 200);
  EXPECT_EQ(seen[1].unread, 0);
  EXPECT_EQ(seen[1].read, 0);
}

namespace {

// The level of `frames` frames of the mixed audio from now on.
double LevelOver(GameDriver& d, int frames) {
  d.TakeAudio();
  d.Step(frames);
  return Rms(d.TakeAudio());
}

struct Heard {
  double voice = -1, effects = -1;
};

// The music off and the system sounds silent, the voice and the effects at one level: the voice
// of message 2 and the bell that comes with message 4, each over its first 40 frames.
Heard VoiceAndEffectsAt(int level) {
  Heard heard;
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ChangeSettingsInGame(
        d, {kMusicOff, kSystemLevel[0], kVoiceLevel[level], kEffectsLevel[level]}));
    d.Step(30);
    ASSERT_TRUE(ClickUntilMessage(d, 2));
    heard.voice = LevelOver(d, 40);
    ASSERT_TRUE(ClickUntilMessage(d, 4));
    bool voicePlaying = true;
    d.Do([&] { voicePlaying = theApp.streams[StreamSlot::Voice].playing != 0; });
    EXPECT_FALSE(voicePlaying) << "message 4 has no voice";
    heard.effects = LevelOver(d, 40);
  });
  return heard;
}

// On the settings screen from the title, the music off and the system sounds at one level: the
// hover and click sounds of a button.
double SystemSoundsAt(int level) {
  double heard = -1;
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachConfig(d));
    ClickSprite(d, kMusicOff);
    ClickSprite(d, kSystemLevel[level]);
    d.Step(120);  // the sounds of those clicks have ended
    d.TakeAudio();
    ClickSprite(d, ConfigButton::SkipAll);
    d.Step(30);
    heard = Rms(d.TakeAudio());
  });
  return heard;
}

}  // namespace

TEST(ConfigInGameTest, TheVoiceEffectsAndSystemLevelsAreHeardInTheMix) {
  const Heard off = VoiceAndEffectsAt(0);
  const Heard three = VoiceAndEffectsAt(3);
  const Heard five = VoiceAndEffectsAt(5);
  // Factor 0.8 on the full-scale hundredths of a decibel: -19.2 dB against level 5's 0 dB.
  const double expected = std::pow(10.0, -1920.0 / 2000.0);
  EXPECT_LT(off.voice, 1e-5);
  EXPECT_LT(off.effects, 1e-5);
  ASSERT_GT(five.voice, 0.001);
  ASSERT_GT(five.effects, 0.001);
  EXPECT_NEAR(three.voice / five.voice, expected, 0.02);
  EXPECT_NEAR(three.effects / five.effects, expected, 0.02);

  const double systemOff = SystemSoundsAt(0);
  const double systemThree = SystemSoundsAt(3);
  const double systemFive = SystemSoundsAt(5);
  EXPECT_LT(systemOff, 1e-5);
  ASSERT_GT(systemFive, 0.001);
  EXPECT_NEAR(systemThree / systemFive, expected, 0.02);
}
