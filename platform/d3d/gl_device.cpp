// The hardware device on OpenGL: fixed-function drawing into a framebuffer object of the back
// buffer's size through the window's own context, blitted to the window on Present.
//
// Direct3D puts pixel centres at integer coordinates and OpenGL at +0.5, so the projection maps
// x = -0.5 and y = -0.5 to the framebuffer's first column and row: row 0 of the framebuffer
// object is the back buffer's row 0 (memory order matches, and OpenGL's fill rule on a
// framebuffer object then treats Direct3D's top edges as the ones it includes). Present turns
// the picture upright while blitting it to the window.
#include <algorithm>

#include "platform/d3d/device_types.h"
#include "platform/d3d/gl_api.h"
#include "platform/d3d/presenter.h"
#include "platform/user/sdl_bridge.h"

namespace platform::d3d {
namespace {

// Keeps the picture in a texture attached to a framebuffer object and converts each batch of
// triangles into interleaved client-side vertices before drawing it. PrepareTarget has to succeed
// first: it creates the context, loads the entry points, sets the state that stays fixed and sizes
// the target. Later calls rely on that framebuffer staying bound with the scissor test on, so
// PresentTarget restores both after its blit. BackBufferLocking and BackBufferWritten carry pixels
// between the texture and the copy in memory, and boundTexture_ spares repeated texture binds.
struct GlVertex {
  float x, y;
  float u, v;
  uint8_t rgba[4];
};

// Factors without a case take the caller's fallback. DrawTriangles passes GL_ONE for the source
// and GL_ZERO for the destination, so with both unmatched the new colour simply replaces the old.
GLenum BlendFactor(DWORD blend, GLenum fallback) {
  switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return fallback;
  }
}

// The low four bits name the argument and higher bits are ignored. Whatever is not the texture,
// D3DTA_CURRENT included, reads the vertex's diffuse colour.
GLint Source(DWORD argument) {
  return (argument & 0x0F) == D3DTA_TEXTURE ? GL_TEXTURE : GL_PRIMARY_COLOR;
}

class OpenGlDevice final : public DeviceBase {
 public:
  OpenGlDevice() : DeviceBase(D3DDEVTYPE_HAL) {}

  void ForgetTexture(Texture& texture) override {
    if (texture.glName && MakeCurrent()) DeleteOwnName(texture);
    texture.glName = 0;
  }

 protected:
  HRESULT PrepareTarget() override {
    if (!context_) {
      SDL_Window* window = detail::SdlWindowOf(window_);
      if (!window) return D3DERR_NOTAVAILABLE;
      context_ = SDL_GL_CreateContext(window);
      if (!context_ || !gl_.Load()) return D3DERR_NOTAVAILABLE;
      SDL_GL_SetSwapInterval(0);
      SetFixedState();
      partCopy_.Load();
    }
    if (!MakeCurrent()) return D3DERR_NOTAVAILABLE;
    if (!framebuffer_) gl_.glGenFramebuffers(1, &framebuffer_);
    if (!colour_) gl_.glGenTextures(1, &colour_);
    width_ = static_cast<GLsizei>(backBuffer_.width);
    height_ = static_cast<GLsizei>(backBuffer_.height);
    gl_.glBindTexture(GL_TEXTURE_2D, colour_);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    boundTexture_ = 0;
    if (gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      return D3DERR_NOTAVAILABLE;
    gl_.glMatrixMode(GL_PROJECTION);
    gl_.glLoadIdentity();
    gl_.glOrtho(-0.5, width_ - 0.5, -0.5, height_ - 0.5, -1.0, 1.0);
    gl_.glViewport(0, 0, width_, height_);
    gl_.glDisable(GL_SCISSOR_TEST);
    gl_.glClearColor(0, 0, 0, 0);
    gl_.glClear(GL_COLOR_BUFFER_BIT);
    gl_.glEnable(GL_SCISSOR_TEST);
    return D3D_OK;
  }

  void ClearTarget(const PixelRect& rect, D3DCOLOR colour) override {
    if (!MakeCurrent()) return;
    Scissor(rect);
    gl_.glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                     (colour & 0xFF) / 255.0f, (colour >> 24) / 255.0f);
    gl_.glClear(GL_COLOR_BUFFER_BIT);
  }

  void DrawTriangles(const RasterVertex* vertices, size_t triangles, Texture* texture,
                     const PixelPipeline& pipeline, const PixelRect& clip,
                     const PixelRect& scissor) override {
    if (!MakeCurrent()) return;
    Scissor(Intersection(clip, scissor));
    BindTexture(texture);
    SetCombiner(pipeline);
    if (pipeline.blend) {
      gl_.glEnable(GL_BLEND);
      gl_.glBlendFunc(BlendFactor(pipeline.srcBlend, GL_ONE),
                      BlendFactor(pipeline.destBlend, GL_ZERO));
    } else {
      gl_.glDisable(GL_BLEND);
    }
    size_t count = triangles * 3;
    glVertices_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const RasterVertex& in = vertices[i];
      GlVertex& out = glVertices_[i];
      out.x = in.x;
      out.y = in.y;
      out.u = in.u;
      out.v = in.v;
      out.rgba[0] = static_cast<uint8_t>(in.diffuse >> 16);
      out.rgba[1] = static_cast<uint8_t>(in.diffuse >> 8);
      out.rgba[2] = static_cast<uint8_t>(in.diffuse);
      out.rgba[3] = static_cast<uint8_t>(in.diffuse >> 24);
    }
    const GlVertex* base = glVertices_.data();
    gl_.glVertexPointer(2, GL_FLOAT, sizeof(GlVertex), &base->x);
    gl_.glTexCoordPointer(2, GL_FLOAT, sizeof(GlVertex), &base->u);
    gl_.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GlVertex), base->rgba);
    gl_.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  }

  // The framebuffer object keeps the frame between Presents; the picture is blitted upright into
  // the window's back buffer and shown. A damaged part of a picture shown at its own size is
  // blitted and copied to the window alone where the window system can: the window holds the
  // rest. Otherwise the whole picture goes, since a swap leaves the back buffer undefined.
  HRESULT PresentTarget(const PixelRect* damage) override {
    SDL_Window* window = detail::SdlWindowOf(window_);
    if (!window || !MakeCurrent()) return D3DERR_INVALIDCALL;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A driver may take up a new size of the window only at the swap (Mesa's software one does
    // on a shrink): the first picture at a new size is shown twice, the second time in buffers
    // of the window's size.
    const bool resized = dw != drawableWidth_ || dh != drawableHeight_;
    drawableWidth_ = dw;
    drawableHeight_ = dh;
    gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.glDisable(GL_SCISSOR_TEST);
    gl_.glViewport(0, 0, dw, dh);
    FitRect fit = FitInside(width_, height_, dw, dh);
    bool oneToOne = fit.width == width_ && fit.height == height_;
    bool copied = false;
    if (damage && oneToOne && !resized && partCopy_.Available()) {
      const int left = fit.x + damage->left, right = fit.x + damage->right;
      const int top = dh - fit.y - damage->top, bottom = dh - fit.y - damage->bottom;
      gl_.glBlitFramebuffer(damage->left, damage->top, damage->right, damage->bottom, left, top,
                            right, bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      copied = partCopy_.Copy(left, bottom, right - left, top - bottom);
    }
    for (int shown = 0; !copied && shown < (resized ? 2 : 1); ++shown) {
      // Black borders where the picture does not reach.
      gl_.glClearColor(0, 0, 0, 1);
      gl_.glClear(GL_COLOR_BUFFER_BIT);
      gl_.glBlitFramebuffer(0, 0, width_, height_, fit.x, dh - fit.y, fit.x + fit.width,
                            dh - fit.y - fit.height, GL_COLOR_BUFFER_BIT,
                            oneToOne ? GL_NEAREST : GL_LINEAR);
      SDL_GL_SwapWindow(window);
    }
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.glViewport(0, 0, width_, height_);
    gl_.glEnable(GL_SCISSOR_TEST);
    return D3D_OK;
  }

  // Brings the memory copy up to date with what was drawn. Rows need no reversal, and with four
  // bytes per pixel the alignment of 4 adds no padding, so the rows fill backBuffer_.pixels
  // without gaps.
  void BackBufferLocking() override {
    if (!MakeCurrent()) return;
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, backBuffer_.pixels.data());
  }

  // The reverse of BackBufferLocking: puts the whole memory copy into the target texture, so
  // anything drawn between the two calls is overwritten.
  void BackBufferWritten() override {
    if (!MakeCurrent()) return;
    gl_.glBindTexture(GL_TEXTURE_2D, colour_);
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE,
                        backBuffer_.pixels.data());
    boundTexture_ = 0;
  }

  void Shutdown() override {
    if (context_ && MakeCurrent()) {
      if (framebuffer_) gl_.glDeleteFramebuffers(1, &framebuffer_);
      if (colour_) gl_.glDeleteTextures(1, &colour_);
      if (white_) gl_.glDeleteTextures(1, &white_);
      for (GLuint& blank : blank_)
        if (blank) gl_.glDeleteTextures(1, &blank);
    }
    if (context_) {
      if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(nullptr, nullptr);
      SDL_GL_DeleteContext(context_);
    }
    context_ = nullptr;
    blank_[0] = blank_[1] = 0;
  }

 private:
  // Each device has its own context and a thread has one current at a time. This fails when there
  // is no context yet or the SDL window is gone.
  bool MakeCurrent() {
    if (!context_) return false;
    if (SDL_GL_GetCurrentContext() == context_) return true;
    SDL_Window* window = detail::SdlWindowOf(window_);
    return window && SDL_GL_MakeCurrent(window, context_) == 0;
  }

  void SetFixedState() {
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glDisable(GL_LIGHTING);
    gl_.glDisable(GL_DITHER);
    gl_.glShadeModel(GL_SMOOTH);
    gl_.glMatrixMode(GL_MODELVIEW);
    gl_.glLoadIdentity();
    gl_.glEnable(GL_TEXTURE_2D);
    gl_.glEnableClientState(GL_VERTEX_ARRAY);
    gl_.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl_.glEnableClientState(GL_COLOR_ARRAY);
    gl_.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Stands in for a missing texture: texel reads give opaque white.
    const uint32_t white = 0xFFFFFFFF;
    gl_.glGenTextures(1, &white_);
    gl_.glBindTexture(GL_TEXTURE_2D, white_);
    // The default minification filter wants mipmap levels; with only level 0 the texture would be
    // incomplete and not be sampled.
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
  }

  // Takes top as it stands because row 0 is the framebuffer's lowest row. A rectangle turned
  // inside out, say left 50 and right 40, becomes an empty box; OpenGL would reject a negative
  // width and keep the previous box.
  void Scissor(const PixelRect& rect) {
    gl_.glScissor(rect.left, rect.top, std::max(rect.right - rect.left, 0),
                  std::max(rect.bottom - rect.top, 0));
  }

  // Uploads the texture's pixels when they changed since the last upload.
  void BindTexture(Texture* texture) {
    if (!texture) {
      if (boundTexture_ != white_) gl_.glBindTexture(GL_TEXTURE_2D, white_);
      boundTexture_ = white_;
      return;
    }
    if (texture->glVersion != texture->version) {
      if (AllTexelsZero(texture->Pixels()))
        UseBlank(*texture);
      else
        Upload(*texture);
      texture->glVersion = texture->version;
      texture->glStaleTop = texture->Pixels().height;
      texture->glStaleBottom = 0;
    }
    if (boundTexture_ != texture->glName) gl_.glBindTexture(GL_TEXTURE_2D, texture->glName);
    boundTexture_ = texture->glName;
  }

  static bool AllTexelsZero(const Image& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](uint32_t texel) { return texel == 0; });
  }

  // A texture whose texels are all zero is drawn with a shared 1 × 1 zero texture of its format:
  // nearest sampling with wrapping reads that one texel wherever a full copy would read a zero,
  // and the driver keeps no screen-sized copies of the empty tiles of text and picture layers.
  void UseBlank(Texture& texture) {
    const bool opaque = texture.Pixels().format == D3DFMT_X8R8G8B8;
    GLuint& blank = blank_[opaque ? 1 : 0];
    if (!blank) {
      const uint32_t zero = 0;
      gl_.glGenTextures(1, &blank);
      gl_.glBindTexture(GL_TEXTURE_2D, blank);
      boundTexture_ = blank;
      gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      gl_.glTexImage2D(GL_TEXTURE_2D, 0, opaque ? GL_RGB8 : GL_RGBA8, 1, 1, 0, GL_BGRA,
                       GL_UNSIGNED_BYTE, &zero);
    }
    DeleteOwnName(texture);
    texture.glName = blank;
  }

  void Upload(Texture& texture) {
    const Image& image = texture.Pixels();
    const bool fresh = texture.glName == 0 || IsBlank(texture.glName);
    if (fresh) gl_.glGenTextures(1, &texture.glName);
    if (boundTexture_ != texture.glName) gl_.glBindTexture(GL_TEXTURE_2D, texture.glName);
    boundTexture_ = texture.glName;
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLsizei w = static_cast<GLsizei>(image.width), h = static_cast<GLsizei>(image.height);
    if (fresh) {
      gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      // X8R8G8B8 keeps its top byte in memory; sampled, it reads as opaque. A8R8G8B8 asks for
      // the unsized RGBA format: a driver may then keep the BGRA bytes as they are, and later
      // uploads are plain copies (Mesa's software driver converts every texel of an RGBA8
      // texture, about five times the copy's cost).
      GLint internal = image.format == D3DFMT_X8R8G8B8 ? GL_RGB8 : GL_RGBA;
      gl_.glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                       image.pixels.data());
    } else {
      UploadStaleRows(texture);
    }
  }

  // Copies the rows written since the last upload into the bound texture's storage: a text or a
  // small picture redrawn into a large texture costs its own rows, not the whole texture.
  void UploadStaleRows(const Texture& texture) {
    const Image& image = texture.Pixels();
    UINT top = std::min(texture.glStaleTop, image.height);
    UINT bottom = std::min(texture.glStaleBottom, image.height);
    if (top >= bottom) {  // changed with no rows named: the whole texture
      top = 0;
      bottom = image.height;
    }
    gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(top),
                        static_cast<GLsizei>(image.width), static_cast<GLsizei>(bottom - top),
                        GL_BGRA, GL_UNSIGNED_BYTE,
                        image.pixels.data() + static_cast<size_t>(top) * image.width);
  }

  bool IsBlank(GLuint name) const { return name && (name == blank_[0] || name == blank_[1]); }

  // Deletes the texture's own OpenGL texture (not a shared blank one). The binding falls back to
  // the default texture, so the next bind must happen even when a new texture gets the same name.
  void DeleteOwnName(Texture& texture) {
    if (!texture.glName || IsBlank(texture.glName)) return;
    gl_.glDeleteTextures(1, &texture.glName);
    if (boundTexture_ == texture.glName) boundTexture_ = 0;
    texture.glName = 0;
  }

  void SetCombiner(const PixelPipeline& p) {
    // A disabled colour operation switches the stage off: the diffuse colour passes.
    bool off = p.colorOp == D3DTOP_DISABLE;
    SetChannel(GL_COMBINE_RGB, GL_SRC0_RGB, GL_SRC1_RGB, off ? D3DTOP_DISABLE : p.colorOp,
               p.colorArg1, p.colorArg2);
    SetChannel(GL_COMBINE_ALPHA, GL_SRC0_ALPHA, GL_SRC1_ALPHA, off ? D3DTOP_DISABLE : p.alphaOp,
               p.alphaArg1, p.alphaArg2);
  }

  // Sets one half of the combiner, colour or alpha. GL_REPLACE reads only source 0, which is why
  // D3DTOP_SELECTARG2 puts its second argument there; operations without a case, D3DTOP_DISABLE
  // among them, pass the diffuse value.
  void SetChannel(GLenum combine, GLenum src0, GLenum src1, DWORD op, DWORD arg1, DWORD arg2) {
    switch (op) {
      case D3DTOP_SELECTARG1:
        gl_.glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        gl_.glTexEnvi(GL_TEXTURE_ENV, src0, Source(arg1));
        break;
      case D3DTOP_SELECTARG2:
        gl_.glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        gl_.glTexEnvi(GL_TEXTURE_ENV, src0, Source(arg2));
        break;
      case D3DTOP_MODULATE:
        gl_.glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
        gl_.glTexEnvi(GL_TEXTURE_ENV, src0, Source(arg1));
        gl_.glTexEnvi(GL_TEXTURE_ENV, src1, Source(arg2));
        break;
      default:
        gl_.glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        gl_.glTexEnvi(GL_TEXTURE_ENV, src0, GL_PRIMARY_COLOR);
        break;
    }
  }

  GlApi gl_;
  SDL_GLContext context_ = nullptr;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint white_ = 0;
  GLuint blank_[2] = {0, 0};  // the zero textures of A8R8G8B8 and of X8R8G8B8
  GLuint boundTexture_ = 0;
  GLsizei width_ = 0;
  GLsizei height_ = 0;
  std::vector<GlVertex> glVertices_;
  WindowPartCopy partCopy_;
  int drawableWidth_ = 0, drawableHeight_ = 0;  // at the last Present
};

}  // namespace

// The object starts without a context; PrepareTarget makes it once there is a window to draw to.
DeviceBase* NewOpenGlDevice() { return new OpenGlDevice; }

}  // namespace platform::d3d
