// Image files (PNG, JPEG, BMP) decoded by D3DXLoadSurfaceFromFileInMemory into an image surface
// of the reference device, as the game loads its pictures, with and without a colour key.
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/reference_device.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

IDirect3DSurface8* surface = nullptr;

bool MakeSurface() {
  IDirect3DDevice8* device = nullptr;
  HWND window = nullptr;
  if (!fuzz_support::MakeReferenceDevice("SorvaneImageFuzzer", kWidth, kHeight, &device, &window))
    return false;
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
