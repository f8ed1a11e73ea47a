// D3DXLoadSurfaceFromFileInMemory: the file's format is found from its first bytes (PNG, JPEG or
// BMP), the image is decoded into memory and only then copied into the surface, so a file that
// fails to decode leaves the surface as it was. The copy is unscaled: the image's top-left lands
// on the destination rectangle's top-left, the part of the rectangle the image does not reach
// becomes transparent black, and the image is cropped to the rectangle. Decoders that can stop
// early are asked only for the part of the image that lands in the rectangle.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/d3dx/decoded_image.h"
#include "platform/d3dx8.h"

static_assert(std::endian::native == std::endian::little,
              "decoded pixels are stored as little-endian 0xAARRGGBB words");

namespace {

using platform::d3dx::DecodedImage;

// Decodes the file by the format its first bytes show, and names that format in `format`.
HRESULT Decode(const uint8_t* data, size_t size, const platform::d3dx::PartNeeded& needed,
               DecodedImage* image, D3DXIMAGE_FILEFORMAT* format) {
  using namespace platform::d3dx;
  if (LooksLikePng(data, size)) {
    *format = D3DXIFF_PNG;
    return DecodePng(data, size, image);
  }
  if (LooksLikeJpeg(data, size)) {
    *format = D3DXIFF_JPG;
    return DecodeJpeg(data, size, needed, image);
  }
  if (LooksLikeBmp(data, size)) {
    *format = D3DXIFF_BMP;
    return DecodeBmp(data, size, image);
  }
  return D3DXERR_INVALIDDATA;
}

bool ValidBox(const RECT& r, UINT width, UINT height) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
         static_cast<UINT>(r.right) <= width && static_cast<UINT>(r.bottom) <= height;
}

RECT SourceBox(const RECT* srcRect, UINT width, UINT height) {
  return srcRect != nullptr ? *srcRect
                            : RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
}

}  // namespace

HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface8* destSurface,
                                        const PALETTEENTRY* /*destPalette*/, const RECT* destRect,
                                        LPCVOID srcData, UINT srcDataSize, const RECT* srcRect,
                                        DWORD /*filter*/, D3DCOLOR colorKey,
                                        D3DXIMAGE_INFO* srcInfo) {
  if (destSurface == nullptr || srcData == nullptr || srcDataSize == 0) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc{};
  HRESULT hr = destSurface->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  const RECT dest = destRect != nullptr
                        ? *destRect
                        : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
  if (!ValidBox(dest, desc.Width, desc.Height)) return D3DERR_INVALIDCALL;

  const LONG boxWidth = dest.right - dest.left;
  const LONG boxHeight = dest.bottom - dest.top;
  // The image's pixels that land in the box: the source box's top-left part, as far as the box
  // reaches. An invalid source box asks for the whole image and is refused after decoding.
  const auto needed = [&](UINT width, UINT height) {
    const RECT source = SourceBox(srcRect, width, height);
    if (!ValidBox(source, width, height)) return platform::d3dx::ImagePart{width, height};
    return platform::d3dx::ImagePart{
        static_cast<UINT>(source.left + std::min<LONG>(boxWidth, source.right - source.left)),
        static_cast<UINT>(source.top + std::min<LONG>(boxHeight, source.bottom - source.top))};
  };

  const auto* bytes = static_cast<const uint8_t*>(srcData);
  DecodedImage image;
  D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
  hr = Decode(bytes, srcDataSize, needed, &image, &fileFormat);
  if (FAILED(hr)) return hr;
  const RECT source = SourceBox(srcRect, image.width, image.height);
  if (!ValidBox(source, image.width, image.height)) return D3DERR_INVALIDCALL;

  if (srcInfo != nullptr) {
    srcInfo->Width = image.width;
    srcInfo->Height = image.height;
    srcInfo->Depth = 1;
    srcInfo->MipLevels = 1;
    srcInfo->Format = image.fileFormat;
    srcInfo->ResourceType = D3DRTYPE_SURFACE;
    srcInfo->ImageFileFormat = fileFormat;
  }

  D3DLOCKED_RECT locked{};
  hr = destSurface->LockRect(&locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  const LONG copyWidth = std::min<LONG>(boxWidth, source.right - source.left);
  const LONG copyHeight = std::min<LONG>(boxHeight, source.bottom - source.top);
  for (LONG y = 0; y < boxHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                            static_cast<ptrdiff_t>(dest.top + y) * locked.Pitch) +
                dest.left;
    LONG x = 0;
    if (y < copyHeight) {
      const uint32_t* from = image.pixels.data() +
                             static_cast<size_t>(source.top + y) * image.columns + source.left;
      for (; x < copyWidth; ++x) {
        const uint32_t p = from[x];
        // A colour key of 0 keys nothing; otherwise only the exact colour, alpha included.
        row[x] = (colorKey != 0 && p == colorKey) ? 0u : p;
      }
    }
    std::memset(row + x, 0, static_cast<size_t>(boxWidth - x) * sizeof(uint32_t));
  }
  destSurface->UnlockRect();
  return D3D_OK;
}
