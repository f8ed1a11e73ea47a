// A frame that differs from the one on screen only in some of its draws is drawn again and shown
// only where those draws reach; the window and the back buffer then hold exactly what a device
// without history draws for the frame. Loss, reset, resize, full screen and expose make the next
// changed frame whole again.
#include <functional>
#include <memory>
#include <vector>

#include "d3d_test_support.h"

namespace d3d_test {
namespace {

using platform::testing::FrameCounts;
using platform::testing::TakeFrameCounts;

struct TexelWrite {
  int x, y;
  uint32_t value;
};

void WriteTexel(IDirect3DTexture8* texture, const TexelWrite& write) {
  D3DLOCKED_RECT locked;
  RECT one = {write.x, write.y, write.x + 1, write.y + 1};
  ASSERT_EQ(texture->LockRect(0, &locked, &one, 0), D3D_OK);
  *static_cast<uint32_t*>(locked.pBits) = write.value;
  texture->UnlockRect(0);
}

// The scene as a device without history draws it, with the icon's texels written as given.
Frame FreshIdleFrame(const IdleScene& scene, const std::vector<TexelWrite>& iconWrites) {
  DeviceSet fresh(D3DDEVTYPE_REF);
  if (!fresh.device) return {};
  IdleSceneTextures textures(fresh.device);
  for (const TexelWrite& write : iconWrites) WriteTexel(textures.icon, write);
  DrawIdleScene(fresh.device, fresh.quad, textures, scene);
  return ReadBackBuffer(fresh.device);
}

class PartialRedrawTest : public DrawnFrameTest {
 protected:
  void SetUp() override {
    ASSERT_NE(set.device, nullptr);
    textures = std::make_unique<IdleSceneTextures>(set.device);
    ASSERT_NE(textures->icon, nullptr);
    TakeFrameCounts();
  }
  void TearDown() override {
    textures.reset();
    DrawnFrameTest::TearDown();
  }

  void DrawFrame() override { DrawIdleScene(set.device, set.quad, *textures, scene); }
  Frame FreshDrawing() const override { return FreshIdleFrame(scene, iconWrites); }

  void WriteIconTexel(int x, int y, uint32_t value) {
    iconWrites.push_back({x, y, value});
    WriteTexel(textures->icon, iconWrites.back());
  }

  IdleScene scene;
  std::unique_ptr<IdleSceneTextures> textures;
  std::vector<TexelWrite> iconWrites;
};

// Each change is made on a steady screen; the frame after it is shown, drawn again only where it
// changed when `partial` (within `most` pixels), and the pixels are those of a full drawing.
TEST_F(PartialRedrawTest, ChangedDrawsAloneAreDrawnAgainWithTheFullFramesPixels) {
  struct Change {
    const char* name;
    std::function<void()> make;
    bool partial;
    int64_t most;  // the largest part drawn again, in pixels
  };
  const Change changes[] = {
      {"icon cell", [&] { scene.iconCell ^= 1; }, true, 36 * 33},
      {"icon moves by a pixel", [&] { scene.iconX += 1.0f; }, true, 37 * 33},
      {"icon moves far", [&] { scene.iconX = 100.0f; }, true, 640 * 33},
      {"icon moves by a fraction", [&] { scene.iconX += 0.25f; }, true, 37 * 33},
      {"icon texels", [&] { WriteIconTexel(40, 3, 0xFF0000FF); }, true, 36 * 33},
      {"icon's clip", [&] { scene.iconViewportWidth = 716; }, true, 36 * 33},
      {"window colour", [&] { scene.windowColour = 0x90204060; }, true, 725 * 145},
      {"cleared rectangle", [&] { scene.markColour = 0xFFFF0000; }, true, 40 * 24},
      {"one draw more", [&] { scene.extraQuad = true; }, false, 0},
      {"one draw fewer", [&] { scene.extraQuad = false; }, false, 0},
  };
  DrawAndPresent();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ASSERT_EQ(DrawAndPresent().unchanged, 1);
    change.make();
    FrameCounts after = DrawAndPresent();
    EXPECT_EQ(after.presented, 1);
    EXPECT_EQ(after.partial, change.partial ? 1 : 0);
    EXPECT_LE(after.partialPixels, change.most);
    if (change.partial) {
      EXPECT_GT(after.partialPixels, 0);
    }
    ExpectShownAsDrawn();
  }
}

// Wherever the changed part begins, the spans of the stretched picture and of the shaded window
// it cuts through keep the values of the full drawing.
TEST_F(PartialRedrawTest, PartsBeginningAtAnyColumnKeepTheFullDrawingsPixels) {
  DrawAndPresent();
  for (float x = 0.0f; x < kWidth - 32; x += 13.0f) {
    SCOPED_TRACE(x);
    scene.iconX = x;
    FrameCounts moved = DrawAndPresent();
    EXPECT_EQ(moved.partial, 1);
    ExpectShownAsDrawn();
    if (HasFailure()) break;
  }
}

// After each of these the window or the back buffer may no longer hold the shown frame: the
// next frame is drawn and shown whole, even when it differs only in the icon; the one after
// that is partial again, and every picture is the full drawing's.
TEST_F(PartialRedrawTest, LossResetResizeFullScreenAndExposeDrawTheNextFrameWhole) {
  ExpectWholeThenPartialAfterEachEvent(
      FrameLosingEvents(
          set, [&] { DrawIdleScene(set.device, set.quad, *textures, scene); }, true),
      scene, [&] { return DrawAndPresent(); }, [&] { ExpectShownAsDrawn(); });
}

// Pixels written through a lock of the back buffer, or a frame that draws over the last one
// without clearing it, leave nothing to compare with: the frames after them are drawn whole.
TEST_F(PartialRedrawTest, FramesThatCannotBeComparedAreDrawnWhole) {
  DrawAndPresent();
  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(set.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, 0), D3D_OK);
  static_cast<uint32_t*>(locked.pBits)[0] = 0xFF123456;
  backBuffer->UnlockRect();
  backBuffer->Release();
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  TakeFrameCounts();
  scene.iconCell = 1;
  FrameCounts afterLock = DrawAndPresent();
  EXPECT_EQ(afterLock.partial, 0);
  ExpectShownAsDrawn();

  // The icon texture written in the middle of the frame: its earlier draws have run by then.
  DrawIdleScene(set.device, set.quad, *textures, scene);
  WriteIconTexel(1, 1, 0xFFFFFFFF);
  DrawIdleScene(set.device, set.quad, *textures, scene);
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(TakeFrameCounts().partial, 0);
  ExpectShownAsDrawn();

  // Drawn over the last frame without clearing it first (the picture still covers it all).
  scene.clears = false;
  ASSERT_EQ(DrawAndPresent().presented, 1);
  scene.iconCell ^= 1;
  FrameCounts uncleared = DrawAndPresent();
  EXPECT_EQ(uncleared.presented, 1);
  EXPECT_EQ(uncleared.partial, 0);
  ExpectShownAsDrawn();
}

}  // namespace
}  // namespace d3d_test
