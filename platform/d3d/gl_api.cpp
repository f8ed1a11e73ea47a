// Loading of the OpenGL entry points and the one-time check that OpenGL can be had at all.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/d3d/device_types.h"
#include "platform/d3d/gl_api.h"
#include "platform/user/sdl_bridge.h"

namespace platform::d3d {

// Resolves OpenGL entry points at run time and reports whether the current context can serve the
// device. Both loaders query whatever context is current on the calling thread, so one must be
// made current first. GlApi::Load is a hard requirement, while a false from WindowPartCopy::Load
// only makes Copy refuse. OpenGlAvailable runs GlApi::Load against a throwaway context and keeps
// the answer for the life of the process.
bool GlApi::Load() {
#define SORVANE_GL_LOAD(name)                                                     \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name));          \
  if (!name) return false;
  SORVANE_GL_FUNCTIONS(SORVANE_GL_LOAD)
#undef SORVANE_GL_LOAD
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  // "4.6.0 Mesa" gives 4 and 6, and the rest is ignored. An OpenGL ES string starts with letters,
  // so no number matches and the load fails.
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 2 || (major == 2 && minor >= 1);
}

bool WindowPartCopy::Load() {
  // Cleared first so that every early return leaves Available() false, even after an earlier
  // successful load.
  copy_ = nullptr;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  using CurrentContext = void* (*)();
  using QueryContext = int (*)(void* display, void* context, int attribute, int* value);
  using QueryExtensions = const char* (*)(void* display, int screen);
  auto context = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
  auto query = reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
  auto extensions =
      reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  currentDisplay_ = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
  currentDrawable_ =
      reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  if (!context || !query || !extensions || !currentDisplay_ || !currentDrawable_) return false;
  // An EGL context on X11 has no GLX context current.
  void* display = currentDisplay_();
  void* current = context();
  if (!display || !current) return false;
  constexpr int kGlxScreen = 0x800C;  // GLX_SCREEN, GLX 1.3
  int screen = 0;
  if (query(display, current, kGlxScreen, &screen) != 0) return false;
  const char* names = extensions(display, screen);
  if (!names) return false;
  // Names are separated by spaces; one may be the start of another.
  const std::string_view wanted = "GLX_MESA_copy_sub_buffer";
  bool found = false;
  for (std::string_view rest = names; !rest.empty() && !found;) {
    const size_t end = std::min(rest.find(' '), rest.size());
    found = rest.substr(0, end) == wanted;
    // Skips the name and its space. After the last name end + 1 passes the size, so the clamp
    // empties the view and ends the loop.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  // GLX may return a non-null pointer for a function the driver lacks, so the extension name
  // decides before the pointer is fetched.
  if (!found) return false;
  copy_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  return copy_ != nullptr;
}

bool WindowPartCopy::Copy(int x, int y, int width, int height) const {
  if (!copy_) return false;
  void* display = currentDisplay_();
  const unsigned long drawable = currentDrawable_();
  if (!display || drawable == 0) return false;
  copy_(display, drawable, x, y, width, height);
  return true;
}

bool OpenGlAvailable() {
  static std::once_flag once;
  static bool available = false;
  // Concurrent first callers wait here for the result; a failure is kept too and not retried.
  std::call_once(once, [] {
    if (!detail::EnsureSdlVideo() || detail::HeadlessVideo()) return;
    SDL_Window* window =
        SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      GlApi api;
      available = api.Load();
      // The context is released before it is deleted, and the window outlives both steps.
      SDL_GL_MakeCurrent(window, nullptr);
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  });
  return available;
}

}  // namespace platform::d3d
