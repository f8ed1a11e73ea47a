/*
 * Sets up and tears down the Direct3D resources that textures draw with. Construction reads the
 * device limits, makes the vertex buffer and takes two scratch surfaces from a list shared by all
 * renderers, where a user count decides when a surface is released. CreateTexture adds to the
 * renderer's own list, which the destructor empties before it gives the surfaces back.
 */
#include "graphics/sprite_renderer.h"

#include <cstdio>
#include <vector>

#include "graphics/sprite_vertex.h"
#include "graphics/tiled_texture.h"
#include "platform/windows.h"

namespace {

constexpr int kTileSize = 256;
constexpr UINT kVertexBufferBytes = 6 * kSpriteVertexStride;  // 168

// Integer division drops the remainder after the bias of 255: 640 becomes 768, 480 becomes 512,
// and 256 stays 256.
UINT RoundUpToTiles(int n) { return static_cast<UINT>((n + kTileSize - 1) / kTileSize * kTileSize); }

// The largest texture side when the device does not tell its own.
constexpr int kFallbackTextureSide = 2048;

// A side above 0x7FFFFFFF would turn negative as an int and make CanHold refuse every ordinary
// size, so it gets the fallback, as 0 does.
int TextureSide(DWORD side) {
  return side > 0 && side <= 0x7FFFFFFFu ? static_cast<int>(side) : kFallbackTextureSide;
}

// The image and text surfaces are only places to decode and draw into on the way to a texture's
// tiles (each load writes all of the image surface that its tiles read; each text clears the box
// it copies from), so the renderers of one device and size share them: a screen's new layer
// group then makes no screen-sized surfaces of its own.
struct SharedSurface {
  IDirect3DDevice8* device;
  UINT width;
  UINT height;
  D3DFORMAT format;
  IDirect3DSurface8* surface;
  // Takes not yet given back; the entry goes when this reaches 0.
  int users;
};

// Built on first use, so it is ready even for a renderer constructed during static initialisation.
std::vector<SharedSurface>& SharedSurfaces() {
  static std::vector<SharedSurface> surfaces;
  return surfaces;
}

// Every non-null result must be matched by one GiveBackSurface. A failed creation is not recorded,
// so the next renderer of that size tries again.
IDirect3DSurface8* TakeSurface(IDirect3DDevice8* device, UINT width, UINT height,
                               D3DFORMAT format) {
  for (SharedSurface& shared : SharedSurfaces()) {
    if (shared.device == device && shared.width == width && shared.height == height &&
        shared.format == format) {
      ++shared.users;
      return shared.surface;
    }
  }
  IDirect3DSurface8* surface = nullptr;
  if (FAILED(device->CreateImageSurface(width, height, format, &surface))) return nullptr;
  SharedSurfaces().push_back({device, width, height, format, surface, 1});
  return surface;
}

void GiveBackSurface(IDirect3DSurface8* surface) {
  std::vector<SharedSurface>& surfaces = SharedSurfaces();
  for (auto it = surfaces.begin(); it != surfaces.end(); ++it) {
    if (it->surface != surface) continue;
    if (--it->users == 0) {
      surface->Release();
      // Erasing invalidates the iterator, so the loop must not continue after this.
      surfaces.erase(it);
    }
    return;
  }
}

}  // namespace

SpriteRenderer::SpriteRenderer(IDirect3DDevice8* device_, int width_, int height_)
    : device(device_),
      vertexBuffer(nullptr),
      tileSize(kTileSize),
      imageSurface(nullptr),
      textSurface(nullptr),
      width(width_),
      height(height_),
      maxTextureWidth(kFallbackTextureSide),
      maxTextureHeight(kFallbackTextureSide) {
  // The limits already hold the fallback of 2048, which stands if the query fails.
  D3DCAPS8 caps{};
  if (SUCCEEDED(device->GetDeviceCaps(&caps))) {
    maxTextureWidth = TextureSide(caps.MaxTextureWidth);
    maxTextureHeight = TextureSide(caps.MaxTextureHeight);
  }
  if (FAILED(device->CreateVertexBuffer(kVertexBufferBytes, 0, kSpriteVertexFormat,
                                        D3DPOOL_MANAGED, &vertexBuffer))) {
    vertexBuffer = nullptr;
  }
  const UINT surfaceWidth = RoundUpToTiles(width);
  const UINT surfaceHeight = RoundUpToTiles(height);
  // The format is part of the match, so the image and text surfaces stay separate although their
  // sizes are equal.
  imageSurface = TakeSurface(device, surfaceWidth, surfaceHeight, D3DFMT_A8R8G8B8);
  textSurface = TakeSurface(device, surfaceWidth, surfaceHeight, D3DFMT_X8R8G8B8);
}

// Pointers handed out by CreateTexture are dead after this, so their holders must not use them
// once the renderer is gone.
SpriteRenderer::~SpriteRenderer() {
  for (TiledTexture* texture : textures) {
    texture->ReleaseTiles();
    delete texture;
  }
  textures.clear();
  if (vertexBuffer != nullptr) vertexBuffer->Release();
  if (imageSurface != nullptr) GiveBackSurface(imageSurface);
  if (textSurface != nullptr) GiveBackSurface(textSurface);
}

HRESULT SpriteRenderer::SetupRenderState() {
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

  // Texture and diffuse alpha multiply, so a texel alpha of 0.5 under a diffuse alpha of 0.5
  // blends at 0.25.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);

  // Width and height stay 0 if the back buffer cannot be read; SetViewport is still called with
  // them.
  D3DVIEWPORT8 viewport{};
  IDirect3DSurface8* backBuffer = nullptr;
  if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) &&
      backBuffer != nullptr) {
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(backBuffer->GetDesc(&desc))) {
      viewport.Width = desc.Width;
      viewport.Height = desc.Height;
    }
    // GetBackBuffer added a reference; keeping it would make a later device Reset fail.
    backBuffer->Release();
  }
  viewport.MinZ = 0.0f;
  viewport.MaxZ = 1.0f;
  const HRESULT hr = device->SetViewport(&viewport);
  if (FAILED(hr)) {
    char caption[32];
    std::snprintf(caption, sizeof caption, "Error(%d)", static_cast<int>(hr));
    MessageBoxA(nullptr, "DirectX ビューポートの設定に失敗しました", caption, MB_OK);
  }
  return hr;
}

bool SpriteRenderer::CanHold(int width_, int height_) const {
  return width_ <= maxTextureWidth && height_ <= maxTextureHeight;
}

// The size is not tested here, so ask CanHold first when it may exceed the device's limits. The
// caller must not delete the result, because the destructor does.
TiledTexture* SpriteRenderer::CreateTexture(int width_, int height_) {
  auto* texture = new TiledTexture(this);
  texture->Create(width_, height_);
  textures.push_back(texture);
  return texture;
}
