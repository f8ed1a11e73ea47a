// The start-up screen: one frame that builds the long-lived objects (the backlog ring, the
// script variables, the input manager, the motion library with the sixteen system motions),
// reads or creates the settings file, gives the sound channels their factors and hands over to
// the logo screen. It shows nothing and polls no input.
#pragma once

#include "game/screens/screen.h"

class StartupScreen final : public Screen {
 public:
  void Enter() override;  // the whole start-up frame
  void Interact() override;
  void Leave() override;
  // In whatever phase: the start-up frame.
  bool RunFrame(int phase) override;
};
