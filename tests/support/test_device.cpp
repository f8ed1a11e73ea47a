/*
 * Gives tests a Direct3D 8 device on a window of its own and the means to look at what was drawn.
 * The constructor makes window, interface and device in that order and does not report a failure
 * itself, so a test asks Ready before it uses the device. ReadBackBuffer and ReadPngFrame both end
 * in ReadSurface, so a drawn frame and a reference picture come back as the same 0x00RRGGBB rows,
 * whose pixels ChannelDistance can compare. SaveTestFrame writes such a frame as a PNG. An empty
 * vector or string marks failure.
 */
#include "test_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/d3dx8.h"
#include "support/image_files.h"

namespace {

constexpr char kClassName[] = "SorvaneTestDeviceWindow";
constexpr int kTileSize = 256;

// A surface's top-left width x height pixels as 0x00RRGGBB, row by row; empty when it cannot be
// locked. The surface holds 32-bit pixels.
std::vector<uint32_t> ReadSurface(IDirect3DSurface8* surface, int width, int height) {
  std::vector<uint32_t> pixels;
  D3DLOCKED_RECT locked = {};
  if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return pixels;
  pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                        static_cast<ptrdiff_t>(y) * locked.Pitch);
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = row[x] & 0x00FFFFFFu;
  }
  surface->UnlockRect();
  return pixels;
}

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
  // Leaves what was made so far in the members; Ready names the missing part and the destructor
  // releases the rest.
  if (window == nullptr || direct3d == nullptr) return;
  D3DDISPLAYMODE mode = {};
  if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return;
  D3DPRESENT_PARAMETERS params = {};
  params.BackBufferWidth = static_cast<UINT>(width);
  params.BackBufferHeight = static_cast<UINT>(height);
  // A windowed Direct3D 8 device needs a back buffer in the display's current format.
  params.BackBufferFormat = mode.Format;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  created = direct3d->CreateDevice(D3DADAPTER_DEFAULT, type, window,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
  if (FAILED(created)) device = nullptr;
}

::testing::AssertionResult TestDevice::Ready() const {
  if (window == nullptr) return ::testing::AssertionFailure() << "the window was not made";
  if (direct3d == nullptr) return ::testing::AssertionFailure() << "Direct3DCreate8 failed";
  if (created != D3D_OK || device == nullptr)
    return ::testing::AssertionFailure() << "the device was not made: 0x" << std::hex << created;
  return ::testing::AssertionSuccess();
}

TestDevice::~TestDevice() {
  if (device != nullptr) device->Release();
  if (direct3d != nullptr) direct3d->Release();
  if (window != nullptr) DestroyWindow(window);
}

// Call this before Present: with D3DSWAPEFFECT_DISCARD the back buffer's contents are undefined
// afterwards. GetBackBuffer adds a reference, which is released here.
std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice8* device, int width, int height) {
  IDirect3DSurface8* backBuffer = nullptr;
  if (device == nullptr ||
      FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) || !backBuffer)
    return {};
  std::vector<uint32_t> frame = ReadSurface(backBuffer, width, height);
  backBuffer->Release();
  return frame;
}

std::vector<uint32_t> ReadPngFrame(IDirect3DDevice8* device, const std::string& path, int width,
                                   int height) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  IDirect3DSurface8* surface = nullptr;
  if (bytes.empty() || device == nullptr ||
      FAILED(device->CreateImageSurface(width, height, D3DFMT_A8R8G8B8, &surface)))
    return {};
  std::vector<uint32_t> pixels;
  // D3DX_FILTER_NONE copies pixels without scaling, so a picture of another size is not stretched
  // to fit; the zero colour key turns keying off.
  if (SUCCEEDED(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, bytes.data(),
                                                static_cast<UINT>(bytes.size()), nullptr,
                                                D3DX_FILTER_NONE, 0, nullptr)))
    pixels = ReadSurface(surface, width, height);
  surface->Release();
  return pixels;
}

// Largest difference in any one of red, green and blue; the top byte is ignored. 0x102030 against
// 0x10253C gives 0, 5 and 12, so 12.
int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, std::abs(d));
  }
  return worst;
}

uint32_t TiledTexel(IDirect3DTexture8* const* tiles, int tilesAcross, int x, int y,
                    uint32_t unreadable) {
  // Tiles lie row by row. With 3 tiles across, (300, 520) is in tile 2 * 3 + 1 = 7, at column 44
  // and row 8 inside it.
  IDirect3DTexture8* tile = tiles[(y / kTileSize) * tilesAcross + x / kTileSize];
  D3DLOCKED_RECT locked{};
  if (tile == nullptr || FAILED(tile->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
    // Marks the test failed but lets it go on with the caller's substitute value.
    ADD_FAILURE() << "tile of (" << x << ", " << y << ") cannot be read";
    return unreadable;
  }
  const auto* row =
      reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                        static_cast<ptrdiff_t>(y % kTileSize) * locked.Pitch);
  const uint32_t texel = row[x % kTileSize];
  tile->UnlockRect(0);
  return texel;
}

std::string SaveTestFrame(const std::string& folder, const std::vector<uint32_t>& frame, int width,
                          int height, const std::string& suffix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "frame";
  // Names of parameterised tests contain slashes, which would otherwise act as folders.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  if (!suffix.empty()) name += "-" + suffix;
  const std::filesystem::path frames = std::filesystem::path(folder) / "frames";
  std::error_code error;
  // The error is not looked at; if the folder is missing, the write below fails and gives the
  // empty result.
  std::filesystem::create_directories(frames, error);
  const std::string path = (frames / (name + ".png")).string();
  // The size check turns away the empty frame that a failed ReadBackBuffer returns. WriteArgbPng's
  // default makes the pixels opaque, which matters because ReadSurface has cleared their alpha.
  if (frame.size() != static_cast<size_t>(width) * height ||
      !test_images::WriteArgbPng(path, width, height, frame.data(), width * 4))
    return std::string();
  return path;
}
