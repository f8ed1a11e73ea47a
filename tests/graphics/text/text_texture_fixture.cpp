#include "text_texture_fixture.h"

#include <filesystem>

#include "support/image_files.h"

namespace {

constexpr char kClassName[] = "TextTextureTestWindow";
constexpr int kTileSize = 256;

}  // namespace

void TextTextureTest::SetUp() {
  // Window classes are cleared between tests: register it for each one.
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);
  window = CreateWindowExA(0, kClassName, "text test", WS_POPUP, 0, 0, kScreenWidth,
                           kScreenHeight, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(nullptr, direct3d);
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = kScreenWidth;
  params.BackBufferHeight = kScreenHeight;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  ASSERT_EQ(D3D_OK, direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, window,
                                           D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device));
  renderer = new SpriteRenderer(device, kScreenWidth, kScreenHeight);
  ASSERT_NE(nullptr, renderer->textSurface);
}

void TextTextureTest::TearDown() {
  delete renderer;
  if (device != nullptr) device->Release();
  if (direct3d != nullptr) direct3d->Release();
  if (window != nullptr) DestroyWindow(window);
}

TiledTexture* TextTextureTest::NewTexture(int width, int height, D3DCOLOR fill) {
  TiledTexture* texture = renderer->CreateTexture(width, height);
  texture->Fill(fill);
  return texture;
}

uint32_t TextTextureTest::Texel(TiledTexture* texture, int x, int y) {
  IDirect3DTexture8* tile = texture->tiles[(y / kTileSize) * texture->tilesAcross + x / kTileSize];
  D3DLOCKED_RECT locked{};
  if (tile == nullptr || FAILED(tile->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
    ADD_FAILURE() << "tile of (" << x << ", " << y << ") cannot be read";
    return 0xDEADBEEF;
  }
  const uint32_t texel = reinterpret_cast<const uint32_t*>(
      static_cast<const BYTE*>(locked.pBits) + (y % kTileSize) * locked.Pitch)[x % kTileSize];
  tile->UnlockRect(0);
  return texel;
}

std::vector<uint32_t> TextTextureTest::Texels(TiledTexture* texture, int x, int y, int width,
                                              int height) {
  std::vector<uint32_t> texels;
  texels.reserve(static_cast<size_t>(width) * height);
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) texels.push_back(Texel(texture, column, row));
  return texels;
}

void TextTextureTest::SavePng(TiledTexture* texture, int width, int height) {
  // Straight alpha shown over black, so that a person sees the anti-aliasing.
  std::vector<uint32_t> texels = Texels(texture, 0, 0, width, height);
  for (uint32_t& texel : texels) {
    const uint32_t alpha = texel >> 24;
    uint32_t shown = 0xFF000000u;
    for (int shift : {16, 8, 0}) shown |= (((texel >> shift) & 0xFF) * alpha / 255) << shift;
    texel = shown;
  }
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "frames";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  EXPECT_TRUE(test_images::WriteArgbPng(path, width, height, texels.data(), width * 4)) << path;
}
