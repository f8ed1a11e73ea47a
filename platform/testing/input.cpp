// Test controls for focus and input. Input goes in as SDL events, so the normal pump turns it
// into messages and shows it to the event observers.
#include <mutex>

#include "platform/testing/platform.h"
#include "platform/user/state.h"

namespace platform::detail {
namespace {

// Where the injected pointer is, in the main window's pixels.
struct InjectedPointer {
  int x = 0;
  int y = 0;
  Uint32 buttons = 0;
} injected;

// The focused window comes first, then the main window; 0 stands for no SDL window.
Uint32 TargetWindowId() {
  HWND hwnd = FocusWindow() ? FocusWindow() : MainWindow();
  SDL_Window* window = SdlWindowOf(hwnd);
  return window ? SDL_GetWindowID(window) : 0;
}

// Without SDL video the event is dropped. SDL_PushEvent copies the event into its queue, so the
// callers can pass a local.
void Push(SDL_Event& event) {
  if (!EnsureSdlVideo()) return;
  event.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}

}  // namespace

// The next injected move is then measured from (0, 0) with no buttons held.
void ResetInjectedInput() { injected = {}; }

}  // namespace platform::detail

namespace platform::testing {

using namespace detail;

void SetWindowFocus(HWND hwnd, bool focused) {
  if (focused && WindowExists(hwnd))
    ChangeFocus(hwnd);
  else if (!focused && FocusWindow() == hwnd)
    ChangeFocus(nullptr);
}

void InjectKey(int sdlScancode, bool down, bool alt) {
  // Checked before the cast, since the value is used as a scancode for the key lookup below.
  if (sdlScancode <= SDL_SCANCODE_UNKNOWN || sdlScancode >= SDL_NUM_SCANCODES) return;
  SDL_Event event = {};
  event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = TargetWindowId();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
  event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
  event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
  Push(event);
}

void InjectMouseMove(int x, int y) {
  SDL_Event event = {};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.windowID = TargetWindowId();
  event.motion.state = injected.buttons;
  event.motion.x = x;
  event.motion.y = y;
  // The relative motion needs the old position, so injected is updated only afterwards: from (10,
  // 10) to (15, 8) gives 5 and -2.
  event.motion.xrel = x - injected.x;
  event.motion.yrel = y - injected.y;
  injected.x = x;
  injected.y = y;
  Push(event);
}

void InjectMouseButton(int button, bool down, int x, int y) {
  if (button < SDL_BUTTON_LEFT || button > SDL_BUTTON_RIGHT) return;
  SDL_Event event = {};
  event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = TargetWindowId();
  event.button.button = static_cast<Uint8>(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  // No motion event is pushed for the jump to the click's position, but the next InjectMouseMove
  // measures from here.
  injected.x = x;
  injected.y = y;
  // Keeps the held buttons as a mask for later motion events. Left down gives 1, right down as
  // well gives 5, and releasing left leaves 4.
  injected.buttons = down ? (injected.buttons | SDL_BUTTON(button))
                          : (injected.buttons & ~SDL_BUTTON(button));
  Push(event);
}

void InjectMouseWheel(int clicks) {
  SDL_Event event = {};
  event.wheel.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = TargetWindowId();
  event.wheel.y = clicks;
  event.wheel.preciseY = static_cast<float>(clicks);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  // The wheel event has no position of its own to be given, so it happens where the last move or
  // click left the pointer.
  event.wheel.mouseX = injected.x;
  event.wheel.mouseY = injected.y;
  Push(event);
}

void InjectWindowClose() {
  SDL_Event event = {};
  event.window.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  // The close request goes to the focused window if there is one, which need not be the main
  // window.
  event.window.windowID = TargetWindowId();
  Push(event);
}

}  // namespace platform::testing
