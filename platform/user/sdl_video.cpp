// Start-up of SDL's video subsystem, which also brings up its event queue.
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/user/sdl_bridge.h"

namespace platform::detail {
namespace {

bool IsHeadlessDriver(const char* name) {
  return name && (SDL_strcasecmp(name, "dummy") == 0 || SDL_strcasecmp(name, "offscreen") == 0);
}

}  // namespace

bool EnsureSdlVideo() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    // Interrupts end the program as they would on the original platform, instead of becoming
    // SDL_QUIT events that nobody asked for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  });
  return ready;
}

bool HeadlessVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return IsHeadlessDriver(SDL_GetCurrentVideoDriver());
  return IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"));
}

}  // namespace platform::detail
