// The screens of the state machine, one object per ScreenMode value that has a screen.
#pragma once

#include <array>
#include <memory>

#include "game/screen_mode.h"
#include "game/screens/screen.h"

class ScreenTable {
 public:
  ScreenTable();  // every screen of the game
  ~ScreenTable();
  ScreenTable(const ScreenTable&) = delete;
  ScreenTable& operator=(const ScreenTable&) = delete;

  // The screen of a mode, or null when nothing runs in that mode (16, 20, out of range).
  Screen* Find(int mode) const;

 private:
  std::array<std::unique_ptr<Screen>, ScreenMode::Count> screens_;
};
