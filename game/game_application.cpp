#include "game/game_application.h"

GameApplication theApp;

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

int GameApplication::OnInitialize() {
  SetNames("classname", "Sorvane Version1.00", "winprop");
  SetStartFullscreen(0);
  SetFullscreenStyle(WS_POPUP | WS_VISIBLE);
  SetWindowedStyle(WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  SetShowFps(0);
  SetClientSize(-1, -1, 800, 600);
  SetPauseWhenInactive(1);
  SetExitConfirmMode(1);
  SetCreateMenu(0);

  ACCEL table[4] = {
      {FVIRTKEY, VK_ESCAPE, static_cast<WORD>(AcceleratorCommand::Exit)},
      {FVIRTKEY | FALT, VK_RETURN, static_cast<WORD>(AcceleratorCommand::ToggleFullscreen)},
      {FVIRTKEY, 'H', static_cast<WORD>(AcceleratorCommand::Help)},
      {FVIRTKEY, VK_KANJI, static_cast<WORD>(AcceleratorCommand::Kanji)},
  };
  SetAccelerators(CreateAcceleratorTableA(table, 4));
  return 0;
}
