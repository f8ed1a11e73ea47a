/*
 * Carries the program from its window settings to an ordered shutdown through the hooks of the
 * D3DApplication base. OnInitialize collects the font faces that OnShow needs to create the system
 * fonts, and OnStart sets up the sound and measures the window frame. OnExit writes the settings
 * and then releases what the members own. The exitHookRan flag ties Run to OnExit, so that the
 * shutdown work is done once whichever way the loop ends.
 */
#include "game/game_application.h"

#include <cstring>

#include "framework/input_manager.h"
#include "game/index_cycler.h"
#include "game/screen_mode.h"
#include "game/screens/screen_table.h"
#include "graphics/layer_group.h"
#include "graphics/motion_library.h"
#include "graphics/system_fonts.h"
#include "sound/sound_channel.h"

GameApplication theApp;

GameApplication::GameApplication()
    : D3DApplication(), GameRuntime{}, screenTable(std::make_unique<ScreenTable>()) {}

GameApplication::~GameApplication() = default;

// Assigns only the GameRuntime base part; members of GameApplication itself, such as the settings,
// the scripts and the sound device, keep their values.
void GameApplication::ResetRuntime() { static_cast<GameRuntime&>(*this) = GameRuntime{}; }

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

  EnumerateFontFaces(fontFaces);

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
  // The font helpers work on a SystemFonts object, so the faces and indices are copied in and the
  // found indices and created handles are copied back to the members.
  SystemFonts fonts;
  fonts.fontFaces = fontFaces;
  fonts.gothicFaceIndex = gothicFaceIndex;
  fonts.minchoFaceIndex = minchoFaceIndex;
  FindFaceIndices(fonts);
  CreateSystemFonts(fonts);
  gothicFaceIndex = fonts.gothicFaceIndex;
  minchoFaceIndex = fonts.minchoFaceIndex;
  for (int i = 0; i < 3; ++i) systemFonts[i] = fonts.systemFonts[i];

  RestoreResources();
  return ShowMainWindow(SW_SHOW, true);
}

int GameApplication::OnStart() {
  screenMode = ScreenMode::Boot;
  exitHookRan = 0;

  // A restart keeps the device it has: creating a second one would lose the first.
  if (soundManager.device != nullptr || soundManager.Create(hwnd)) {
    soundManager.SetMasterFactor(1.0f);
    soundManager.SetChannelFactor(SoundChannel::Se, 0.9f);
    soundManager.SetChannelFactor(SoundChannel::Bgm, 0.9f);
    soundManager.SetChannelFactor(SoundChannel::System, 0.9f);
    soundManager.SetChannelFactor(SoundChannel::Voice, 1.0f);
    overSound.Create(&soundManager, "data/sysse/sysover.wav", 10, 0);
    clickSound.Create(&soundManager, "data/sysse/sysclick.wav", 10, 0);
  }

  RECT outer = {0, 0, 0, 0};
  RECT client = {0, 0, 0, 0};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  // What the border and caption add to the client area: an outer width of 816 around a client
  // width of 800 would give 16.
  frameExtraWidth = (outer.right - outer.left) - (client.right - client.left);
  frameExtraHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
  return 0;
}

namespace {

// Takes the pointer by reference so that the member itself becomes null. Deleting null does
// nothing, so groups of screens that were not opened need no test.
template <typename T>
void DeleteAndClear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace

int GameApplication::OnExit() {
  // Set before the work starts, so that Run does not call the hook a second time after a normal
  // exit.
  exitHookRan = 1;
  WriteConfig();
  ReleaseResources();

  overSound.Release();
  clickSound.Release();
  for (StreamPlayer& stream : streams) stream.Release();

  DeleteAndClear(backlogLayers);
  DeleteAndClear(backlogTextLayers);
  DeleteAndClear(backlogCursor);
  DeleteAndClear(helpOverlayLayers);
  DeleteAndClear(configLayers);
  DeleteAndClear(sceneGalleryLayers);
  DeleteAndClear(extrasLayers);
  DeleteAndClear(musicRoomLayers);
  DeleteAndClear(cgGalleryLayers);
  DeleteAndClear(saveLoadLayers);
  DeleteAndClear(gameLayers);
  DeleteAndClear(systemButtons);
  DeleteAndClear(titleLayers);
  DeleteAndClear(attentionLayers);
  DeleteAndClear(logoLayers);
  DeleteAndClear(inputManager);
  DeleteAndClear(configSampleLayers);
  DeleteAndClear(saveListTextLayers);
  DeleteAndClear(motions);

  DeleteScripts();
  DeleteAndClear(backlogRing);

  // Closed after the stream players have been released above, since the streams are loaded through
  // these files.
  for (DataFile& file : streamFiles) file.Close();
  return 0;
}

int GameApplication::Run() {
  // Cleared so that a hook run during an earlier loop does not count for this one.
  exitHookRan = 0;
  const int result = D3DApplication::Run();
  // A fatal error in the loop ends it without the exit hook: run it here, so that the player's
  // settings and progress are still written and everything is released in order.
  if (!exitHookRan) OnExit();
  return result;
}

int GameApplication::WriteConfig() {
  // Until the settings are loaded, config holds only zeros, and writing it would replace the
  // player's file with them.
  if (!configLoaded) return 0;
  return configFile.Write(config);
}
