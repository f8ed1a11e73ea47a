/*
 * Builds the device and layer group that each layer test runs on, and turns raw draw records into
 * rectangles the tests can compare. SetUp creates the device before the group that uses it, and
 * TearDown releases them in the opposite order. DrawAndRecord draws the whole group and passes the
 * log to DrawnRects, which keeps the quads of one texture and joins those of one call. The file
 * tests wrap this in a scratch folder that exists before the device and goes after it.
 */
#include "layer_test_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/key_record.h"
#include "framework/mouse_state.h"
#include "graphics/motion_keywords.h"
#include "support/image_files.h"

namespace layer_test {
namespace {

// The group is given pointers to these two, so they live for the whole run and are shared by all
// the tests.
MouseState testMouse;
KeyRecord testKeys;

}  // namespace

std::string SolidPng(int width, int height, uint32_t argb) {
  // The cast comes before the product, so the pixel count is computed in size_t and not in int.
  return PixelPng(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

std::string PixelPng(int width, int height, const std::vector<uint32_t>& argb) {
  const test_images::Bytes bytes = test_images::EncodeArgbPng(width, height, argb.data());
  // Copied by range and not as a C string, because PNG data contains zero bytes.
  return std::string(bytes.begin(), bytes.end());
}

std::vector<DrawnRect> DrawnRects(const std::vector<platform::testing::DrawRecord>& records,
                                  const TiledTexture& texture) {
  std::vector<DrawnRect> rects;
  const int tileCount = texture.tilesAcross * texture.tilesDown;
  int previousTile = -1;
  for (const platform::testing::DrawRecord& record : records) {
    int tile = -1;
    for (int i = 0; i < tileCount; ++i) {
      // A tile pointer is converted to the base interface first, so that both sides of the
      // comparison have the type the record stores.
      if (static_cast<IDirect3DBaseTexture8*>(texture.tiles[i]) == record.texture) tile = i;
    }
    // Quads of other textures are passed over without touching previousTile, so they do not split
    // a call.
    if (tile < 0 || record.vertices.size() != 4) continue;
    const auto& topLeft = record.vertices[0];
    const auto& bottomRight = record.vertices[3];
    // Tiles are numbered row by row. With four across, tile 5 is column 1 of row 1, so its pixels
    // start at (256, 256).
    const double x0 = (tile % texture.tilesAcross) * 256.0;
    const double y0 = (tile / texture.tilesAcross) * 256.0;
    // Whole pixels: undo the half-pixel shift of the quads.
    const DrawnRect quad{std::round(topLeft.x + 0.5),       std::round(topLeft.y + 0.5),
                         std::round(bottomRight.x + 0.5),   std::round(bottomRight.y + 0.5),
                         x0 + std::round(topLeft.u * 256),  y0 + std::round(topLeft.v * 256),
                         x0 + std::round(bottomRight.u * 256), y0 + std::round(bottomRight.v * 256),
                         topLeft.diffuse};
    // Tiles 0, 1, 4, 0 give two rectangles: the second 0 is not above 4 and so opens a new one.
    if (rects.empty() || tile <= previousTile) {
      rects.push_back(quad);
    } else {
      // The rectangle grows to enclose the new quad on screen and in the image. Its colour stays
      // that of the first quad.
      DrawnRect& call = rects.back();
      call.left = std::min(call.left, quad.left);
      call.top = std::min(call.top, quad.top);
      call.right = std::max(call.right, quad.right);
      call.bottom = std::max(call.bottom, quad.bottom);
      call.srcLeft = std::min(call.srcLeft, quad.srcLeft);
      call.srcTop = std::min(call.srcTop, quad.srcTop);
      call.srcRight = std::max(call.srcRight, quad.srcRight);
      call.srcBottom = std::max(call.srcBottom, quad.srcBottom);
    }
    previousTile = tile;
  }
  return rects;
}

void LayerGroupTest::SetUp() {
  testDevice = std::make_unique<TestDevice>(D3DDEVTYPE_REF, kWidth, kHeight);
  device = testDevice->device;
  // A failure here ends SetUp before a group is made. TearDown still runs and copes with the empty
  // group.
  ASSERT_TRUE(testDevice->Ready());
  group = std::make_unique<LayerGroup>(device, kWidth, kHeight, &testMouse, &testKeys);
}

void LayerGroupTest::TearDown() {
  platform::testing::RecordDraws(false);
  // The group goes before the device it draws with. The motions are fixture members and outlive
  // both, so no layer is left with a freed keyframe list.
  group.reset();
  testDevice.reset();
  device = nullptr;
}

Motion& LayerGroupTest::NewMotion() {
  // Each motion has its own heap block, so references handed out earlier stay valid when the
  // vector grows.
  motions.push_back(std::make_unique<Motion>());
  return *motions.back();
}

void LayerGroupTest::Key(Motion& motion, int frame, const char* keyword, double value) {
  const int index = FindMotionKeyword(keyword);
  // An unknown keyword gives a negative index; the assertion fails the test and returns from this
  // function only, without adding the key.
  ASSERT_GE(index, 0) << keyword;
  motion.keyframeList.Add(frame, index, value);
}

void LayerGroupTest::RenderGroup() {
  ASSERT_EQ(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0));
  ASSERT_EQ(D3D_OK, device->BeginScene());
  // Set again for each frame, inside the scene and before the layers are drawn.
  group->SetupRenderState();
  group->Draw();
  ASSERT_EQ(D3D_OK, device->EndScene());
}

std::vector<uint32_t> LayerGroupTest::ReadFrame() { return ReadBackBuffer(device, kWidth, kHeight); }

std::string LayerGroupTest::SaveFrame(const std::vector<uint32_t>& frame,
                                      const std::string& suffix) {
  const std::string path = SaveTestFrame(TEST_BINARY_DIR, frame, kWidth, kHeight, suffix);
  EXPECT_FALSE(path.empty()) << "the frame cannot be written";
  return path;
}

std::vector<DrawnRect> LayerGroupTest::DrawAndRecord(const Layer& layer) {
  platform::testing::RecordDraws(true);
  // Discards what was logged before. Recording stays on afterwards until TearDown.
  platform::testing::TakeDrawRecords();
  group->Draw();
  return DrawnRects(platform::testing::TakeDrawRecords(), *layer.texture);
}

void LayerFilesTest::SetUp() {
  // The folder becomes the current directory first, so relative image paths already resolve inside
  // it when the group is built.
  folder = std::make_unique<ScratchFolder>("layers");
  LayerGroupTest::SetUp();
}

void LayerFilesTest::TearDown() {
  LayerGroupTest::TearDown();
  folder.reset();
}

void LayerFilesTest::WriteImage(const std::string& path, const std::string& png) {
  ScratchFolder::Write(path, png);
}

uint32_t LayerFilesTest::Texel(const Layer& layer, int x, int y) {
  return TiledTexel(layer.texture->tiles, layer.texture->tilesAcross, x, y, 0);
}

}  // namespace layer_test
