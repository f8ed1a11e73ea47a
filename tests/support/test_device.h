// A window with a Direct3D device on it, for the tests and benchmarks that draw: on the reference
// device (the software rasterizer, which runs on SDL's dummy video driver) unless told otherwise.
// With it the frame helpers: the back buffer read back, reviewed pictures read in, frames
// compared and saved, and texels of a tiled texture read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "platform/windows.h"

struct TestDevice {
  // Registers a window class of its own, makes a visible window of that client size and a
  // windowed device of that back-buffer size on it. `created` holds CreateDevice's result.
  explicit TestDevice(D3DDEVTYPE type = D3DDEVTYPE_REF, int width = 800, int height = 600);
  ~TestDevice();
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;

  // Success when the window, Direct3D and the device were all made; otherwise says which was not,
  // for ASSERT_TRUE in a fixture's SetUp.
  ::testing::AssertionResult Ready() const;

  int width;
  int height;
  HWND window = nullptr;
  IDirect3D8* direct3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  HRESULT created = E_FAIL;
};

// The back buffer as 0x00RRGGBB pixels, row by row (the top byte means nothing in a frame);
// empty when it cannot be read.
std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice8* device, int width, int height);

// A PNG file decoded into 0x00RRGGBB pixels of the given size, row by row, through an image
// surface of the device; empty when it cannot be read.
std::vector<uint32_t> ReadPngFrame(IDirect3DDevice8* device, const std::string& path, int width,
                                   int height);

// The largest difference of one colour channel of two 0x00RRGGBB pixels.
int ChannelDistance(uint32_t a, uint32_t b);

// The 0xAARRGGBB texel at (x, y) of a texture cut into 256 x 256 tiles, `tilesAcross` to a row
// and stored row by row (as a TiledTexture keeps them); reports a failure and returns
// `unreadable` when the tile cannot be read.
uint32_t TiledTexel(IDirect3DTexture8* const* tiles, int tilesAcross, int x, int y,
                    uint32_t unreadable);

// Writes a frame as <folder>/frames/<test suite>.<test>[-suffix].png for a person to look at;
// returns the path, empty when it could not be written.
std::string SaveTestFrame(const std::string& folder, const std::vector<uint32_t>& frame, int width,
                          int height, const std::string& suffix);
