// The OpenGL entry points the OpenGL device uses, loaded through SDL from the context's own
// library, so nothing links against OpenGL directly. Only platform/d3d/ includes this header.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

namespace platform::d3d {

#define SORVANE_GL_FUNCTIONS(X) \
  X(glGetString)                \
  X(glGetError)                 \
  X(glViewport)                 \
  X(glScissor)                  \
  X(glEnable)                   \
  X(glDisable)                  \
  X(glClearColor)               \
  X(glClear)                    \
  X(glBlendFunc)                \
  X(glMatrixMode)               \
  X(glLoadIdentity)             \
  X(glOrtho)                    \
  X(glGenTextures)              \
  X(glDeleteTextures)           \
  X(glBindTexture)              \
  X(glTexImage2D)               \
  X(glTexSubImage2D)            \
  X(glTexParameteri)            \
  X(glTexEnvi)                  \
  X(glPixelStorei)              \
  X(glReadPixels)               \
  X(glEnableClientState)        \
  X(glVertexPointer)            \
  X(glColorPointer)             \
  X(glTexCoordPointer)          \
  X(glDrawArrays)               \
  X(glShadeModel)               \
  X(glGenFramebuffers)          \
  X(glDeleteFramebuffers)       \
  X(glBindFramebuffer)          \
  X(glFramebufferTexture2D)     \
  X(glCheckFramebufferStatus)   \
  X(glBlitFramebuffer)

struct GlApi {
#define SORVANE_GL_DECLARE(name) decltype(&::name) name = nullptr;
  SORVANE_GL_FUNCTIONS(SORVANE_GL_DECLARE)
#undef SORVANE_GL_DECLARE

  // With the context current: true when every entry point exists and the context offers at
  // least OpenGL 2.1 with framebuffer objects.
  bool Load();
};

// Copying part of a window's back buffer to the window without a swap, where the window system
// offers it: GLX with GLX_MESA_copy_sub_buffer (Mesa's drivers have it). Elsewhere it is not
// available and the device presents whole frames.
class WindowPartCopy {
 public:
  // With a GLX context current on an X11 window: true when the copy is available.
  bool Load();
  bool Available() const { return copy_ != nullptr; }
  // Copies [x, x + width) x [y, y + height) of the current drawable's back buffer to its window;
  // y counts from the bottom row up, as glReadPixels does. False when it could not be done.
  bool Copy(int x, int y, int width, int height) const;

 private:
  using CurrentDisplay = void* (*)();
  using CurrentDrawable = unsigned long (*)();
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                 int height);
  CurrentDisplay currentDisplay_ = nullptr;
  CurrentDrawable currentDrawable_ = nullptr;
  CopySubBuffer copy_ = nullptr;
};

}  // namespace platform::d3d
