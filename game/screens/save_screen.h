// The save face of the save and load frame: a click on a row writes the running game into that
// slot (asking first when the slot is used) and goes back to the game.
#pragma once

#include "game/screens/save_load_frame.h"

class SaveScreen final : public SaveLoadFrame {
 protected:
  const char* Prefix() const override { return "data/if/if04"; }
  const char* BackgroundImage() const override { return "data/if/if04bg_save.png"; }
  const char* ToOtherBase() const override { return "data/if/if04btn_toload"; }
  int OtherMode() const override;
  void SlotAction(int row) override;
};
