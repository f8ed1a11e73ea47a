// Loading of the OpenGL entry points and the one-time check that OpenGL can be had at all.
#include <cstdio>
#include <mutex>

#include "platform/d3d/device_types.h"
#include "platform/d3d/gl_api.h"
#include "platform/user/sdl_bridge.h"

namespace platform::d3d {

// Fills the table one entry point at a time, giving up at the first that is missing, then checks
// the version of the current context. OpenGlAvailable runs this once per process against a small
// hidden window and keeps the answer.
bool GlApi::Load() {
#define SORVANE_GL_LOAD(name)                                                     \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name));          \
  if (!name) return false;
  SORVANE_GL_FUNCTIONS(SORVANE_GL_LOAD)
#undef SORVANE_GL_LOAD
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  // A version string beginning 2.1 or 3.0 passes and 2.0 fails.
  return major > 2 || (major == 2 && minor >= 1);
}

bool OpenGlAvailable() {
  static std::once_flag once;
  static bool available = false;
  std::call_once(once, [] {
    // An early return still completes call_once, so a failed attempt is remembered as false and
    // not retried.
    if (!detail::EnsureSdlVideo() || detail::HeadlessVideo()) return;
    SDL_Window* window =
        SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      GlApi api;
      available = api.Load();
      SDL_GL_MakeCurrent(window, nullptr);
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  });
  return available;
}

}  // namespace platform::d3d
