// The reference Direct3D device that the drawing and image targets work on, on a hidden window.
#pragma once

#include "platform/d3d8.h"
#include "platform/windows.h"

namespace fuzz_support {

// A reference device with a `width` x `height` back buffer on a window of the class
// `windowClassName`; false when either cannot be made. The device and its window live as long
// as the process.
inline bool MakeReferenceDevice(const char* windowClassName, int width, int height,
                                IDirect3DDevice8** device, HWND* window) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = windowClassName;
  RegisterClassExA(&windowClass);
  *window = CreateWindowExA(0, windowClassName, "fuzz", WS_POPUP, 0, 0, width, height, nullptr,
                            nullptr, nullptr, nullptr);
  IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (*window == nullptr || direct3d == nullptr) return false;
  D3DDISPLAYMODE mode = {};
  if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return false;
  D3DPRESENT_PARAMETERS params = {};
  params.BackBufferWidth = width;
  params.BackBufferHeight = height;
  params.BackBufferFormat = mode.Format;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = *window;
  params.Windowed = TRUE;
  return SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, *window,
                                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, device));
}

}  // namespace fuzz_support
