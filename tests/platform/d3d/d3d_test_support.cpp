/*
 * Opens a window with a Direct3D 8 device, draws known pictures on it and compares the resulting
 * pixels. DeviceSet owns the window, device and vertex buffer, and quads from the scenes all pass
 * through DrawQuad, which rewrites the start of that one buffer. SetSpriteState has to run before
 * the quads of a frame, and again after a Reset, which puts render states back to their defaults.
 * ReadBackBuffer fetches what was drawn and WindowPicture what the window shows; ExpectSameFrame
 * compares two such frames. The event helpers near the end disturb the window or device and then
 * check whether the following frames are presented whole or in part.
 */
#include "d3d_test_support.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace d3d_test {
namespace {

// Written by TestProcedure while messages are dispatched and read by PumpMouseMove once its loop
// ends.
POINT lastMouseMove = {-1, -1};

LRESULT TestProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) lastMouseMove = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

const char kClassName[] = "d3d_test_window";

}  // namespace

// Clears the stored position first, so a move from an earlier call is not reported again. When
// several moves are waiting, the last one dispatched wins.
POINT PumpMouseMove() {
  lastMouseMove = {-1, -1};
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  return lastMouseMove;
}

HWND CreateTestWindow() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = TestProcedure;
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);  // fails harmlessly when it is still registered
  return CreateWindowExA(0, kClassName, "d3d test", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight,
                         nullptr, nullptr, nullptr, nullptr);
}

// The zeroed start matters: EnableAutoDepthStencil stays FALSE, so the device has no depth buffer.
// That is why SetSpriteState turns depth testing off and why a Clear with D3DCLEAR_ZBUFFER is
// expected to fail.
D3DPRESENT_PARAMETERS WindowedParameters(HWND window) {
  D3DPRESENT_PARAMETERS params = {};
  params.BackBufferWidth = kWidth;
  params.BackBufferHeight = kHeight;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.Windowed = TRUE;
  return params;
}

DeviceSet::DeviceSet(D3DDEVTYPE type) {
  direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  window = CreateTestWindow();
  // Leaving here keeps `created` at E_FAIL and `device` null, so a test can check either one. The
  // destructor tests each pointer, which lets it clean up a half-built set.
  if (!direct3d || !window) return;
  D3DPRESENT_PARAMETERS params = WindowedParameters(window);
  created = direct3d->CreateDevice(D3DADAPTER_DEFAULT, type, window,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
  if (FAILED(created)) {
    device = nullptr;
    return;
  }
  // 168 bytes hold six 28-byte vertices, of which DrawQuad uses the first four. The managed pool
  // lets the buffer live through a Reset; a default-pool buffer would have to be released before
  // it.
  device->CreateVertexBuffer(168, 0, kFvf, D3DPOOL_MANAGED, &quad);
}

// The buffer goes before its device, and the window last, since the device was created on it and
// presents to it.
DeviceSet::~DeviceSet() {
  if (quad) quad->Release();
  if (device) device->Release();
  if (direct3d) direct3d->Release();
  if (window) DestroyWindow(window);
}

// Stage 0 multiplies texel and diffuse in both colour and alpha, and the product is then blended
// over the target by its own alpha. A diffuse of 0xFFFFFFFF therefore leaves the texture as it is,
// and 0x80FFFFFF draws it at half strength.
void SetSpriteState(IDirect3DDevice8* device) {
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // The viewport is part of this state so that a call also undoes a narrower one, as DrawIdleScene
  // relies on after drawing the icon.
  D3DVIEWPORT8 viewport = {0, 0, kWidth, kHeight, 0.0f, 1.0f};
  device->SetViewport(&viewport);
}

// Calls `texel` once per pixel, row by row, before returning, so a lambda may capture the caller's
// locals by reference. Texels are stored as 32-bit values, so `format` must have four bytes per
// pixel. The result is null when creation fails; otherwise the caller owns a reference and must
// release it.
IDirect3DTexture8* MakeTexture(IDirect3DDevice8* device, int w, int h,
                               const std::function<uint32_t(int, int)>& texel,
                               D3DFORMAT format) {
  IDirect3DTexture8* texture = nullptr;
  if (FAILED(device->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &texture))) return nullptr;
  D3DLOCKED_RECT locked;
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return texture;
  for (int y = 0; y < h; ++y) {
    // Pitch counts bytes and may exceed w * 4, so the row is found in bytes before the cast to
    // 32-bit texels.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < w; ++x) row[x] = texel(x, y);
  }
  texture->UnlockRect(0);
  return texture;
}

HRESULT DrawQuad(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer,
                 IDirect3DTexture8* texture, const Vertex (&corners)[4]) {
  BYTE* data = nullptr;
  // 112 bytes are the four 28-byte corners. Each call overwrites the corners of the one before, so
  // a quad has to be drawn before the next is written.
  HRESULT hr = buffer->Lock(0, 112, &data, 0);
  if (FAILED(hr)) return hr;
  std::memcpy(data, corners, sizeof corners);
  buffer->Unlock();
  device->SetStreamSource(0, buffer, sizeof(Vertex));
  device->SetVertexShader(kFvf);
  device->SetTexture(0, texture);
  return device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

HRESULT DrawRectQuad(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer,
                     IDirect3DTexture8* texture, float x0, float y0, float x1, float y1, float u0,
                     float v0, float u1, float v1, D3DCOLOR diffuse) {
  // The vertex format is already transformed: x and y are target pixels and rhw is 1. Direct3D 8
  // puts pixel centres at whole coordinates, so an unscaled image needs edges at halves. From -0.5
  // to 255.5 with u from 0 to 1, pixel 17 samples u = 17.5 / 256, the centre of texel 17.
  Vertex corners[4] = {{x0, y0, 0, 1, diffuse, u0, v0},
                       {x1, y0, 0, 1, diffuse, u1, v0},
                       {x0, y1, 0, 1, diffuse, u0, v1},
                       {x1, y1, 0, 1, diffuse, u1, v1}};
  return DrawQuad(device, buffer, texture, corners);
}

// Copies the back buffer row by row, because the locked pitch may be wider than the picture. When
// the buffer can't be fetched or locked, the frame stays 0 x 0 with no pixels, so check its size
// before calling At.
Frame ReadBackBuffer(IDirect3DDevice8* device) {
  Frame frame;
  IDirect3DSurface8* surface = nullptr;
  if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return frame;
  D3DSURFACE_DESC desc;
  surface->GetDesc(&desc);
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    frame.width = static_cast<int>(desc.Width);
    frame.height = static_cast<int>(desc.Height);
    frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y)
      std::memcpy(&frame.pixels[static_cast<size_t>(y) * frame.width],
                  static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, frame.width * 4);
    surface->UnlockRect();
  }
  surface->Release();
  return frame;
}

std::string WriteFramePng(const std::string& name, const Frame& frame) {
  std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "d3d_frames";
  std::error_code ignored;
  // The error code is dropped because a missing folder shows up at once as a failed fopen, which
  // returns an empty path.
  std::filesystem::create_directories(folder, ignored);
  std::string path = (folder / (name + ".png")).string();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // With no error callbacks given, libpng reports a failure by jumping back to this setjmp, which
  // then returns nonzero. The one branch thus serves both failed set-up and failed writing, and
  // gives an empty path.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return "";
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(frame.width) * 4);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      uint32_t p = frame.At(x, y);
      // PNG wants the bytes in the order R, G, B, A, so 0x12345678 is written as 34 56 78 FF.
      row[4 * x] = static_cast<png_byte>(p >> 16);
      row[4 * x + 1] = static_cast<png_byte>(p >> 8);
      row[4 * x + 2] = static_cast<png_byte>(p);
      row[4 * x + 3] = 0xFF;  // the frame as shown: the back buffer's top byte is not alpha
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return path;
}

// Red and green hold the low bytes of x and y, and blue holds their higher bits, a nibble each,
// XORed with a constant. For (300, 260) that gives red 0x2C, green 0x04 and blue 0x11 ^ 0x5A =
// 0x4B, so 0xFF2C044B. Values stay distinct while x and y are below 4096; beyond that the nibbles
// run out.
uint32_t DistinctTexel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 |
         static_cast<uint32_t>(((x >> 8) << 4 | (y >> 8)) ^ 0x5A);
}

uint32_t Mul255(uint32_t a, uint32_t b) {
  return static_cast<uint32_t>(std::floor(a * b / 255.0 + 0.5));
}

// The loop takes in the alpha byte too, which is blended like a colour. 0x80FFFFFF over 0xFF000000
// gives 128 for each colour and (128 * 128 + 255 * 127) / 255, rounded to 191, for the top byte:
// 0xBF808080.
uint32_t BlendOver(uint32_t src, uint32_t dst) {
  uint32_t a = src >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double value = (((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * (255.0 - a)) / 255.0;
    out |= static_cast<uint32_t>(std::floor(value + 0.5)) << shift;
  }
  return out;
}

// ---- scenes -----------------------------------------------------------------------------------

namespace {

// Leaves the scene open; the caller must end it with EndScene.
void Begin(IDirect3DDevice8* device, D3DCOLOR background) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
  device->BeginScene();
  SetSpriteState(device);
}

// The sprite renderer's split of a source rectangle into 256 x 256 tiles, drawn 1:1 with its
// top-left source pixel at (left, top).
void DrawTiled(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer,
               IDirect3DTexture8* const* tiles, int across, int down, int left, int top,
               int srcX, int srcY, int width, int height, D3DCOLOR diffuse) {
  float l = left - 0.5f, t = top - 0.5f;
  for (int r = 0; r < down; ++r)
    for (int c = 0; c < across; ++c) {
      int x0 = 256 * c, y0 = 256 * r;
      // Skips tiles that the source rectangle doesn't touch. Ranges are half-open, so a rectangle
      // ending exactly at a tile's border does not draw that tile.
      if (!(srcX < x0 + 256 && x0 < srcX + width && srcY < y0 + 256 && y0 < srcY + height))
        continue;
      // These are the part of the tile inside the source rectangle, in the tile's own texels. With
      // srcX 200 and width 120, the first tile gives 200 to 256 and the second 0 to 64. With left
      // 40 they land at 39.5 to 95.5 and 95.5 to 159.5, meeting on an edge between pixel centres,
      // so the seam has neither gap nor overlap.
      int uL = x0 < srcX ? srcX - x0 : 0, uR = srcX + width < x0 + 256 ? srcX + width - x0 : 256;
      int vT = y0 < srcY ? srcY - y0 : 0, vB = srcY + height < y0 + 256 ? srcY + height - y0 : 256;
      DrawRectQuad(device, buffer, tiles[r * across + c], l + x0 - srcX + uL, t + y0 - srcY + vT,
                   l + x0 - srcX + uR, t + y0 - srcY + vB, uL / 256.0f, vT / 256.0f, uR / 256.0f,
                   vB / 256.0f, diffuse);
    }
}

void TiledImageScene(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer) {
  Begin(device, 0xFF306090);
  IDirect3DTexture8* tiles[4];
  for (int i = 0; i < 4; ++i) {
    int ox = 256 * (i % 2), oy = 256 * (i / 2);
    // The offsets make the four tiles one continuous 512 x 512 image, so a swapped tile or a
    // shifted seam gives wrong colours.
    tiles[i] = MakeTexture(device, 256, 256, [&](int x, int y) { return DistinctTexel(ox + x, oy + y); });
  }
  // Straddles the tile borders both ways; once opaque, once at half alpha.
  DrawTiled(device, buffer, tiles, 2, 2, 40, 30, 200, 180, 120, 150, 0xFFFFFFFF);
  DrawTiled(device, buffer, tiles, 2, 2, 300, 250, 200, 180, 120, 150, 0x80FFFFFF);
  device->EndScene();
  for (auto* tile : tiles) tile->Release();
}

void SharedEdgesScene(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer) {
  Begin(device, 0xFF204080);
  // Plain white at partial alpha makes coverage visible: a pixel drawn twice is blended twice, and
  // a missed one keeps the background.
  IDirect3DTexture8* white = MakeTexture(device, 8, 8, [](int, int) { return 0xFFFFFFFFu; });
  // Squares with the strip's diagonal through pixel centres; quads meeting on edges through
  // pixel centres (integer coordinates), vertically and horizontally.
  DrawRectQuad(device, buffer, white, 19.5f, 19.5f, 83.5f, 83.5f, 0, 0, 1, 1, 0x80FFFFFF);
  // This quad and the next meet at x = 130, right on a column of pixel centres. Direct3D's
  // top-left fill rule gives that column to the right-hand quad alone; likewise row 50 belongs to
  // the lower quad of the pair after them.
  DrawRectQuad(device, buffer, white, 100, 20, 130, 60, 0, 0, 1, 1, 0x80FF8040);
  DrawRectQuad(device, buffer, white, 130, 20, 170, 60, 0, 0, 1, 1, 0x80FF8040);
  DrawRectQuad(device, buffer, white, 200, 20, 240, 50, 0, 0, 1, 1, 0x8040FF80);
  DrawRectQuad(device, buffer, white, 200, 50, 240, 90, 0, 0, 1, 1, 0x8040FF80);
  // A quad at fractional positions, and a turned one sharing no pixel centre with an edge.
  DrawRectQuad(device, buffer, white, 300.25f, 20.75f, 340.6f, 70.1f, 0, 0, 1, 1, 0x80FFFFFF);
  Vertex turned[4] = {{450, 20, 0, 1, 0x90FF2020, 0, 0},
                      {500.5f, 60.25f, 0, 1, 0x90FF2020, 1, 0},
                      {410.75f, 70, 0, 1, 0x90FF2020, 0, 1},
                      {460.1f, 110.3f, 0, 1, 0x90FF2020, 1, 1}};
  DrawQuad(device, buffer, white, turned);
  device->EndScene();
  white->Release();
}

// Sets no addressing or filter state, so it depends on Direct3D's defaults of wrapping and point
// sampling.
void SamplingScene(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer) {
  Begin(device, 0xFF000000);
  IDirect3DTexture8* image = MakeTexture(device, 16, 8, [](int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 32) << 8 | 0x40;
  });
  // Wrap: u from -1 to 2 over 48 pixels shows the texture three times; scaled 4x.
  DrawRectQuad(device, buffer, image, 9.5f, 9.5f, 57.5f, 17.5f, -1, 0, 2, 1, 0xFFFFFFFF);
  DrawRectQuad(device, buffer, image, 9.5f, 29.5f, 73.5f, 61.5f, 0, 0, 1, 1, 0xFFFFFFFF);
  // Modulate with colours and alpha.
  DrawRectQuad(device, buffer, image, 99.5f, 9.5f, 115.5f, 17.5f, 0, 0, 1, 1, 0xFF808080);
  // The texel at (15, 7) is 0xFFF0E040; multiplied by this diffuse it becomes red 240, green 56,
  // blue 4 at alpha 192, before blending.
  DrawRectQuad(device, buffer, image, 99.5f, 29.5f, 115.5f, 37.5f, 0, 0, 1, 1, 0xC0FF4010);
  // At alpha 1 over black a channel comes to less than one step, so rounding alone decides it. By
  // BlendOver's rule red 240 gives 0.94 and becomes 1, while red 112 gives 0.44 and becomes 0.
  DrawRectQuad(device, buffer, image, 99.5f, 49.5f, 115.5f, 57.5f, 0, 0, 1, 1, 0x01FFFFFF);
  device->EndScene();
  image->Release();
}

// Eight full-screen layers of 256 x 256 tiles at half alpha, as the busiest screens draw.
void LayersScene(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer) {
  Begin(device, 0xFF000000);
  IDirect3DTexture8* tiles[12];
  for (int i = 0; i < 12; ++i) {
    int ox = 256 * (i % 4), oy = 256 * (i / 4);
    // The twelve tiles form a 1024 x 768 image. Scaling by 1023 and 767 keeps red and green within
    // a byte over its whole extent.
    tiles[i] = MakeTexture(device, 256, 256, [&](int x, int y) {
      return 0xFF000000u | static_cast<uint32_t>((ox + x) * 255 / 1023) << 16 |
             static_cast<uint32_t>((oy + y) * 255 / 767) << 8 | static_cast<uint32_t>((x ^ y) & 0xFF);
    });
  }
  // Each layer touches all twelve tiles, the last column by 32 texels and the last row by 88,
  // which makes 96 quads in the frame.
  for (int layer = 0; layer < 8; ++layer)
    DrawTiled(device, buffer, tiles, 4, 3, 0, 0, 0, 0, kWidth, kHeight, 0x80FFFFFF);
  device->EndScene();
  for (auto* tile : tiles) tile->Release();
}

}  // namespace

const std::vector<Scene>& Scenes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Scene> scenes = {
      {"tiled_image", TiledImageScene},
      {"shared_edges", SharedEdgesScene},
      {"sampling", SamplingScene},
      {"layers", LayersScene},
  };
  return scenes;
}

}  // namespace d3d_test

namespace d3d_test {

IdleSceneTextures::IdleSceneTextures(IDirect3DDevice8* device) {
  picture = MakeTexture(device, 256, 256, DistinctTexel);
  // Two cells side by side, each with its own half-transparent pattern.
  icon = MakeTexture(device, 64, 32, [](int x, int y) {
    // Every third diagonal is fainter than the rest. The gradient is added to the whole 24-bit
    // colour, so in the second cell blue carries into green: 0x20C0F0 + 96 at (32, 0) is 0x20C150.
    // The sum never reaches the alpha byte.
    uint32_t alpha = (x + y) % 3 == 0 ? 0x40u : 0xC0u;
    return alpha << 24 | ((x < 32 ? 0xF0C020u : 0x20C0F0u) + static_cast<uint32_t>(x * 3 + y));
  });
}

IdleSceneTextures::~IdleSceneTextures() {
  if (picture) picture->Release();
  if (icon) icon->Release();
}

void DrawIdleScene(IDirect3DDevice8* device, IDirect3DVertexBuffer8* quad,
                   const IdleSceneTextures& textures, const IdleScene& scene) {
  SetSpriteState(device);
  // The picture drawn next is opaque and covers the whole target, so `clears` changes the calls
  // that make up the frame but not its final pixels.
  if (scene.clears) device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  // The picture is stretched and tinted, a different tint at each corner.
  const float w = kWidth - 0.5f, h = kHeight - 0.5f;
  const Vertex picture[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                             {w, -0.5f, 0, 1, 0xFF80C0E0, 0.93f, 0},
                             {-0.5f, h, 0, 1, 0xFFE0A060, 0, 0.87f},
                             {w, h, 0, 1, 0xFF4070FF, 0.93f, 0.87f}};
  DrawQuad(device, quad, textures.picture, picture);
  D3DRECT mark = {20, 20, 60, 44};
  // A clear writes its colour without blending, even inside a scene. It fills columns 20 to 59 and
  // rows 20 to 43, because the right and bottom bounds are exclusive.
  device->Clear(1, &mark, D3DCLEAR_TARGET, scene.markColour, 1.0f, 0);
  // The window shades from its colour on the left to another on the right: the colour steps
  // across every span, as the picture's texels do.
  const D3DCOLOR right = scene.windowColour ^ 0x60E0B0D0;
  const Vertex window[4] = {{39.5f, 439.5f, 0, 1, scene.windowColour, 0, 0},
                            {760.5f, 439.5f, 0, 1, right, 1, 0},
                            {39.5f, 580.5f, 0, 1, scene.windowColour, 0, 1},
                            {760.5f, 580.5f, 0, 1, right, 1, 1}};
  DrawQuad(device, quad, nullptr, window);
  // The viewport clips the icon but does not move it, since its vertices are already in pixels. At
  // iconX 700 the icon covers columns 700 to 731, and a viewport width of 710 leaves the first
  // ten.
  D3DVIEWPORT8 iconView = {0, 0, scene.iconViewportWidth, kHeight, 0.0f, 1.0f};
  device->SetViewport(&iconView);
  const float u0 = scene.iconCell * 0.5f;
  DrawRectQuad(device, quad, textures.icon, scene.iconX - 0.5f, 539.5f, scene.iconX + 31.5f, 568.5f,
               u0, 0, u0 + 0.5f, 29.0f / 32.0f, 0xFFFFFFFF);
  // Brings back the full viewport, without which the extra quad and the next frame's clear could
  // be clipped.
  SetSpriteState(device);
  if (scene.extraQuad)
    DrawRectQuad(device, quad, textures.icon, 99.5f, 99.5f, 163.5f, 131.5f, 0, 0, 1, 1, 0xFFFFFFFF);
  device->EndScene();
}

}  // namespace d3d_test

namespace d3d_test {

// The picture in the test window's SDL surface as 0x00RRGGBB (only one test window may live).
Frame WindowPicture() {
  SDL_Window* window = nullptr;
  // Looks through the window ids for the title that CreateTestWindow gives, so the two texts must
  // stay equal. If several windows bear it, the highest id wins.
  for (Uint32 id = 1; id < 4096; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (std::string(SDL_GetWindowTitle(w)) == "d3d test") window = w;
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  Frame frame;
  // No window, no surface or a pixel size other than four bytes all give an empty frame, which
  // callers can tell by its zero size.
  if (!surface || surface->format->BytesPerPixel != 4) return frame;
  frame.width = surface->w;
  frame.height = surface->h;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      uint32_t raw = *reinterpret_cast<uint32_t*>(static_cast<BYTE*>(surface->pixels) +
                                                  y * surface->pitch + x * 4);
      Uint8 r, g, b;
      // Decoding through the surface's format makes the result independent of the channel order in
      // memory.
      SDL_GetRGB(raw, surface->format, &r, &g, &b);
      frame.pixels.push_back(static_cast<uint32_t>(r) << 16 | g << 8 | b);
    }
  return frame;
}

Frame WithoutAlpha(Frame frame) {
  for (uint32_t& p : frame.pixels) p &= 0x00FFFFFF;
  return frame;
}

void ExpectSameFrame(const Frame& actual, const Frame& expected, const char* what) {
  // The sizes are checked first because the loop indexes both frames by the length of one. A
  // failed ASSERT leaves this function alone, and the caller carries on.
  ASSERT_EQ(actual.width, expected.width) << what;
  ASSERT_EQ(actual.height, expected.height) << what;
  size_t wrong = 0;
  // `++wrong` runs for each differing pixel, while the limit of three holds back just the
  // messages, so the final check still sees the full count. Index 801 at width 800 is reported as
  // pixel 1,1.
  for (size_t i = 0; i < actual.pixels.size(); ++i)
    if ((actual.pixels[i] & 0xFFFFFF) != (expected.pixels[i] & 0xFFFFFF) && ++wrong <= 3)
      ADD_FAILURE() << what << ": pixel " << i % actual.width << "," << i / actual.width << " is "
                    << std::hex << actual.pixels[i] << ", not " << expected.pixels[i];
  EXPECT_EQ(wrong, 0u) << what;
}

void PushWindowEvent(Uint8 kind) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 4096; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (std::string(SDL_GetWindowTitle(w)) == "d3d test") window = w;
  ASSERT_NE(window, nullptr);
  SDL_Event event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(window);
  event.window.event = kind;
  SDL_PushEvent(&event);
  // Called for its message loop; the position is dropped, along with any mouse move that was
  // waiting.
  PumpMouseMove();
}

}  // namespace d3d_test

namespace d3d_test {

void ResetToWindow(const DeviceSet& set) {
  D3DPRESENT_PARAMETERS params = WindowedParameters(set.window);
  ASSERT_EQ(set.device->Reset(&params), D3D_OK);
}

void ResetToFullScreen(const DeviceSet& set) {
  D3DPRESENT_PARAMETERS full = WindowedParameters(set.window);
  full.Windowed = FALSE;
  full.SwapEffect = D3DSWAPEFFECT_COPY;
  ASSERT_EQ(set.device->Reset(&full), D3D_OK);
}

std::vector<WindowEvent> FrameLosingEvents(const DeviceSet& set,
                                           const std::function<void()>& drawFrame, bool withReset) {
  // The order is part of the list: "resize back" undoes the resize, and "back to a window" undoes
  // full screen. The lambdas hold `set` by reference, so it must outlive the list, while
  // `drawFrame` is copied and may be a temporary.
  std::vector<WindowEvent> events = {
      {"expose", [] { PushWindowEvent(SDL_WINDOWEVENT_EXPOSED); }},
      {"resize",
       [&set] { SetWindowPos(set.window, nullptr, 0, 0, 900, 650, SWP_NOMOVE | SWP_NOZORDER); }},
      {"resize back",
       [&set] {
         SetWindowPos(set.window, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
       }},
  };
  if (withReset) events.push_back({"reset", [&set] { ResetToWindow(set); }});
  events.push_back({"loss and reset", [&set, drawFrame] {
                      // Forcing the loss takes effect at the next Present, so a frame is drawn and
                      // its Present must be refused before the reset ends the loss.
                      platform::testing::ForceDeviceLoss();
                      drawFrame();
                      EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr),
                                D3DERR_DEVICELOST);
                      ResetToWindow(set);
                    }});
  events.push_back({"full screen", [&set] { ResetToFullScreen(set); }});
  events.push_back({"back to a window", [&set] { ResetToWindow(set); }});
  return events;
}

void ExpectWholeThenPartialAfterEachEvent(
    const std::vector<WindowEvent>& events, IdleScene& scene,
    const std::function<platform::testing::FrameCounts()>& present,
    const std::function<void()>& expectShownAsDrawn, const std::function<void()>& afterEvent) {
  for (const WindowEvent& event : events) {
    SCOPED_TRACE(event.name);
    // The first call settles whatever the previous event left behind; the second repeats the same
    // frame and must count as unchanged. If it doesn't, the ASSERT ends the whole loop, as later
    // results would have no steady start.
    present();
    ASSERT_EQ(present().unchanged, 1);
    event.make();
    afterEvent();
    // Drops counts gathered during the event, so that `whole` describes its own frame alone.
    platform::testing::TakeFrameCounts();
    // Switching between cells 0 and 1 makes the frame differ from the one last shown, so it can't
    // pass as unchanged. The second switch does the same for the partial frame and restores the
    // caller's scene.
    scene.iconCell ^= 1;
    platform::testing::FrameCounts whole = present();
    EXPECT_EQ(whole.presented, 1);
    EXPECT_EQ(whole.partial, 0);
    expectShownAsDrawn();
    scene.iconCell ^= 1;
    platform::testing::FrameCounts partial = present();
    EXPECT_EQ(partial.presented, 1);
    EXPECT_EQ(partial.partial, 1);
    expectShownAsDrawn();
  }
}

// Runs before the fixture's members are destroyed, so forced losses and other hook settings are
// gone by the time the device is released.
void DrawnFrameTest::TearDown() { platform::testing::ResetD3dTestHooks(); }

platform::testing::FrameCounts DrawnFrameTest::DrawAndPresent() {
  DrawFrame();
  EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  return platform::testing::TakeFrameCounts();
}

void DrawnFrameTest::ExpectShownAsDrawn() {
  Frame drawn = ReadBackBuffer(set.device);
  Frame shown = WindowPicture();
  // The window is compared when its picture has the back buffer's size; an empty picture from
  // WindowPicture skips this step. The back buffer is checked against FreshDrawing either way.
  if (shown.width == drawn.width && shown.height == drawn.height)
    ExpectSameFrame(shown, WithoutAlpha(drawn), "window");
  ExpectSameFrame(drawn, FreshDrawing(), "back buffer");
}

}  // namespace d3d_test
