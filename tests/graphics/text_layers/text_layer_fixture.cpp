/*
 * Builds the device and layer group that each test draws with, and turns what was drawn into
 * values a test can compare. Tests fill motions with keyframes, hand them to layers of the group,
 * then either record the draw calls as quads or render a whole frame and read the back buffer. The
 * group depends on the device and its layers point at the motions' keyframe lists, so the order of
 * destruction matters.
 */
#include "text_layer_fixture.h"

#include "graphics/motion_keywords.h"
#include "platform/testing/d3d.h"
#include "platform/testing/gdi.h"

namespace text_layer_test {

HFONT CreateTestFont() {
  platform::testing::FakeFont font;
  font.ascent = 12;
  font.descent = kCellHeight - 12;
  font.averageWidth = 8;
  font.maxWidth = 16;
  font.defaultAdvance = 8;
  platform::testing::FakeGlyph a;
  a.code = 'A';
  a.width = 3;
  a.height = 5;
  a.originX = 1;
  a.originY = 10;
  a.advance = kAdvanceA;
  a.levels.assign(15, 64);
  a.levels[0] = 32;
  platform::testing::FakeGlyph hiragana;
  hiragana.code = 0x82A0;
  hiragana.width = 5;
  hiragana.height = 4;
  hiragana.originX = 2;
  hiragana.originY = 11;
  hiragana.advance = kAdvanceHiragana;
  hiragana.levels.assign(20, 64);
  platform::testing::FakeGlyph newline;
  newline.code = '\n';
  newline.advance = kAdvanceNewline;
  font.glyphs = {a, hiragana, newline};
  return platform::testing::CreateFakeFont(font);
}

void TextLayerTest::SetUp() {
  testDevice = std::make_unique<TestDevice>(D3DDEVTYPE_REF, kWidth, kHeight);
  device = testDevice->device;
  ASSERT_TRUE(testDevice->Ready());
  group = std::make_unique<LayerGroup>(device, kWidth, kHeight, nullptr, nullptr);
}

void TextLayerTest::TearDown() {
  // Recording is switched off here too, so it cannot carry over into the next test.
  platform::testing::RecordDraws(false);
  // The group goes before its device and before the fonts its motions use; the motions themselves
  // last until the fixture is destroyed.
  group.reset();
  testDevice.reset();
  for (HFONT font : fonts) DeleteObject(font);
  fonts.clear();
}

KeyframeList& TextLayerTest::NewMotion() {
  // Each motion has its own allocation, so references returned earlier stay valid when the vector
  // grows. Derived fixtures rely on this, calling NewMotion in a member initializer before SetUp
  // runs.
  motions.push_back(std::make_unique<Motion>());
  return motions.back()->keyframeList;
}

void TextLayerTest::Key(KeyframeList& list, int frame, const char* keyword, double value) {
  const int index = FindMotionKeyword(keyword);
  // An unknown keyword fails the test but returns only from Key, so the caller carries on without
  // that keyframe.
  ASSERT_GE(index, 0) << keyword;
  list.Add(frame, index, value);
}

std::vector<DrawnQuad> TextLayerTest::DrawAndRecord(const TiledTexture& texture) {
  platform::testing::RecordDraws(true);
  // Taking the records once before drawing discards leftovers, so the next take holds only this
  // draw.
  platform::testing::TakeDrawRecords();
  group->Draw();
  const std::vector<platform::testing::DrawRecord> records = platform::testing::TakeDrawRecords();
  platform::testing::RecordDraws(false);

  std::vector<DrawnQuad> quads;
  const int tileCount = texture.tilesAcross * texture.tilesDown;
  for (const platform::testing::DrawRecord& record : records) {
    int tile = -1;
    for (int i = 0; i < tileCount; ++i) {
      if (static_cast<IDirect3DBaseTexture8*>(texture.tiles[i]) == record.texture) tile = i;
    }
    // Draws from other textures, such as a layer's own image, match no tile and are dropped.
    if (tile < 0 || record.vertices.size() != 4) continue;
    // Tiles are numbered row by row: with 4 across, tile 5 starts at texel (256, 256), and u = 0.5
    // in it is texel 384.
    const double x0 = (tile % texture.tilesAcross) * 256.0;
    const double y0 = (tile / texture.tilesAcross) * 256.0;
    DrawnQuad quad{};
    for (int i = 0; i < 4; ++i) {
      quad.x[i] = record.vertices[i].x;
      quad.y[i] = record.vertices[i].y;
    }
    quad.srcLeft = x0 + record.vertices[0].u * 256.0;
    quad.srcTop = y0 + record.vertices[0].v * 256.0;
    // Vertex 3 is the corner opposite vertex 0, so these two give the whole source rectangle.
    quad.srcRight = x0 + record.vertices[3].u * 256.0;
    quad.srcBottom = y0 + record.vertices[3].v * 256.0;
    quad.colour = record.vertices[0].diffuse;
    quads.push_back(quad);
  }
  return quads;
}

void TextLayerTest::RenderGroup() {
  ASSERT_EQ(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0));
  ASSERT_EQ(D3D_OK, device->BeginScene());
  group->SetupRenderState();
  group->Draw();
  ASSERT_EQ(D3D_OK, device->EndScene());
}

std::vector<uint32_t> TextLayerTest::ReadFrame() { return ReadBackBuffer(device, kWidth, kHeight); }

std::string TextLayerTest::SaveFrame(const std::vector<uint32_t>& frame, const std::string& suffix) {
  const std::string path = SaveTestFrame(TEST_BINARY_DIR, frame, kWidth, kHeight, suffix);
  EXPECT_FALSE(path.empty()) << "the frame cannot be written";
  return path;
}

uint32_t TextLayerTest::Texel(const TiledTexture& texture, int x, int y) {
  return TiledTexel(texture.tiles, texture.tilesAcross, x, y, 0xDEADBEEF);
}

}  // namespace text_layer_test
