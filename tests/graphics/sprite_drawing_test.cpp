// Pixel-exact drawing of tiled textures on the reference device. Every scene draws with diffuse
// alpha 0x80 over a coloured background, so a pixel that a quad misses (a gap at a tile seam) or
// covers twice (an overlap of two quads, or of a quad's two triangles on its diagonal) comes out
// as a wrong value. Each test saves the frame it checks under <build>/tests/frames/.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"
#include "platform/testing/d3d.h"
#include "platform/testing/platform.h"
#include "reference_device.h"
#include "test_image.h"

namespace {

constexpr D3DCOLOR kBackground = 0xFF2050A0u;
constexpr D3DCOLOR kHalf = 0x80FFFFFFu;

// What one quad must show: the pixel centre (px, py) is taken back through the inverse of the
// transform; when it falls in the source rectangle laid out from (cornerX, cornerY), the texel
// there is modulated by the diffuse colour and blended over what lies below.
struct ExpectedQuad {
  std::function<std::pair<double, double>(double px, double py)> inverse;
  double cornerX, cornerY;
  int srcX, srcY, width, height;
  D3DCOLOR diffuse;
  std::function<uint32_t(int, int)> texel = TestImagePixel;
};

std::pair<double, double> Unmoved(double px, double py) { return {px, py}; }

uint32_t ExpectedPixel(const std::vector<ExpectedQuad>& quads, int px, int py) {
  uint32_t colour = kBackground;
  for (const ExpectedQuad& q : quads) {
    const auto [x, y] = q.inverse(px, py);
    const double dx = x - q.cornerX;
    const double dy = y - q.cornerY;
    if (dx >= 0 && dx < q.width && dy >= 0 && dy < q.height) {
      const uint32_t texel = q.texel(q.srcX + static_cast<int>(std::floor(dx)),
                                     q.srcY + static_cast<int>(std::floor(dy)));
      colour = ModulateAndBlend(texel, q.diffuse, colour);
    }
  }
  return colour;
}

class SpriteDrawingTest : public ReferenceDeviceTest {
 protected:
  void SetUp() override {
    ReferenceDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    renderer = new SpriteRenderer(device, kWidth, kHeight);
    image = renderer->CreateTexture(kWidth, kHeight);
    RECT rect{0, 0, kWidth, kHeight};
    const std::vector<uint8_t>& file = TestImagePng();
    image->LoadFromMemory(file.data(), static_cast<int>(file.size()), rect);
    D3DXMatrixIdentity(&identity);
  }
  void TearDown() override {
    delete renderer;
    ReferenceDeviceTest::TearDown();
  }

  // Renders the scene after SetupRenderState and checks the whole frame against the quads.
  void Check(const std::function<void()>& scene, const std::vector<ExpectedQuad>& quads) {
    Render(kBackground, [&] {
      ASSERT_EQ(D3D_OK, renderer->SetupRenderState());
      scene();
    });
    const std::vector<uint32_t> frame = ReadFrame();
    SaveFrame(frame);
    ExpectFrame(frame, [&](int x, int y) { return ExpectedPixel(quads, x, y); });
  }

  SpriteRenderer* renderer = nullptr;
  TiledTexture* image = nullptr;
  D3DXMATRIX identity;
};

// 400 x 300 source pixels from (200, 230): the rectangle crosses the tile columns at x = 256 and
// 512 and the tile rows at y = 256 and 512, so nine quads meet in it.
TEST_F(SpriteDrawingTest, RectangleAcrossTileSeamsLandsOneToOneWithoutGapsOrOverlaps) {
  // States that would spoil the picture if the set-up left any of them as they are.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  const D3DCOLOR tint = 0x80FFC040u;
  Check([&] { image->DrawRect(100, 50, 200, 230, 400, 300, tint, &identity, Alignment::Start, Alignment::Start); },
        {{Unmoved, 99.5, 49.5, 200, 230, 400, 300, tint}});
}

// A quarter turn about the centre turns clockwise on screen: the top edge becomes the right edge.
TEST_F(SpriteDrawingTest, QuarterTurnAboutTheCentre) {
  Check([&] {
    image->DrawTransformed(400, 300, 100, 150, 300, 200, kHalf, 1, 1, 0.25, Alignment::Centre,
                           Alignment::Centre);
  },
        {{[](double px, double py) { return std::pair{400 + (py - 300), 300 - (px - 400)}; },
          249.5, 199.5, 100, 150, 300, 200, kHalf}});
}

// Scale 2 about a pivot a quarter pixel off the grid, so no pixel centre falls on a texel edge;
// and scale 3 about the centre of an odd-sized rectangle, whose pivot lies half a pixel beyond
// the anchor (the left edge is x − 15 for a width of 31, the pivot 15.5 to its right).
TEST_F(SpriteDrawingTest, ScaleAboutThePivot) {
  Check([&] {
    image->DrawTransformed(100.25, 80.25, 240, 250, 40, 30, kHalf, 2, 2, 0, Alignment::Start,
                           Alignment::Start);
    image->DrawTransformed(500, 400, 500, 240, 31, 21, kHalf, 3, 3, 0, Alignment::Centre,
                           Alignment::Centre);
  },
        {{[](double px, double py) {
            return std::pair{100.25 + (px - 100.25) / 2, 80.25 + (py - 80.25) / 2};
          },
          99.75, 79.75, 240, 250, 40, 30, kHalf},
         {[](double px, double py) {
            return std::pair{500.5 + (px - 500.5) / 3, 400.5 + (py - 400.5) / 3};
          },
          484.5, 389.5, 500, 240, 31, 21, kHalf}});
}

// A negative scale mirrors the quad about its anchor (its triangles then wind the other way, so
// the quad vanishes unless culling is off).
TEST_F(SpriteDrawingTest, MirroredQuads) {
  Check([&] {
    image->DrawTransformed(400, 300, 500, 240, 100, 60, kHalf, -1, 1, 0, Alignment::Centre,
                           Alignment::Centre);
    image->DrawTransformed(150, 450, 230, 490, 60, 40, kHalf, 1, -1, 0, Alignment::Start,
                           Alignment::Start);
  },
        {{[](double px, double py) { return std::pair{800 - px, py}; }, 349.5, 269.5, 500, 240,
          100, 60, kHalf},
         {[](double px, double py) { return std::pair{px, 900 - py}; }, 149.5, 449.5, 230, 490,
          60, 40, kHalf}});
}

// Centre takes half the size by integer division (an odd width starts 50 left of x, not 50.5);
// End puts the right and bottom edges at the position; an unknown value counts as Start; a
// fractional position is kept, not rounded.
TEST_F(SpriteDrawingTest, AlignmentsPlaceTheRectangle) {
  Check([&] {
    image->DrawRect(300, 200, 10, 250, 101, 51, kHalf, &identity, Alignment::Centre, Alignment::Centre);
    image->DrawRect(700, 500, 300, 300, 60, 40, kHalf, &identity, Alignment::End, Alignment::End);
    image->DrawRect(600, 150, 0, 0, 20, 20, kHalf, &identity, Alignment::Centre, Alignment::End);
    image->DrawRect(50, 420, 500, 500, 30, 20, kHalf, &identity, static_cast<Alignment>(7),
                    Alignment::Start);
    image->DrawTransformed(10.6, 500.3, 250, 250, 12, 12, kHalf, 1, 1, 0, Alignment::Start,
                           Alignment::Start);
  },
        {{Unmoved, 249.5, 174.5, 10, 250, 101, 51, kHalf},
         {Unmoved, 639.5, 459.5, 300, 300, 60, 40, kHalf},
         {Unmoved, 589.5, 129.5, 0, 0, 20, 20, kHalf},
         {Unmoved, 49.5, 419.5, 500, 500, 30, 20, kHalf},
         {Unmoved, 10.1, 499.8, 250, 250, 12, 12, kHalf}});
}

// A zero-sized source rectangle draws nothing, even where it touches tiles.
TEST_F(SpriteDrawingTest, EmptySourceRectangleDrawsNothing) {
  Check([&] {
    image->DrawRect(100, 100, 250, 250, 0, 40, kHalf, &identity, Alignment::Start, Alignment::Start);
    image->DrawRect(100, 100, 250, 250, 40, 0, kHalf, &identity, Alignment::Start, Alignment::Start);
  },
        {});
}

// Fill covers the whole image of a texture of two by two tiles; a texture filled with 0 after
// another colour draws nothing.
TEST_F(SpriteDrawingTest, FilledTextures) {
  TiledTexture* orange = renderer->CreateTexture(300, 300);
  orange->Fill(0x80FF8000u);
  TiledTexture* cleared = renderer->CreateTexture(100, 100);
  cleared->Fill(0xFFFFFFFFu);
  cleared->Fill(0);
  const auto flat = [](uint32_t colour) { return [colour](int, int) { return colour; }; };
  Check([&] {
    orange->DrawWhole(20, 30, 0xFFFFFFFFu, &identity, Alignment::Start, Alignment::Start);
    cleared->DrawWhole(400, 400, 0xFFFFFFFFu, &identity, Alignment::Start, Alignment::Start);
  },
        {{Unmoved, 19.5, 29.5, 0, 0, 300, 300, 0xFFFFFFFFu, flat(0x80FF8000u)}});
}

// A viewport the device refuses: the box with the code, and drawing goes on.
TEST_F(SpriteDrawingTest, ViewportFailureShowsTheBoxAndDrawingGoesOn) {
  platform::testing::FailD3dCall(platform::testing::D3dCall::SetViewport, E_FAIL, 1);
  platform::testing::QueueMessageBoxAnswer(IDOK);
  HRESULT hr = D3D_OK;
  Render(kBackground, [&] {
    hr = renderer->SetupRenderState();
    image->DrawRect(10, 10, 250, 250, 20, 20, kHalf, &identity, Alignment::Start, Alignment::Start);
  });
  platform::testing::ResetD3dTestHooks();
  EXPECT_EQ(E_FAIL, hr);
  const auto boxes = platform::testing::TakeMessageBoxRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(nullptr, boxes[0].owner);
  EXPECT_EQ("DirectX ビューポートの設定に失敗しました", boxes[0].text);
  EXPECT_EQ("Error(-2147467259)", boxes[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_OK), boxes[0].flags);
  const std::vector<uint32_t> frame = ReadFrame();
  SaveFrame(frame);
  ExpectFrame(frame, [](int x, int y) {
    return ExpectedPixel({{Unmoved, 9.5, 9.5, 250, 250, 20, 20, kHalf}}, x, y);
  });
}

}  // namespace
