// Presentation: the picture in the window's surface, desktop full screen, and mouse positions
// mapped back to back-buffer pixels.
#include <algorithm>
#include <string>

#include "d3d_test_support.h"
#include "platform/testing/platform.h"

namespace d3d_test {
namespace {

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(set.device, nullptr);
    platform::testing::SetWindowFocus(set.window, true);
    PumpMouseMove();
  }
  void TearDown() override { platform::testing::ResetD3dTestHooks(); }

  // The SDL window behind the test window: the one with its caption (only one lives at a time).
  static SDL_Window* Sdl() {
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; id < 4096; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id))
        if (std::string(SDL_GetWindowTitle(w)) == "d3d test") found = w;
    return found;
  }

  POINT MoveTo(int x, int y) {
    platform::testing::InjectMouseMove(x, y);
    return PumpMouseMove();
  }

  // Fills the back buffer with a pattern and presents it.
  void PresentPattern() {
    set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    D3DRECT corner = {0, 0, 400, 300};
    set.device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }

  DeviceSet set{D3DDEVTYPE_REF};
};

uint32_t SurfacePixel(SDL_Surface* surface, int x, int y) {
  uint32_t raw = *reinterpret_cast<uint32_t*>(static_cast<BYTE*>(surface->pixels) +
                                              y * surface->pitch + x * 4);
  Uint8 r, g, b;
  SDL_GetRGB(raw, surface->format, &r, &g, &b);
  return static_cast<uint32_t>(r) << 16 | g << 8 | b;
}

// A window wider than the back buffer shows it 1:1 in the middle with black bars, and the
// mouse over it reaches the game in back-buffer pixels.
TEST_F(PresentationTest, WindowedPictureIsFittedAndMouseMapped) {
  SetWindowPos(set.window, nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER);
  PresentPattern();
  SDL_Window* window = Sdl();
  ASSERT_NE(window, nullptr);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->w, 1000);
  EXPECT_EQ(SurfacePixel(surface, 50, 300), 0x000000u);
  EXPECT_EQ(SurfacePixel(surface, 100, 0), 0xFF0000u);
  EXPECT_EQ(SurfacePixel(surface, 899, 599), 0x00FF00u);
  EXPECT_EQ(SurfacePixel(surface, 950, 300), 0x000000u);
  POINT p = MoveTo(500, 300);
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 300);
}

// Full screen is SDL's desktop full screen with the 800 x 600 back buffer kept; going back to a
// window restores it. (The dummy driver leaves the window its size, so the scaled picture and the
// mouse mapping are checked with a larger window above: both modes share that path.)
TEST_F(PresentationTest, FullScreenScalesToTheDesktop) {
  D3DPRESENT_PARAMETERS full = WindowedParameters(set.window);
  full.Windowed = FALSE;
  full.SwapEffect = D3DSWAPEFFECT_COPY;
  full.FullScreen_RefreshRateInHz = 60;
  full.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  ASSERT_EQ(set.device->Reset(&full), D3D_OK);
  SDL_Window* window = Sdl();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  D3DSURFACE_DESC desc;
  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(set.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  backBuffer->GetDesc(&desc);
  backBuffer->Release();
  EXPECT_EQ(desc.Width, 800u);
  EXPECT_EQ(desc.Height, 600u);
  PresentPattern();
  D3DPRESENT_PARAMETERS windowed = WindowedParameters(set.window);
  ASSERT_EQ(set.device->Reset(&windowed), D3D_OK);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  D3DDISPLAYMODE mode;
  EXPECT_EQ(set.device->GetDisplayMode(&mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

}  // namespace
}  // namespace d3d_test
