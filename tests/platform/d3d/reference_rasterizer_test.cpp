// Pixel-exact drawing on the reference device: every frame is compared with one computed here
// pixel by pixel, and written as a PNG for a person to look at.
#include <cmath>
#include <cstring>
#include <map>

#include "d3d_test_support.h"

namespace d3d_test {
namespace {

class ReferenceDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testing::ResetD3dTestHooks(); }
  DeviceSet set{D3DDEVTYPE_REF};
};

// Compares whole frames and names the first pixels that differ.
::testing::AssertionResult FramesEqual(const Frame& expected, const Frame& actual) {
  if (expected.width != actual.width || expected.height != actual.height)
    return ::testing::AssertionFailure() << "frame size " << actual.width << "x" << actual.height;
  int wrong = 0;
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (expected.At(x, y) != actual.At(x, y) && ++wrong <= 8)
        result << "(" << x << "," << y << ") expected " << std::hex << expected.At(x, y)
               << " got " << actual.At(x, y) << std::dec << "; ";
  if (wrong == 0) return ::testing::AssertionSuccess();
  return result << wrong << " pixels differ";
}

Frame Filled(uint32_t colour) {
  Frame frame{kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight, colour)};
  return frame;
}

uint32_t& Pixel(Frame& frame, int x, int y) {
  return frame.pixels[static_cast<size_t>(y) * frame.width + x];
}

// Blends `colour` once over every pixel of [x0, x1) x [y0, y1).
void BlendRect(Frame& frame, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Pixel(frame, x, y) = BlendOver(colour, Pixel(frame, x, y));
}

Frame ExpectedTiledImage() {
  Frame frame = Filled(0xFF306090);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 120; ++x) {
      uint32_t texel = DistinctTexel(200 + x, 180 + y);
      Pixel(frame, 40 + x, 30 + y) = texel;
      Pixel(frame, 300 + x, 250 + y) =
          BlendOver((texel & 0x00FFFFFF) | 0x80000000, Pixel(frame, 300 + x, 250 + y));
    }
  return frame;
}

// Pixel centres strictly inside a convex quad given in drawing order TL, TR, BL, BR.
bool InsideQuad(const Vertex (&q)[4], double px, double py) {
  const Vertex* ring[4] = {&q[0], &q[1], &q[3], &q[2]};
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vertex& a = *ring[i];
    const Vertex& b = *ring[(i + 1) % 4];
    double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    int s = cross > 0 ? 1 : -1;
    if (std::fabs(cross) < 1e-6) return false;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

Frame ExpectedSharedEdges() {
  Frame frame = Filled(0xFF204080);
  BlendRect(frame, 20, 20, 84, 84, 0x80FFFFFF);
  BlendRect(frame, 100, 20, 170, 60, 0x80FF8040);
  BlendRect(frame, 200, 20, 240, 90, 0x8040FF80);
  BlendRect(frame, 301, 21, 341, 71, 0x80FFFFFF);
  Vertex turned[4] = {{450, 20, 0, 1, 0, 0, 0},
                      {500.5f, 60.25f, 0, 1, 0, 0, 0},
                      {410.75f, 70, 0, 1, 0, 0, 0},
                      {460.1f, 110.3f, 0, 1, 0, 0, 0}};
  for (int y = 0; y < 130; ++y)
    for (int x = 400; x < 520; ++x)
      if (InsideQuad(turned, x, y)) Pixel(frame, x, y) = BlendOver(0x90FF2020, Pixel(frame, x, y));
  return frame;
}

uint32_t SamplingTexel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 32) << 8 | 0x40;
}

uint32_t ModulateExpected(uint32_t texel, uint32_t diffuse) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= Mul255((texel >> shift) & 0xFF, (diffuse >> shift) & 0xFF) << shift;
  return out;
}

Frame ExpectedSampling() {
  Frame frame = Filled(0xFF000000);
  for (int y = 10; y < 18; ++y)
    for (int x = 10; x < 58; ++x) {
      double u = -1 + 3 * (x - 9.5) / 48, v = (y - 9.5) / 8;
      int tx = static_cast<int>(std::floor(u * 16)) & 15, ty = static_cast<int>(std::floor(v * 8));
      Pixel(frame, x, y) = SamplingTexel(tx, ty);
    }
  for (int y = 30; y < 62; ++y)
    for (int x = 10; x < 74; ++x) Pixel(frame, x, y) = SamplingTexel((x - 10) / 4, (y - 30) / 4);
  const uint32_t diffuse[3] = {0xFF808080, 0xC0FF4010, 0x01FFFFFF};
  for (int row = 0; row < 3; ++row)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        uint32_t& p = Pixel(frame, 100 + x, 10 + 20 * row + y);
        p = BlendOver(ModulateExpected(SamplingTexel(x, y), diffuse[row]), p);
      }
  return frame;
}

Frame ExpectedLayers() {
  Frame frame = Filled(0xFF000000);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint32_t texel = 0x80000000u | static_cast<uint32_t>(x * 255 / 1023) << 16 |
                       static_cast<uint32_t>(y * 255 / 767) << 8 |
                       static_cast<uint32_t>(((x % 256) ^ (y % 256)) & 0xFF);
      uint32_t& p = Pixel(frame, x, y);
      for (int layer = 0; layer < 8; ++layer) p = BlendOver(texel, p);
    }
  return frame;
}

// Tiles split on 256-pixel borders, the strip's diagonal, shared edges, wrap, scaling, modulate
// and eight blended layers, each against its own computed frame.
TEST_F(ReferenceDeviceTest, ScenesMatchComputedFrames) {
  ASSERT_NE(set.device, nullptr);
  std::map<std::string, Frame (*)()> expected = {{"tiled_image", ExpectedTiledImage},
                                                 {"shared_edges", ExpectedSharedEdges},
                                                 {"sampling", ExpectedSampling},
                                                 {"layers", ExpectedLayers}};
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    scene.draw(set.device, set.quad);
    Frame frame = ReadBackBuffer(set.device);
    WriteFramePng(std::string("reference_") + scene.name, frame);
    ASSERT_TRUE(expected.count(scene.name));
    EXPECT_TRUE(FramesEqual(expected[scene.name](), frame));
  }
}

// Which pixel centres a quad covers when they lie on its edges: the top and left edges belong to
// it, the bottom and right ones do not.
TEST_F(ReferenceDeviceTest, TopLeftFillRule) {
  ASSERT_NE(set.device, nullptr);
  struct Case {
    float x0, y0, x1, y1;
    RECT covered;  // empty: nothing
  } cases[] = {
      {10, 10, 11, 11, {10, 10, 11, 11}},          // one pixel: only its top-left centre
      {9.5f, 9.5f, 10.5f, 10.5f, {10, 10, 11, 11}},  // the game's -0.5 offset
      {5, 5, 6, 5.999f, {5, 5, 6, 6}},             // centre on the top edge
      {5, 5.01f, 6, 6, {0, 0, 0, 0}},              // top edge below the centre, bottom edge on it
      {7, 3, 7, 9, {0, 0, 0, 0}},                  // no width
      {20, 30, 24, 33, {20, 30, 24, 33}},
      {-3, -3, 2, 1, {0, 0, 2, 1}},                // clipped at the back buffer's corner
      {797.5f, 597.5f, 805, 605, {798, 598, 800, 600}},
  };
  IDirect3DTexture8* white = MakeTexture(set.device, 4, 4, [](int, int) { return 0xFFFFFFFFu; });
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
    set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    SetSpriteState(set.device);
    DrawRectQuad(set.device, set.quad, white, c.x0, c.y0, c.x1, c.y1, 0, 0, 1, 1, 0xFFFFFFFF);
    Frame frame = ReadBackBuffer(set.device);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool inside = x >= c.covered.left && x < c.covered.right && y >= c.covered.top &&
                      y < c.covered.bottom;
        if (frame.At(x, y) != (inside ? 0xFFFFFFFFu : 0xFF000000u)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
  white->Release();
}

// A triangle list whose two triangles share a slanted edge through pixel centres: each pixel
// of the edge is blended once.
TEST_F(ReferenceDeviceTest, TriangleListSharedEdgeCoveredOnce) {
  ASSERT_NE(set.device, nullptr);
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  SetSpriteState(set.device);
  IDirect3DVertexBuffer8* list = nullptr;
  ASSERT_EQ(set.device->CreateVertexBuffer(6 * 28, 0, kFvf, D3DPOOL_MANAGED, &list), D3D_OK);
  const D3DCOLOR half = 0x80FFFFFF;
  Vertex v[6] = {{10, 10, 0, 1, half, 0, 0}, {70, 40, 0, 1, half, 0, 0}, {10, 70, 0, 1, half, 0, 0},
                 {70, 40, 0, 1, half, 0, 0}, {10, 10, 0, 1, half, 0, 0}, {90, 10, 0, 1, half, 0, 0}};
  BYTE* data = nullptr;
  ASSERT_EQ(list->Lock(0, 0, &data, 0), D3D_OK);
  std::memcpy(data, v, sizeof v);
  list->Unlock();
  set.device->SetStreamSource(0, list, 28);
  set.device->SetVertexShader(kFvf);
  set.device->SetTexture(0, nullptr);
  ASSERT_EQ(set.device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
  Frame frame = ReadBackBuffer(set.device);
  WriteFramePng("reference_triangle_list", frame);
  const uint32_t once = BlendOver(half, 0xFF000000);
  // Along the shared edge from (10, 10) to (70, 40): centres (10 + 2k, 10 + k).
  for (int k = 1; k < 30; ++k) EXPECT_EQ(frame.At(10 + 2 * k, 10 + k), once) << k;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_TRUE(frame.At(x, y) == once || frame.At(x, y) == 0xFF000000u) << x << "," << y;
  list->Release();
}

// Direct3D culls counter-clockwise triangles unless told otherwise; a mirrored quad is one.
TEST_F(ReferenceDeviceTest, CullModeDecidesWhetherAMirroredQuadShows) {
  ASSERT_NE(set.device, nullptr);
  IDirect3DTexture8* white = MakeTexture(set.device, 4, 4, [](int, int) { return 0xFFFFFFFFu; });
  for (DWORD cull : {D3DCULL_CCW, D3DCULL_NONE, D3DCULL_CW}) {
    set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    SetSpriteState(set.device);
    set.device->SetRenderState(D3DRS_CULLMODE, cull);
    DrawRectQuad(set.device, set.quad, white, 9.5f, 9.5f, 19.5f, 19.5f, 0, 0, 1, 1, 0xFFFFFFFF);
    DrawRectQuad(set.device, set.quad, white, 39.5f, 9.5f, 29.5f, 19.5f, 0, 0, 1, 1, 0xFFFFFFFF);
    Frame frame = ReadBackBuffer(set.device);
    EXPECT_EQ(frame.At(15, 15) == 0xFFFFFFFF, cull != D3DCULL_CW) << cull;
    EXPECT_EQ(frame.At(35, 15) == 0xFFFFFFFF, cull != D3DCULL_CCW) << cull;
  }
  white->Release();
}

// The top byte of an X8R8G8B8 texture stays as written in memory and reads as opaque when drawn.
TEST_F(ReferenceDeviceTest, X8R8G8B8TextureDrawsOpaque) {
  ASSERT_NE(set.device, nullptr);
  IDirect3DTexture8* texture =
      MakeTexture(set.device, 2, 2, [](int, int) { return 0x1150A0F0u; }, D3DFMT_X8R8G8B8);
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  SetSpriteState(set.device);
  DrawRectQuad(set.device, set.quad, texture, -0.5f, -0.5f, 1.5f, 1.5f, 0, 0, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(ReadBackBuffer(set.device).At(1, 1), 0xFF50A0F0u);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), 0x1150A0F0u);
  texture->UnlockRect(0);
  texture->Release();
}

// Clear fills the viewport, or the given rectangles within it.
TEST_F(ReferenceDeviceTest, ClearKeepsToTheViewport) {
  ASSERT_NE(set.device, nullptr);
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  D3DVIEWPORT8 viewport = {100, 50, 200, 100, 0.0f, 1.0f};
  ASSERT_EQ(set.device->SetViewport(&viewport), D3D_OK);
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0);
  D3DRECT rect = {0, 0, 150, 60};
  set.device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF445566, 1.0f, 0);
  Frame frame = ReadBackBuffer(set.device);
  EXPECT_EQ(frame.At(99, 75), 0xFF000000u);
  EXPECT_EQ(frame.At(100, 75), 0xFF112233u);
  EXPECT_EQ(frame.At(299, 149), 0xFF112233u);
  EXPECT_EQ(frame.At(300, 149), 0xFF000000u);
  EXPECT_EQ(frame.At(120, 55), 0xFF445566u);
  EXPECT_EQ(frame.At(120, 60), 0xFF112233u);
  EXPECT_EQ(frame.At(10, 10), 0xFF000000u);
  D3DVIEWPORT8 outside = {700, 0, 200, 100, 0.0f, 1.0f};
  EXPECT_EQ(set.device->SetViewport(&outside), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace d3d_test
