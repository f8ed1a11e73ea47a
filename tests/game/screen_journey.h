// Ways through the first screens for the screen tests run by the game driver: skipping the logo
// and the attention notice, and waiting for the title to turn interactive.
#pragma once

#include <gtest/gtest.h>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "support/game_driver.h"

namespace screen_journey {

// The frame-end state of the program, read on its thread.
inline bool IsAt(GameDriver& d, int mode, int phase) {
  bool at = false;
  d.Do([&] { at = theApp.screenMode == mode && theApp.screenPhase == phase; });
  return at;
}

// Runs until the screen is interactive (at most `limit` frames).
inline bool StepUntilInteractive(GameDriver& d, int mode, int limit = 2000) {
  return d.StepUntil(
      [mode] { return theApp.screenMode == mode && theApp.screenPhase == ScreenPhase::Interact; },
      limit);
}

// From the start of the program to the attention notice's first interactive frame, skipping the
// logo with a click.
inline bool ReachAttention(GameDriver& d) {
  if (!StepUntilInteractive(d, ScreenMode::Logo, 10)) return false;
  d.Click(400, 300);
  return StepUntilInteractive(d, ScreenMode::Attention, 10);
}

// From the start of the program to the title's first interactive frame, skipping the logo and
// the notice.
inline bool ReachTitle(GameDriver& d) {
  if (!ReachAttention(d)) return false;
  d.Click(400, 300);
  return StepUntilInteractive(d, ScreenMode::Title, 200);
}

}  // namespace screen_journey
