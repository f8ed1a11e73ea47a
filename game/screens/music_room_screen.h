// The music room: nineteen track buttons and a back button. A track plays on the music stream,
// looping, and its button shows its pressed look; the button of the track played before is no
// longer drawn. Up and Down walk the tracks round both ends, Enter plays.
#pragma once

#include "game/screens/screen.h"

class MusicRoomScreen : public Screen {
 public:
  static constexpr int kTrackCount = 19;
  static constexpr int kBackLayer = 1;
  static constexpr int kFirstTrackLayer = 2;
  static constexpr int kHighlightLayer = 21;
  // The place of a button's layer (1 back, 2 to 20 the tracks).
  static int ButtonX(int layer);
  static int ButtonY(int layer);

  bool RunFrame(int phase) override;
  // Builds the 22 layers (once per visit); the title music goes on.
  void Enter() override;
  // The keyboard cursor, the right click, then the buttons under the pointer.
  void Interact() override;
  // Deletes the group and goes to the title.
  void Leave() override;

 private:
  void Activate(int layer);
  void ShowHighlight(int layer, const char* ending);
};
