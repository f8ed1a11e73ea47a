/*
 * Splits one logical image over a grid of Direct3D textures and keeps the grid, the recorded sizes
 * and the per-tile row counts in step. Create must come first, since it builds the grid that
 * filling, loading and drawing walk row by row, skipping null tiles. A load decodes into a surface
 * shared through the renderer and copies from there into each tile; the row counts limit how much
 * it rewrites. Drawing goes the other way: DrawWhole and DrawTransformed both end in DrawRect,
 * which cuts the source rectangle at tile borders and draws each piece from the renderer's vertex
 * buffer.
 */
#include "graphics/tiled_texture.h"

#include <algorithm>
#include <cstring>

#include "graphics/sprite_renderer.h"
#include "graphics/sprite_vertex.h"

namespace {

constexpr int kTileSize = 256;
constexpr size_t kTileRowBytes = kTileSize * sizeof(uint32_t);
// D3DX compares alpha as well as colour, so the key carries FF to match opaque green pixels.
constexpr D3DCOLOR kColourKey = 0xFF00FF00u;

// 2π as a single-precision constant.
constexpr double kTurn = 6.2831854820251465;

// Tiles that cover `size` pixels, rounded up; none for a size of 0 or less.
int TilesFor(int size) {
  if (size <= 0) return 0;
  // For example, 640 gives 2 + 1 = 3 tiles, while 512 gives exactly 2.
  return size / kTileSize + (size % kTileSize != 0 ? 1 : 0);
}

// Finds the fixed point of a scale or turn along one axis, from an edge that is already aligned: a
// centred span of 40 starting at 100 pivots at 120.
double PivotOf(double edge, int size, Alignment alignment) {
  switch (alignment) {
    case Alignment::Centre: return edge + size * 0.5;
    case Alignment::End: return edge + size;
    default: return edge;
  }
}

}  // namespace

// D3DX transforms row vectors, so the products apply from left to right: pivot to the origin,
// scale, turn, and back. With pivot (100, 50), scale 2 and a quarter turn, (110, 50) becomes (10,
// 0), (20, 0), (0, 20) and finally (100, 70). Another order would move the pivot itself.
D3DXMATRIX ScaleAndTurnAbout(float pivotX, float pivotY, double scaleX, double scaleY,
                             double turns) {
  D3DXMATRIX toPivot, scaling, rotation, back, m;
  D3DXMatrixTranslation(&toPivot, -pivotX, -pivotY, 0.0f);
  D3DXMatrixScaling(&scaling, static_cast<float>(scaleX), static_cast<float>(scaleY), 1.0f);
  D3DXMatrixRotationZ(&rotation, static_cast<float>(turns * kTurn));
  D3DXMatrixTranslation(&back, pivotX, pivotY, 0.0f);
  D3DXMatrixMultiply(&m, &toPivot, &scaling);
  D3DXMatrixMultiply(&m, &m, &rotation);
  D3DXMatrixMultiply(&m, &m, &back);
  return m;
}

// Leaves created at 0, so the ReleaseTiles inside the first Create returns before it looks at the
// grid.
TiledTexture::TiledTexture(SpriteRenderer* owner) : renderer(owner) {
  TiledTexture::ClearTiles();
  TiledTexture::ClearSizes();
}

// Forgets the pointer without freeing anything, so ReleaseTiles has to run before it.
void TiledTexture::ClearTiles() {
  tiles = nullptr;
  tileSize = 0;
  created = 0;
}

void TiledTexture::ClearSizes() {
  imageWidth = imageHeight = 0;
  requestedWidth = requestedHeight = 0;
  tileTextureWidth = tileTextureHeight = 0;
  tilesAcross = tilesDown = 0;
}

void TiledTexture::Create(int width, int height) {
  // Releasing comes before the clearing because it needs the old tilesAcross × tilesDown to know
  // how many tiles to release.
  ReleaseTiles();
  ClearTiles();
  ClearSizes();
  requestedWidth = imageWidth = width;
  requestedHeight = imageHeight = height;
  tileSize = kTileSize;
  // A size the device cannot hold gets no grid at all: the texture then fills and draws nothing.
  if (renderer->CanHold(width, height)) {
    tilesDown = TilesFor(height);
    tilesAcross = TilesFor(width);
  }

  // A size of 0 (or less) gives no tiles at all.
  const int count = tilesAcross * tilesDown;
  // The trailing parentheses set every entry to null. A count of 0 still yields a non-null pointer
  // to an empty array, which ReleaseTiles frees because created becomes 1.
  tiles = new IDirect3DTexture8*[count]();
  rowsInUse_.assign(static_cast<size_t>(std::max(count, 0)), 0);
  for (int i = 0; i < count; ++i) {
    // Managed textures keep a copy in system memory, so they can be locked for writing and survive
    // a device reset.
    if (FAILED(renderer->device->CreateTexture(kTileSize, kTileSize, 1, 0, D3DFMT_A8R8G8B8,
                                               D3DPOOL_MANAGED, &tiles[i]))) {
      tiles[i] = nullptr;
    }
  }

  // Tile 0 may not exist (no tiles, or the device could not make it): its size is then 0 × 0.
  D3DSURFACE_DESC desc{};
  if (count > 0 && tiles[0] != nullptr && SUCCEEDED(tiles[0]->GetLevelDesc(0, &desc))) {
    tileTextureWidth = static_cast<int>(desc.Width);
    tileTextureHeight = static_cast<int>(desc.Height);
  }
  created = 1;
}

void TiledTexture::ReleaseTiles() {
  if (!created) return;
  const int count = std::max(tilesAcross, 0) * std::max(tilesDown, 0);
  for (int i = 0; i < count; ++i) {
    if (tiles[i] != nullptr) tiles[i]->Release();
  }
  delete[] tiles;
  tiles = nullptr;
  created = 0;
  rowsInUse_.clear();
}

// Only ever raises the count: 40 rows followed by 24 leaves 40, because the lower rows may still
// hold pixels. LoadFromMemory lowers it directly, once it has cleared them.
void TiledTexture::RowsWritten(int tile, int rows) {
  if (tile < 0 || static_cast<size_t>(tile) >= rowsInUse_.size()) return;
  int& inUse = rowsInUse_[static_cast<size_t>(tile)];
  inUse = std::max(inUse, std::clamp(rows, 0, kTileSize));
}

void TiledTexture::Fill(D3DCOLOR colour) {
  if (tiles == nullptr) return;
  for (int r = 0; r < tilesDown; ++r) {
    for (int c = 0; c < tilesAcross; ++c) {
      IDirect3DTexture8* tile = tiles[r * tilesAcross + c];
      if (tile == nullptr) continue;
      D3DLOCKED_RECT locked;
      if (FAILED(tile->LockRect(0, &locked, nullptr, 0))) continue;
      for (int l = 0; l < kTileSize; ++l) {
        // Rows are stepped by Pitch, which may be larger than the 1024 bytes of a tile row.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) +
                                                static_cast<ptrdiff_t>(l) * locked.Pitch);
        std::fill(row, row + kTileSize, colour);
      }
      tile->UnlockRect(0);
      // All rows count as used whatever the colour, so the next load clears those its image does
      // not cover.
      RowsWritten(r * tilesAcross + c, kTileSize);
    }
  }
}

void TiledTexture::LoadFromMemory(const void* data, int size, RECT& imageRect) {
  if (data == nullptr) return;
  if (imageRect.right < 1) imageRect = RECT{0, 0, requestedWidth, requestedHeight};
  // The image size is recorded before the decode and so changes even when the decode fails.
  imageWidth = imageRect.right - imageRect.left;
  imageHeight = imageRect.bottom - imageRect.top;

  IDirect3DSurface8* surface = renderer->imageSurface;
  if (surface == nullptr || size <= 0) return;
  D3DSURFACE_DESC desc{};
  if (FAILED(surface->GetDesc(&desc))) return;
  const int surfaceWidth = static_cast<int>(desc.Width);
  const int surfaceHeight = static_cast<int>(desc.Height);
  // The image is decoded into the part of the shared surface the tiles copy from (the grid's
  // extent within the surface), not the whole screen-sized surface: the rest is never read.
  const RECT copied{0, 0, std::clamp(tilesAcross * kTileSize, 0, surfaceWidth),
                    std::clamp(tilesDown * kTileSize, 0, surfaceHeight)};
  D3DXIMAGE_INFO info{};
  // Without a filter the pixels are copied one to one, never scaled; an image larger than the
  // target is cropped, and info still reports the file's full size. That is why the extents below
  // are limited to the copied area.
  if (FAILED(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, tiles != nullptr ? &copied : nullptr,
                                             data, static_cast<UINT>(size), nullptr,
                                             D3DX_FILTER_NONE, kColourKey, &info))) {
    return;
  }
  if (tiles == nullptr) return;
  // The decoded image covers the surface's top-left part up to here; the rest is transparent.
  const int imageRight = std::min(static_cast<int>(info.Width), static_cast<int>(copied.right));
  const int imageBottom = std::min(static_cast<int>(info.Height), static_cast<int>(copied.bottom));

  // The grid may reach beyond the surface (a texture larger than the screen rounded up to 256):
  // what lies outside the surface is transparent black, like the surface outside the image.
  // Rows below the image that are transparent already are not written again.
  D3DLOCKED_RECT source;
  if (FAILED(surface->LockRect(&source, nullptr, D3DLOCK_READONLY))) return;
  for (int r = 0; r < tilesDown; ++r) {
    for (int c = 0; c < tilesAcross; ++c) {
      const int index = r * tilesAcross + c;
      IDirect3DTexture8* tile = tiles[index];
      if (tile == nullptr) continue;
      const int x0 = c * kTileSize;
      // An image 300 pixels high fills 256 rows of a tile in the first grid row and 300 − 256 = 44
      // in the second; a tile wholly to the right of the image gets 0.
      const int imageRows =
          x0 < imageRight ? std::clamp(imageBottom - r * kTileSize, 0, kTileSize) : 0;
      int& inUse = rowsInUse_[static_cast<size_t>(index)];
      // A tile that held 200 rows and now receives 44 has all 200 rewritten: 44 from the image and
      // 156 cleared, so nothing of the previous image remains.
      const int rewritten = std::max(imageRows, inUse);
      if (rewritten == 0) continue;
      // Only the rows written are locked, so that the device copies no more than those.
      const RECT rows{0, 0, kTileSize, rewritten};
      D3DLOCKED_RECT target;
      if (FAILED(tile->LockRect(0, &target, &rows, 0))) continue;
      // On a surface 640 wide, the tile starting at 512 can take only 128 columns; the memset
      // below blanks the other 128.
      const int inside = std::clamp(surfaceWidth - x0, 0, kTileSize);
      for (int l = 0; l < rewritten; ++l) {
        const int sy = r * kTileSize + l;
        BYTE* to = static_cast<BYTE*>(target.pBits) + static_cast<ptrdiff_t>(l) * target.Pitch;
        size_t copied = 0;
        if (l < imageRows && sy < surfaceHeight && inside > 0) {
          copied = static_cast<size_t>(inside) * sizeof(uint32_t);
          std::memcpy(to,
                      static_cast<const BYTE*>(source.pBits) +
                          static_cast<ptrdiff_t>(sy) * source.Pitch + x0 * sizeof(uint32_t),
                      copied);
        }
        std::memset(to + copied, 0, kTileRowBytes - copied);
      }
      tile->UnlockRect(0);
      // Assigned rather than raised, since everything below imageRows has just been cleared. A
      // tile whose lock failed skips this and keeps its old count.
      inUse = imageRows;
    }
  }
  surface->UnlockRect();
}

void TiledTexture::DrawRect(double x, double y, int srcX, int srcY, int width, int height,
                            D3DCOLOR colour, const D3DXMATRIX* transform, Alignment alignX,
                            Alignment alignY) {
  IDirect3DDevice8* device = renderer->device;
  IDirect3DVertexBuffer8* buffer = renderer->vertexBuffer;
  device->SetStreamSource(0, buffer, kSpriteVertexStride);
  device->SetVertexShader(kSpriteVertexFormat);

  // Pixel centres lie on integer coordinates: the quads start half a pixel up and left so that
  // texel centres meet pixel centres.
  const double left = AlignedEdge(x, width, alignX) - 0.5;
  const double top = AlignedEdge(y, height, alignY) - 0.5;
  if (tiles == nullptr || buffer == nullptr) return;

  for (int r = 0; r < tilesDown; ++r) {
    for (int c = 0; c < tilesAcross; ++c) {
      IDirect3DTexture8* tile = tiles[r * tilesAcross + c];
      if (tile == nullptr) continue;
      const int x0 = c * kTileSize;
      const int y0 = r * kTileSize;
      // Strict comparisons leave out tiles that merely touch the rectangle's edge, which would
      // give empty quads.
      if (!(srcX < x0 + kTileSize && x0 < srcX + width && srcY < y0 + kTileSize &&
            y0 < srcY + height)) {
        continue;
      }
      // These are the tile's own texel bounds. With srcX 200 and width 100, the first tile gives
      // 200 to 256 and the second 0 to 44; on screen they cover left to left + 56 and left + 56 to
      // left + 100, meeting without a gap.
      const int uL = x0 < srcX ? srcX - x0 : 0;
      const int uR = srcX + width < x0 + kTileSize ? srcX + width - x0 : kTileSize;
      const int vT = y0 < srcY ? srcY - y0 : 0;
      const int vB = srcY + height < y0 + kTileSize ? srcY + height - y0 : kTileSize;

      BYTE* bytes = nullptr;
      // Every piece reuses the start of the same buffer, so each quad must be drawn before the
      // next one is written.
      if (FAILED(buffer->Lock(0, kQuadBytes, &bytes, 0))) continue;
      auto* quad = reinterpret_cast<SpriteVertex*>(bytes);
      const double xLeft = left + x0 - srcX + uL;
      const double xRight = left + x0 - srcX + uR;
      const double yTop = top + y0 - srcY + vT;
      const double yBottom = top + y0 - srcY + vB;
      // Top-left, top-right, bottom-left, bottom-right is the order a triangle strip needs for its
      // two triangles to share a diagonal.
      const double corners[4][4] = {
          {xLeft, yTop, static_cast<double>(uL), static_cast<double>(vT)},
          {xRight, yTop, static_cast<double>(uR), static_cast<double>(vT)},
          {xLeft, yBottom, static_cast<double>(uL), static_cast<double>(vB)},
          {xRight, yBottom, static_cast<double>(uR), static_cast<double>(vB)},
      };
      for (int i = 0; i < 4; ++i) {
        const D3DXVECTOR2 corner(static_cast<float>(corners[i][0]),
                                 static_cast<float>(corners[i][1]));
        D3DXVECTOR4 position;
        // The corner is taken as (x, y, 0, 1), so the matrix's translation applies too. It is read
        // for every corner and must not be null.
        D3DXVec2Transform(&position, &corner, transform);
        quad[i].x = position.x;
        quad[i].y = position.y;
        quad[i].z = 0.0f;
        quad[i].rhw = 1.0f;
        quad[i].diffuse = colour;
        quad[i].u = static_cast<float>(corners[i][2] / kTileSize);
        quad[i].v = static_cast<float>(corners[i][3] / kTileSize);
      }
      buffer->Unlock();
      device->SetTexture(0, tile);
      device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
  }
}

// Aligns the rectangle here and passes Start to DrawRect, so that alignment is not applied twice.
// The pivot comes from the edges before DrawRect's half-pixel shift: a centred width of 100 with
// left at 270 turns about 320.
void TiledTexture::DrawTransformed(double x, double y, int srcX, int srcY, int width, int height,
                                   D3DCOLOR colour, double scaleX, double scaleY, double turns,
                                   Alignment alignX, Alignment alignY) {
  const double left = AlignedEdge(x, width, alignX);
  const double top = AlignedEdge(y, height, alignY);
  const float pivotX = static_cast<float>(PivotOf(left, width, alignX));
  const float pivotY = static_cast<float>(PivotOf(top, height, alignY));

  const D3DXMATRIX m = ScaleAndTurnAbout(pivotX, pivotY, scaleX, scaleY, turns);
  DrawRect(left, top, srcX, srcY, width, height, colour, &m, Alignment::Start, Alignment::Start);
}

void TiledTexture::DrawWhole(double x, double y, D3DCOLOR colour, const D3DXMATRIX* transform,
                             Alignment alignX, Alignment alignY) {
  // Uses the size recorded by the latest Create or load, so the padding in the last tiles is not
  // drawn.
  DrawRect(x, y, 0, 0, imageWidth, imageHeight, colour, transform, alignX, alignY);
}
