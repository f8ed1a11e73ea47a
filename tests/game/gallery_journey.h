// Ways into the galleries, the extras and the music room for their driver tests, and the
// comparison of a frame with one reviewed by eye in tests/game/golden/.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "golden_pixels.h"
#include "screen_journey.h"
#include "support/game_driver.h"
#include "support/test_device.h"

namespace gallery_journey {

// A point well inside a title button.
inline int TitleButtonX() { return TitleScreen::kButtonX + 100; }
inline int TitleButtonY(int button) { return TitleScreen::kButtonTop[button] + 16; }

// From the start of the program through the title's button to the first frame of `mode` in
// which input counts (`settle` frames after its Enter).
inline bool ReachFromTitle(GameDriver& d, int button, int mode, int settle) {
  if (!screen_journey::ReachTitle(d)) return false;
  d.Click(TitleButtonX(), TitleButtonY(button));
  if (!screen_journey::StepUntilInteractive(d, mode, 20)) return false;
  return d.Step(settle);
}

// The frame's pixel at (x, y).
inline uint32_t Pixel(const std::vector<uint32_t>& frame, int x, int y) {
  return frame[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
}

// The frame just presented against tests/game/golden/<name>.png; SORVANE_UPDATE_GOLDEN=1 writes
// the frame there instead. A copy goes to the test's frames folder for a person to look at.
inline void ExpectGolden(GameDriver& d, const std::string& name) {
  const std::filesystem::path golden =
      std::filesystem::path(TEST_SOURCE_DIR) / "game/golden" / (name + ".png");
  if (const char* update = std::getenv("SORVANE_UPDATE_GOLDEN"); update && *update == '1')
    EXPECT_TRUE(d.SaveFrame(golden));
  int width = 0, height = 0;
  const std::vector<uint32_t> frame = d.Frame(&width, &height);
  ASSERT_EQ(800, width);
  ASSERT_EQ(600, height);
  SaveTestFrame(TEST_BINARY_DIR, frame, width, height, name);
  int gw = 0, gh = 0;
  const std::vector<uint32_t> expected = ReadPng(golden, gw, gh);
  ASSERT_EQ(800, gw) << golden;
  ASSERT_EQ(600, gh);
  int worst = 0;
  size_t differing = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const int distance = ChannelDistance(expected[i], frame[i]);
    worst = std::max(worst, distance);
    differing += distance > 2;
  }
  EXPECT_EQ(0u, differing) << name << ": worst channel difference " << worst;
}

}  // namespace gallery_journey
