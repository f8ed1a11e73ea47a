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

}  // namespace platform::d3d
