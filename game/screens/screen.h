// One screen of the game's per-frame state machine. GameApplication::Update finds the screen of
// the current screenMode in one table (screen_table.h) and runs one frame of it: by default the
// method of the current screenPhase (Enter builds, Interact runs the live screen, Leave tears
// down and writes the next screenMode with ScreenPhase::Enter); in any other phase nothing.
// A screen polls its input, and updates its layer groups at the end of its frame, itself.
#pragma once

class Screen {
 public:
  virtual ~Screen();

  virtual void Enter() = 0;
  virtual void Interact() = 0;
  virtual void Leave() = 0;

  // One frame of the screen in the given phase. Returns false when the common tail of the
  // update must not run for this frame.
  virtual bool RunFrame(int phase);
};
