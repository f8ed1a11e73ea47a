// A screen that shows one full-screen picture through a fixed list of system motions (fade in,
// hold, fade out) and then hands over to the next screen; a click or an Enter release skips the
// rest at once. The logo and the attention notice are two of these.
#pragma once

#include "game/game_runtime.h"
#include "game/screens/screen.h"

class NoticeScreen : public Screen {
 public:
  // The end of a motion list: an entry below 0 or at this value or above.
  static constexpr int kEndMark = 18;

  struct Setup {
    LayerGroup* GameRuntime::*layers;  // the screen's group in theApp
    int GameRuntime::*step;            // its position in the motion list, in theApp
    const char* picture;
    const int* motions;                // system motion ids, ended by kEndMark
    int nextMode;                      // ScreenMode
  };

  explicit NoticeScreen(const Setup& setup) : setup_(setup) {}

  // Polls the input, runs the phase, then updates the group when it exists.
  bool RunFrame(int phase) override;
  // Builds the group with the picture on "lay_bg01" and starts the first motion.
  void Enter() override;
  // A left click or Enter released this frame leaves; else the next motion once this one ended.
  void Interact() override;
  // Stops the music, voice and sound-effect streams, deletes the group, goes to the next screen.
  void Leave() override;

 private:
  Setup setup_;
};
