// PNG files decoded through libpng: every colour type and bit depth libpng reads (palettes, tRNS
// transparency, grey, grey with alpha, 16-bit samples, Adam7 interlacing) becomes 8-bit A8R8G8B8.
// libpng reports errors by longjmp; each call that can fail runs in a function of its own that
// holds only plain data, so the jump skips no destructor.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/d3dx/decoded_image.h"
#include "platform/d3dx8.h"

namespace platform::d3dx {

namespace {

constexpr size_t kSignatureSize = 8;

struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (length > input->size - input->position) png_error(png, "unexpected end of data");
  std::memcpy(out, input->data + input->position, length);
  input->position += length;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width;
  png_uint_32 height;
  bool hasAlpha;
  size_t rowBytes;
};

// Reads the chunks before the image data and sets the transforms that give 8-bit B, G, R, A bytes
// per pixel (0xAARRGGBB read as a little-endian word). False when libpng reported an error.
bool ReadHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int bitDepth = 0;
  int colourType = 0;
  png_get_IHDR(png, info, &header->width, &header->height, &bitDepth, &colourType, nullptr,
               nullptr, nullptr);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  header->hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;

  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (transparency) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!header->hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadPixels(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

class ReadStruct {
 public:
  ReadStruct() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~ReadStruct() {
    if (png_ != nullptr) png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
  }
  ReadStruct(const ReadStruct&) = delete;
  ReadStruct& operator=(const ReadStruct&) = delete;
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

bool LooksLikePng(const uint8_t* data, size_t size) {
  return size >= kSignatureSize && png_sig_cmp(data, 0, kSignatureSize) == 0;
}

HRESULT DecodePng(const uint8_t* data, size_t size, DecodedImage* out) {
  try {
    ReadStruct reader;
    if (reader.png() == nullptr || reader.info() == nullptr) return E_OUTOFMEMORY;
    png_set_user_limits(reader.png(), kMaxImageDimension, kMaxImageDimension);
    MemoryInput input{data, size, 0};
    png_set_read_fn(reader.png(), &input, ReadFromMemory);

    Header header{};
    if (!ReadHeader(reader.png(), reader.info(), &header)) return D3DXERR_INVALIDDATA;
    if (header.width == 0 || header.height == 0 || header.rowBytes != header.width * 4u) {
      return D3DXERR_INVALIDDATA;
    }

    std::vector<uint32_t> pixels(static_cast<size_t>(header.width) * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) {
      rows[y] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * header.width);
    }
    if (!ReadPixels(reader.png(), reader.info(), rows.data())) return D3DXERR_INVALIDDATA;

    out->width = header.width;
    out->height = header.height;
    out->columns = out->width;
    out->rows = out->height;
    out->hasAlpha = header.hasAlpha;
    out->fileFormat = header.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    out->pixels = std::move(pixels);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform::d3dx
