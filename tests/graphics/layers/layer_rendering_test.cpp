// Layer groups drawn on the reference device: a reviewed picture of three layers with alpha and
// rotation, and a short film of an image fading in, moving and passing on to a second image by a
// Blind transition. Frames are written under TEST_BINARY_DIR/frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "layer_test_support.h"

namespace layer_test {
namespace {

using RenderTest = LayerFilesTest;

uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

uint32_t PixelAt(const std::vector<uint32_t>& frame, int x, int y) {
  return frame.at(static_cast<size_t>(y) * kWidth + x);
}

TEST_F(RenderTest, ThreeLayersWithAlphaAndRotationMatchTheReviewedPicture) {
  // A gradient background, a half-transparent checkerboard turned by 1/8 and scaled, and a bar
  // with keyed-out green stripes turned slightly, all through motions.
  std::vector<uint32_t> gradient(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) gradient[y * 800 + x] = Argb(255, x * 255 / 799, y * 255 / 599, 64);
  WriteImage("data/if/bg.png", PixelPng(800, 600, gradient));
  std::vector<uint32_t> checker(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      checker[y * 256 + x] = ((x / 32 + y / 32) % 2) ? Argb(255, 255, 255, 255) : Argb(255, 200, 0, 0);
  WriteImage("data/if/checker.png", PixelPng(256, 256, checker));
  std::vector<uint32_t> bar(160 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 160; ++x) bar[y * 160 + x] = (x / 16) % 2 ? 0xFF00FF00u : Argb(255, 20, 40, 220);
  WriteImage("data/if/bar.png", PixelPng(160, 48, bar));

  Layer* bg = group->CreateLayer("lay_bg", 0, 0);
  Layer* mid = group->CreateLayer("lay_mid", 256, 256);
  Layer* top = group->CreateLayer("lay_top", 160, 48);
  bg->LoadImage("data/if/bg.png");
  mid->LoadImage("data/if/checker.png");
  top->LoadImage("data/if/bar.png");

  Motion& show = NewMotion();
  Key(show, 0, "A", 1.0);
  Key(show, 1, "END", 0.0);
  Motion& turned = NewMotion();
  Key(turned, 0, "X", 400.0);
  Key(turned, 0, "Y", 300.0);
  Key(turned, 0, "ALIGNX", 1.0);
  Key(turned, 0, "ALIGNY", 1.0);
  Key(turned, 0, "W", 1.5);
  Key(turned, 0, "T", 0.125);
  Key(turned, 0, "A", 0.5);
  Key(turned, 1, "END", 0.0);
  Motion& slanted = NewMotion();
  Key(slanted, 0, "X", 520.0);
  Key(slanted, 0, "Y", 470.0);
  Key(slanted, 0, "T", -0.04);
  Key(slanted, 0, "A", 0.8);
  Key(slanted, 0, "G", 0.5);
  Key(slanted, 1, "END", 0.0);
  bg->StartMotion(&show.keyframeList);
  mid->StartMotion(&turned.keyframeList);
  top->StartMotion(&slanted.keyframeList);
  group->Update();
  group->Update();
  ASSERT_EQ(1, mid->END);

  RenderGroup();
  const std::vector<uint32_t> frame = ReadFrame();
  ASSERT_FALSE(frame.empty());
  const std::string written = SaveFrame(frame, "");

  const std::filesystem::path golden =
      std::filesystem::path(TEST_SOURCE_DIR) / "graphics/layers/golden/three_layers.png";
  if (!std::filesystem::exists(golden)) {
    std::filesystem::copy_file(written, golden);
    FAIL() << "no reviewed picture yet: wrote " << golden.string()
           << "; look at it, and keep it once it is right";
  }
  const std::vector<uint32_t> expected = ReadPngFrame(device, golden.string(), kWidth, kHeight);
  ASSERT_EQ(frame.size(), expected.size()) << golden.string() << " cannot be read";
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (ChannelDistance(PixelAt(frame, x, y), PixelAt(expected, x, y)) > 1 && ++wrong <= 10) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): 0x" << std::hex << PixelAt(frame, x, y)
                      << ", reviewed 0x" << PixelAt(expected, x, y);
      }
    }
  }
  EXPECT_EQ(0, wrong) << "differs from " << golden.string() << "; the frame is " << written;
}

TEST_F(RenderTest, AnImageFadesInMovesAndPassesOnByABlind) {
  const uint32_t blue = 0xFF2040E0u, yellow = 0xFFF0D020u;
  WriteImage("data/ev/first.png", SolidPng(800, 600, blue));
  WriteImage("data/ev/second.png", SolidPng(800, 600, yellow));
  WriteImage(kEmptyImageFile, SolidPng(8, 8, 0));

  Layer* base = group->CreateLayer("lay_base", 0, 0);
  Layer* over = group->CreateLayer("lay_over", 0, 0);
  base->LoadImage("data/ev/first.png");
  // Fade in by 0.1 an update while moving in from 100 pixels left; END once settled.
  Motion& enter = NewMotion();
  Key(enter, 0, "A", 0.0);
  Key(enter, 0, "VA", 0.1);
  Key(enter, 0, "X", -100.0);
  Key(enter, 0, "VX", 10.0);
  Key(enter, 0, "XMAX", 0.0);
  Key(enter, 1, "END", 0.0);
  base->StartMotion(&enter.keyframeList);

  int frameNumber = 0;
  std::vector<uint32_t> frame;
  const auto step = [&] {
    group->Update();
    RenderGroup();
    frame = ReadFrame();
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%03d", ++frameNumber);
    SaveFrame(frame, suffix);
  };

  for (int i = 0; i < 5; ++i) step();
  // Half faded in, 50 pixels short of its place.
  EXPECT_LE(ChannelDistance(PixelAt(frame, 400, 300), 0x102070u), 2) << std::hex << PixelAt(frame, 400, 300);
  EXPECT_EQ(0u, PixelAt(frame, 760, 300));
  while (base->END == 0 && frameNumber < 30) step();
  ASSERT_EQ(1, base->END);
  EXPECT_EQ(blue & 0xFFFFFFu, PixelAt(frame, 799, 300));
  EXPECT_EQ(blue & 0xFFFFFFu, PixelAt(frame, 0, 0));

  // The second image comes in on the upper layer strip by strip and passes down to the base.
  over->LoadImage("data/ev/second.png");
  Motion& hold = NewMotion();
  Key(hold, 0, "A", 1.0);
  Key(hold, 0, "VA", 0.0);
  Key(hold, 500, "END", 0.0);
  over->transition = TransitionKind::Blind;
  over->transitionTarget = base->id;
  over->blindPattern = 0;
  over->blindCount = 2;
  over->blindDelay = 0;
  over->blindWidth = 40;
  over->blindAccel = 0;
  over->areaHeight = 600;
  over->ClearTransitionState();
  over->StartMotion(&hold.keyframeList);
  for (int i = 0; i < 5; ++i) step();
  // Five strips of the first set: 0-40, 80-120 ... 320-360.
  EXPECT_EQ(yellow & 0xFFFFFFu, PixelAt(frame, 20, 300));
  EXPECT_EQ(blue & 0xFFFFFFu, PixelAt(frame, 60, 300));
  EXPECT_EQ(yellow & 0xFFFFFFu, PixelAt(frame, 339, 10));
  EXPECT_EQ(blue & 0xFFFFFFu, PixelAt(frame, 420, 10));
  while (over->handOver != HandOverState::Pending && frameNumber < 80) step();
  ASSERT_EQ(HandOverState::Pending, over->handOver);
  step();
  EXPECT_STREQ("data/ev/second.png", base->imageFile);
  // The upper layer is empty now (its restarted motion may show it again, with nothing on it).
  EXPECT_STREQ(kEmptyImageFile, over->imageFile);
  EXPECT_EQ(TransitionKind::None, over->transition);
  for (int x : {0, 60, 400, 799}) EXPECT_EQ(yellow & 0xFFFFFFu, PixelAt(frame, x, 300)) << x;
  step();
  EXPECT_EQ(yellow & 0xFFFFFFu, PixelAt(frame, 60, 500));
}

}  // namespace
}  // namespace layer_test
