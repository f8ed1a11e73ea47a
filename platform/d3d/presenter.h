// Showing a back buffer in its window: the desktop display mode, windowed and desktop
// full-screen modes, the fitted and centred picture with black borders, and the mapping of mouse
// positions back to back-buffer pixels. Only platform/d3d/ includes this header.
#pragma once

#include <SDL.h>

#include "platform/d3d/resources.h"
#include "platform/d3d/software_rasterizer.h"

namespace platform::d3d {

// The desktop mode of the default display: SDL's size (1024 x 768 on the dummy driver),
// D3DFMT_X8R8G8B8, SDL's refresh rate or 60 when SDL does not know it.
bool DesktopDisplayMode(D3DDISPLAYMODE* mode);

// Where a back buffer of bw x bh is shown in an area of aw x ah: scaled to fit, keeping its
// shape, centred.
struct FitRect {
  int x = 0, y = 0, width = 0, height = 0;
};
FitRect FitInside(int bw, int bh, int aw, int ah);

// Puts the window into desktop full screen or back to a window, and makes mouse positions over
// it reach the game in back-buffer pixels.
void ApplyPresentationMode(HWND window, bool windowed, UINT backBufferWidth,
                           UINT backBufferHeight);
// The device goes: positions pass unchanged again.
void RemovePresentation(HWND window);

// Copies the back buffer into the window's SDL surface, fitted with black borders, and shows it.
// With `damage`, the surface holds the rest of the picture already: when the back buffer is
// shown at its own size, only that part is copied and shown.
bool PresentToWindowSurface(SDL_Window* window, const Image& backBuffer,
                            const PixelRect* damage = nullptr);

}  // namespace platform::d3d
