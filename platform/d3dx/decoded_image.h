// An image file decoded into memory: rows top to bottom, pixels as A8R8G8B8 (0xAARRGGBB, straight
// alpha). The decoders of the image formats fill it; the surface loader copies it into a surface.
// Only platform/d3dx/ includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d8.h"

namespace platform::d3dx {

struct DecodedImage {
  UINT width = 0;
  UINT height = 0;
  bool hasAlpha = false;      // the file holds transparency (an alpha channel or a tRNS chunk)
  D3DFORMAT fileFormat = D3DFMT_UNKNOWN;  // the pixel format the file stores, for D3DXIMAGE_INFO
  std::vector<uint32_t> pixels;  // width × height
};

// Larger images are refused: no surface the game makes comes near, and the limit keeps a forged
// header from asking for gigabytes.
inline constexpr UINT kMaxImageDimension = 16384;

// Each decoder returns S_OK and fills `out`, or an error result and `out` in any state. None of
// them reads outside [data, data + size) or lets a library error escape.
bool LooksLikePng(const uint8_t* data, size_t size);
bool LooksLikeJpeg(const uint8_t* data, size_t size);
bool LooksLikeBmp(const uint8_t* data, size_t size);
HRESULT DecodePng(const uint8_t* data, size_t size, DecodedImage* out);
HRESULT DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out);
HRESULT DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out);

}  // namespace platform::d3dx
