// Shared set-up of the layer tests: an 800 × 600 window with a reference device on it, a layer
// group on that device, image files written into a scratch folder that is the current directory,
// the draw log read back as the rectangles each draw call covered, and frame helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion.h"
#include "graphics/tiled_texture.h"
#include "platform/d3d8.h"
#include "platform/testing/d3d.h"
#include "platform/windows.h"
#include "support/scratch_folder.h"
#include "support/test_device.h"

namespace layer_test {

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// A PNG of one colour (0xAARRGGBB), or of a colour per pixel.
std::string SolidPng(int width, int height, uint32_t argb);
std::string PixelPng(int width, int height, const std::vector<uint32_t>& argb);

// One texture rectangle drawn by one DrawRect call (the quads of the tiles it touched put back
// together): where it landed on screen and which image pixels it showed. Quads come through the
// identity transform, so the corners sit half a pixel up and left of whole pixels.
struct DrawnRect {
  double left, top, right, bottom;              // screen
  double srcLeft, srcTop, srcRight, srcBottom;  // image pixels
  D3DCOLOR colour;
  bool operator==(const DrawnRect&) const = default;
};

// Splits a draw log into the DrawRect calls that drew from `texture`: within a call the tiles
// come in increasing row-major order, so a tile at or before the previous one starts a new call.
std::vector<DrawnRect> DrawnRects(const std::vector<platform::testing::DrawRecord>& records,
                                  const TiledTexture& texture);

// A device, a group with no layers, and the mouse and keys it keeps.
class LayerGroupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A motion owned by the test, filled with keyframes by keyword name.
  Motion& NewMotion();
  void Key(Motion& motion, int frame, const char* keyword, double value);

  // One frame as the screens render it: clear to black, the group's render state and draw.
  void RenderGroup();
  // The back buffer as 0x00RRGGBB pixels, row by row.
  std::vector<uint32_t> ReadFrame();
  // Writes the frame as a PNG under TEST_BINARY_DIR/frames; returns its path.
  std::string SaveFrame(const std::vector<uint32_t>& frame, const std::string& suffix);

  // The rectangles drawn from one layer's texture in group.Draw().
  std::vector<DrawnRect> DrawAndRecord(const Layer& layer);

  std::unique_ptr<TestDevice> testDevice;
  IDirect3DDevice8* device = nullptr;  // testDevice's
  std::unique_ptr<LayerGroup> group;
  std::vector<std::unique_ptr<Motion>> motions;
};

// A group test that runs in a scratch folder holding image files.
class LayerFilesTest : public LayerGroupTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void WriteImage(const std::string& path, const std::string& png);
  // The texel of a layer's texture at an image position, 0xAARRGGBB.
  uint32_t Texel(const Layer& layer, int x, int y);

  std::unique_ptr<ScratchFolder> folder;
};

}  // namespace layer_test
