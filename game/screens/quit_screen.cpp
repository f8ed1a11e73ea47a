/*
 * Sends WM_CLOSE whatever the phase, since all the methods go through Enter.
 */
#include "game/screens/quit_screen.h"

#include "game/game_application.h"

void QuitScreen::Enter() { SendMessageA(theApp.hwnd, WM_CLOSE, 0, 0); }
void QuitScreen::Interact() { Enter(); }
void QuitScreen::Leave() { Enter(); }

bool QuitScreen::RunFrame(int phase) {
  Enter();
  return true;
}
