/*
 * Switches the application to ScreenMode::Init whichever phase is run, and leaves screenPhase as
 * it was.
 */
#include "game/screens/boot_screen.h"

#include "game/game_application.h"
#include "game/screen_mode.h"

void BootScreen::Enter() { theApp.screenMode = ScreenMode::Init; }
void BootScreen::Interact() { Enter(); }
void BootScreen::Leave() { Enter(); }

bool BootScreen::RunFrame(int phase) {
  Enter();
  return true;
}
