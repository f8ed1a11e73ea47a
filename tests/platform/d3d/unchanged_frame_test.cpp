// A frame identical to the one on screen is neither carried out nor presented; every change of
// what it draws, and every expose, resize or reset of the window, shows it again. Whatever was
// skipped, the window and the back buffer show the frame as drawn.
#include <functional>
#include <memory>
#include <string>

#include "d3d_test_support.h"

namespace d3d_test {
namespace {

using platform::testing::FrameCounts;
using platform::testing::TakeFrameCounts;

// What one test frame draws: a clear, then one textured quad.
struct FrameRecipe {
  D3DCOLOR clear = 0xFF203040;
  float left = 10.0f;
  D3DCOLOR diffuse = 0xFFFFFFFF;
  DWORD destBlend = D3DBLEND_INVSRCALPHA;
  DWORD colorOp = D3DTOP_MODULATE;
  DWORD viewportWidth = kWidth;     // of the draw; the clear is of the whole back buffer
  uint32_t markTexel = 0xFF00FF00;  // the texel at (5, 5)
  bool secondTexture = false;       // drawn with the other texture of the same texels
};

uint32_t RecipeTexel(const FrameRecipe& recipe, int x, int y) {
  return x == 5 && y == 5 ? recipe.markTexel : DistinctTexel(x, y);
}

// Both textures of a device, filled for the recipe.
struct TexturePair {
  IDirect3DTexture8* first = nullptr;
  IDirect3DTexture8* second = nullptr;
  TexturePair(IDirect3DDevice8* device, const FrameRecipe& recipe) {
    auto texel = [&](int x, int y) { return RecipeTexel(recipe, x, y); };
    first = MakeTexture(device, 256, 256, texel);
    second = MakeTexture(device, 256, 256, texel);
  }
  ~TexturePair() {
    if (first) first->Release();
    if (second) second->Release();
  }
  TexturePair(const TexturePair&) = delete;
  TexturePair& operator=(const TexturePair&) = delete;
};

void DrawRecipe(IDirect3DDevice8* device, IDirect3DVertexBuffer8* quad, const TexturePair& textures,
              const FrameRecipe& recipe) {
  SetSpriteState(device);
  device->SetRenderState(D3DRS_DESTBLEND, recipe.destBlend);
  device->SetTextureStageState(0, D3DTSS_COLOROP, recipe.colorOp);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, recipe.clear, 1.0f, 0);
  D3DVIEWPORT8 viewport = {0, 0, recipe.viewportWidth, kHeight, 0.0f, 1.0f};
  device->SetViewport(&viewport);
  device->BeginScene();
  float x0 = recipe.left - 0.5f, y0 = 19.5f;
  DrawRectQuad(device, quad, recipe.secondTexture ? textures.second : textures.first, x0, y0,
               x0 + 256.0f, y0 + 256.0f, 0, 0, 1, 1, recipe.diffuse);
  device->EndScene();
}

// The frame as a device without history draws it.
Frame FreshFrame(const FrameRecipe& recipe) {
  DeviceSet fresh(D3DDEVTYPE_REF);
  if (!fresh.device) return {};
  TexturePair textures(fresh.device, recipe);
  DrawRecipe(fresh.device, fresh.quad, textures, recipe);
  return ReadBackBuffer(fresh.device);
}

class UnchangedFrameTest : public DrawnFrameTest {
 protected:
  void SetUp() override {
    ASSERT_NE(set.device, nullptr);
    textures = std::make_unique<TexturePair>(set.device, recipe);
    ASSERT_NE(textures->first, nullptr);
    TakeFrameCounts();
  }
  void TearDown() override {
    textures.reset();
    DrawnFrameTest::TearDown();
  }

  void DrawFrame() override { DrawRecipe(set.device, set.quad, *textures, recipe); }
  Frame FreshDrawing() const override { return FreshFrame(recipe); }

  void WriteMarkTexel(uint32_t value) {
    recipe.markTexel = value;
    D3DLOCKED_RECT locked;
    RECT one = {5, 5, 6, 6};
    ASSERT_EQ(textures->first->LockRect(0, &locked, &one, 0), D3D_OK);
    *static_cast<uint32_t*>(locked.pBits) = value;
    textures->first->UnlockRect(0);
  }

  FrameRecipe recipe;
  std::unique_ptr<TexturePair> textures;
};

TEST_F(UnchangedFrameTest, IdenticalFrameIsNeitherCarriedOutNorPresented) {
  FrameCounts first = DrawAndPresent();
  EXPECT_EQ(first.presented, 1);
  EXPECT_EQ(first.submitted, 2);  // the clear and the quad
  for (int frame = 0; frame < 3; ++frame) {
    FrameCounts again = DrawAndPresent();
    EXPECT_EQ(again.presented, 0);
    EXPECT_EQ(again.unchanged, 1);
    EXPECT_EQ(again.submitted, 0);
  }
  ExpectShownAsDrawn();
  // A Present with nothing drawn since shows nothing new either.
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(TakeFrameCounts().unchanged, 1);
}

// Each change is made after the same frame was shown twice; the frame after it must be shown
// (and carried out unless only the window asked for it), and the one after that is steady again.
TEST_F(UnchangedFrameTest, EveryChangeShowsTheFrameAgain) {
  struct Change {
    const char* name;
    std::function<void()> make;
    bool carriedOut;  // false: only the window changed, the back buffer still holds the frame
  };
  const Change changes[] = {
      {"clear colour", [&] { recipe.clear = 0xFF203041; }, true},
      {"vertex position", [&] { recipe.left += 1.0f; }, true},
      {"vertex colour", [&] { recipe.diffuse = 0xFFFFFFFE; }, true},
      {"render state", [&] { recipe.destBlend = D3DBLEND_ONE; }, true},
      {"texture stage state", [&] { recipe.colorOp = D3DTOP_SELECTARG2; }, true},
      {"viewport", [&] { recipe.viewportWidth = 100; }, true},
      {"texture content", [&] { WriteMarkTexel(0xFF0000FF); }, true},
      {"other texture, same texels", [&] { recipe.secondTexture = true; }, true},
      {"expose", [&] { PushWindowEvent(SDL_WINDOWEVENT_EXPOSED); }, false},
      {"shown", [&] { PushWindowEvent(SDL_WINDOWEVENT_SHOWN); }, false},
      {"resize",
       [&] { SetWindowPos(set.window, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER); },
       false},
      {"reset", [&] { ResetToWindow(set); }, true},
      {"full screen", [&] { ResetToFullScreen(set); }, true},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    DrawAndPresent();
    ASSERT_EQ(DrawAndPresent().unchanged, 1);
    change.make();
    FrameCounts after = DrawAndPresent();
    EXPECT_EQ(after.presented, 1);
    EXPECT_EQ(after.unchanged, 0);
    if (change.carriedOut)
      EXPECT_EQ(after.submitted, 2);
    else
      EXPECT_EQ(after.submitted, 0);
    ExpectShownAsDrawn();
    FrameCounts steady = DrawAndPresent();
    EXPECT_EQ(steady.presented, 0);
    EXPECT_EQ(steady.unchanged, 1);
  }
}

// A frame that does not clear the whole back buffer draws over the last one, so it is always
// carried out, and each time the pixels build up.
TEST_F(UnchangedFrameTest, FrameOverThePreviousOneIsAlwaysDrawn) {
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  uint32_t expected = 0xFF000000;
  D3DRECT corner = {0, 0, 8, 8};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    set.device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    SetSpriteState(set.device);
    DrawRectQuad(set.device, set.quad, nullptr, 99.5f, 99.5f, 109.5f, 109.5f, 0, 0, 1, 1,
                 0x80FFFFFF);
    ASSERT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    FrameCounts counts = TakeFrameCounts();
    EXPECT_EQ(counts.presented, 1);
    EXPECT_GE(counts.submitted, 2);
    expected = BlendOver(0x80FFFFFF, expected) | 0xFF000000;
    EXPECT_EQ(ReadBackBuffer(set.device).At(104, 104) & 0xFFFFFF, expected & 0xFFFFFF);
  }
}

// Draws wait until Present, yet each keeps the texels its texture had at the call, even when
// the texture is written or released before the frame is carried out.
TEST_F(UnchangedFrameTest, WaitingDrawsKeepTheirTexels) {
  IDirect3DTexture8* texture = MakeTexture(set.device, 256, 256, DistinctTexel);
  ASSERT_NE(texture, nullptr);
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  SetSpriteState(set.device);
  DrawRectQuad(set.device, set.quad, texture, -0.5f, -0.5f, 255.5f, 255.5f, 0, 0, 1, 1,
               0xFFFFFFFF);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  static_cast<uint32_t*>(locked.pBits)[0] = 0xFFABCDEF;
  texture->UnlockRect(0);
  DrawRectQuad(set.device, set.quad, texture, 299.5f, -0.5f, 555.5f, 255.5f, 0, 0, 1, 1,
               0xFFFFFFFF);
  set.device->SetTexture(0, textures->first);
  texture->Release();  // goes now: it is no longer bound
  DrawRectQuad(set.device, set.quad, textures->first, 599.5f, 299.5f, 855.5f, 555.5f, 0, 0, 1, 1,
               0xFFFFFFFF);
  ASSERT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  Frame frame = ReadBackBuffer(set.device);
  EXPECT_EQ(frame.At(0, 0), DistinctTexel(0, 0));
  EXPECT_EQ(frame.At(300, 0), 0xFFABCDEFu);
  EXPECT_EQ(frame.At(301, 0), DistinctTexel(1, 0));
  EXPECT_EQ(frame.At(605, 305), recipe.markTexel);
}

// The back buffer read in the middle of a frame holds what was drawn so far; pixels written
// through a lock belong to the frame, so the next frame is shown even when it draws the same as
// the frame before the write.
TEST_F(UnchangedFrameTest, BackBufferLocksSeeAndChangeTheFrame) {
  DrawAndPresent();
  DrawRecipe(set.device, set.quad, *textures, recipe);
  ExpectSameFrame(ReadBackBuffer(set.device), FreshFrame(recipe), "read before Present");
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  FrameCounts read = TakeFrameCounts();
  EXPECT_EQ(read.unchanged, 1);  // carried out for the read, but not shown again

  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(set.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, 0), D3D_OK);
  static_cast<uint32_t*>(locked.pBits)[0] = 0xFF123456;
  backBuffer->UnlockRect();
  backBuffer->Release();
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(TakeFrameCounts().presented, 1);
  EXPECT_EQ(WindowPicture().At(0, 0), 0x123456u);

  FrameCounts redrawn = DrawAndPresent();
  EXPECT_EQ(redrawn.presented, 1);
  EXPECT_EQ(redrawn.submitted, 2);
  ExpectShownAsDrawn();
}

// What was drawn before a loss stays in the back buffer; after the reset the same frame is drawn
// and shown again.
TEST_F(UnchangedFrameTest, LostDeviceDrawsAgainAfterReset) {
  DrawAndPresent();
  platform::testing::ForceDeviceLoss();
  DrawRecipe(set.device, set.quad, *textures, recipe);
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ExpectSameFrame(ReadBackBuffer(set.device), FreshFrame(recipe), "drawn before the loss");
  ASSERT_NO_FATAL_FAILURE(ResetToWindow(set));
  TakeFrameCounts();
  FrameCounts after = DrawAndPresent();
  EXPECT_EQ(after.presented, 1);
  EXPECT_EQ(after.submitted, 2);
  ExpectShownAsDrawn();
}

}  // namespace
}  // namespace d3d_test
