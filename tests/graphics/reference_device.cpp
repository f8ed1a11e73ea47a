#include "reference_device.h"

#include <filesystem>

#include "support/image_files.h"

namespace {

constexpr char kClassName[] = "GraphicsTestWindow";

// Registered for each test: the platform's state, classes included, is put back after every test.
ATOM RegisterWindowClass() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = kClassName;
  return RegisterClassExA(&windowClass);
}

}  // namespace

uint32_t ModulateAndBlend(uint32_t texel, uint32_t diffuse, uint32_t background) {
  const uint32_t a = Mul255(texel >> 24, diffuse >> 24);
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const uint32_t s = Mul255((texel >> shift) & 0xFF, (diffuse >> shift) & 0xFF);
    const uint32_t d = (background >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a)) * 2 + 255) / 510 << shift;
  }
  return out;
}

void ReferenceDeviceTest::SetUp() {
  ASSERT_NE(0, RegisterWindowClass());
  window = CreateWindowExA(0, kClassName, "graphics test", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                           kHeight, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(nullptr, direct3d);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(D3D_OK, direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode));
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = kWidth;
  params.BackBufferHeight = kHeight;
  params.BackBufferFormat = mode.Format;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  ASSERT_EQ(D3D_OK, direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, window,
                                           D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device));
  ASSERT_NE(nullptr, device);
}

void ReferenceDeviceTest::TearDown() {
  if (device != nullptr) device->Release();
  if (direct3d != nullptr) direct3d->Release();
  if (window != nullptr) DestroyWindow(window);
  UnregisterClassA(kClassName, nullptr);
}

void ReferenceDeviceTest::Render(D3DCOLOR background, const std::function<void()>& draw) {
  ASSERT_EQ(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0));
  ASSERT_EQ(D3D_OK, device->BeginScene());
  draw();
  ASSERT_EQ(D3D_OK, device->EndScene());
}

std::vector<uint32_t> ReferenceDeviceTest::ReadFrame() {
  std::vector<uint32_t> frame;
  IDirect3DSurface8* backBuffer = nullptr;
  EXPECT_EQ(D3D_OK, device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer));
  if (backBuffer == nullptr) return frame;
  D3DLOCKED_RECT locked{};
  if (backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
    frame.resize(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                          static_cast<ptrdiff_t>(y) * locked.Pitch);
      for (int x = 0; x < kWidth; ++x) frame[static_cast<size_t>(y) * kWidth + x] = row[x] & 0x00FFFFFFu;
    }
    backBuffer->UnlockRect();
  } else {
    ADD_FAILURE() << "the back buffer cannot be locked";
  }
  backBuffer->Release();
  return frame;
}

void ReferenceDeviceTest::SaveFrame(const std::vector<uint32_t>& frame, const std::string& suffix) {
  if (frame.empty()) return;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  if (!suffix.empty()) name += "-" + suffix;
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "frames";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = (folder / (name + ".png")).string();
  EXPECT_TRUE(test_images::WriteArgbPng(path, kWidth, kHeight, frame.data(), kWidth * 4)) << path;
}

void ReferenceDeviceTest::ExpectFrame(const std::vector<uint32_t>& frame,
                                      const std::function<uint32_t(int x, int y)>& expected) {
  ASSERT_EQ(static_cast<size_t>(kWidth) * kHeight, frame.size());
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t want = expected(x, y) & 0x00FFFFFFu;
      const uint32_t got = frame[static_cast<size_t>(y) * kWidth + x];
      if (got != want) {
        if (++wrong <= 10) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): got 0x" << std::hex << got
                        << ", want 0x" << want;
        }
      }
    }
  }
  EXPECT_EQ(0, wrong) << "wrong pixels in the frame";
}
