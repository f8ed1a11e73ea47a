// The settings screen: one page of button groups (text speed, auto-mode wait, skip mode, read-text
// colour, font, text-window opacity, four volumes, window or full screen, effects, choices), a
// sample of the message font in the chosen text box, and the help, default and way-back buttons.
// Every click takes effect at once; leaving writes the settings file and, on the way back to the
// game, redraws the current message in the chosen face and colour.
#pragma once

#include "game/screens/screen.h"
#include "platform/windows.h"

class ConfigScreen final : public Screen {
 public:
  // Sprites of configLayers that are not buttons of a group (the index is the ConfigButton value).
  enum Sprite : int {
    Background = 0,
    ToTitle = 1,
    ToEnd = 2,
    ToGame = 3,
    FontLeft = 16,
    FontRight = 17,
    Shortcut = 55,
    Default = 56,
    Temporary = 57,
    FaceName = 58,
    SampleBox = 59,
    Count = 60,
  };

  // Makes configLayers and configSampleLayers with their 60 sprites and the sample text (once;
  // later calls only reload images, motions and places). Run by the start-up screen.
  static void Build();

  // Polls the input, runs the phase, then updates both groups.
  bool RunFrame(int phase) override;
  void Enter() override;
  void Interact() override;
  void Leave() override;

 private:
  // What a click on sprite b does.
  void Click(int b);
  void SelectInGroup(int group, int b);
  void SetVolume(int group, int level);
  void RestoreDefaults();
  HFONT RedrawMessage();
};
