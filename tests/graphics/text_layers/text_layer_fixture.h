// Shared set-up of the text layer tests: an 800 × 600 window with a reference device, a layer
// group on it, motions owned by the test, a hand-made font, texel read-back, the rectangles each
// draw call took from a texture, and frame helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/layer_group.h"
#include "graphics/motion.h"
#include "graphics/text_layer.h"
#include "graphics/tiled_texture.h"
#include "platform/d3d8.h"
#include "platform/windows.h"
#include "support/test_device.h"

namespace text_layer_test {

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// The hand-made font of the glyph tests: cells 16 high (ascent 12), "A" 10 wide with a 3 × 5
// bitmap whose top-left pixel has level 32 and the rest 64, "あ" 16 wide with a 5 × 4 bitmap of
// 64, the newline 6 wide and blank, every other character blank and 8 wide.
inline constexpr int kCellHeight = 16;
inline constexpr int kAdvanceA = 10;
inline constexpr int kAdvanceHiragana = 16;
inline constexpr int kAdvanceNewline = 6;
HFONT CreateTestFont();

// One quad a draw call took from a texture: its corners on screen (through whatever transform)
// and the texels it showed. Corners are those of the vertex order of a strip: top-left,
// top-right, bottom-left, bottom-right.
struct DrawnQuad {
  float x[4];
  float y[4];
  double srcLeft, srcTop, srcRight, srcBottom;  // texels of the whole texture
  D3DCOLOR colour;
};

class TextLayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A motion owned by the test, filled with keyframes by keyword name.
  KeyframeList& NewMotion();
  void Key(KeyframeList& list, int frame, const char* keyword, double value);

  // The quads of every draw call of group->Draw() that drew from `texture`.
  std::vector<DrawnQuad> DrawAndRecord(const TiledTexture& texture);
  // One frame as the screens render it: clear to black, the group's render state and draw.
  void RenderGroup();
  // The back buffer as 0x00RRGGBB pixels, row by row.
  std::vector<uint32_t> ReadFrame();
  // Writes the frame as TEST_BINARY_DIR/frames/<suite>.<test>-<suffix>.png; returns its path.
  std::string SaveFrame(const std::vector<uint32_t>& frame, const std::string& suffix);

  static uint32_t Texel(const TiledTexture& texture, int x, int y);

  std::unique_ptr<TestDevice> testDevice;
  IDirect3DDevice8* device = nullptr;  // testDevice's
  std::unique_ptr<LayerGroup> group;
  std::vector<std::unique_ptr<Motion>> motions;
  std::vector<HFONT> fonts;  // deleted at the end of the test
};

}  // namespace text_layer_test
