// What a renderer makes on the device, the viewport it sets, and that it gives everything back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/alignment.h"
#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"
#include "reference_device.h"
#include "support/image_files.h"

namespace {

using SpriteRendererTest = ReferenceDeviceTest;

TEST_F(SpriteRendererTest, ScratchSurfacesAreTheScreenRoundedUpTo256) {
  struct Case {
    int width, height;
    UINT surfaceWidth, surfaceHeight;
  };
  for (const Case& c : {Case{800, 600, 1024, 768}, Case{256, 256, 256, 256}, Case{257, 1, 512, 256}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    SpriteRenderer renderer(device, c.width, c.height);
    EXPECT_EQ(c.width, renderer.width);
    EXPECT_EQ(c.height, renderer.height);
    EXPECT_EQ(256, renderer.tileSize);
    ASSERT_NE(nullptr, renderer.imageSurface);
    ASSERT_NE(nullptr, renderer.textSurface);
    D3DSURFACE_DESC image{}, text{};
    renderer.imageSurface->GetDesc(&image);
    renderer.textSurface->GetDesc(&text);
    EXPECT_EQ(D3DFMT_A8R8G8B8, image.Format);
    EXPECT_EQ(D3DFMT_X8R8G8B8, text.Format);
    for (const D3DSURFACE_DESC& d : {image, text}) {
      EXPECT_EQ(c.surfaceWidth, d.Width);
      EXPECT_EQ(c.surfaceHeight, d.Height);
    }
    ASSERT_NE(nullptr, renderer.vertexBuffer);
    D3DVERTEXBUFFER_DESC buffer{};
    renderer.vertexBuffer->GetDesc(&buffer);
    EXPECT_EQ(168u, buffer.Size);
    EXPECT_EQ(0x144u, buffer.FVF);
    EXPECT_EQ(D3DPOOL_MANAGED, buffer.Pool);
  }
}

// Every resource holds a reference to the device, so the device's count shows whether the
// renderer gave back its buffer, its surfaces and every tile of every texture.
TEST_F(SpriteRendererTest, DestructorReleasesEverythingItMade) {
  device->AddRef();
  const ULONG before = device->Release();
  auto* renderer = new SpriteRenderer(device, 800, 600);
  TiledTexture* first = renderer->CreateTexture(800, 600);
  TiledTexture* second = renderer->CreateTexture(100, 700);
  second->Create(300, 300);
  ASSERT_EQ(2u, renderer->textures.size());
  EXPECT_EQ(first, renderer->textures[0]);
  EXPECT_EQ(second, renderer->textures[1]);
  device->AddRef();
  EXPECT_GT(device->Release(), before + 12);
  delete renderer;
  device->AddRef();
  EXPECT_EQ(before, device->Release());
}

// Renderers of one device and size decode and draw text through one pair of surfaces, which go
// with the last of them; loads and texts through them, one after the other, each give their own
// texture only its image or text.
TEST_F(SpriteRendererTest, RenderersOfOneSizeShareTheScratchSurfacesUntilTheLastGoes) {
  device->AddRef();
  const ULONG before = device->Release();
  auto first = std::make_unique<SpriteRenderer>(device, 800, 600);
  auto second = std::make_unique<SpriteRenderer>(device, 800, 600);
  SpriteRenderer other(device, 300, 200);
  EXPECT_EQ(first->imageSurface, second->imageSurface);
  EXPECT_NE(first->imageSurface, other.imageSurface);
  EXPECT_EQ(first->textSurface, second->textSurface);
  EXPECT_NE(first->textSurface, other.textSurface);

  const auto load = [](SpriteRenderer& renderer, int width, int height, uint32_t colour) {
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, colour);
    const std::vector<uint8_t> png = test_images::EncodeArgbPng(width, height, pixels.data());
    TiledTexture* texture = renderer.CreateTexture(width, height);
    RECT rect{0, 0, 0, 0};
    texture->LoadFromMemory(png.data(), static_cast<int>(png.size()), rect);
    return texture;
  };
  // The texel at (x, y) of a texture's first tile.
  const auto texel = [](TiledTexture* texture, int x, int y) {
    D3DLOCKED_RECT locked{};
    if (texture->tiles[0]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return 1u;
    const uint32_t value = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch)[x];
    texture->tiles[0]->UnlockRect(0);
    return value;
  };
  // The first tile's texels, row by row.
  const auto tile = [](TiledTexture* texture) {
    std::vector<uint32_t> texels;
    D3DLOCKED_RECT locked{};
    if (texture->tiles[0]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return texels;
    for (int y = 0; y < 256; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch);
      texels.insert(texels.end(), row, row + 256);
    }
    texture->tiles[0]->UnlockRect(0);
    return texels;
  };
  const auto text = [](SpriteRenderer& renderer, const char* words, int boxWidth, int boxHeight) {
    TiledTexture* texture = renderer.CreateTexture(256, 256);
    texture->Fill(0xFFFFFFFFu);
    texture->RenderText(words, 0, 0, 0xFFFFFFFFu, nullptr, Alignment::Start, Alignment::Start,
                        nullptr, boxWidth, boxHeight);
    return texture;
  };
  const std::vector<uint32_t> alone = tile(text(*second, "abc", 40, 20));
  text(*first, "ああああああああ\nああああああああ\nああああ", 800, 200);
  EXPECT_EQ(alone, tile(text(*second, "abc", 40, 20)));

  TiledTexture* large = load(*first, 800, 600, 0xFF804020u);
  TiledTexture* small = load(*second, 20, 10, 0xFF112233u);
  EXPECT_EQ(0xFF804020u, texel(large, 100, 100));
  EXPECT_EQ(0xFF112233u, texel(small, 19, 9));
  EXPECT_EQ(0u, texel(small, 20, 9));
  EXPECT_EQ(0u, texel(small, 100, 100));

  first.reset();
  ASSERT_NE(nullptr, second->imageSurface);
  TiledTexture* after = load(*second, 30, 5, 0xFF445566u);
  EXPECT_EQ(0xFF445566u, texel(after, 29, 4));
  EXPECT_EQ(0u, texel(after, 29, 5));
  second.reset();
  device->AddRef();
  EXPECT_EQ(before + 3, device->Release());  // what `other` holds: its buffer and two surfaces
}

// The viewport is put back over the whole back buffer, whatever was set before.
TEST_F(SpriteRendererTest, ViewportCoversTheBackBuffer) {
  SpriteRenderer renderer(device, 800, 600);
  const D3DVIEWPORT8 small{10, 20, 30, 40, 0.25f, 0.5f};
  ASSERT_EQ(D3D_OK, device->SetViewport(&small));
  EXPECT_EQ(D3D_OK, renderer.SetupRenderState());
  D3DVIEWPORT8 viewport{};
  ASSERT_EQ(D3D_OK, device->GetViewport(&viewport));
  EXPECT_EQ(0u, viewport.X);
  EXPECT_EQ(0u, viewport.Y);
  EXPECT_EQ(800u, viewport.Width);
  EXPECT_EQ(600u, viewport.Height);
  EXPECT_EQ(0.0f, viewport.MinZ);
  EXPECT_EQ(1.0f, viewport.MaxZ);
}

}  // namespace
