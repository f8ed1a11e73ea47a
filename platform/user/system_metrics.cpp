// System metrics. Window frames belong to the window system, so every frame, border and caption
// measure is 0; the screen is SDL's desktop display mode (800 x 600 when SDL cannot tell).
#include "platform/user/state.h"

int GetSystemMetrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  SDL_DisplayMode mode;
  bool known = platform::detail::EnsureSdlVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0;
  if (index == SM_CXSCREEN) return known ? mode.w : 800;
  return known ? mode.h : 600;
}
