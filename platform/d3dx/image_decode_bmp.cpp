// Windows bitmap files: BITMAPINFOHEADER (or a later, longer header) with 8-bit palette, 24-bit
// or 32-bit uncompressed pixels, or 32-bit pixels with BI_BITFIELDS masks; rows bottom-up
// (positive height) or top-down (negative height). In a 32-bit BI_RGB file the fourth byte is
// unused, so those pixels are opaque; with BI_BITFIELDS an alpha mask in the header gives alpha.
#include <cstring>
#include <new>

#include "platform/d3dx/decoded_image.h"
#include "platform/d3dx8.h"

namespace platform::d3dx {

namespace {

// Together these make 54 bytes, the smallest file DecodeBmp accepts. The info header therefore
// starts at offset 14, so its 32-bit fields are not 4-byte aligned.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// Built byte by byte, so it works at any alignment and byte order. Each byte is widened before
// shifting because p[3] << 24 as an int could reach the sign bit.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// One channel of a BI_BITFIELDS pixel, scaled to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t maximum = 0;  // mask >> shift

  // A zero mask must return first, as the loop stops only at a set bit. Mask 0xF800 gives shift 11
  // and maximum 31.
  explicit Channel(uint32_t m) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    maximum = mask >> shift;
  }
  bool Present() const { return mask != 0; }
  // Scales with rounding to nearest: with maximum 31, v = 16 gives (4080 + 15) / 31 = 132. The
  // product is 64-bit because a wide mask would overflow 32 bits. v never exceeds maximum, even
  // for a mask with gaps, so the result fits in 8 bits.
  uint32_t Extract(uint32_t pixel) const {
    if (mask == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (maximum == 0xFF) return v;
    return static_cast<uint32_t>((static_cast<uint64_t>(v) * 255 + maximum / 2) / maximum);
  }
};

}  // namespace

bool LooksLikeBmp(const uint8_t* data, size_t size) {
  return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

HRESULT DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out) {
  if (size < kFileHeaderSize + kInfoHeaderSize) return D3DXERR_INVALIDDATA;
  const uint32_t pixelOffset = ReadU32(data + 10);
  const uint8_t* info = data + kFileHeaderSize;
  const uint32_t infoSize = ReadU32(info);
  // The size check above keeps this subtraction from wrapping and covers each fixed header field
  // read below.
  if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize) return D3DXERR_INVALIDDATA;
  const int32_t width = static_cast<int32_t>(ReadU32(info + 4));
  const int32_t rawHeight = static_cast<int32_t>(ReadU32(info + 8));
  const uint16_t planes = ReadU16(info + 12);
  const uint16_t bitCount = ReadU16(info + 14);
  const uint32_t compression = ReadU32(info + 16);
  const uint32_t coloursUsed = ReadU32(info + 32);

  // INT32_MIN is refused because negating it below would overflow.
  if (planes != 1 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) {
    return D3DXERR_INVALIDDATA;
  }
  const bool topDown = rawHeight < 0;
  const uint32_t height = static_cast<uint32_t>(topDown ? -rawHeight : rawHeight);
  if (static_cast<uint32_t>(width) > kMaxImageDimension || height > kMaxImageDimension) {
    return D3DXERR_INVALIDDATA;
  }

  const bool valid = (bitCount == 8 && compression == kBiRgb) ||
                     (bitCount == 24 && compression == kBiRgb) ||
                     (bitCount == 32 && (compression == kBiRgb || compression == kBiBitfields));
  if (!valid) return D3DXERR_INVALIDDATA;

  // The palette (8-bit) or the three masks of a 40-byte header (BI_BITFIELDS) follow the header.
  const size_t tableOffset = kFileHeaderSize + infoSize;
  // Left uninitialised; only the first paletteSize entries are filled, so each lookup must check
  // its index against that.
  uint32_t palette[256];
  uint32_t paletteSize = 0;
  if (bitCount == 8) {
    paletteSize = coloursUsed == 0 ? 256 : coloursUsed;
    if (paletteSize > 256) return D3DXERR_INVALIDDATA;
    if (size < tableOffset || (size - tableOffset) / 4 < paletteSize) return D3DXERR_INVALIDDATA;
    for (uint32_t i = 0; i < paletteSize; ++i) {
      const uint8_t* q = data + tableOffset + 4 * i;  // blue, green, red, reserved
      palette[i] = 0xFF000000u | (static_cast<uint32_t>(q[2]) << 16) |
                   (static_cast<uint32_t>(q[1]) << 8) | q[0];
    }
  }
  // These defaults serve 32-bit BI_RGB; the zero alpha mask makes its pixels opaque.
  uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
  if (bitCount == 32 && compression == kBiBitfields) {
    const uint8_t* m = nullptr;
    // A header of 52 bytes or more holds the colour masks itself, at offset 40. The alpha mask at
    // offset 52 needs at least 56 bytes.
    if (infoSize >= 52) {
      m = info + 40;
    } else {
      if (size < tableOffset || size - tableOffset < 12) return D3DXERR_INVALIDDATA;
      m = data + tableOffset;
    }
    masks[0] = ReadU32(m);
    masks[1] = ReadU32(m + 4);
    masks[2] = ReadU32(m + 8);
    masks[3] = infoSize >= 56 ? ReadU32(info + 52) : 0;
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

  // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits use 9 bytes and take 12.
  const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
  // Dividing avoids overflow in height * stride, and stride is at least 4 because width is
  // positive. The row loop relies on this check for its bounds.
  if (pixelOffset > size || (size - pixelOffset) / stride < height) return D3DXERR_INVALIDDATA;

  try {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
      // For a bottom-up image of height 3, output row 0 comes from file row 2.
      const uint32_t fileRow = topDown ? y : height - 1 - y;
      const uint8_t* s = data + pixelOffset + fileRow * stride;
      uint32_t* d = pixels.data() + static_cast<size_t>(y) * width;
      for (int32_t x = 0; x < width; ++x) {
        switch (bitCount) {
          case 8:
            // An index beyond the palette gives opaque black.
            d[x] = s[x] < paletteSize ? palette[s[x]] : 0xFF000000u;
            break;
          case 24:
            d[x] = 0xFF000000u | (static_cast<uint32_t>(s[3 * x + 2]) << 16) |
                   (static_cast<uint32_t>(s[3 * x + 1]) << 8) | s[3 * x];
            break;
          default: {
            const uint32_t p = ReadU32(s + 4 * x);
            const uint32_t a = alpha.Present() ? alpha.Extract(p) : 0xFF;
            d[x] = (a << 24) | (red.Extract(p) << 16) | (green.Extract(p) << 8) | blue.Extract(p);
            break;
          }
        }
      }
    }
    // `out` is written only after all rows are converted, so a failed decode leaves it untouched.
    out->width = static_cast<UINT>(width);
    out->height = height;
    out->columns = out->width;
    out->rows = out->height;
    out->hasAlpha = alpha.Present();
    // Palette images are reported as X8R8G8B8, since their alpha mask stays zero.
    out->fileFormat = bitCount == 24 ? D3DFMT_R8G8B8
                                     : (alpha.Present() ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
    out->pixels = std::move(pixels);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform::d3dx
