// The load face of the save and load frame: a click on a used row reads that save, discards
// the running game, restores the saved streams and resumes the game from the save.
#pragma once

#include "game/screens/save_load_frame.h"

class LoadScreen final : public SaveLoadFrame {
 protected:
  const char* Prefix() const override { return "data/if/if05"; }
  const char* BackgroundImage() const override;
  const char* ToOtherBase() const override { return "data/if/if05btn_tosave"; }
  int OtherMode() const override;
  void SlotAction(int row) override;
  bool ChooseNextScreen() override;

 private:
  // A load was made in this visit; Leave goes on into the resumed game.
  bool loaded_ = false;
};
