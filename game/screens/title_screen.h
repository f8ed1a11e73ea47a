// The title screen: the title picture with a column of eight buttons and the title music. The
// buttons start a new game, continue (load screen), open the event-picture gallery, the scene
// gallery, the music room, the settings and the extras, and end the program (the exit question).
#pragma once

#include "game/screens/screen.h"

class Layer;

// A title button, in drawing order from the top.
struct TitleButton {
  enum : int {
    NewGame = 0,   // "hazime"
    Continue = 1,  // "tuzuki"
    Cg = 2,
    Scene = 3,
    Bgm = 4,       // the music room
    Config = 5,
    Omake = 6,     // the extras
    End = 7,
  };
  static constexpr int Count = 8;
};

class TitleScreen final : public Screen {
 public:
  // The button's hit area: from (525, its top) to 256 x 32 further, both edges included.
  static constexpr int kButtonX = 525;
  static constexpr int kButtonWidth = 256;
  static constexpr int kButtonHeight = 32;
  static const int kButtonTop[TitleButton::Count];
  // Layers of titleLayers: the background, then per button b its normal, hovered and pressed
  // looks as 3b + 1, 3b + 2, 3b + 3.
  static constexpr int kLayerCount = 1 + 3 * TitleButton::Count;

  // Polls the input, runs the phase, plays the hover sound for a button the pointer has just
  // come to rest on, then updates the layers when they exist.
  bool RunFrame(int phase) override;
  // Builds the layers and fades them in; once all have finished, turns interactive and starts
  // the title music. Writes the settings file in every frame.
  void Enter() override;
  // Keyboard choice, pointer, and the buttons' looks and clicks.
  void Interact() override;
  // Stops the voice and sound effects (the music goes on), clears the backlog, writes the
  // settings file, deletes the layers and switches to titleNextMode.
  void Leave() override;

 private:
  void Build();
  void StartMusic();
  // Shows one of the three looks (0 normal, 1 hovered, 2 pressed) of the button at its place.
  void ShowLook(int button, int look);
  // What a click on the button does; false when it does nothing (its screen is not there).
  bool Click(int button);
};
