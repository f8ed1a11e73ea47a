// The Direct3D object: versions, the adapter's mode, capabilities, device creation and the
// injected failures the start-up paths are tested with.
#include "d3d_test_support.h"

namespace d3d_test {
namespace {

using platform::testing::D3dCall;
using platform::testing::HalMode;

// Holds the Direct3D object and a window but no device: each test makes the device it needs and
// releases it before the test ends, since TearDown releases the object and destroys the window.
class Direct3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    window = CreateTestWindow();
    ASSERT_NE(direct3d, nullptr);
    ASSERT_NE(window, nullptr);
  }
  // GoogleTest runs this even after a failed assertion in SetUp, when either member may still be
  // null. Resetting the hooks keeps a HAL mode or an injected failure from reaching the next test.
  void TearDown() override {
    if (direct3d) direct3d->Release();
    if (window) DestroyWindow(window);
    platform::testing::ResetD3dTestHooks();
  }
  // Builds fresh parameters for each call because CreateDevice can write into them. They are
  // local, so a test that checks the values written back has to call CreateDevice itself.
  HRESULT Create(D3DDEVTYPE type, IDirect3DDevice8** device,
                 DWORD flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
    D3DPRESENT_PARAMETERS params = WindowedParameters(window);
    return direct3d->CreateDevice(D3DADAPTER_DEFAULT, type, window, flags, &params, device);
  }
  IDirect3D8* direct3d = nullptr;
  HWND window = nullptr;
};

TEST(Direct3DCreate, OnlyVersion220) {
  // The values on both sides of 220 show that the version is matched exactly, not taken as a
  // minimum or maximum.
  for (UINT version : {0u, 120u, 219u, 221u, 0xFFFFFFFFu}) EXPECT_EQ(Direct3DCreate8(version), nullptr);
  IDirect3D8* direct3d = Direct3DCreate8(220);
  ASSERT_NE(direct3d, nullptr);
  EXPECT_EQ(direct3d->GetAdapterCount(), 1u);
  EXPECT_EQ(direct3d->Release(), 0u);
}

TEST_F(Direct3DTest, AdapterDisplayModeIsTheDesktops) {
  D3DDISPLAYMODE mode = {};
  ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  EXPECT_EQ(mode.Width, static_cast<UINT>(desktop.w));
  EXPECT_EQ(mode.Height, static_cast<UINT>(desktop.h));
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  // SDL gives a refresh rate of 0 when it does not know one; the adapter is then expected to
  // report 60.
  EXPECT_EQ(mode.RefreshRate, desktop.refresh_rate > 0 ? static_cast<UINT>(desktop.refresh_rate) : 60u);
  // The default adapter is number 0 and the only one, so 1 is already out of range.
  EXPECT_EQ(direct3d->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
}

// Without a display there is no OpenGL: HAL fails its capability check and the game falls back to
// the reference device, which always passes.
TEST_F(Direct3DTest, CapabilitiesByDeviceTypeAndHalMode) {
  struct Case {
    HalMode mode;
    D3DDEVTYPE type;
    // Expected of both steps: the capability check and the creation of a device of that type.
    bool passes;
  } cases[] = {
      {HalMode::Probe, D3DDEVTYPE_HAL, false},  // the tests run on SDL's dummy driver
      {HalMode::Probe, D3DDEVTYPE_REF, true},
      {HalMode::Unavailable, D3DDEVTYPE_HAL, false},
      {HalMode::Software, D3DDEVTYPE_HAL, true},
      {HalMode::Software, D3DDEVTYPE_SW, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " type " << c.type);
    // The Direct3D object already exists from SetUp, so the mode has to take effect on later calls
    // to it, for the capability query and for Create alike.
    platform::testing::SetHalMode(c.mode);
    D3DCAPS8 caps = {};
    HRESULT caps_hr = direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, c.type, &caps);
    // A type counts as usable only if the call succeeds and reports at least one stream, so a
    // success code with empty capabilities is still a refusal.
    EXPECT_EQ(SUCCEEDED(caps_hr) && caps.MaxStreams > 0, c.passes);
    IDirect3DDevice8* device = nullptr;
    HRESULT created = Create(c.type, &device);
    EXPECT_EQ(SUCCEEDED(created), c.passes);
    if (device) {
      D3DCAPS8 deviceCaps = {};
      EXPECT_EQ(device->GetDeviceCaps(&deviceCaps), D3D_OK);
      EXPECT_EQ(deviceCaps.DeviceType, c.type);
      EXPECT_GE(deviceCaps.MaxTextureWidth, 2048u);
      // A count of 0 shows that nothing still holds the device, so the next case starts with none
      // on the shared window.
      EXPECT_EQ(device->Release(), 0u);
    } else {
      EXPECT_NE(created, D3D_OK);
    }
  }
}

TEST_F(Direct3DTest, CreateDeviceRefusesBadArguments) {
  // A non-null marker, never dereferenced: finding null afterwards proves that the failed call
  // cleared the output and did not merely leave it alone.
  IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(1);
  D3DPRESENT_PARAMETERS params = WindowedParameters(nullptr);
  EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &params, &device),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  params = WindowedParameters(window);
  EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_REF, window, 0, &params, &device),
            D3DERR_INVALIDCALL);  // no vertex processing named
  // The window and the vertex processing flag are valid from here on, which leaves the 16-bit
  // format as the only reason for refusal.
  params.BackBufferFormat = D3DFMT_R5G6B5;
  EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_REF, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &params, &device),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_REF, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   nullptr, &device),
            D3DERR_INVALIDCALL);
}

// A windowed device with a zero size takes the window's client size and says so.
TEST_F(Direct3DTest, WindowedZeroSizeTakesTheClientArea) {
  D3DPRESENT_PARAMETERS params = WindowedParameters(window);
  params.BackBufferWidth = params.BackBufferHeight = 0;
  params.BackBufferFormat = D3DFMT_UNKNOWN;
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_REF, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &params, &device),
            D3D_OK);
  // The results are read from the caller's own structure: 0 x 0 with an unknown format comes back
  // as 800 x 600 in X8R8G8B8.
  EXPECT_EQ(params.BackBufferWidth, 800u);
  EXPECT_EQ(params.BackBufferHeight, 600u);
  EXPECT_EQ(params.BackBufferFormat, D3DFMT_X8R8G8B8);
  device->Release();
}

TEST_F(Direct3DTest, InjectedFailuresCountDown) {
  // With a count of 2 the first two calls fail and the third succeeds. The count runs down
  // whatever flags are passed, as the hardware and software attempts each use up one.
  platform::testing::FailD3dCall(D3dCall::CreateDevice, E_FAIL, 2);
  IDirect3DDevice8* device = nullptr;
  EXPECT_EQ(Create(D3DDEVTYPE_REF, &device, D3DCREATE_HARDWARE_VERTEXPROCESSING), E_FAIL);
  EXPECT_EQ(Create(D3DDEVTYPE_REF, &device), E_FAIL);
  ASSERT_EQ(Create(D3DDEVTYPE_REF, &device), D3D_OK);

  // Without a count the failure does not wear off after one call; setting a count of 0 below lifts
  // it.
  platform::testing::FailD3dCall(D3dCall::SetViewport, D3DERR_INVALIDCALL);
  D3DVIEWPORT8 viewport = {0, 0, 800, 600, 0.0f, 1.0f};
  EXPECT_EQ(device->SetViewport(&viewport), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetViewport(&viewport), D3DERR_INVALIDCALL);
  platform::testing::FailD3dCall(D3dCall::SetViewport, E_FAIL, 0);
  EXPECT_EQ(device->SetViewport(&viewport), D3D_OK);
  device->Release();

  platform::testing::FailD3dCall(D3dCall::GetAdapterDisplayMode, D3DERR_NOTAVAILABLE, 1);
  D3DDISPLAYMODE mode;
  EXPECT_EQ(direct3d->GetAdapterDisplayMode(0, &mode), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(direct3d->GetAdapterDisplayMode(0, &mode), D3D_OK);

  platform::testing::FailD3dCall(D3dCall::GetDeviceCaps, E_FAIL, 1);
  D3DCAPS8 caps;
  EXPECT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), E_FAIL);
  EXPECT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3D_OK);

  platform::testing::FailD3dCall(D3dCall::Direct3DCreate8, E_FAIL, 1);
  // This function returns a pointer, not an HRESULT, so the injected code can only show up as
  // null.
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
  IDirect3D8* second = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(second, nullptr);
  second->Release();
}

// The draw log gives each call's texture and vertices as the layer tests compare them.
TEST_F(Direct3DTest, RecordedDrawsListTextureAndVertices) {
  DeviceSet set(D3DDEVTYPE_REF);
  ASSERT_NE(set.device, nullptr);
  IDirect3DTexture8* texture = MakeTexture(set.device, 256, 256, DistinctTexel);
  platform::testing::RecordDraws(true);
  SetSpriteState(set.device);
  // The corners run from (-0.5, 9.5) to (99.5, 59.5), with u from 0 to 0.5 and v from 0.25 to 1.
  // All the ranges differ, so swapped fields would show in the record.
  DrawRectQuad(set.device, set.quad, texture, -0.5f, 9.5f, 99.5f, 59.5f, 0, 0.25f, 0.5f, 1,
               0x80FFFFFF);
  auto records = platform::testing::TakeDrawRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].device, set.device);
  EXPECT_EQ(records[0].texture, texture);
  EXPECT_EQ(records[0].type, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(records[0].primitiveCount, 2u);
  ASSERT_EQ(records[0].vertices.size(), 4u);
  // A strip of two triangles has four vertices, in the order top left, top right, bottom left,
  // bottom right; index 3 therefore carries the right and bottom values, and index 0 the top v of
  // 0.25.
  const auto& br = records[0].vertices[3];
  EXPECT_FLOAT_EQ(br.x, 99.5f);
  EXPECT_FLOAT_EQ(br.y, 59.5f);
  EXPECT_FLOAT_EQ(br.rhw, 1.0f);
  EXPECT_EQ(br.diffuse, 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(br.u, 0.5f);
  EXPECT_FLOAT_EQ(br.v, 1.0f);
  EXPECT_FLOAT_EQ(records[0].vertices[0].v, 0.25f);
  platform::testing::RecordDraws(false);
  DrawRectQuad(set.device, set.quad, texture, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFF);
  // Empty for two reasons at once: the first take removed the earlier record, and the draw just
  // made was not logged.
  EXPECT_TRUE(platform::testing::TakeDrawRecords().empty());
  // Unbinds the texture first, so the device no longer refers to it when the test gives up its own
  // reference.
  set.device->SetTexture(0, nullptr);
  texture->Release();
}

}  // namespace
}  // namespace d3d_test
