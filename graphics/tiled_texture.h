// An image held as a grid of 256 × 256 A8R8G8B8 textures (straight alpha), so that images of
// screen size need no larger texture. Tile (c, r) holds the image pixels x in [256c, 256c + 256)
// and y in [256r, 256r + 256); tiles are stored row by row. It is filled from an image file held
// in memory or with a colour, and draws any rectangle of its image as one textured quad per tile
// the rectangle touches, every corner passed through a 2D transform.
#pragma once

#include <vector>

#include "graphics/alignment.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/win_types.h"

class SpriteRenderer;

// Scales by (scaleX, scaleY) and turns clockwise by `turns` (1 a whole turn) about the point
// (pivotX, pivotY): the transform of every layer, character and transformed rectangle.
D3DXMATRIX ScaleAndTurnAbout(float pivotX, float pivotY, double scaleX, double scaleY,
                             double turns);

class TiledTexture final {
 public:
  explicit TiledTexture(SpriteRenderer* owner);
  TiledTexture(const TiledTexture&) = delete;
  TiledTexture& operator=(const TiledTexture&) = delete;

  // Zero the tile pointer, the tile size and the flags; zero every size. Only Create calls them.
  virtual void ClearTiles();
  virtual void ClearSizes();

  // (Re)builds the tile grid for an image of that size. A tile the device cannot make stays null
  // and is skipped by everything that fills or draws; a size the device cannot hold
  // (SpriteRenderer::CanHold) gets no tiles at all, its sizes recorded as asked.
  void Create(int width, int height);
  // Releases the tiles and frees the grid, when they exist.
  void ReleaseTiles();
  // Writes the colour into every texel of every tile.
  void Fill(D3DCOLOR colour);
  // Decodes an image file (PNG, JPEG or BMP) into the tiles, pure green 0xFF00FF00 made
  // transparent, everything outside the image transparent black. The recorded image size becomes
  // that of imageRect, or the requested size when imageRect.right < 1 (imageRect is then set to
  // it). Null data does nothing; a file that does not decode leaves the tiles as they were.
  void LoadFromMemory(const void* data, int size, RECT& imageRect);
  // Draws the source rectangle (srcX, srcY, width, height) with its alignment point at (x, y):
  // the source pixel (srcX, srcY) lands on the corner (left − 0.5, top − 0.5) before the
  // transform. One quad and one draw call per tile the rectangle overlaps.
  void DrawRect(double x, double y, int srcX, int srcY, int width, int height, D3DCOLOR colour,
                const D3DXMATRIX* transform, Alignment alignX, Alignment alignY);
  // DrawRect scaled by (scaleX, scaleY) and turned clockwise by `turns` about the alignment point.
  void DrawTransformed(double x, double y, int srcX, int srcY, int width, int height,
                       D3DCOLOR colour, double scaleX, double scaleY, double turns,
                       Alignment alignX, Alignment alignY);
  // DrawRect of the whole image (0, 0, imageWidth, imageHeight).
  void DrawWhole(double x, double y, D3DCOLOR colour, const D3DXMATRIX* transform,
                 Alignment alignX, Alignment alignY);
  // Renders NUL-terminated Shift-JIS text in the font (null: the device context's default) into
  // the box whose alignment point is (boxX, boxY), replacing the texels under the box; the box
  // grows by a line for each newline. A box size below 1 makes the box the text's extent, which
  // is written to extentOut (may be null). Returns 0 when no device context can be made.
  int RenderText(const char* text, int boxX, int boxY, D3DCOLOR colour, HFONT font,
                 Alignment alignX, Alignment alignY, SIZE* extentOut, int boxWidth, int boxHeight);

  SpriteRenderer* renderer;    // owner
  IDirect3DTexture8** tiles;   // tilesAcross × tilesDown, row-major
  int tileSize;                // 256
  BYTE created;                // 1 while the tiles exist
  int imageWidth;              // the image the texture holds
  int imageHeight;
  int requestedWidth;          // the size asked for at Create
  int requestedHeight;
  int tileTextureWidth;        // tile 0's size as the device reports it; 0 without a tile 0
  int tileTextureHeight;
  int tilesAcross;
  int tilesDown;

 private:
  // Marks rows [0, rows) of the tile as possibly holding pixels other than transparent black.
  void RowsWritten(int tile, int rows);

  // For each tile, the rows from which on every texel is transparent black (a new tile's texels
  // all are): a load rewrites only the rows that hold its image or held something before, and
  // leaves a tile that stays blank unlocked.
  std::vector<int> rowsInUse_;
};
