/*
 * Builds PNG, JPEG and BMP files as byte vectors for tests. EncodeArgbPng repacks its pixels into
 * a PngContent and passes it to EncodePng, where libpng delivers the file piece by piece to
 * AppendToBytes; WriteArgbPng takes the same path and then saves the bytes to disk. EncodeJpeg
 * lets libjpeg write to memory. The BMP encoders first call PutBmpHeaders, which has to know the
 * table and pixel sizes in advance, and then append those bytes. The sizes passed in must match
 * the pixel data, since headers, strides and loops derive from them.
 */
#include "support/image_files.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace test_images {

namespace {

void AppendToBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Registered because libpng would otherwise fall back to its default flush, which treats the io
// pointer as a FILE.
void NoFlush(png_structp) {}

// Bits are rounded up to whole bytes: 10 grey pixels of 1 bit take (10 + 7) / 8 = 2 bytes. Grey
// and palette images keep the one channel.
size_t PngRowBytes(const PngContent& content) {
  int channels = 1;
  switch (content.colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: break;
  }
  return (static_cast<size_t>(content.width) * channels * content.bitDepth + 7) / 8;
}

void Put16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// File header and the first 40 bytes of the info header; the caller appends the rest.
void PutBmpHeaders(Bytes& out, int width, int height, int bitCount, uint32_t infoSize,
                   uint32_t compression, uint32_t tableBytes, uint32_t pixelBytes,
                   uint32_t coloursUsed) {
  // The pixels start after the 14-byte file header, the info header and the table: two palette
  // entries give 14 + 40 + 8 = 62.
  const uint32_t offset = 14 + infoSize + tableBytes;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixelBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, infoSize);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(bitCount));
  Put32(out, compression);
  Put32(out, pixelBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, coloursUsed);
  Put32(out, 0);
}

// Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// units, so 12 bytes.
size_t BmpStride(int width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

}  // namespace

Bytes EncodePng(const PngContent& content) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToBytes, NoFlush);
  png_set_IHDR(png, info, content.width, content.height, content.bitDepth, content.colourType,
               content.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (uint32_t c : content.palette) {
    palette.push_back(png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                                static_cast<png_byte>(c)});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_color_16 key{};
  // Only the first source that is set makes the tRNS chunk. Zero is a valid key (black), which is
  // why -1 stands for none.
  if (!content.paletteAlpha.empty()) {
    png_set_tRNS(png, info, content.paletteAlpha.data(), static_cast<int>(content.paletteAlpha.size()),
                 nullptr);
  } else if (content.transparentGrey >= 0) {
    key.gray = static_cast<png_uint_16>(content.transparentGrey);
    png_set_tRNS(png, info, nullptr, 0, &key);
  } else if (content.transparentRgb >= 0) {
    key.red = static_cast<png_uint_16>((content.transparentRgb >> 16) & 0xFF);
    key.green = static_cast<png_uint_16>((content.transparentRgb >> 8) & 0xFF);
    key.blue = static_cast<png_uint_16>(content.transparentRgb & 0xFF);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const size_t rowBytes = PngRowBytes(content);
  std::vector<png_bytep> rows(content.height);
  // png_write_image wants writable row pointers, so the const rows are copied. The resize fills
  // short input with zeros and cuts long input, and it must come before the pointers are taken
  // because it can move the buffer.
  Bytes copy = content.rows;
  copy.resize(rowBytes * content.height);
  for (int y = 0; y < content.height; ++y) rows[y] = copy.data() + y * rowBytes;
  // Also runs the Adam7 passes itself when interlacing is on, so the rows are given in plain order
  // either way.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes EncodeArgbPng(int width, int height, const uint32_t* argb, bool interlaced) {
  PngContent content;
  content.width = width;
  content.height = height;
  content.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  content.interlaced = interlaced;
  content.rows.reserve(static_cast<size_t>(width) * height * 4);
  for (int i = 0; i < width * height; ++i) {
    // PNG wants R, G, B, A: 0x80FF4020 becomes FF 40 20 80.
    const uint32_t p = argb[i];
    content.rows.push_back(static_cast<uint8_t>(p >> 16));
    content.rows.push_back(static_cast<uint8_t>(p >> 8));
    content.rows.push_back(static_cast<uint8_t>(p));
    content.rows.push_back(static_cast<uint8_t>(p >> 24));
  }
  return EncodePng(content);
}

Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  // The standard error manager ends the process on a fatal libjpeg error, so no such error comes
  // back to the caller.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory itself; pointer and size are final only after
  // jpeg_finish_compress, and freeing the buffer is left to this function.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Picks its settings from in_color_space and resets quality and sampling factors, so it must
  // come after the former is set and before the latter two are.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(width) * components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return out;
}

Bytes EncodeBmp(int width, int height, int bitCount, bool topDown,
                const std::vector<uint32_t>& argb) {
  const size_t stride = BmpStride(width, bitCount);
  Bytes out;
  PutBmpHeaders(out, width, topDown ? -height : height, bitCount, 40, 0, 0,
                static_cast<uint32_t>(stride * height), 0);
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    // Bottom-up files begin with the last picture row: at height 3, file row 0 is y = 2.
    const int y = topDown ? fileRow : height - 1 - fileRow;
    const size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y) * width + x];
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p >> 16));
      if (bitCount == 32) out.push_back(static_cast<uint8_t>(p >> 24));
    }
    out.resize(start + stride, 0);
  }
  return out;
}

Bytes EncodeBmp8(int width, int height, bool topDown, const Bytes& indices,
                 const std::vector<uint32_t>& palette) {
  const size_t stride = BmpStride(width, 8);
  Bytes out;
  PutBmpHeaders(out, width, topDown ? -height : height, 8, 40, 0,
                static_cast<uint32_t>(palette.size() * 4), static_cast<uint32_t>(stride * height),
                static_cast<uint32_t>(palette.size()));
  // Low byte first gives blue, green, red; the mask zeroes the fourth byte.
  for (uint32_t c : palette) Put32(out, c & 0x00FFFFFFu);
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    const int y = topDown ? fileRow : height - 1 - fileRow;
    const size_t start = out.size();
    for (int x = 0; x < width; ++x) out.push_back(indices[static_cast<size_t>(y) * width + x]);
    out.resize(start + stride, 0);
  }
  return out;
}

Bytes EncodeBmp32WithAlphaMask(int width, int height, const std::vector<uint32_t>& argb) {
  Bytes out;
  PutBmpHeaders(out, width, -height, 32, 108, 3, 0, static_cast<uint32_t>(width * height * 4), 0);
  Put32(out, 0x00FF0000u);
  Put32(out, 0x0000FF00u);
  Put32(out, 0x000000FFu);
  Put32(out, 0xFF000000u);
  out.resize(14 + 108, 0);  // colour space and end points: unused
  // Low byte first stores B, G, R, A, as the four masks above describe. Four bytes a pixel need no
  // row padding.
  for (uint32_t p : argb) Put32(out, p);
  return out;
}

bool WriteArgbPng(const std::string& path, int width, int height, const void* pixels, int pitch,
                  bool opaque) {
  std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(argb.data() + static_cast<size_t>(y) * width,
                static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                static_cast<size_t>(width) * 4);
  }
  if (opaque) {
    for (uint32_t& p : argb) p |= 0xFF000000u;
  }
  const Bytes file = EncodeArgbPng(width, height, argb.data());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose runs first, so the file is closed even after a short write, and it reports data that
  // could not be flushed.
  return std::fclose(f) == 0 && ok;
}

}  // namespace test_images
