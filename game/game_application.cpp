#include "game/game_application.h"

#include "graphics/layer.h"
#include "graphics/layer_group.h"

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

  EnumerateFontFaces(fonts.fontFaces);

  ACCEL table[4] = {
      {FVIRTKEY, VK_ESCAPE, static_cast<WORD>(AcceleratorCommand::Exit)},
      {FVIRTKEY | FALT, VK_RETURN, static_cast<WORD>(AcceleratorCommand::ToggleFullscreen)},
      {FVIRTKEY, 'H', static_cast<WORD>(AcceleratorCommand::Help)},
      {FVIRTKEY, VK_KANJI, static_cast<WORD>(AcceleratorCommand::Kanji)},
  };
  SetAccelerators(CreateAcceleratorTableA(table, 4));
  return 0;
}

int GameApplication::OnShow() {
  FindFaceIndices(fonts);
  CreateSystemFonts(fonts);
  RestoreResources();
  return ShowMainWindow(SW_SHOW, true);
}

int GameApplication::OnStart() {
  RECT outer = {0, 0, 0, 0};
  RECT client = {0, 0, 0, 0};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  frameExtraWidth = (outer.right - outer.left) - (client.right - client.left);
  frameExtraHeight = (outer.bottom - outer.top) - (client.bottom - client.top);

  // Run calls OnStart only once the device has been made.
  logoLayers = new LayerGroup(device, 800, 600, &mouse, nullptr);
  Layer* logo = logoLayers->CreateLayer("lay_logo", 800, 600);
  logo->LoadImage("data/if/if01bg_logo.png");
  logo->A = 1.0;
  return 0;
}

int GameApplication::Update() {
  if (logoLayers != nullptr) logoLayers->Update();
  return 0;
}

HRESULT GameApplication::Render() {
  if (direct3d == nullptr || device == nullptr) return 0;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) {
    if (logoLayers != nullptr) {
      logoLayers->SetupRenderState();
      logoLayers->Draw();
    }
    device->EndScene();
  }
  return device->Present(nullptr, nullptr, nullptr, nullptr);
}

int GameApplication::OnExit() {
  delete logoLayers;
  logoLayers = nullptr;
  return 0;
}
