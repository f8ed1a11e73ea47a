// Direct3DCreate8 and the Direct3D object: one adapter, its display mode, the capabilities of
// the two device types and device creation.
#include "platform/ref_counted.h"
#include "platform/d3d/device_types.h"
#include "platform/d3d/hook_state.h"
#include "platform/d3d/presenter.h"
#include "platform/user/sdl_bridge.h"

namespace platform::d3d {
namespace {

using testing::D3dCall;
using testing::HalMode;

// HAL exists when OpenGL does, unless a test says otherwise.
bool HalAvailable() {
  switch (CurrentHalMode()) {
    case HalMode::Unavailable: return false;
    case HalMode::Software: return true;
    // Probe leaves the switch for the real check below, which the other two modes never reach.
    case HalMode::Probe: break;
  }
  return OpenGlAvailable();
}

class Direct3D final : public detail::RefCounted<IDirect3D8> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }

  UINT GetAdapterCount() override { return 1; }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    // The injected result is asked for before the arguments are checked, so a failure set up by a
    // test wins even over a bad adapter or a null mode.
    HRESULT injected = InjectedFailure(D3dCall::GetAdapterDisplayMode);
    if (FAILED(injected)) return injected;
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    return DesktopDisplayMode(mode) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
    HRESULT injected = InjectedFailure(D3dCall::GetDeviceCaps);
    if (FAILED(injected)) return injected;
    if (adapter != D3DADAPTER_DEFAULT || !caps) return D3DERR_INVALIDCALL;
    if (type == D3DDEVTYPE_HAL && !HalAvailable()) return D3DERR_NOTAVAILABLE;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) return D3DERR_NOTAVAILABLE;
    *caps = CapsOf(type);
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) override {
    // Cleared before any check, so every failure below leaves the caller with null; the real
    // pointer is stored only once Initialise has succeeded.
    if (device) *device = nullptr;
    HRESULT injected = InjectedFailure(D3dCall::CreateDevice);
    if (FAILED(injected)) return injected;
    if (adapter != D3DADAPTER_DEFAULT || !params || !device) return D3DERR_INVALIDCALL;
    DWORD processing = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                        D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one of the three flags must be set, and other behaviour flags are masked out first.
    // Software and hardware together equal none of the single values and are refused, as is a call
    // with none of them.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
      return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) return D3DERR_NOTAVAILABLE;
    if (type == D3DDEVTYPE_HAL && !HalAvailable()) return D3DERR_NOTAVAILABLE;
    // The device window takes precedence; the focus window is only the fallback.
    HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    if (!detail::SdlWindowOf(window)) return D3DERR_INVALIDCALL;

    DeviceBase* made;
    // In Software mode a HAL request also gets the reference device, which is handed the requested
    // type to report.
    if (type == D3DDEVTYPE_REF || CurrentHalMode() == HalMode::Software) {
      made = NewReferenceDevice(type);
    } else {
      // HalAvailable speaks for the machine, having tried a hidden window of its own; this window
      // must itself have been made with OpenGL.
      if (!detail::WindowHasOpenGl(window)) return D3DERR_NOTAVAILABLE;
      made = NewOpenGlDevice();
    }
    HRESULT hr = made->Initialise(this, window, params);
    if (FAILED(hr)) {
      // The destructor is protected, so a half-made device is given up through its reference
      // count, not with delete.
      made->Release();
      return hr;
    }
    *device = made;
    return D3D_OK;
  }

 private:
  ~Direct3D() override = default;
};

}  // namespace
}  // namespace platform::d3d

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  using namespace platform::d3d;
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  // There is no HRESULT to return here, so an injected failure shows as null, just like a wrong
  // SDK version.
  if (FAILED(InjectedFailure(platform::testing::D3dCall::Direct3DCreate8))) return nullptr;
  return new Direct3D;
}
