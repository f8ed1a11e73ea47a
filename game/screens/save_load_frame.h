// The frame shared by the save screen and the load screen: one page of ten slot rows with the
// page number, the last-save mark and the row highlight, the page buttons, the switch to the
// other face, back to the title, end and back to the game, the keyboard control and the settle
// frames after every Enter. The faces give their images' prefix, their background and what a
// click on a row does.
#pragma once

#include <string>

#include "game/screens/screen.h"

class Layer;

// The sprites of saveLoadLayers, in creation order.
struct SaveLoadSprite {
  enum : int {
    Background = 0,
    PageTens = 1,
    PageUnits = 2,
    NewMark = 3,
    SlotHighlight = 4,
    PageLeft = 5,
    PageRight = 6,
    ToOther = 7,
    ToTitle = 8,
    ToEnd = 9,
    ToGame = 10,
    Overlay = 11,
  };
  static constexpr int Count = 12;
};

class SaveLoadFrame : public Screen {
 public:
  // Frames after every Enter in which all input is ignored.
  static constexpr int kSettleFrames = 10;
  // Row k is the band kRowTop + kRowPitch * k to kRowTop + kRowPitch * k + kRowHeight.
  static constexpr int kRowTop = 60;
  static constexpr int kRowPitch = 49;
  static constexpr int kRowHeight = 45;

  // Polls the input, runs the phase, then updates the frame's groups when they exist.
  bool RunFrame(int phase) override;
  void Enter() override;
  void Interact() override;
  void Leave() override;

 protected:
  // "data/if/if04" (save) or "data/if/if05" (load).
  virtual const char* Prefix() const = 0;
  virtual const char* BackgroundImage() const = 0;
  // The base name of the ToOther button, and the screen it switches to.
  virtual const char* ToOtherBase() const = 0;
  virtual int OtherMode() const = 0;
  // A click on row k of savePage.
  virtual void SlotAction(int row) = 0;
  // Leave: the face's own choice of the next screen; false leaves it to the frame.
  virtual bool ChooseNextScreen() { return false; }

  // Hides the slot highlight (after a slot action).
  void HideSlotHighlight();

 private:
  void Build();
  void Place();
  // The button (PageLeft to ToGame) under the stored pointer, or -1.
  int ButtonUnderPointer() const;
  void ButtonAction(int button);
  void ShowOverlay(int button, const char* ending);
  void SlotStep(bool click, bool held);
  // Base name of a button sprite: the prefix and its word ("btn_page_l", ...).
  std::string BaseName(int sprite) const;
};
