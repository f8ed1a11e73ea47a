// What the Direct3D tests share: a window and a device made as the game makes them, quads in the
// game's vertex format, test scenes, frame read-back and PNG output of frames.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "platform/testing/d3d.h"
#include "platform/windows.h"

namespace d3d_test {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
static_assert(sizeof(Vertex) == 28);

// A frame as 0xAARRGGBB pixels, row after row.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// An 800 x 600 window of the user layer (with OpenGL when the video driver has it).
HWND CreateTestWindow();

// Handles every waiting message and returns the client position of the last WM_MOUSEMOVE the
// test window received ({-1, -1}: none).
POINT PumpMouseMove();

// The game's windowed presentation parameters for the window.
D3DPRESENT_PARAMETERS WindowedParameters(HWND window);

// Direct3D object, window and device; the device is null when creation failed.
struct DeviceSet {
  IDirect3D8* direct3d = nullptr;
  HWND window = nullptr;
  IDirect3DDevice8* device = nullptr;
  IDirect3DVertexBuffer8* quad = nullptr;  // 168 bytes, as the sprite renderer has it
  HRESULT created = E_FAIL;

  explicit DeviceSet(D3DDEVTYPE type);
  ~DeviceSet();
  DeviceSet(const DeviceSet&) = delete;
  DeviceSet& operator=(const DeviceSet&) = delete;
};

// The render state the sprite renderer sets before each layer group.
void SetSpriteState(IDirect3DDevice8* device);

// A texture of w x h whose texels are given by `texel(x, y)`.
IDirect3DTexture8* MakeTexture(IDirect3DDevice8* device, int w, int h,
                               const std::function<uint32_t(int, int)>& texel,
                               D3DFORMAT format = D3DFMT_A8R8G8B8);

// Draws one quad as the sprite renderer does: four vertices TL, TR, BL, BR written into the
// first 112 bytes of `buffer`, drawn as a strip of two triangles.
HRESULT DrawQuad(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer,
                 IDirect3DTexture8* texture, const Vertex (&corners)[4]);
// An axis-aligned quad from (x0, y0) to (x1, y1) with texture coordinates (u0, v0)-(u1, v1).
HRESULT DrawRectQuad(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer,
                     IDirect3DTexture8* texture, float x0, float y0, float x1, float y1, float u0,
                     float v0, float u1, float v1, D3DCOLOR diffuse);

Frame ReadBackBuffer(IDirect3DDevice8* device);

// Writes the frame as an RGBA PNG under the build tree's d3d_frames/ and returns the path.
std::string WriteFramePng(const std::string& name, const Frame& frame);

// A test image with a distinct value in every pixel (opaque).
uint32_t DistinctTexel(int x, int y);

// round(a * b / 255)
uint32_t Mul255(uint32_t a, uint32_t b);
// src over dst with the source's alpha, each channel rounded.
uint32_t BlendOver(uint32_t src, uint32_t dst);

// The scenes that both device types draw. Each clears and draws one frame (not presented).
struct Scene {
  const char* name;
  std::function<void(IDirect3DDevice8*, IDirect3DVertexBuffer8*)> draw;
};
const std::vector<Scene>& Scenes();

}  // namespace d3d_test

namespace d3d_test {

// A still screen with a moving click icon, as a waiting message shows it: a clear, a stretched
// picture over the whole back buffer, a small cleared rectangle, a half-transparent window, the
// icon (one 32 x 29 cell of a two-cell texture) and, when asked, one more quad. Each field below
// is one way the next frame may differ.
struct IdleScene {
  int iconCell = 0;
  float iconX = 700.0f;
  D3DCOLOR windowColour = 0x80204060;
  D3DCOLOR markColour = 0xFF00FF00;  // the small cleared rectangle
  DWORD iconViewportWidth = kWidth;  // the icon's draw is clipped to it
  bool extraQuad = false;
  bool clears = true;  // the frame starts with a clear of the whole target
};

// The scene's textures on one device.
struct IdleSceneTextures {
  IDirect3DTexture8* picture = nullptr;
  IDirect3DTexture8* icon = nullptr;
  explicit IdleSceneTextures(IDirect3DDevice8* device);
  ~IdleSceneTextures();
  IdleSceneTextures(const IdleSceneTextures&) = delete;
  IdleSceneTextures& operator=(const IdleSceneTextures&) = delete;
};

// Draws the scene (not presented).
void DrawIdleScene(IDirect3DDevice8* device, IDirect3DVertexBuffer8* quad,
                   const IdleSceneTextures& textures, const IdleScene& scene);

}  // namespace d3d_test

namespace d3d_test {

// The picture in the test window's SDL surface as 0x00RRGGBB (only one test window may live).
Frame WindowPicture();
Frame WithoutAlpha(Frame frame);
// The frames agree in every pixel's colour (alpha aside).
void ExpectSameFrame(const Frame& actual, const Frame& expected, const char* what);
// Sends the test window a window event of that kind and lets it be handled.
void PushWindowEvent(Uint8 kind);

}  // namespace d3d_test

namespace d3d_test {

// Resets the device to the game's windowed parameters, or to full screen on the same window.
void ResetToWindow(const DeviceSet& set);
void ResetToFullScreen(const DeviceSet& set);

// A change after which the window or the back buffer may no longer hold the frame last shown.
struct WindowEvent {
  const char* name;
  std::function<void()> make;
};

// Expose, resize and back, (a plain reset when `withReset`), loss and reset, full screen and back
// to a window, made on the set's window and device; `drawFrame` draws the frame (not presented)
// that the lost device refuses to show.
std::vector<WindowEvent> FrameLosingEvents(const DeviceSet& set,
                                           const std::function<void()>& drawFrame, bool withReset);

// For each event, made on a steady screen (then `afterEvent`): the next frame, differing from the
// shown one only in the icon's cell, is drawn and shown whole, the one after that only in part,
// and `expectShownAsDrawn` holds after both. `present` draws the scene, presents it and returns
// the frame's counts.
void ExpectWholeThenPartialAfterEachEvent(
    const std::vector<WindowEvent>& events, IdleScene& scene,
    const std::function<platform::testing::FrameCounts()>& present,
    const std::function<void()>& expectShownAsDrawn,
    const std::function<void()>& afterEvent = [] {});

// A reference device and its window for tests that draw frames of their own: each frame is
// presented and its counts taken, and what is shown is checked against a device without history.
class DrawnFrameTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Draws the test's frame (not presented).
  virtual void DrawFrame() = 0;
  // The test's frame as a device without history draws it.
  virtual Frame FreshDrawing() const = 0;

  platform::testing::FrameCounts DrawAndPresent();
  // The window shows the back buffer, and the back buffer what a new device draws for the frame.
  void ExpectShownAsDrawn();

  DeviceSet set{D3DDEVTYPE_REF};
};

}  // namespace d3d_test
