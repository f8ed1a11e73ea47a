// The drawing resources that the textures of one layer group share: the device, one small vertex
// buffer, the two scratch surfaces that images and text are decoded or rendered into before they
// are cut into tiles, the screen size, and every texture made through it.
#pragma once

#include <vector>

#include "platform/d3d8.h"

class TiledTexture;

class SpriteRenderer {
 public:
  // Creates the vertex buffer (room for six vertices) and the two scratch surfaces, each the
  // screen size rounded up to a multiple of 256. Failures are not reported: what could not be
  // made stays null and the operations that need it do nothing.
  SpriteRenderer(IDirect3DDevice8* device, int width, int height);
  // Releases every texture's tiles and deletes the textures, then the buffer and the surfaces.
  virtual ~SpriteRenderer();

  SpriteRenderer(const SpriteRenderer&) = delete;
  SpriteRenderer& operator=(const SpriteRenderer&) = delete;

  // Culling, lighting and z off, straight alpha blending, texture × diffuse in stage 0, and the
  // viewport over the whole back buffer. A failing viewport shows a message box; its result is
  // returned either way.
  HRESULT SetupRenderState();
  // A new texture of that size, owned by this renderer.
  TiledTexture* CreateTexture(int width, int height);
  // Whether a texture of that size fits the device: neither side beyond the largest texture
  // side the device offers. Sizes of 0 or less fit (they make no tiles).
  bool CanHold(int width, int height) const;

  IDirect3DDevice8* device;              // not owned
  IDirect3DVertexBuffer8* vertexBuffer;  // 168 bytes, format 0x144, managed pool
  int tileSize;                          // 256
  // Both shared by the renderers of the same device and size.
  IDirect3DSurface8* imageSurface;       // A8R8G8B8: every image is decoded into it
  IDirect3DSurface8* textSurface;        // X8R8G8B8: text is rendered into it
  int width;                             // the screen size given at construction
  int height;
  int maxTextureWidth;                   // the device's largest texture, read at construction
  int maxTextureHeight;
  std::vector<TiledTexture*> textures;   // in creation order; owned
};
