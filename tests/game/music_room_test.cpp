// The music room through the game driver: reached from the title with the title music going on;
// the keyboard cursor round both ends and Enter; a track played, then another, whose button
// shows its pressed look while the one before disappears, and whose file loops in the mixed
// output; the playing track clicked again starts over; the back button and a right click stop
// the music and the title starts its own again; the first interactive frame against a reviewed
// one.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/music_room_screen.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "gallery_journey.h"
#include "screen_journey.h"
#include "sound/stream_slot.h"
#include "support/game_driver.h"
#include "support/ogg_files.h"

namespace {

using gallery_journey::ReachFromTitle;
using screen_journey::HoldKey;
using screen_journey::IsAt;
using screen_journey::Match;

bool ReachRoom(GameDriver& d) { return ReachFromTitle(d, TitleButton::Bgm, ScreenMode::MusicRoom, 0); }

int TrackLayer(int track) { return track + 1; }
int TrackX(int track) { return MusicRoomScreen::ButtonX(TrackLayer(track)) + 100; }
int TrackY(int track) { return MusicRoomScreen::ButtonY(TrackLayer(track)) + 17; }

int Cursor(GameDriver& d) {
  int cursor = -1;
  d.Do([&] { cursor = theApp.musicCursor; });
  return cursor;
}

// The frame of the mix (searched up to `limit`) where the music's start lies, or -1.
long StartIn(const std::vector<float>& mixed, const std::vector<int16_t>& music, size_t limit) {
  for (size_t at = 0; at < limit; at += 1)
    if (Match(mixed, at, music, 0, 2048) > 0.95) return static_cast<long>(at);
  return -1;
}

TEST(MusicRoomTest, UpAndDownWalkTheTracksRoundBothEndsAndEnterPlaysOne) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(ReachRoom(d));
    d.Do([] { EXPECT_TRUE(theApp.streams[StreamSlot::Bgm].playing); });  // the title music goes on
    EXPECT_EQ(1, Cursor(d));
    HoldKey(d, SDL_SCANCODE_DOWN);
    EXPECT_EQ(TrackLayer(1), Cursor(d));
    d.Do([] {
      EXPECT_EQ(MusicRoomScreen::ButtonX(2) + 1, theApp.mouse.x);
      EXPECT_EQ(MusicRoomScreen::ButtonY(2) + 1, theApp.mouse.y);
      EXPECT_STREQ("data/if/if10btn_01_o.png", theApp.musicRoomLayers->layers[21]->imageFile);
    });
    HoldKey(d, SDL_SCANCODE_UP);
    EXPECT_EQ(TrackLayer(19), Cursor(d));
    HoldKey(d, SDL_SCANCODE_UP);
    EXPECT_EQ(TrackLayer(18), Cursor(d));
    HoldKey(d, SDL_SCANCODE_DOWN);
    HoldKey(d, SDL_SCANCODE_DOWN);
    EXPECT_EQ(TrackLayer(1), Cursor(d));
    HoldKey(d, SDL_SCANCODE_DOWN);
    EXPECT_EQ(TrackLayer(2), Cursor(d));
    HoldKey(d, SDL_SCANCODE_RETURN);
    d.Do([] {
      EXPECT_EQ(TrackLayer(2), theApp.musicTrackButton);
      EXPECT_TRUE(theApp.streams[StreamSlot::Bgm].playing);
    });
    // A moved mouse takes the cursor from the keyboard; off every button it is cleared.
    d.MoveMouse(20, 20);
    d.Step(1);
    EXPECT_EQ(0, Cursor(d));
    HoldKey(d, SDL_SCANCODE_UP);
    EXPECT_EQ(TrackLayer(1), Cursor(d));
  });
  EXPECT_EQ(0, exitCode);
}

TEST(MusicRoomTest, TheNextTrackLoopsAndHidesTheButtonOfTheTrackBefore) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(ReachRoom(d));
    d.Click(TrackX(3), TrackY(3));
    d.Step(30);
    d.Click(TrackX(5), TrackY(5));
    d.Step(1);
    d.TakeAudio();
    std::string file;
    d.Do([&] {
      const std::vector<Layer*>& layers = theApp.musicRoomLayers->layers;
      EXPECT_STREQ("data/if/if10btn_05_c.png", layers[TrackLayer(5)]->imageFile);
      EXPECT_GT(layers[TrackLayer(5)]->A, 0);
      EXPECT_STREQ("data/dmy/null.png", layers[TrackLayer(3)]->imageFile);
      EXPECT_EQ(0, layers[TrackLayer(3)]->A);
      EXPECT_EQ(270, layers[TrackLayer(3)]->hitWidth);  // still there for the pointer
      EXPECT_EQ(TrackLayer(5), theApp.musicTrackButton);
      file = theApp.streamFiles[2].name;
    });
    const std::vector<int16_t> music = sound_test::DecodeOgg(file);
    ASSERT_GT(music.size(), 2u * 44100 * 2);
    const size_t musicFrames = music.size() / 2;
    d.Step(static_cast<int>(2 * musicFrames / 706) + 20);  // two passes and a little (16 ms a frame)
    const std::vector<float> mixed = d.TakeAudio();
    const long start = StartIn(mixed, music, 44100 / 2);
    ASSERT_GE(start, 0) << "track 5 is not in the mix";
    // The second and third passes start where the first ended.
    EXPECT_GT(Match(mixed, start + musicFrames, music, 0, 2048), 0.95);
    EXPECT_GT(Match(mixed, start + 2 * musicFrames, music, 0, 2048), 0.95);
    double sum = 0;
    for (size_t i = 2 * (start + musicFrames); i < 2 * (start + 2 * musicFrames); ++i) sum += mixed[i] * mixed[i];
    EXPECT_GT(std::sqrt(sum / (2.0 * musicFrames)), 0.02);  // no silence after the first pass
    // Back on track 3's place the hidden button still reacts.
    d.MoveMouse(TrackX(3), TrackY(3));
    d.Step(1);
    d.Do([] { EXPECT_EQ(TrackLayer(3), theApp.musicHoverTarget); });
  });
  EXPECT_EQ(0, exitCode);
}

TEST(MusicRoomTest, ClickingThePlayingTrackStartsItOver) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(ReachRoom(d));
    d.Click(TrackX(12), TrackY(12));
    d.Step(1);
    std::string file;
    d.Do([&] { file = theApp.streamFiles[2].name; });
    const std::vector<int16_t> music = sound_test::DecodeOgg(file);
    d.Step(90);  // one and a half seconds in
    d.TakeAudio();
    d.Click(TrackX(12), TrackY(12));
    d.Step(60);
    const std::vector<float> mixed = d.TakeAudio();
    const long start = StartIn(mixed, music, 44100 / 4);
    EXPECT_GE(start, 0) << "the track did not start over";
    d.Do([] {
      EXPECT_STREQ("data/if/if10btn_12_c.png", theApp.musicRoomLayers->layers[TrackLayer(12)]->imageFile);
      EXPECT_GT(theApp.musicRoomLayers->layers[TrackLayer(12)]->A, 0);
    });
  });
  EXPECT_EQ(0, exitCode);
}

TEST(MusicRoomTest, BackAndARightClickStopTheMusicAndTheTitleStartsItsOwn) {
  for (bool rightClick : {false, true}) {
    GameDriver driver;
    const int exitCode = driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(ReachRoom(d));
      d.Click(TrackX(7), TrackY(7));
      d.Step(10);
      if (rightClick) {
        d.Click(400, 20, 3);
      } else {
        d.Click(700, 570);
      }
      d.Step(1);
      d.Do([] { EXPECT_FALSE(theApp.streams[StreamSlot::Bgm].playing); });
      d.Step(1);
      EXPECT_TRUE(IsAt(d, ScreenMode::Title, ScreenPhase::Enter));
      d.Do([] {
        EXPECT_EQ(nullptr, theApp.musicRoomLayers);
        EXPECT_EQ(0, theApp.musicRoomBuilt);
      });
      ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::Title, 200));
      d.Step(2);
      d.Do([] {
        EXPECT_TRUE(theApp.streams[StreamSlot::Bgm].playing);
      });
      // Back in the room, the first track chosen hides the button of the one played last time.
      d.Click(gallery_journey::TitleButtonX(), gallery_journey::TitleButtonY(TitleButton::Bgm));
      ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::MusicRoom, 20));
      d.Click(TrackX(1), TrackY(1));
      d.Step(1);
      d.Do([] { EXPECT_STREQ("data/dmy/null.png", theApp.musicRoomLayers->layers[TrackLayer(7)]->imageFile); });
    });
    EXPECT_EQ(0, exitCode) << rightClick;
  }
}

TEST(MusicRoomTest, TheFirstInteractiveFrameLooksAsReviewed) {
  GameDriver driver;
  const int exitCode = driver.Run([](GameDriver& d) {
    ASSERT_TRUE(screen_journey::ReachTitle(d));
    d.MoveMouse(gallery_journey::TitleButtonX(), gallery_journey::TitleButtonY(TitleButton::Bgm));
    d.Click(gallery_journey::TitleButtonX(), gallery_journey::TitleButtonY(TitleButton::Bgm));
    ASSERT_TRUE(screen_journey::StepUntilInteractive(d, ScreenMode::MusicRoom, 20));
    d.MoveMouse(TrackX(13), TrackY(13));
    d.Step(1);
    ExpectGolden(d, "music_room_interactive");
  });
  EXPECT_EQ(0, exitCode);
}

}  // namespace
