/*
 * Gives each test its own reference device and a sprite renderer built on it, then reads texels
 * back one at a time from the tiles of a texture. Single-texel reads feed the rectangle reads,
 * which in turn feed the saved picture.
 */
#include "text_texture_fixture.h"

void TextTextureTest::SetUp() {
  testDevice = std::make_unique<TestDevice>(D3DDEVTYPE_REF, kScreenWidth, kScreenHeight);
  device = testDevice->device;
  // A failed assertion leaves renderer null; TearDown still runs, and deleting null does nothing.
  ASSERT_TRUE(testDevice->Ready());
  renderer = new SpriteRenderer(device, kScreenWidth, kScreenHeight);
  ASSERT_NE(nullptr, renderer->textSurface);
}

void TextTextureTest::TearDown() {
  // The renderer goes first because it was built on the device that testDevice owns.
  delete renderer;
  renderer = nullptr;
  testDevice.reset();
  device = nullptr;
}

TiledTexture* TextTextureTest::NewTexture(int width, int height, D3DCOLOR fill) {
  TiledTexture* texture = renderer->CreateTexture(width, height);
  texture->Fill(fill);
  return texture;
}

uint32_t TextTextureTest::Texel(TiledTexture* texture, int x, int y) {
  return TiledTexel(texture->tiles, texture->tilesAcross, x, y, 0xDEADBEEF);
}

std::vector<uint32_t> TextTextureTest::Texels(TiledTexture* texture, int x, int y, int width,
                                              int height) {
  std::vector<uint32_t> texels;
  texels.reserve(static_cast<size_t>(width) * height);
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) texels.push_back(Texel(texture, column, row));
  return texels;
}

void TextTextureTest::SavePng(TiledTexture* texture, int width, int height) {
  // Straight alpha shown over black, so that a person sees the anti-aliasing.
  std::vector<uint32_t> texels = Texels(texture, 0, 0, width, height);
  for (uint32_t& texel : texels) {
    const uint32_t alpha = texel >> 24;
    uint32_t shown = 0xFF000000u;
    // Each channel is scaled by alpha, rounding down: 0x80FF4000 has alpha 128, so red 255 gives
    // 128, green 64 gives 32, and the pixel becomes 0xFF802000.
    for (int shift : {16, 8, 0}) shown |= (((texel >> shift) & 0xFF) * alpha / 255) << shift;
    texel = shown;
  }
  EXPECT_FALSE(SaveTestFrame(TEST_BINARY_DIR, texels, width, height, "").empty())
      << "the texture cannot be written";
}
