// Sprite indexes of the settings screen's buttons that other code tests by name; the index of a
// button is also its entry in configButtonState.
#pragma once

struct ConfigButton {
  enum : int {
    SkipReadOnly = 10,
    SkipAll = 11,
    TextColourOn = 12,
    TextColourOff = 13,
    ScreenFull = 47,
    ScreenWindow = 48,
    ChoiceRun = 53,
    ChoiceStop = 54,
    FontChar = 58,           // holds a copy of fontChar
    TextWindowOpacity = 59,  // holds a copy of textWindowOpacity
  };
  static constexpr int StateCount = 64;  // entries of configButtonState
};
