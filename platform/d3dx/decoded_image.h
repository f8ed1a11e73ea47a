// An image file decoded into memory: rows top to bottom, pixels as A8R8G8B8 (0xAARRGGBB, straight
// alpha). The decoders of the image formats fill it; the surface loader copies it into a surface.
// Only platform/d3dx/ includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d8.h"

namespace platform::d3dx {

struct DecodedImage {
  UINT width = 0;   // the image's size as the file gives it
  UINT height = 0;
  // The part of the image that `pixels` holds: its top-left columns × rows. The whole image
  // unless the decoder was asked for less.
  UINT columns = 0;
  UINT rows = 0;
  bool hasAlpha = false;      // the file holds transparency (an alpha channel or a tRNS chunk)
  D3DFORMAT fileFormat = D3DFMT_UNKNOWN;  // the pixel format the file stores, for D3DXIMAGE_INFO
  std::vector<uint32_t> pixels;  // rows × columns
};

// The top-left part of an image that the caller will use, worked out from the image's size once
// the decoder has read it. A decoder may decode more, never less.
struct ImagePart {
  UINT columns = 0;
  UINT rows = 0;
};
using PartNeeded = std::function<ImagePart(UINT width, UINT height)>;

// Larger images are refused: no surface the game makes comes near, and the limit keeps a forged
// header from asking for gigabytes.
inline constexpr UINT kMaxImageDimension = 16384;

// Each decoder returns S_OK and fills `out`, or an error result and `out` in any state. None of
// them reads outside [data, data + size) or lets a library error escape.
bool LooksLikePng(const uint8_t* data, size_t size);
bool LooksLikeJpeg(const uint8_t* data, size_t size);
bool LooksLikeBmp(const uint8_t* data, size_t size);
HRESULT DecodePng(const uint8_t* data, size_t size, DecodedImage* out);
// JPEG rows are decoded from the top down, and only as far as `needed` asks: the rows below are
// never decoded (the file must still reach its end marker).
HRESULT DecodeJpeg(const uint8_t* data, size_t size, const PartNeeded& needed, DecodedImage* out);
HRESULT DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out);

}  // namespace platform::d3dx
