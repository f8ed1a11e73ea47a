// Device loss as the test hooks force it, scenes, and reset between display modes.
#include "d3d_test_support.h"

namespace d3d_test {
namespace {

using platform::testing::DeviceLossScript;

class DeviceLossTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testing::ResetD3dTestHooks(); }
  DeviceSet set{D3DDEVTYPE_REF};
};

// Present reports the loss; TestCooperativeLevel and Reset follow the script and then the
// device's own state; a working Reset ends the loss.
TEST_F(DeviceLossTest, ScriptedRecoverySequence) {
  ASSERT_NE(set.device, nullptr);
  IDirect3DDevice8* device = set.device;
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  platform::testing::ForceDeviceLoss(
      {{D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET}, {E_FAIL}});
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);  // nothing lost before the next Present
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  D3DPRESENT_PARAMETERS params = WindowedParameters(set.window);
  EXPECT_EQ(device->Reset(&params), E_FAIL);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Reset(&params), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// A reset that the script lets through ends the loss at once; a scripted loss without results
// waits for a reset.
TEST_F(DeviceLossTest, EmptyScriptWaitsForReset) {
  ASSERT_NE(set.device, nullptr);
  platform::testing::ForceDeviceLoss();
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(set.device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  D3DPRESENT_PARAMETERS params = WindowedParameters(set.window);
  EXPECT_EQ(set.device->Reset(&params), D3D_OK);
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Managed textures keep their pixels through a loss and a reset; render states go back to the
// defaults.
TEST_F(DeviceLossTest, ManagedTexturesSurviveAReset) {
  ASSERT_NE(set.device, nullptr);
  IDirect3DTexture8* texture = MakeTexture(set.device, 256, 256, DistinctTexel);
  platform::testing::ForceDeviceLoss();
  set.device->Present(nullptr, nullptr, nullptr, nullptr);
  D3DPRESENT_PARAMETERS params = WindowedParameters(set.window);
  ASSERT_EQ(set.device->Reset(&params), D3D_OK);
  DWORD blend = TRUE;
  set.device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
  EXPECT_EQ(blend, static_cast<DWORD>(FALSE));
  set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  SetSpriteState(set.device);
  DrawRectQuad(set.device, set.quad, texture, -0.5f, -0.5f, 255.5f, 255.5f, 0, 0, 1, 1, 0xFFFFFFFF);
  Frame frame = ReadBackBuffer(set.device);
  EXPECT_EQ(frame.At(17, 200), DistinctTexel(17, 200));
  texture->Release();
}

TEST_F(DeviceLossTest, ResetRefusesWhileTheBackBufferIsLocked) {
  ASSERT_NE(set.device, nullptr);
  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(set.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(locked.Pitch, 3200);
  D3DPRESENT_PARAMETERS params = WindowedParameters(set.window);
  EXPECT_EQ(set.device->Reset(&params), D3DERR_INVALIDCALL);
  backBuffer->UnlockRect();
  EXPECT_EQ(set.device->Reset(&params), D3D_OK);
  backBuffer->Release();
}

TEST_F(DeviceLossTest, ScenesAndClearChecks) {
  ASSERT_NE(set.device, nullptr);
  EXPECT_EQ(set.device->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(set.device->BeginScene(), D3D_OK);
  EXPECT_EQ(set.device->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(set.device->EndScene(), D3D_OK);
  // No depth buffer was asked for.
  EXPECT_EQ(set.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(set.device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace d3d_test
