// A reference device (no display needed) with a sprite renderer of screen size, and helpers to
// read a tiled texture's texels back, for the tests of text rendered into textures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"
#include "platform/d3d8.h"
#include "platform/windows.h"
#include "support/test_device.h"

class TextTextureTest : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;

  void SetUp() override;
  void TearDown() override;

  // A texture of the renderer, every texel set to `fill`.
  TiledTexture* NewTexture(int width, int height, D3DCOLOR fill);
  static uint32_t Texel(TiledTexture* texture, int x, int y);
  // The texels of a rectangle, row by row.
  static std::vector<uint32_t> Texels(TiledTexture* texture, int x, int y, int width, int height);
  // Saves the top-left width × height texels as <TEST_BINARY_DIR>/frames/<suite>.<test>.png,
  // composed over black for a person to look at.
  static void SavePng(TiledTexture* texture, int width, int height);

  std::unique_ptr<TestDevice> testDevice;
  IDirect3DDevice8* device = nullptr;  // testDevice's
  SpriteRenderer* renderer = nullptr;
};
