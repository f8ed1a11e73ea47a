#include "game/screens/startup_screen.h"

#include "framework/input_manager.h"
#include "game/config_block.h"
#include "game/game_application.h"
#include "game/index_cycler.h"
#include "game/save_list_sprites.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/motion_library.h"
#include "sound/sound_channel.h"

void StartupScreen::Enter() {
  GameApplication& app = theApp;

  // The input method stays off in the game's window.
  HIMC context = ImmGetContext(app.hwnd);
  ImmSetOpenStatus(context, FALSE);
  ImmReleaseContext(app.hwnd, context);

  app.backlogRing = new IndexCycler(100, 0, 0, 3);
  app.CreateVariables();
  app.inputManager = new InputManager(app.hwnd);
  app.motions = new MotionLibrary();
  AddSystemMotions(*app.motions);

  // The folders of the settings and the saves, beside the program. One that cannot be made
  // leaves the game running; its files are then not written.
  CreateDirectoryA("config", nullptr);
  CreateDirectoryA("save", nullptr);

  // The first save-list page and the twenty text sprites that show a page.
  LoadFirstSavePage(app);

  // The settings: the file's content, or the defaults written as a new file.
  if (!app.configFile.Read(app.config)) {
    FillConfigDefaults(app.config);
    app.configLoaded = 1;
    app.WriteConfig();
  }
  app.configLoaded = 1;
  DeriveConfigButtonState(app.config, app.configButtonState);
  app.soundManager.SetChannelFactor(SoundChannel::Bgm, app.config.bgmVolume);
  app.soundManager.SetChannelFactor(SoundChannel::Se, app.config.seVolume);
  app.soundManager.SetChannelFactor(SoundChannel::System, app.config.systemVolume);
  app.soundManager.SetChannelFactor(SoundChannel::Voice, app.config.voiceVolume);

  app.screenMode = ScreenMode::Logo;
  app.screenPhase = ScreenPhase::Enter;
  app.logoStep = 0;
}

void StartupScreen::Interact() { Enter(); }
void StartupScreen::Leave() { Enter(); }

bool StartupScreen::RunFrame(int phase) {
  Enter();
  return true;
}
