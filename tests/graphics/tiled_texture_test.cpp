// The tile grid of a texture, what each draw hands the device, and how images are cut into tiles.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"
#include "platform/testing/d3d.h"
#include "reference_device.h"
#include "support/image_files.h"
#include "support/resident_memory.h"

namespace {

class TiledTextureTest : public ReferenceDeviceTest {
 protected:
  void SetUp() override {
    ReferenceDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    renderer = new SpriteRenderer(device, kWidth, kHeight);
    D3DXMatrixIdentity(&identity);
  }
  void TearDown() override {
    platform::testing::RecordDraws(false);
    delete renderer;
    ReferenceDeviceTest::TearDown();
  }

  // The 256 x 256 texels of a tile, row by row.
  static std::vector<uint32_t> ReadTile(IDirect3DTexture8* tile) {
    std::vector<uint32_t> texels;
    D3DLOCKED_RECT locked{};
    if (tile->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return texels;
    for (int y = 0; y < 256; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                          static_cast<ptrdiff_t>(y) * locked.Pitch);
      texels.insert(texels.end(), row, row + 256);
    }
    tile->UnlockRect(0);
    return texels;
  }

  // How many texels of the texture's tiles differ from a 100 x 60 image of 0xFF112233 at the
  // top left with transparent black everywhere else (a tile that cannot be read counts whole).
  static int TexelsOffTheSmallImage(const TiledTexture* texture) {
    int wrong = 0;
    for (int t = 0; t < texture->tilesAcross * texture->tilesDown; ++t) {
      const std::vector<uint32_t> texels = ReadTile(texture->tiles[t]);
      if (texels.size() != 256u * 256u) {
        wrong += 256 * 256;
        continue;
      }
      for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
          const int gx = (t % texture->tilesAcross) * 256 + x;
          const int gy = (t / texture->tilesAcross) * 256 + y;
          const uint32_t want = gx < 100 && gy < 60 ? 0xFF112233u : 0u;
          if (texels[static_cast<size_t>(y) * 256 + x] != want) ++wrong;
        }
      }
    }
    return wrong;
  }

  SpriteRenderer* renderer = nullptr;
  D3DXMATRIX identity;
};

struct GridCase {
  int width, height;
  int across, down;
};

// A size that gives no tile leaves no tile 0 to read the tile size from: it reads as 0 x 0, and
// filling, loading and drawing such a texture do nothing. So does a size beyond the largest
// texture of the device (2048 on the reference device), however large.
TEST_F(TiledTextureTest, GridCoversTheRequestedSize) {
  const GridCase cases[] = {
      {800, 600, 4, 3},
      {256, 256, 1, 1},
      {257, 1, 2, 1},
      {1, 513, 1, 3},
      {0, 0, 0, 0},
      {0, 600, 0, 3},
      {2048, 2048, 8, 8},
      {2049, 600, 0, 0},
      {600, 2049, 0, 0},
      {2147483647, 1, 0, 0},
      {1, 2147483647, 0, 0},
      {30000, 30000, 0, 0},
      {1000000000, 1000000000, 0, 0},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    TiledTexture* texture = renderer->CreateTexture(c.width, c.height);
    EXPECT_EQ(c.across, texture->tilesAcross);
    EXPECT_EQ(c.down, texture->tilesDown);
    EXPECT_EQ(1, texture->created);
    EXPECT_EQ(256, texture->tileSize);
    EXPECT_EQ(c.width, texture->requestedWidth);
    EXPECT_EQ(c.height, texture->requestedHeight);
    EXPECT_EQ(c.width, texture->imageWidth);
    EXPECT_EQ(c.height, texture->imageHeight);
    const bool anyTile = c.across * c.down > 0;
    EXPECT_EQ(anyTile ? 256 : 0, texture->tileTextureWidth);
    EXPECT_EQ(anyTile ? 256 : 0, texture->tileTextureHeight);
    for (int i = 0; i < c.across * c.down; ++i) EXPECT_NE(nullptr, texture->tiles[i]) << i;

    texture->Fill(0xFFFFFFFFu);
    RECT rect{0, 0, 0, 0};
    const uint32_t pixel = 0xFF808080u;
    const std::vector<uint8_t> png = test_images::EncodeArgbPng(1, 1, &pixel);
    texture->LoadFromMemory(png.data(), static_cast<int>(png.size()), rect);
    ASSERT_EQ(D3D_OK, device->BeginScene());
    platform::testing::RecordDraws(true);
    texture->DrawWhole(0, 0, 0xFFFFFFFFu, &identity, Alignment::Start, Alignment::Start);
    EXPECT_EQ(static_cast<size_t>(c.across * c.down), platform::testing::TakeDrawRecords().size());
    platform::testing::RecordDraws(false);
    device->EndScene();
  }
  EXPECT_EQ(std::size(cases), renderer->textures.size());
}

// Re-creating a texture replaces its grid.
TEST_F(TiledTextureTest, CreateAgainRebuildsTheGrid) {
  TiledTexture* texture = renderer->CreateTexture(800, 600);
  texture->Create(300, 20);
  EXPECT_EQ(2, texture->tilesAcross);
  EXPECT_EQ(1, texture->tilesDown);
  EXPECT_EQ(300, texture->imageWidth);
  EXPECT_EQ(256, texture->tileTextureWidth);
  texture->ReleaseTiles();
  EXPECT_EQ(0, texture->created);
  texture->ReleaseTiles();  // a second release does nothing
  texture->Create(10, 10);
  EXPECT_EQ(1, texture->tilesAcross * texture->tilesDown);
}

struct TouchCase {
  int srcX, srcY, width, height;
  std::vector<int> tiles;  // the tiles drawn, in order
};

// A tile is drawn only when it overlaps the source rectangle by at least one pixel: a rectangle
// that ends on a tile border does not reach the next tile.
TEST_F(TiledTextureTest, OneQuadPerTileTheRectangleOverlaps) {
  TiledTexture* texture = renderer->CreateTexture(800, 600);
  const TouchCase cases[] = {
      {0, 0, 256, 256, {0}},
      {256, 0, 10, 10, {1}},
      {250, 10, 6, 246, {0}},
      {255, 255, 2, 2, {0, 1, 4, 5}},
      {600, 500, 200, 100, {6, 7, 10, 11}},
      {200, 230, 400, 300, {0, 1, 2, 4, 5, 6, 8, 9, 10}},
      {0, 0, 800, 600, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {900, 0, 20, 20, {3}},  // the grid reaches 1024 wide, past the 800 pixels of the image
      {1024, 600, 20, 20, {}},
  };
  ASSERT_EQ(D3D_OK, device->BeginScene());
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "source " << c.srcX << ", " << c.srcY << ", " << c.width
                                    << " x " << c.height);
    platform::testing::RecordDraws(true);
    texture->DrawRect(0, 0, c.srcX, c.srcY, c.width, c.height, 0xFFFFFFFFu, &identity,
                      Alignment::Start, Alignment::Start);
    const auto records = platform::testing::TakeDrawRecords();
    std::vector<int> drawn;
    for (const auto& record : records) {
      EXPECT_EQ(D3DPT_TRIANGLESTRIP, record.type);
      EXPECT_EQ(2u, record.primitiveCount);
      EXPECT_EQ(4u, record.vertices.size());
      for (int i = 0; i < 12; ++i) {
        if (record.texture == texture->tiles[i]) drawn.push_back(i);
      }
    }
    EXPECT_EQ(c.tiles, drawn);
  }
  device->EndScene();
}

// The four quads of a 2 x 2 rectangle at the corner where four tiles meet: each quad covers only
// its own tile's part, with texture coordinates local to its tile.
TEST_F(TiledTextureTest, QuadsCarryTileLocalCoordinates) {
  TiledTexture* texture = renderer->CreateTexture(800, 600);
  ASSERT_EQ(D3D_OK, device->BeginScene());
  platform::testing::RecordDraws(true);
  texture->DrawRect(10, 20, 255, 255, 2, 2, 0x80123456u, &identity, Alignment::Start,
                    Alignment::Start);
  const auto records = platform::testing::TakeDrawRecords();
  device->EndScene();
  ASSERT_EQ(4u, records.size());
  struct Quad {
    float left, top, right, bottom, uL, vT, uR, vB;
  };
  const float t = 1.0f / 256;
  const Quad want[4] = {
      {9.5f, 19.5f, 10.5f, 20.5f, 255 * t, 255 * t, 1, 1},
      {10.5f, 19.5f, 11.5f, 20.5f, 0, 255 * t, t, 1},
      {9.5f, 20.5f, 10.5f, 21.5f, 255 * t, 0, 1, t},
      {10.5f, 20.5f, 11.5f, 21.5f, 0, 0, t, t},
  };
  for (int q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    const auto& v = records[q].vertices;
    ASSERT_EQ(4u, v.size());
    const float xs[4] = {want[q].left, want[q].right, want[q].left, want[q].right};
    const float ys[4] = {want[q].top, want[q].top, want[q].bottom, want[q].bottom};
    const float us[4] = {want[q].uL, want[q].uR, want[q].uL, want[q].uR};
    const float vs[4] = {want[q].vT, want[q].vT, want[q].vB, want[q].vB};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(xs[i], v[i].x) << i;
      EXPECT_FLOAT_EQ(ys[i], v[i].y) << i;
      EXPECT_EQ(0.0f, v[i].z);
      EXPECT_EQ(1.0f, v[i].rhw);
      EXPECT_EQ(0x80123456u, v[i].diffuse);
      EXPECT_FLOAT_EQ(us[i], v[i].u) << i;
      EXPECT_FLOAT_EQ(vs[i], v[i].v) << i;
    }
  }
}

// A texture whose grid reaches past the renderer's image surface (here 512 x 256 for a renderer
// of 300 x 200) gets transparent black wherever the surface does not reach, as it does where the
// image does not; the image itself lands top-left with pure green keyed.
TEST_F(TiledTextureTest, LoadIntoATextureLargerThanTheImageSurface) {
  SpriteRenderer small(device, 300, 200);
  TiledTexture* texture = small.CreateTexture(700, 600);
  ASSERT_EQ(9, texture->tilesAcross * texture->tilesDown);
  texture->Fill(0xFFFFFFFFu);

  std::vector<uint32_t> pixels;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) pixels.push_back(0xFF000000u | x << 16 | y << 8 | 0x33);
  }
  pixels[5 * 100 + 7] = 0xFF00FF00u;
  const std::vector<uint8_t> png = test_images::EncodeArgbPng(100, 60, pixels.data());
  RECT rect{0, 0, 0, 0};
  texture->LoadFromMemory(png.data(), static_cast<int>(png.size()), rect);
  EXPECT_EQ(700, rect.right);  // right < 1 stands for the requested size
  EXPECT_EQ(600, rect.bottom);
  EXPECT_EQ(700, texture->imageWidth);
  EXPECT_EQ(600, texture->imageHeight);

  int wrong = 0;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const std::vector<uint32_t> texels = ReadTile(texture->tiles[r * 3 + c]);
      ASSERT_EQ(256u * 256u, texels.size());
      for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
          const int gx = c * 256 + x;
          const int gy = r * 256 + y;
          uint32_t want = gx < 100 && gy < 60 ? pixels[gy * 100 + gx] : 0u;
          if (want == 0xFF00FF00u) want = 0;
          if (texels[y * 256 + x] != want && ++wrong <= 5) {
            ADD_FAILURE() << "texel (" << gx << ", " << gy << "): 0x" << std::hex
                          << texels[y * 256 + x] << ", want 0x" << want;
          }
        }
      }
    }
  }
  EXPECT_EQ(0, wrong);
}

// Every texture of a renderer decodes through the renderer's one image surface: a small image
// loaded after a large one shows nothing of the large one, in any of its tiles.
TEST_F(TiledTextureTest, ASmallImageAfterALargeOneShowsOnlyItself) {
  std::vector<uint32_t> large(static_cast<size_t>(kWidth) * kHeight, 0xFF804020u);
  const std::vector<uint8_t> largePng = test_images::EncodeArgbPng(kWidth, kHeight, large.data());
  RECT whole{0, 0, 0, 0};
  renderer->CreateTexture(kWidth, kHeight)
      ->LoadFromMemory(largePng.data(), static_cast<int>(largePng.size()), whole);

  struct Case {
    int width, height;  // of the texture; the image is 100 x 60
  };
  for (const Case& c : {Case{100, 60}, Case{300, 60}, Case{100, 300}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<uint32_t> pixels(100 * 60, 0xFF112233u);
    const std::vector<uint8_t> png = test_images::EncodeArgbPng(100, 60, pixels.data());
    TiledTexture* texture = renderer->CreateTexture(c.width, c.height);
    RECT rect{0, 0, 0, 0};
    texture->LoadFromMemory(png.data(), static_cast<int>(png.size()), rect);
    EXPECT_EQ(0, TexelsOffTheSmallImage(texture));
  }
}

// Whatever a texture held before, a smaller image loaded into it leaves only itself: what an
// earlier image, a fill or a text wrote below or beside it, in the image's tiles and in the tiles
// it does not reach, turns transparent black.
TEST_F(TiledTextureTest, ALoadClearsWhatEarlierWritesLeftInTheSameTexture) {
  std::vector<uint32_t> large(static_cast<size_t>(kWidth) * kHeight, 0xFF804020u);
  const std::vector<uint8_t> largePng = test_images::EncodeArgbPng(kWidth, kHeight, large.data());
  std::vector<uint32_t> small(100 * 60, 0xFF112233u);
  const std::vector<uint8_t> smallPng = test_images::EncodeArgbPng(100, 60, small.data());
  const auto load = [](TiledTexture* texture, const std::vector<uint8_t>& png) {
    RECT rect{0, 0, 0, 0};
    texture->LoadFromMemory(png.data(), static_cast<int>(png.size()), rect);
  };

  struct Case {
    const char* earlier;
    std::function<void(TiledTexture*)> write;
  };
  const Case cases[] = {
      {"a larger image", [&](TiledTexture* t) { load(t, largePng); }},
      {"a fill", [](TiledTexture* t) { t->Fill(0xFFFFFFFFu); }},
      {"a text below the image",
       [](TiledTexture* t) {
         t->RenderText("WWWW WWWW", 40, 280, 0xFFFFFFFFu, nullptr, Alignment::Start,
                       Alignment::Start, nullptr, 0, 0);
       }},
      {"a smaller image, then a larger one",
       [&](TiledTexture* t) {
         load(t, smallPng);
         load(t, largePng);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earlier);
    TiledTexture* texture = renderer->CreateTexture(kWidth, kHeight);
    c.write(texture);
    load(texture, smallPng);
    EXPECT_EQ(0, TexelsOffTheSmallImage(texture));
  }
}

using test_support::ResidentKb;

// A small image in a new screen-sized texture writes only its own rows: the transparent rest of
// its tiles, and the tiles it does not reach, stay as the device made them and take no memory.
TEST_F(TiledTextureTest, ASmallImageInANewTextureWritesOnlyItsOwnRows) {
  std::vector<uint32_t> pixels(100 * 60, 0xFF112233u);
  const std::vector<uint8_t> png = test_images::EncodeArgbPng(100, 60, pixels.data());
  // The image surface's pages are written by a first load, so that only the tiles count.
  RECT rect{0, 0, 0, 0};
  renderer->CreateTexture(kWidth, kHeight)
      ->LoadFromMemory(png.data(), static_cast<int>(png.size()), rect);

  constexpr int kTextures = 4;  // 48 tiles, 12 MiB
  const long before = ResidentKb();
  std::vector<TiledTexture*> textures;
  for (int i = 0; i < kTextures; ++i) {
    textures.push_back(renderer->CreateTexture(kWidth, kHeight));
    RECT whole{0, 0, 0, 0};
    textures.back()->LoadFromMemory(png.data(), static_cast<int>(png.size()), whole);
  }
  const long grown = ResidentKb() - before;
  // Sixty rows of one tile per texture are written (60 KiB); every tile whole would be 12 MiB.
  EXPECT_LT(grown, 2 * 1024) << "KiB resident for four textures holding a 100 x 60 image";
  const std::vector<uint32_t> texels = ReadTile(textures.back()->tiles[0]);
  ASSERT_EQ(256u * 256u, texels.size());
  EXPECT_EQ(0xFF112233u, texels[59 * 256 + 99]);
  EXPECT_EQ(0u, texels[60 * 256]);
  EXPECT_EQ(0u, texels[100]);
}

// A file that does not decode keeps the old image, though the size follows the rectangle; no
// data at all changes nothing.
TEST_F(TiledTextureTest, UndecodableFileKeepsTheOldImage) {
  TiledTexture* texture = renderer->CreateTexture(300, 300);
  const uint32_t pixel = 0xFF102030u;
  const std::vector<uint8_t> png = test_images::EncodeArgbPng(1, 1, &pixel);
  RECT rect{0, 0, 300, 300};
  texture->LoadFromMemory(png.data(), static_cast<int>(png.size()), rect);
  ASSERT_EQ(pixel, ReadTile(texture->tiles[0])[0]);

  const std::vector<uint8_t> garbage(200, 0x5A);
  RECT screen{0, 0, 800, 600};
  texture->LoadFromMemory(garbage.data(), static_cast<int>(garbage.size()), screen);
  EXPECT_EQ(800, texture->imageWidth);
  EXPECT_EQ(600, texture->imageHeight);
  EXPECT_EQ(pixel, ReadTile(texture->tiles[0])[0]);

  RECT other{0, 0, 20, 10};
  texture->LoadFromMemory(nullptr, 100, other);
  EXPECT_EQ(800, texture->imageWidth);
  EXPECT_EQ(pixel, ReadTile(texture->tiles[0])[0]);
}

}  // namespace
