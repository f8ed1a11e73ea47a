// The per-frame update: the help screen or the current screen, then the common tail.
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/help_screen.h"
#include "game/screens/screen_table.h"

// Hands the frame to the help screen or to the screen found for screenMode, then acts on the
// requests left behind. When RunFrame returns false the tail is skipped, so pending exit and reset
// requests and the mouse edges carry over to a later frame.
int GameApplication::Update() {
  bool runTail = true;
  if (helpOverlayActive && screenMode >= ScreenMode::Title) {
    RunHelpScreenFrame(*this);
  } else if (Screen* screen = screenTable->Find(screenMode)) {
    runTail = screen->RunFrame(screenPhase);
  }
  if (runTail) RunFrameTail();
  return 0;
}

void GameApplication::RunFrameTail() {
  if (exitRequest == 1) {
    exitConfirmState = ExitConfirmState::Never;
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
  } else if (exitRequest == 2) {
    if (MessageBoxA(hwnd, exitConfirmQuestion, exitConfirmCaption, MB_YESNO | MB_ICONQUESTION) ==
        IDYES) {
      exitConfirmState = ExitConfirmState::Confirmed;
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
    } else {
      exitConfirmState = ExitConfirmState::Ask;
      exitRequest = 0;
    }
  }

  mouse.moved = 0;
  for (uint8_t& changed : mouse.changed) changed = 0;
  for (uint8_t& pressed : mouse.pressed) pressed = 0;
  mouse.wheel = 0;

  if (resetRequest == 1) {
    // OnExit has to come first: it releases what the runtime block's pointers own, and
    // ResetRuntime then zeroes those pointers.
    OnExit();
    ResetRuntime();
    OnStart();
    resetRequest = 0;
  }
}
