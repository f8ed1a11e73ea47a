// The game window's procedure: the mouse state the screens read, the accelerator commands, the
// display-mode toggle, the exit question, and keeping the screen saver and the input method away.
#include "game/config_button.h"
#include "game/game_application.h"
#include "game/help_overlay_state.h"

namespace {

// Button is 0 left, 1 middle, 2 right. A release leaves pressed set, so a click whose down and up
// both arrive before the state is read still shows: down 0, pressed 1, released 1. A new press
// clears released.
void SetButton(MouseState& mouse, int button, bool down) {
  mouse.changed[button] = 1;
  mouse.down[button] = down ? 1 : 0;
  mouse.released[button] = down ? 0 : 1;
  if (down) mouse.pressed[button] = 1;
}

}  // namespace

// The button marks are taken from fullscreen after the switch, not from the mode asked for, and
// exactly one of the two is 'c'.
void GameApplication::ToggleDisplayMode() {
  SetFullscreen(fullscreen ? 0 : 1);
  screenModeChanged = 1;
  configButtonState[ConfigButton::ScreenFull] = fullscreen ? 'c' : 'n';
  configButtonState[ConfigButton::ScreenWindow] = fullscreen ? 'n' : 'c';
}

LRESULT GameApplication::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The exit question where it is to be asked; true when the program may close.
  auto exitConfirmed = [&] {
    // Only Ask opens the dialog; every other state counts as consent. A refusal puts Ask back, so
    // the next attempt asks again.
    if (exitConfirmState != ExitConfirmState::Ask) return true;
    exitConfirmState = ExitConfirmState::Asking;
    if (AskYesNo(window, exitConfirmQuestion, exitConfirmCaption) != IDYES) {
      exitConfirmState = ExitConfirmState::Ask;
      return false;
    }
    exitConfirmState = ExitConfirmState::Confirmed;
    return true;
  };
  switch (msg) {
    case WM_MOUSEMOVE:
      mouse.x = LOWORD(lParam);
      mouse.y = HIWORD(lParam);
      mouse.moved = 1;
      return 0;
    case WM_LBUTTONDOWN:
      SetButton(mouse, 0, true);
      return 0;
    case WM_MBUTTONDOWN:
      SetButton(mouse, 1, true);
      return 0;
    case WM_RBUTTONDOWN:
      SetButton(mouse, 2, true);
      return 0;
    case WM_LBUTTONUP:
      SetButton(mouse, 0, false);
      return 0;
    case WM_MBUTTONUP:
      SetButton(mouse, 1, false);
      return 0;
    case WM_RBUTTONUP:
      SetButton(mouse, 2, false);
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel message carries the pointer in screen coordinates.
      POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window, &point);
      mouse.x = point.x;
      mouse.y = point.y;
      // Signed, 120 per notch and positive away from the user; a later message replaces the value
      // instead of adding to it.
      mouse.wheel = GET_WHEEL_DELTA_WPARAM(wParam);
      return 0;
    }
    case WM_SETFOCUS:
      hasFocus = 1;
      return 0;
    case WM_KILLFOCUS:
      hasFocus = 0;
      return 0;
    case WM_CLOSE:
      // The message stops here, so a refused close leaves the window as it was; the default
      // handling would destroy it.
      if (exitConfirmed()) PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_COMMAND: {
      const WORD command = LOWORD(wParam);
      if (command == static_cast<WORD>(AcceleratorCommand::Exit) || command == kExitMenuCommand) {
        // The posted WM_CLOSE runs exitConfirmed again, which passes without a second question
        // because the state is Confirmed by now.
        if (exitConfirmed()) PostMessageA(window, WM_CLOSE, 0, 0);
      } else if (command == static_cast<WORD>(AcceleratorCommand::ToggleFullscreen)) {
        ToggleDisplayMode();
      } else if (command == static_cast<WORD>(AcceleratorCommand::Help)) {
        if (helpOverlayActive == 0) {
          helpOverlayState = HelpOverlayState::Open;
          helpOverlayActive = 1;
        } else {
          // helpOverlayActive stays set here: until it is 0 again, each further help command
          // requests Close, not Open.
          helpOverlayState = HelpOverlayState::Close;
        }
      }
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      // Not passed on: the window is never maximised.
      ToggleDisplayMode();
      return 0;
    case WM_SYSCOMMAND:
      if (wParam == SC_MAXIMIZE) {
        ToggleDisplayMode();
        return DefWindowProcA(window, msg, wParam, lParam);
      }
      // Answering 0 without the default handling keeps the screen saver and the monitor's power
      // saving from starting.
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
      return DefWindowProcA(window, msg, wParam, lParam);
    case WM_KEYDOWN:
      return 0;
    case WM_IME_NOTIFY: {
      HIMC context = ImmGetContext(window);
      // Every notification closes the input method again, so it does not stay open over the game.
      ImmSetOpenStatus(context, FALSE);
      ImmReleaseContext(window, context);
      return 0;
    }
    default:
      return DefWindowProcA(window, msg, wParam, lParam);
  }
}
