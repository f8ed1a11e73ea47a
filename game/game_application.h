// The game's application class and its one instance.
#pragma once

#include <string>

#include "framework/application.h"

// Commands of the window accelerators.
enum class AcceleratorCommand : WORD {
  Exit = 0,
  ToggleFullscreen = 1,
  Help = 3,
  Kanji = 6,
};

class GameApplication : public Application {
 public:
  GameApplication();
  ~GameApplication() override;

  int OnInitialize() override;

  // The program's folder, without a trailing separator.
  std::string programDirectory;
  int pathMode = 0;
};

extern GameApplication theApp;
