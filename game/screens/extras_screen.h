// The extras screen: three extras, each unlocked by reaching its ending and replayed on the game
// screen, which comes back here when it ends; the background shows which are unlocked. A back
// button (or a right click anywhere) returns to the title.
#pragma once

#include "game/screens/screen.h"

class ExtrasScreen : public Screen {
 public:
  static constexpr int kBackButton = 4;
  // The place and size of button w (1 to 3 the extras, 4 the back button).
  struct Place {
    int x, y, width, height;
  };
  static const Place kPlaces[6];  // by layer index

  // Extra k (1 to 3) is unlocked when one of the endings reached is k.
  static bool Unlocked(int extra);

  bool RunFrame(int phase) override;
  // Builds the six layers with the background of the endings reached.
  void Enter() override;
  // Ten settling frames, then the right click and the buttons.
  void Interact() override;
  // Stops the four streams, deletes the group, goes to the title or to the replay.
  void Leave() override;

 private:
  void ShowHighlight(int button, const char* ending);
  void ClearHighlight();
};
