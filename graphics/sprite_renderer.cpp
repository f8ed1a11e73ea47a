#include "graphics/sprite_renderer.h"

#include <cstdio>

#include "graphics/sprite_vertex.h"
#include "graphics/tiled_texture.h"
#include "platform/windows.h"

namespace {

constexpr int kTileSize = 256;
constexpr UINT kVertexBufferBytes = 6 * kSpriteVertexStride;  // 168

UINT RoundUpToTiles(int n) { return static_cast<UINT>((n + kTileSize - 1) / kTileSize * kTileSize); }

// The largest texture side when the device does not tell its own.
constexpr int kFallbackTextureSide = 2048;

int TextureSide(DWORD side) {
  return side > 0 && side <= 0x7FFFFFFFu ? static_cast<int>(side) : kFallbackTextureSide;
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
  if (FAILED(device->CreateImageSurface(surfaceWidth, surfaceHeight, D3DFMT_A8R8G8B8,
                                        &imageSurface))) {
    imageSurface = nullptr;
  }
  if (FAILED(device->CreateImageSurface(surfaceWidth, surfaceHeight, D3DFMT_X8R8G8B8,
                                        &textSurface))) {
    textSurface = nullptr;
  }
}

SpriteRenderer::~SpriteRenderer() {
  for (TiledTexture* texture : textures) {
    texture->ReleaseTiles();
    delete texture;
  }
  textures.clear();
  if (vertexBuffer != nullptr) vertexBuffer->Release();
  if (imageSurface != nullptr) imageSurface->Release();
  if (textSurface != nullptr) textSurface->Release();
}

HRESULT SpriteRenderer::SetupRenderState() {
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

  D3DVIEWPORT8 viewport{};
  IDirect3DSurface8* backBuffer = nullptr;
  if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) &&
      backBuffer != nullptr) {
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(backBuffer->GetDesc(&desc))) {
      viewport.Width = desc.Width;
      viewport.Height = desc.Height;
    }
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

TiledTexture* SpriteRenderer::CreateTexture(int width_, int height_) {
  auto* texture = new TiledTexture(this);
  texture->Create(width_, height_);
  textures.push_back(texture);
  return texture;
}
