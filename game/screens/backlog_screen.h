// The backlog screen: the last messages of the game three at a time, scrolled entry by entry or
// page by page with its buttons, the arrow keys and the wheel, with the voice of a message played
// again on a click. It always returns to the game screen's Interact phase.
#pragma once

#include "game/screens/screen.h"

class BacklogScreen final : public Screen {
 public:
  enum Sprite : int {
    Background = 0,
    Highlight = 1,
    VoiceIcon = 2,  // 2, 3, 4 for slots 0, 1, 2
    Back = 5,
    Top = 6,
    Prev = 7,
    Up = 8,
    Down = 9,
    Next = 10,
    Last = 11,
    Overlay = 12,
    Count = 13,
  };
  static constexpr int kRingSize = 100;

  bool RunFrame(int phase) override;
  void Enter() override;
  void Interact() override;
  void Leave() override;

  // The store entry slot i shows, -1 for none.
  int SlotEntry(int slot) const { return slotEntry_[slot]; }

 private:
  void DrawSlot(int slot, int entry);
  // Slots 0, 1, 2 := first, first + 1, first + 2 (with the ring's wrap); the cursor := the last.
  void ShowPage(int first);
  void Action(int b);
  void ReplayVoice(int slot);

  int slotEntry_[3] = {-1, -1, -1};
};
