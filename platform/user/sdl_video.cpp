// Start-up of SDL's video subsystem, which also brings up its event queue. The driver is chosen
// here rather than left to SDL: SDL would fall back to its offscreen driver where no display
// can be opened, and the game would run on where nobody can see it. A headless driver (dummy,
// offscreen) runs only when SDL_VIDEODRIVER names it.
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/user/sdl_bridge.h"

namespace platform::detail {
namespace {

// The drivers that show windows on a display, in the order SDL itself prefers them.
constexpr const char* kDisplayDrivers[] = {"x11", "wayland"};

bool IsHeadlessDriver(const char* name) {
  return name && (SDL_strcasecmp(name, "dummy") == 0 || SDL_strcasecmp(name, "offscreen") == 0);
}

const char* ChosenDriver() {
  const char* name = std::getenv("SDL_VIDEODRIVER");
  return name && name[0] != '\0' ? name : nullptr;
}

bool StartVideo() {
  if (const char* chosen = ChosenDriver()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    std::fprintf(stderr, "The video driver \"%s\" that SDL_VIDEODRIVER names cannot start: %s\n",
                 chosen, SDL_GetError());
    return false;
  }
  std::string failures;
  for (const char* driver : kDisplayDrivers) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    failures += std::string(failures.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
  }
  // Nothing can be shown and nothing could be asked: say why and end, as a program of the
  // desktop does when it finds no desktop.
  std::fprintf(stderr,
               "No display to show the game on (%s).\n"
               "Start the game in a graphical session, where DISPLAY or WAYLAND_DISPLAY is set.\n",
               failures.c_str());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

bool EnsureSdlVideo() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    // Interrupts end the program as they would on the original platform, instead of becoming
    // SDL_QUIT events that nobody asked for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ready = StartVideo();
  });
  return ready;
}

bool HeadlessVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return IsHeadlessDriver(SDL_GetCurrentVideoDriver());
  return IsHeadlessDriver(ChosenDriver());
}

}  // namespace platform::detail
