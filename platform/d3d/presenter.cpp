// Presentation of a back buffer in its SDL window.
#include "platform/d3d/presenter.h"

#include <algorithm>

#include "platform/user/sdl_bridge.h"

namespace platform::d3d {
namespace {

// Shows a back buffer in an SDL window and maps the mouse back through the same fit. FitInside is
// the shared geometry: PresentToWindowSurface scales the picture into its rectangle, and the
// mapper that ApplyPresentationMode installs inverts it at each event, until RemovePresentation
// takes the mapper away. Rounding down matters in that inversion, because division toward zero
// would pull positions just left of or above the picture onto its first pixel.
int64_t FloorDiv64(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

bool DesktopDisplayMode(D3DDISPLAYMODE* mode) {
  if (!detail::EnsureSdlVideo()) return false;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0)
    return false;
  mode->Width = static_cast<UINT>(desktop.w);
  mode->Height = static_cast<UINT>(desktop.h);
  mode->RefreshRate = desktop.refresh_rate > 0 ? static_cast<UINT>(desktop.refresh_rate) : 60;
  mode->Format = D3DFMT_X8R8G8B8;
  return true;
}

// 640 x 480 in 1920 x 1080 is limited by the height: the height becomes 1080, the width 1440 and x
// 240. A side of 0 or less gives an all-zero rectangle, which the mouse mapper tests for.
FitRect FitInside(int bw, int bh, int aw, int ah) {
  FitRect fit;
  if (bw <= 0 || bh <= 0 || aw <= 0 || ah <= 0) return fit;
  // Whichever side limits the scale spans the area; the other is rounded to the nearest pixel.
  if (static_cast<int64_t>(aw) * bh <= static_cast<int64_t>(ah) * bw) {
    fit.width = aw;
    fit.height = static_cast<int>((static_cast<int64_t>(bh) * aw * 2 + bw) / (2 * bw));
  } else {
    fit.height = ah;
    fit.width = static_cast<int>((static_cast<int64_t>(bw) * ah * 2 + bh) / (2 * bh));
  }
  // A very flat picture can round to nothing: 1000 x 1 in 100 x 100 gives height 0, raised to 1
  // here.
  fit.width = std::clamp(fit.width, 1, aw);
  fit.height = std::clamp(fit.height, 1, ah);
  fit.x = (aw - fit.width) / 2;
  fit.y = (ah - fit.height) / 2;
  return fit;
}

void ApplyPresentationMode(HWND window, bool windowed, UINT backBufferWidth,
                           UINT backBufferHeight) {
  SDL_Window* sdl = detail::SdlWindowOf(window);
  if (!sdl) return;
  SDL_SetWindowFullscreen(sdl, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  int bw = static_cast<int>(backBufferWidth), bh = static_cast<int>(backBufferHeight);
  // The window is looked up at each event, so a mapper never outlives the window it measures.
  detail::SetMouseMapper(window, [window, bw, bh, windowed](int& x, int& y) {
    SDL_Window* current = detail::SdlWindowOf(window);
    if (!current) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(current, &ww, &wh);
    if (ww == bw && wh == bh) return;
    FitRect fit = FitInside(bw, bh, ww, wh);
    if (fit.width <= 0 || fit.height <= 0) return;
    // With a 640-wide buffer shown 1440 wide at x 240, position 960 maps to 320 and 239 to -1,
    // outside the picture.
    x = static_cast<int>(FloorDiv64(static_cast<int64_t>(x - fit.x) * bw, fit.width));
    y = static_cast<int>(FloorDiv64(static_cast<int64_t>(y - fit.y) * bh, fit.height));
    // A full-screen mode of the back buffer's own size has no borders to point at.
    if (!windowed) {
      x = std::clamp(x, 0, bw - 1);
      y = std::clamp(y, 0, bh - 1);
    }
  });
}

void RemovePresentation(HWND window) {
  if (detail::SdlWindowOf(window)) detail::SetMouseMapper(window, nullptr);
}

bool PresentToWindowSurface(SDL_Window* window, const Image& backBuffer, const PixelRect* damage) {
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (!screen || backBuffer.pixels.empty()) return false;
  // Wraps the back buffer's memory without copying it, so freeing source leaves the pixels alone.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(backBuffer.pixels.data()), static_cast<int>(backBuffer.width),
      static_cast<int>(backBuffer.height), 32, backBuffer.Pitch(), SDL_PIXELFORMAT_ARGB8888);
  if (!source) return false;
  // SDL blends surfaces with an alpha channel by default; the back buffer's alpha must not mix in
  // what the window showed before.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  bool ok;
  // Damage is given in back-buffer pixels, so it is used only at equal sizes; a scaled picture is
  // redrawn whole.
  if (screen->w == source->w && screen->h == source->h && damage) {
    SDL_Rect part = {damage->left, damage->top, damage->right - damage->left,
                     damage->bottom - damage->top};
    SDL_Rect target = part;  // the blit may change it
    ok = SDL_BlitSurface(source, &part, screen, &target) == 0;
    SDL_FreeSurface(source);
    return ok && SDL_UpdateWindowSurfaceRects(window, &part, 1) == 0;
  }
  if (screen->w == source->w && screen->h == source->h) {
    ok = SDL_BlitSurface(source, nullptr, screen, nullptr) == 0;
  } else {
    FitRect fit = FitInside(source->w, source->h, screen->w, screen->h);
    // Blackens the borders, which the scaled blit below does not cover.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Rect target = {fit.x, fit.y, fit.width, fit.height};
    ok = SDL_BlitScaled(source, nullptr, screen, &target) == 0;
  }
  SDL_FreeSurface(source);
  return ok && SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace platform::d3d
