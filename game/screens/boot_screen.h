// The boot state: the first frame of the run only switches to the start-up screen.
#pragma once

#include "game/screens/screen.h"

class BootScreen final : public Screen {
 public:
  void Enter() override;
  void Interact() override;
  void Leave() override;
  // In whatever phase: screenMode := Init.
  bool RunFrame(int phase) override;
};
