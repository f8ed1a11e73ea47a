// The vertex of every textured quad: pre-transformed position, diffuse colour and one set of
// texture coordinates (flexible vertex format 0x144). A quad is four of them, top-left,
// top-right, bottom-left, bottom-right, drawn as a strip of two triangles.
#pragma once

#include "platform/d3d8.h"

struct SpriteVertex {
  float x, y, z;  // z is always 0
  float rhw;      // always 1
  D3DCOLOR diffuse;
  float u, v;
};

inline constexpr DWORD kSpriteVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
inline constexpr UINT kSpriteVertexStride = sizeof(SpriteVertex);
inline constexpr UINT kQuadBytes = 4 * kSpriteVertexStride;

static_assert(kSpriteVertexFormat == 0x144);
static_assert(sizeof(SpriteVertex) == 28);
