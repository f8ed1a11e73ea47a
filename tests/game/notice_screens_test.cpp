// The logo and the attention notice as the player meets them: each picture fades in, stays three
// seconds and fades out (the notice slowly), then the next screen follows; a left click or an
// Enter release skips the rest of either at once, other input does not.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "golden_pixels.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "screen_journey.h"
#include "support/game_driver.h"
#include "support/test_device.h"

namespace {

using screen_journey::IsAt;
using screen_journey::StepUntilInteractive;

// What one frame left behind on the logo or attention screen.
struct NoticeFrame {
  int frame;
  int mode, phase, step;
  double alpha;  // of the picture's layer; -1 without the group
  bool titleBuilt;
};

NoticeFrame Sample(GameDriver& d) {
  NoticeFrame s{d.FrameCount(), theApp.screenMode, theApp.screenPhase, -1, -1,
                theApp.titleLayers != nullptr};
  LayerGroup* group = nullptr;
  if (theApp.screenMode == ScreenMode::Logo) {
    group = theApp.logoLayers;
    s.step = theApp.logoStep;
  } else if (theApp.screenMode == ScreenMode::Attention) {
    group = theApp.attentionLayers;
    s.step = theApp.attentionStep;
  }
  if (group != nullptr && !group->layers.empty()) s.alpha = group->layers[0]->A;
  return s;
}

// The first recorded frame of `mode` that satisfies the test, or -1.
template <typename Test>
int FirstFrame(const std::vector<NoticeFrame>& frames, int mode, Test test) {
  for (const NoticeFrame& f : frames)
    if (f.mode == mode && test(f)) return f.frame;
  return -1;
}

TEST(NoticeScreensTest, LogoAndNoticeRunThroughTheirMotionsIntoTheTitle) {
  GameDriver driver;
  std::vector<NoticeFrame> frames;
  const int exitCode = driver.Run([&](GameDriver& d) {
    d.Do([&] { frames.push_back(Sample(d)); });
    const bool reachedTitle = d.StepUntil(
        [&] {
          frames.push_back(Sample(d));
          return theApp.titleLayers != nullptr;
        },
        1000);
    ASSERT_TRUE(reachedTitle);
  });
  EXPECT_EQ(0, exitCode);

  const int logoEnter = FirstFrame(frames, ScreenMode::Logo, [](auto& f) { return f.phase == ScreenPhase::Interact; });
  const int logoHold = FirstFrame(frames, ScreenMode::Logo, [](auto& f) { return f.step == 1; });
  const int logoFadeOut = FirstFrame(frames, ScreenMode::Logo, [](auto& f) { return f.step == 2; });
  const int logoLeave = FirstFrame(frames, ScreenMode::Logo, [](auto& f) { return f.phase == ScreenPhase::Leave; });
  const int noticeEnter = FirstFrame(frames, ScreenMode::Attention, [](auto& f) { return f.phase == ScreenPhase::Interact; });
  const int noticeHold = FirstFrame(frames, ScreenMode::Attention, [](auto& f) { return f.step == 1; });
  const int noticeFadeOut = FirstFrame(frames, ScreenMode::Attention, [](auto& f) { return f.step == 2; });
  const int noticeLeave = FirstFrame(frames, ScreenMode::Attention, [](auto& f) { return f.phase == ScreenPhase::Leave; });
  const int titleEnter = FirstFrame(frames, ScreenMode::Title, [](auto& f) { return f.titleBuilt; });

  EXPECT_EQ(3, logoEnter);
  // Each motion runs ten motion frames before its change, then the change, then ten more to its
  // END. The fade-ins and the quick fade-out move A by 0.03 a frame (34 frames from 0 to 1), the
  // slow fade-out by 0.004 (250 frames); the hold waits three seconds of 16 ms frames (188).
  const struct {
    const char* what;
    int frames, least, most;
  } spans[] = {
      {"logo fade-in", logoHold - logoEnter, 54, 56},
      {"logo hold", logoFadeOut - logoHold, 207, 210},
      {"logo fade-out", logoLeave - logoFadeOut, 54, 56},
      {"notice fade-in", noticeHold - noticeEnter, 54, 56},
      {"notice hold", noticeFadeOut - noticeHold, 207, 210},
      {"notice fade-out", noticeLeave - noticeFadeOut, 270, 272},
  };
  for (const auto& span : spans) {
    EXPECT_GE(span.frames, span.least) << span.what;
    EXPECT_LE(span.frames, span.most) << span.what;
  }
  // Each Leave and each Enter takes one frame.
  EXPECT_EQ(logoLeave + 2, noticeEnter);
  EXPECT_EQ(noticeLeave + 2, titleEnter);

  // The picture is fully shown while it holds, and gone by the end of the fade-out.
  for (const NoticeFrame& f : frames) {
    if (f.step == 1 && f.frame > logoHold && f.mode == ScreenMode::Logo) {
      EXPECT_DOUBLE_EQ(1.0, f.alpha) << f.frame;
    }
    if (f.phase == ScreenPhase::Leave) {
      EXPECT_LE(f.alpha, 0.0) << f.frame;
    }
  }
}

TEST(NoticeScreensTest, TheHeldLogoShowsItsPictureFromTheArchive) {
  GameDriver driver;
  std::vector<uint32_t> frame;
  int width = 0, height = 0;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(d.StepUntil([] { return theApp.logoStep == 1; }, 100));
    d.Step(10);
    frame = d.Frame(&width, &height);
  });
  EXPECT_EQ(0, exitCode);
  ASSERT_EQ(800, width);
  ASSERT_EQ(600, height);

  DataFile picture;
  ASSERT_EQ(DataFileResult::Ok,
            picture.Load((driver.ProgramFolder() / "data/if/if01bg_logo.png").string()));
  EXPECT_EQ(1, picture.fromPack);
  int pw = 0, ph = 0;
  const std::vector<uint32_t> expected =
      DecodePng(std::string(picture.Data(), static_cast<size_t>(picture.Size())), pw, ph);
  ASSERT_EQ(800, pw);
  ASSERT_EQ(600, ph);
  int worst = 0;
  for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, ChannelDistance(expected[i], frame[i]));
  EXPECT_LE(worst, 2);
}

// A skip: which screen, what the player does, and whether it skips.
struct SkipCase {
  const char* name;
  int mode;
  enum Input { LeftClick, RightClick, MiddleClick, EnterTap, EnterHeld, SpaceTap, AltEnter } input;
  bool skips;
};

class NoticeSkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(NoticeSkipTest, OnlyALeftClickOrAnEnterReleaseSkips) {
  const SkipCase& c = GetParam();
  GameDriver driver;
  const int next = c.mode == ScreenMode::Logo ? ScreenMode::Attention : ScreenMode::Title;
  const int exitCode = driver.Run([&](GameDriver& d) {
    if (c.mode == ScreenMode::Attention) ASSERT_TRUE(screen_journey::ReachAttention(d));
    else ASSERT_TRUE(StepUntilInteractive(d, ScreenMode::Logo, 10));
    d.Step(40);  // well into the hold
    switch (c.input) {
      case SkipCase::LeftClick: d.Click(300, 200, 1); break;
      case SkipCase::RightClick: d.Click(300, 200, 3); break;
      case SkipCase::MiddleClick: d.Click(300, 200, 2); break;
      case SkipCase::AltEnter:
        // The display-mode toggle, a frame for each key change: its Enter is no release.
        d.Key(SDL_SCANCODE_LALT, true, true);
        d.Step(1);
        d.Key(SDL_SCANCODE_RETURN, true, true);
        d.Step(1);
        d.Key(SDL_SCANCODE_RETURN, false, true);
        d.Step(1);
        d.Key(SDL_SCANCODE_LALT, false);
        break;
      case SkipCase::EnterTap:
      case SkipCase::EnterHeld:
      case SkipCase::SpaceTap: {
        // Down in one frame (holding it does nothing), then up for a release in the next.
        const int key = c.input == SkipCase::SpaceTap ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN;
        d.Key(key, true);
        d.Step(1);
        EXPECT_TRUE(IsAt(d, c.mode, ScreenPhase::Interact));
        if (c.input != SkipCase::EnterHeld) d.Key(key, false);
        break;
      }
    }
    d.Step(1);
    if (!c.skips) {
      d.Step(5);
      EXPECT_TRUE(IsAt(d, c.mode, ScreenPhase::Interact));
      return;
    }
    // Leave is set in the frame of the input, runs in the next one (the picture goes without
    // its fade-out), and the next screen's Enter runs in the frame after.
    EXPECT_TRUE(IsAt(d, c.mode, ScreenPhase::Leave));
    d.Step(1);
    bool groupGone = false;
    d.Do([&] {
      groupGone = (c.mode == ScreenMode::Logo ? theApp.logoLayers : theApp.attentionLayers) == nullptr;
    });
    EXPECT_TRUE(groupGone);
    EXPECT_TRUE(IsAt(d, next, ScreenPhase::Enter));
    d.Step(1);
    bool nextBuilt = false;
    d.Do([&] {
      nextBuilt = (next == ScreenMode::Attention ? theApp.attentionLayers : theApp.titleLayers) != nullptr;
    });
    EXPECT_TRUE(nextBuilt);
  });
  EXPECT_EQ(0, exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeSkipTest,
    ::testing::Values(SkipCase{"LogoLeftClick", ScreenMode::Logo, SkipCase::LeftClick, true},
                      SkipCase{"LogoEnterRelease", ScreenMode::Logo, SkipCase::EnterTap, true},
                      SkipCase{"LogoEnterHeld", ScreenMode::Logo, SkipCase::EnterHeld, false},
                      SkipCase{"LogoRightClick", ScreenMode::Logo, SkipCase::RightClick, false},
                      SkipCase{"LogoMiddleClick", ScreenMode::Logo, SkipCase::MiddleClick, false},
                      SkipCase{"LogoSpace", ScreenMode::Logo, SkipCase::SpaceTap, false},
                      SkipCase{"LogoAltEnter", ScreenMode::Logo, SkipCase::AltEnter, false},
                      SkipCase{"NoticeAltEnter", ScreenMode::Attention, SkipCase::AltEnter, false},
                      SkipCase{"NoticeLeftClick", ScreenMode::Attention, SkipCase::LeftClick, true},
                      SkipCase{"NoticeEnterRelease", ScreenMode::Attention, SkipCase::EnterTap, true},
                      SkipCase{"NoticeRightClick", ScreenMode::Attention, SkipCase::RightClick, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoticeScreensTest, AClickInTheEnterFrameIsLost) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    // After frame 2 the start-up screen has run; the click arrives for frame 3, the logo's Enter.
    d.Step(1);
    ASSERT_TRUE(IsAt(d, ScreenMode::Logo, ScreenPhase::Enter));
    d.Click(300, 200);
    d.Step(1);
    EXPECT_TRUE(IsAt(d, ScreenMode::Logo, ScreenPhase::Interact));
    d.Step(3);
    EXPECT_TRUE(IsAt(d, ScreenMode::Logo, ScreenPhase::Interact));
  });
  EXPECT_EQ(0, exitCode);
}

}  // namespace
