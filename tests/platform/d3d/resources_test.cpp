// Locks, pitches and reference counts of textures, surfaces, vertex buffers and the device.

#include <cstdio>
#include <cstring>
#include <vector>

#include "d3d_test_support.h"
#include "support/resident_memory.h"

namespace d3d_test {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testing::ResetD3dTestHooks(); }
  DeviceSet set{D3DDEVTYPE_REF};
};

ULONG CountOf(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// Pitches are in bytes; a locked rectangle starts at its own top-left pixel; the X byte of
// X8R8G8B8 survives unlock and lock.
TEST_F(ResourcesTest, LocksGiveBytePitchesAndKeepEveryByte) {
  ASSERT_NE(set.device, nullptr);
  struct Case {
    const char* what;
    UINT width, height;
    D3DFORMAT format;
    bool texture;
  } cases[] = {
      {"tile", 256, 256, D3DFMT_A8R8G8B8, true},
      {"large texture", 2048, 16, D3DFMT_A8R8G8B8, true},
      {"image surface", 1024, 768, D3DFMT_A8R8G8B8, false},
      {"text surface", 1024, 768, D3DFMT_X8R8G8B8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    if (c.texture) {
      ASSERT_EQ(set.device->CreateTexture(c.width, c.height, 1, 0, c.format, D3DPOOL_MANAGED,
                                          &texture),
                D3D_OK);
      ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
      D3DSURFACE_DESC level;
      ASSERT_EQ(texture->GetLevelDesc(0, &level), D3D_OK);
      EXPECT_EQ(level.Width, c.width);
      EXPECT_EQ(level.Height, c.height);
      EXPECT_EQ(level.Format, c.format);
      EXPECT_EQ(level.Pool, D3DPOOL_MANAGED);
    } else {
      ASSERT_EQ(set.device->CreateImageSurface(c.width, c.height, c.format, &surface), D3D_OK);
    }
    D3DSURFACE_DESC desc;
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, c.width);
    EXPECT_EQ(desc.Format, c.format);

    D3DLOCKED_RECT whole, part;
    ASSERT_EQ(surface->LockRect(&whole, nullptr, 0), D3D_OK);
    EXPECT_EQ(whole.Pitch, static_cast<INT>(c.width * 4));
    EXPECT_EQ(surface->LockRect(&part, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    auto* first = static_cast<uint32_t*>(whole.pBits);
    for (UINT i = 0; i < c.width * c.height; ++i) first[i] = 0x01020304u * (i + 1);
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    EXPECT_EQ(surface->UnlockRect(), D3DERR_INVALIDCALL);

    RECT rect = {3, 5, 10, 9};
    ASSERT_EQ(surface->LockRect(&part, &rect, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(part.Pitch, whole.Pitch);
    EXPECT_EQ(static_cast<BYTE*>(part.pBits), static_cast<BYTE*>(whole.pBits) + 5 * whole.Pitch + 12);
    EXPECT_EQ(*static_cast<uint32_t*>(part.pBits), 0x01020304u * (5 * c.width + 3 + 1));
    surface->UnlockRect();
    RECT outside = {0, 0, static_cast<LONG>(c.width) + 1, 1};
    EXPECT_EQ(surface->LockRect(&part, &outside, 0), D3DERR_INVALIDCALL);
    RECT empty = {4, 4, 4, 8};
    EXPECT_EQ(surface->LockRect(&part, &empty, 0), D3DERR_INVALIDCALL);

    surface->Release();
    if (texture) {
      EXPECT_EQ(texture->Release(), 0u);
    }
  }
}

using test_support::ResidentKb;

// A layer's tiles mostly hold a small picture: pixels never written must cost no memory. New
// textures read as zero throughout, and take memory only for the rows written; drawing with
// them reads the rest without making it resident.
TEST_F(ResourcesTest, UnwrittenTexelsReadAsZeroAndTakeNoMemory) {
  ASSERT_NE(set.device, nullptr);
  constexpr int kTiles = 64;  // 16 MiB of 256 x 256 tiles
  std::vector<IDirect3DTexture8*> tiles(kTiles, nullptr);
  // The back buffer's pages are written first, so that only the tiles count.
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const long before = ResidentKb();
  for (IDirect3DTexture8*& tile : tiles) {
    ASSERT_EQ(set.device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tile),
              D3D_OK);
    // A 40 x 16 picture in the top-left corner.
    D3DLOCKED_RECT locked;
    RECT picture = {0, 0, 40, 16};
    ASSERT_EQ(tile->LockRect(0, &locked, &picture, 0), D3D_OK);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 40; ++x)
        reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] =
            0xFF000000u | static_cast<uint32_t>(y * 40 + x);
    tile->UnlockRect(0);
  }
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  SetSpriteState(set.device);
  for (IDirect3DTexture8* tile : tiles)
    DrawRectQuad(set.device, set.quad, tile, -0.5f, -0.5f, 255.5f, 255.5f, 0, 0, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const long grown = ResidentKb() - before;
  // Sixteen rows of each tile are written (16 KiB, four pages); the whole tiles are 16 MiB.
  EXPECT_LT(grown, 3 * 1024) << "KiB resident for 16 MiB of mostly unwritten tiles";

  D3DLOCKED_RECT locked;
  ASSERT_EQ(tiles.back()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  size_t nonZero = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (reinterpret_cast<const uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x])
        ++nonZero;
  tiles.back()->UnlockRect(0);
  EXPECT_EQ(nonZero, 40u * 16u);
  EXPECT_EQ(ReadBackBuffer(set.device).At(39, 15), 0xFF000000u | (15 * 40 + 39));
  EXPECT_EQ(ReadBackBuffer(set.device).At(100, 100), 0xFF000000u);
  for (IDirect3DTexture8* tile : tiles) tile->Release();
}

TEST_F(ResourcesTest, CreationRefusesWhatTheDeviceCannotHold) {
  ASSERT_NE(set.device, nullptr);
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
  EXPECT_EQ(set.device->CreateTexture(0, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(set.device->CreateTexture(4096, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(set.device->CreateTexture(256, 256, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(set.device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr),
            D3DERR_INVALIDCALL);
  IDirect3DSurface8* surface = nullptr;
  EXPECT_EQ(set.device->CreateImageSurface(1024, 0, D3DFMT_A8R8G8B8, &surface), D3DERR_INVALIDCALL);
  IDirect3DVertexBuffer8* buffer = nullptr;
  EXPECT_EQ(set.device->CreateVertexBuffer(0, 0, kFvf, D3DPOOL_MANAGED, &buffer), D3DERR_INVALIDCALL);
}

TEST_F(ResourcesTest, VertexBufferLocksARangeWithinTheBuffer) {
  ASSERT_NE(set.quad, nullptr);
  BYTE* whole = nullptr;
  BYTE* part = nullptr;
  ASSERT_EQ(set.quad->Lock(0, 0, &whole, 0), D3D_OK);
  set.quad->Unlock();
  ASSERT_EQ(set.quad->Lock(28, 56, &part, 0), D3D_OK);
  EXPECT_EQ(part, whole + 28);
  set.quad->Unlock();
  EXPECT_EQ(set.quad->Lock(160, 16, &part, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(set.quad->Lock(200, 0, &part, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(set.quad->Unlock(), D3DERR_INVALIDCALL);
  D3DVERTEXBUFFER_DESC desc;
  ASSERT_EQ(set.quad->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Size, 168u);
  EXPECT_EQ(desc.FVF, kFvf);
}

// Draw calls that would read outside the buffer, or without a buffer or a drawable format, fail
// instead of reading.
TEST_F(ResourcesTest, DrawPrimitiveChecksWhatItReads) {
  ASSERT_NE(set.device, nullptr);
  SetSpriteState(set.device);
  set.device->SetVertexShader(kFvf);
  EXPECT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);  // no stream
  set.device->SetStreamSource(0, set.quad, 28);
  EXPECT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 4), D3D_OK);   // six vertices fit
  EXPECT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 5), D3DERR_INVALIDCALL);
  EXPECT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0xFFFFFFF0u, 2), D3DERR_INVALIDCALL);
  set.device->SetStreamSource(0, set.quad, 20);  // shorter than a vertex
  EXPECT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
  set.device->SetStreamSource(0, set.quad, 28);
  set.device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);  // needs transforms: not drawn
  EXPECT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
  set.device->SetStreamSource(0, nullptr, 0);
}

// Resources count references to the device; a texture level and the back buffer count with their
// container.
TEST_F(ResourcesTest, ReferenceCounts) {
  ASSERT_NE(set.device, nullptr);
  ULONG deviceCount = CountOf(set.device);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(set.device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3D_OK);
  EXPECT_EQ(CountOf(texture), 1u);
  EXPECT_EQ(CountOf(set.device), deviceCount + 1);
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  EXPECT_EQ(CountOf(texture), 2u);
  EXPECT_EQ(level->Release(), 1u);
  IDirect3DDevice8* owner = nullptr;
  ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, set.device);
  EXPECT_EQ(owner->Release(), deviceCount + 1);

  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(set.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  EXPECT_EQ(CountOf(set.device), deviceCount + 2);
  EXPECT_EQ(backBuffer->Release(), deviceCount + 1);
  EXPECT_EQ(set.device->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3DERR_INVALIDCALL);

  // A bound texture released by its last holder stays usable until it is unbound.
  set.device->SetTexture(0, texture);
  EXPECT_EQ(texture->Release(), 0u);
  EXPECT_EQ(CountOf(set.device), deviceCount);
  SetSpriteState(set.device);
  set.device->SetStreamSource(0, set.quad, 28);
  set.device->SetVertexShader(kFvf);
  EXPECT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  EXPECT_EQ(set.device->SetTexture(0, nullptr), D3D_OK);
}

// The device stays while something it made is held, and goes with the last of them.
TEST(DeviceLifetime, DeviceOutlivesItsResources) {
  DeviceSet set(D3DDEVTYPE_REF);
  ASSERT_NE(set.device, nullptr);
  IDirect3DSurface8* surface = nullptr;
  ASSERT_EQ(set.device->CreateImageSurface(64, 64, D3DFMT_A8R8G8B8, &surface), D3D_OK);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(set.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3D_OK);
  set.device->SetTexture(0, texture);
  set.quad->Release();
  set.quad = nullptr;
  EXPECT_EQ(set.device->Release(), 2u);  // the surface and the texture hold it
  set.device = nullptr;
  D3DLOCKED_RECT locked;
  ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
  surface->UnlockRect();
  EXPECT_EQ(surface->Release(), 0u);
  EXPECT_EQ(texture->Release(), 0u);  // the device goes, and with it its binding of the texture
}

}  // namespace
}  // namespace d3d_test
