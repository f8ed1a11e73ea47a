/*
 * Turns a phase number into one virtual call; an unlisted phase runs nothing but still lets the
 * common tail run.
 */
#include "game/screens/screen.h"

#include "game/screen_mode.h"

Screen::~Screen() = default;

bool Screen::RunFrame(int phase) {
  switch (phase) {
    case ScreenPhase::Enter:
      Enter();
      break;
    case ScreenPhase::Interact:
      Interact();
      break;
    case ScreenPhase::Leave:
      Leave();
      break;
    default:
      break;
  }
  return true;
}
