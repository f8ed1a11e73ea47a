// The game's application class and its one instance.
#pragma once

#include <string>

#include "framework/d3d_application.h"
#include "framework/mouse_state.h"
#include "graphics/system_fonts.h"

class LayerGroup;

// Commands of the window accelerators.
enum class AcceleratorCommand : WORD {
  Exit = 0,
  ToggleFullscreen = 1,
  Help = 3,
  Kanji = 6,
};

class GameApplication : public D3DApplication {
 public:
  GameApplication();
  ~GameApplication() override;

  int OnInitialize() override;
  int OnShow() override;
  int OnStart() override;
  int Update() override;
  HRESULT Render() override;
  int OnExit() override;

  // The program's folder, without a trailing separator.
  std::string programDirectory;
  int pathMode = 0;

  // The Shift-JIS font faces found at start-up and the three system fonts made from them.
  SystemFonts fonts;
  MouseState mouse = {};

  // Until the screens arrive, the first frames show the logo picture in this group.
  LayerGroup* logoLayers = nullptr;
};

extern GameApplication theApp;
