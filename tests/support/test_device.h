// A window with a Direct3D device on it, for the tests and benchmarks that draw: on the reference
// device (the software rasterizer, which runs on SDL's dummy video driver) unless told otherwise.
#pragma once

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

// Writes a frame as <folder>/frames/<test suite>.<test>[-suffix].png for a person to look at;
// returns the path, empty when it could not be written.
std::string SaveTestFrame(const std::string& folder, const std::vector<uint32_t>& frame, int width,
                          int height, const std::string& suffix);
