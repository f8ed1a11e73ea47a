// Image files made in memory for tests: PNG and JPEG through libpng and libjpeg, BMP byte by byte,
// and PNG frame dumps that a person can open to look at what a test checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_images {

using Bytes = std::vector<uint8_t>;

// A PNG of any colour type and bit depth. `rows` holds the raw samples as libpng takes them:
// height rows of packed samples, 16-bit samples big-endian.
struct PngContent {
  int width = 0;
  int height = 0;
  int colourType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  Bytes rows;
  std::vector<uint32_t> palette;  // 0x00RRGGBB entries, for PNG_COLOR_TYPE_PALETTE
  Bytes paletteAlpha;             // tRNS of a palette image: one alpha per entry
  int transparentGrey = -1;       // tRNS of a grey image
  int transparentRgb = -1;        // tRNS of an RGB image, 0x00RRGGBB (8-bit samples)
};
Bytes EncodePng(const PngContent& content);
// An 8-bit RGBA PNG of 0xAARRGGBB pixels, row by row.
Bytes EncodeArgbPng(int width, int height, const uint32_t* argb, bool interlaced = false);

// A baseline JPEG without chroma subsampling, of 1 (grey) or 3 (R, G, B) components a pixel.
Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples, int quality);

// A BMP with a 40-byte BITMAPINFOHEADER: 24 or 32 bits of 0xAARRGGBB pixels (32-bit ones store
// the alpha byte as the "unused" fourth byte), or 8 bits with `indices` into `palette`.
Bytes EncodeBmp(int width, int height, int bitCount, bool topDown, const std::vector<uint32_t>& argb);
Bytes EncodeBmp8(int width, int height, bool topDown, const Bytes& indices,
                 const std::vector<uint32_t>& palette);
// A top-down 32-bit BMP with a BITMAPV4HEADER and BI_BITFIELDS masks, alpha included.
Bytes EncodeBmp32WithAlphaMask(int width, int height, const std::vector<uint32_t>& argb);

// Writes 0xAARRGGBB pixels (pitch in bytes) as a PNG file; false when it cannot. With `opaque`
// the alpha bytes are written as 0xFF, for frames whose fourth byte means nothing.
bool WriteArgbPng(const std::string& path, int width, int height, const void* pixels, int pitch,
                  bool opaque = true);

}  // namespace test_images
