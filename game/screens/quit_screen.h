// The quit state: sends WM_CLOSE to the main window in every frame. Nothing selects it.
#pragma once

#include "game/screens/screen.h"

class QuitScreen final : public Screen {
 public:
  void Enter() override;
  void Interact() override;
  void Leave() override;
  bool RunFrame(int phase) override;
};
