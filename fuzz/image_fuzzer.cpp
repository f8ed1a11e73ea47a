// Image files (PNG, JPEG, BMP) decoded by D3DXLoadSurfaceFromFileInMemory into an image surface
// of the reference device, as the game loads its pictures, with and without a colour key.
#include <cstdint>
#include <cstdlib>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/windows.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

IDirect3DSurface8* surface = nullptr;

bool MakeSurface() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "SorvaneImageFuzzer";
  RegisterClassExA(&windowClass);
  HWND window = CreateWindowExA(0, "SorvaneImageFuzzer", "fuzz", WS_POPUP, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
  IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (window == nullptr || direct3d == nullptr) return false;
  D3DDISPLAYMODE mode = {};
  if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return false;
  D3DPRESENT_PARAMETERS params = {};
  params.BackBufferWidth = kWidth;
  params.BackBufferHeight = kHeight;
  params.BackBufferFormat = mode.Format;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  IDirect3DDevice8* device = nullptr;
  if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, window,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device)))
    return false;
  // The device and its window live as long as the process.
  return SUCCEEDED(device->CreateImageSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, &surface));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!MakeSurface()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  D3DXIMAGE_INFO info = {};
  D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, data, static_cast<UINT>(size), nullptr,
                                  D3DX_FILTER_NONE, 0, &info);
  D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, data, static_cast<UINT>(size), nullptr,
                                  D3DX_FILTER_NONE, 0xFF000000u, nullptr);
  return 0;
}
