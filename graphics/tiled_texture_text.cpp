// Text rendered into a tiled texture: each glyph's grey bitmap becomes the alpha of one colour in
// the renderer's text scratch surface, and the text's box is then copied into the tiles.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/sjis_text.h"
#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"
#include "platform/win_gdi.h"

namespace {

constexpr int kTileSize = 256;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kSpace = 0x20;
constexpr UINT kIdeographicSpace = 0x8140;
const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// The scratch surface, locked for the whole rendering.
struct Scratch {
  BYTE* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;

  uint32_t* Row(int64_t y) const {
    return reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(y) * pitch);
  }
};

// Pixels of the rectangle (0, 0, width, height) that lie on the surface are set to 0.
void ClearBox(const Scratch& scratch, int64_t width, int64_t height) {
  const int64_t right = std::min<int64_t>(width, scratch.width);
  const int64_t bottom = std::min<int64_t>(height, scratch.height);
  if (right <= 0) return;
  for (int64_t y = 0; y < bottom; ++y)
    std::memset(scratch.Row(y), 0, static_cast<size_t>(right) * sizeof(uint32_t));
}

// One glyph's bitmap (levels 0 to 64, rows padded to 4 bytes) as the colour's alpha, with the
// top-left corner of its cell at the pen. Opaque pixels replace what is there; pixels off the
// surface are dropped.
void DrawGlyph(const Scratch& scratch, const GLYPHMETRICS& gm, const BYTE* bitmap, DWORD size,
               int64_t penX, int64_t penY, int ascent, D3DCOLOR colour) {
  const uint64_t pitch = (static_cast<uint64_t>(gm.gmBlackBoxX) + 3) & ~uint64_t{3};
  // A bitmap smaller than its rows (a blank glyph reports a 1 × 1 box and no bytes) is not read.
  if (pitch * gm.gmBlackBoxY > size) return;
  const uint32_t colourAlpha = colour >> 24;
  const uint32_t rgb = colour & 0xFFFFFFu;
  for (uint32_t i = 0; i < gm.gmBlackBoxY; ++i) {
    const int64_t y = ascent - static_cast<int64_t>(gm.gmptGlyphOrigin.y) + i + penY;
    if (y < 0 || y >= scratch.height) continue;
    uint32_t* row = scratch.Row(y);
    const BYTE* source = bitmap + i * pitch;
    for (uint32_t j = 0; j < gm.gmBlackBoxX; ++j) {
      const int64_t x = static_cast<int64_t>(gm.gmptGlyphOrigin.x) + j + penX;
      if (x < 0 || x >= scratch.width) continue;
      const uint32_t level = source[j] * 255u / 65u;
      const uint32_t alpha = level * colourAlpha / 255u;
      if (alpha != 0) row[x] = (alpha << 24) | rgb;
    }
  }
}

// The advance of one character by the text functions, for a glyph that cannot be had.
int CharacterExtent(HDC hdc, const char* character, int length) {
  SIZE size{};
  if (!GetTextExtentPoint32A(hdc, character, length, &size)) return 0;
  return size.cx;
}

}  // namespace

int TiledTexture::RenderText(const char* text, int boxX, int boxY, D3DCOLOR colour, HFONT font,
                             Alignment alignX, Alignment alignY, SIZE* extentOut, int boxWidth,
                             int boxHeight) {
  HDC hdc = CreateCompatibleDC(nullptr);
  if (hdc == nullptr) return 0;
  HGDIOBJ oldFont = font != nullptr ? SelectObject(hdc, font) : nullptr;
  if (text == nullptr) text = "";
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const size_t length = std::strlen(text);

  SIZE localExtent{};
  SIZE& extent = extentOut != nullptr ? *extentOut : localExtent;
  extent = SIZE{};
  GetTextExtentPoint32A(hdc, text, static_cast<int>(std::min<size_t>(length, INT32_MAX)), &extent);
  if (boxWidth < 1 || boxHeight < 1) {
    boxWidth = extent.cx;
    boxHeight = extent.cy;
  }
  TEXTMETRICA tm{};
  GetTextMetricsA(hdc, &tm);
  const int ascent = tm.tmAscent;

  // The box grows by one line for every newline of the text.
  const int64_t lines = std::count(bytes, bytes + length, kLineFeed);
  const int64_t grownHeight = static_cast<int64_t>(boxHeight) + lines * extent.cy;

  Scratch scratch;
  IDirect3DSurface8* surface = renderer != nullptr ? renderer->textSurface : nullptr;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  const bool haveSurface = surface != nullptr && SUCCEEDED(surface->GetDesc(&desc)) &&
                           SUCCEEDED(surface->LockRect(&locked, nullptr, 0));
  if (haveSurface) {
    scratch.bits = static_cast<BYTE*>(locked.pBits);
    scratch.pitch = locked.Pitch;
    scratch.width = static_cast<int>(desc.Width);
    scratch.height = static_cast<int>(desc.Height);
    ClearBox(scratch, boxWidth, grownHeight);

    std::vector<BYTE> bitmap;
    int64_t penX = 0;
    int64_t penY = 0;
    size_t position = 0;
    while (position < length) {
      const size_t start = position;
      UINT code = 0;
      bool drawn = true;
      bool newline = false;
      // A lead byte just before the terminator has no trail: it stands alone.
      if (IsLeadByte(bytes[position]) && position + 1 < length) {
        code = bytes[position] * 256u + bytes[position + 1];
        position += 2;
        drawn = code != kIdeographicSpace;
      } else {
        code = bytes[position];
        position += 1;
        drawn = code != kSpace && code != kLineFeed;
        newline = code == kLineFeed;
      }
      if (newline) {
        penX = 0;
        penY += extent.cy;
      }

      GLYPHMETRICS gm{};
      DWORD size = GetGlyphOutlineA(hdc, code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity);
      bool have = size != GDI_ERROR;
      if (have && size > 0) {
        bitmap.resize(size);
        size = GetGlyphOutlineA(hdc, code, GGO_GRAY8_BITMAP, &gm, size, bitmap.data(), &kIdentity);
        have = size != GDI_ERROR;
      }
      if (have && drawn) DrawGlyph(scratch, gm, bitmap.data(), size, penX, penY, ascent, colour);
      if (!newline) {
        penX += have ? gm.gmCellIncX
                     : CharacterExtent(hdc, text + start, static_cast<int>(position - start));
      }
    }
  }

  // The box into the tiles it overlaps, replacing their texels; what lies beyond the scratch
  // surface is written as transparent.
  if (haveSurface && tiles != nullptr) {
    const int64_t left = static_cast<int64_t>(AlignedEdge(boxX, boxWidth, alignX));
    const int64_t top = static_cast<int64_t>(AlignedEdge(boxY, boxHeight, alignY));
    const int64_t right = left + boxWidth;
    const int64_t bottom = top + grownHeight;
    for (int r = 0; r < tilesDown; ++r) {
      for (int c = 0; c < tilesAcross; ++c) {
        IDirect3DTexture8* tile = tiles[r * tilesAcross + c];
        if (tile == nullptr) continue;
        const int64_t x0 = static_cast<int64_t>(c) * kTileSize;
        const int64_t y0 = static_cast<int64_t>(r) * kTileSize;
        if (!(left < x0 + kTileSize && x0 < right && top < y0 + kTileSize && y0 < bottom))
          continue;
        const RECT overlap = {static_cast<LONG>(std::max(left, x0) - x0),
                           static_cast<LONG>(std::max(top, y0) - y0),
                           static_cast<LONG>(std::min(right, x0 + kTileSize) - x0),
                           static_cast<LONG>(std::min(bottom, y0 + kTileSize) - y0)};
        D3DLOCKED_RECT target;
        if (FAILED(tile->LockRect(0, &target, &overlap, 0))) continue;
        const int64_t width = overlap.right - overlap.left;
        // The columns of the overlap that lie on the scratch surface.
        const int64_t sx = x0 + overlap.left - left;
        const int64_t inside = std::clamp<int64_t>(scratch.width - sx, 0, width);
        for (LONG l = 0; l < overlap.bottom - overlap.top; ++l) {
          auto* to = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(target.pBits) +
                                                 static_cast<ptrdiff_t>(l) * target.Pitch);
          const int64_t sy = y0 + overlap.top + l - top;
          int64_t copied = 0;
          if (sy < scratch.height && inside > 0) {
            std::memcpy(to, scratch.Row(sy) + sx, static_cast<size_t>(inside) * sizeof(uint32_t));
            copied = inside;
          }
          std::fill(to + copied, to + width, 0u);
        }
        tile->UnlockRect(0);
        RowsWritten(r * tilesAcross + c, overlap.bottom);
      }
    }
  }
  if (haveSurface) surface->UnlockRect();

  if (font != nullptr) SelectObject(hdc, oldFont);
  return DeleteDC(hdc);
}
