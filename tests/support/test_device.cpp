#include "test_device.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/image_files.h"

namespace {

constexpr char kClassName[] = "SorvaneTestDeviceWindow";

}  // namespace

TestDevice::TestDevice(D3DDEVTYPE type, int width_, int height_) : width(width_), height(height_) {
  // Every test starts from a clean platform, classes included, so the class is registered for each
  // device (a second registration while one is alive fails harmlessly).
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);
  window = CreateWindowExA(0, kClassName, "test", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                           nullptr, nullptr, nullptr, nullptr);
  direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (window == nullptr || direct3d == nullptr) return;
  D3DDISPLAYMODE mode = {};
  if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return;
  D3DPRESENT_PARAMETERS params = {};
  params.BackBufferWidth = static_cast<UINT>(width);
  params.BackBufferHeight = static_cast<UINT>(height);
  params.BackBufferFormat = mode.Format;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  created = direct3d->CreateDevice(D3DADAPTER_DEFAULT, type, window,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
  if (FAILED(created)) device = nullptr;
}

TestDevice::~TestDevice() {
  if (device != nullptr) device->Release();
  if (direct3d != nullptr) direct3d->Release();
  if (window != nullptr) DestroyWindow(window);
}

std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice8* device, int width, int height) {
  std::vector<uint32_t> frame;
  IDirect3DSurface8* backBuffer = nullptr;
  if (device == nullptr ||
      FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) || !backBuffer)
    return frame;
  D3DLOCKED_RECT locked = {};
  if (SUCCEEDED(backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    frame.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                          static_cast<ptrdiff_t>(y) * locked.Pitch);
      for (int x = 0; x < width; ++x)
        frame[static_cast<size_t>(y) * width + x] = row[x] & 0x00FFFFFFu;
    }
    backBuffer->UnlockRect();
  }
  backBuffer->Release();
  return frame;
}

std::string SaveTestFrame(const std::string& folder, const std::vector<uint32_t>& frame, int width,
                          int height, const std::string& suffix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "frame";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  if (!suffix.empty()) name += "-" + suffix;
  const std::filesystem::path frames = std::filesystem::path(folder) / "frames";
  std::error_code error;
  std::filesystem::create_directories(frames, error);
  const std::string path = (frames / (name + ".png")).string();
  if (frame.size() != static_cast<size_t>(width) * height ||
      !test_images::WriteArgbPng(path, width, height, frame.data(), width * 4))
    return std::string();
  return path;
}
