// Ways into the galleries, the extras and the music room for their driver tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/gallery_cells.h"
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

constexpr uint32_t kCoverColour = 0x282A38;  // the demo cover's fill

// Whether the frame shows the cover in thumbnail cell i.
inline bool Covered(const std::vector<uint32_t>& frame, int i) {
  const ThumbnailCell& cell = ThumbnailCells[i];
  return ChannelDistance(
             Pixel(frame, static_cast<int>(cell.left) + 6, static_cast<int>(cell.top) + 20),
             kCoverColour) <= 2;
}

// A point well inside thumbnail cell i.
inline int CellX(int i) { return static_cast<int>(ThumbnailCells[i].left) + 40; }
inline int CellY(int i) { return static_cast<int>(ThumbnailCells[i].top) + 40; }

}  // namespace gallery_journey
