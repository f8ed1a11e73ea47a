// A fixture with an 800 x 600 window and a Direct3D reference device on it (the software
// rasterizer, which runs on SDL's dummy video driver), and the frame helpers of the drawing
// tests: reading the back buffer, comparing it with the expected frame, and saving it as a PNG
// under the build tree for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "platform/windows.h"
#include "support/test_device.h"

class ReferenceDeviceTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  void SetUp() override;
  void TearDown() override;

  // Clears the back buffer to `background` and runs `draw` between BeginScene and EndScene.
  void Render(D3DCOLOR background, const std::function<void()>& draw);
  // The back buffer's pixels, row by row, the top byte cleared (it means nothing in the frame).
  std::vector<uint32_t> ReadFrame();
  // Saves the frame as <TEST_BINARY_DIR>/frames/<suite>.<test>[-suffix].png.
  void SaveFrame(const std::vector<uint32_t>& frame, const std::string& suffix = "");
  // Every pixel against the expected colour (top byte ignored); reports the first mismatches.
  void ExpectFrame(const std::vector<uint32_t>& frame,
                   const std::function<uint32_t(int x, int y)>& expected);

  std::unique_ptr<TestDevice> testDevice;
  IDirect3DDevice8* device = nullptr;  // testDevice's
};

// round(a × b / 255), the device's product of two 8-bit values.
inline uint32_t Mul255(uint32_t a, uint32_t b) { return (a * b * 2 + 255) / 510; }
// A texel modulated by a diffuse colour and blended with source alpha over a background pixel.
uint32_t ModulateAndBlend(uint32_t texel, uint32_t diffuse, uint32_t background);
