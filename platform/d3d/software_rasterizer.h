// Triangles into 32-bit pixels with Direct3D's rules: pixel centres at integer coordinates,
// vertices snapped to 1/256 pixel, the top-left fill rule (so triangles that share an edge cover
// each of its pixels once), point sampling with wrap addressing at texel floor(u * width), the
// texture stage's colour and alpha operations and the frame-buffer blend, every product of two
// 8-bit values rounded to the nearest. Only platform/d3d/ includes this header.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/d3d8.h"

namespace platform::d3d {

// A pre-transformed vertex as the rasterizer reads it.
struct RasterVertex {
  float x, y;
  float u, v;
  D3DCOLOR diffuse;
};

// The render and texture-stage states that shape a pixel.
struct PixelPipeline {
  DWORD colorOp = D3DTOP_MODULATE;
  DWORD colorArg1 = D3DTA_TEXTURE;
  DWORD colorArg2 = D3DTA_CURRENT;
  DWORD alphaOp = D3DTOP_SELECTARG1;
  DWORD alphaArg1 = D3DTA_TEXTURE;
  DWORD alphaArg2 = D3DTA_CURRENT;
  bool blend = false;
  DWORD srcBlend = D3DBLEND_ONE;
  DWORD destBlend = D3DBLEND_ZERO;
  bool operator==(const PixelPipeline&) const = default;
};

// Pixels that drawing may change: [left, right) x [top, bottom).
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PixelRect&) const = default;
  bool Empty() const { return left >= right || top >= bottom; }
};

// The pixels both rectangles hold; the empty rectangle {} when they share none.
inline PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
  return r.Empty() ? PixelRect{} : r;
}

struct RasterTarget {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
};

struct RasterTexture {
  const uint32_t* texels = nullptr;  // null: no texture (texel reads give opaque white)
  int width = 0;
  int height = 0;
  bool opaque = false;  // X8R8G8B8: the top byte reads as 0xFF
};

// Draws `count` triangles (3 * count vertices) clipped to `clip`. The winding does not matter;
// culling is the caller's.
void RasterizeTriangles(const RasterTarget& target, const PixelRect& clip,
                        const RasterTexture& texture, const PixelPipeline& pipeline,
                        const RasterVertex* vertices, size_t count);
// The same, changing only the pixels inside `scissor` as well; each of those gets the value the
// draw without the scissor gives it.
void RasterizeTriangles(const RasterTarget& target, const PixelRect& clip, const PixelRect& scissor,
                        const RasterTexture& texture, const PixelPipeline& pipeline,
                        const RasterVertex* vertices, size_t count);

void FillRect(const RasterTarget& target, const PixelRect& rect, uint32_t colour);

// round(a * b / 255) for a, b in 0..255.
inline uint32_t MulDiv255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

}  // namespace platform::d3d
