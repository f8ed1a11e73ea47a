// What a renderer makes on the device, the viewport it sets, and that it gives everything back.
#include <gtest/gtest.h>

#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"
#include "reference_device.h"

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
