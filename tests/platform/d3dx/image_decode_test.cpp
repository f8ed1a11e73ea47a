// Decoding image files from memory into a surface: every file kind the game's images come in,
// the colour key, cropping and clearing around the image, and files that must be refused.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "platform/d3dx/memory_surface.h"
#include "support/image_files.h"

namespace {

using test_images::Bytes;

// Opaque pure green. The key is compared as a whole 32-bit word, alpha included, so 0xFE00FF00 is
// a different colour and must survive decoding.
constexpr D3DCOLOR kKey = 0xFF00FF00u;

// The 3 x 2 image most cases carry: pure green (keyed), its neighbour (0, 255, 1) (not keyed).
const std::vector<uint32_t> kBase = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                     0xFF00FF01u, 0xFF123456u, 0xFFFFFFFFu};

// Drops the alpha byte and writes red, green, blue in that order: 0xFF123456 becomes 12 34 56.
Bytes Rgb8(const std::vector<uint32_t>& argb) {
  Bytes out;
  for (uint32_t p : argb) {
    out.push_back(static_cast<uint8_t>(p >> 16));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p));
  }
  return out;
}

// The size is fixed at 3 x 2, so argb must hold six pixels. The default of -1 cannot be mistaken
// for a colour, since RGB values run from 0 to 0xFFFFFF.
Bytes PngRgb(const std::vector<uint32_t>& argb, int transparentRgb = -1) {
  test_images::PngContent content;
  content.width = 3;
  content.height = 2;
  content.colourType = PNG_COLOR_TYPE_RGB;
  content.rows = Rgb8(argb);
  content.transparentRgb = transparentRgb;
  return test_images::EncodePng(content);
}

// 16-bit samples whose high byte is the 8-bit value and whose low byte is far from it, so a
// decoder that takes the wrong byte of a sample is caught.
Bytes PngRgba16(const std::vector<uint32_t>& argb) {
  test_images::PngContent content;
  content.width = 3;
  content.height = 2;
  content.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  content.bitDepth = 16;
  for (uint32_t p : argb) {
    // PNG stores samples as red, green, blue, alpha, while the word keeps alpha on top, hence 24
    // comes last.
    for (int shift : {16, 8, 0, 24}) {
      const uint8_t k = static_cast<uint8_t>(p >> shift);
      content.rows.push_back(k);
      // PNG puts the high byte of a sample first. 0x12 is written as 12 00 and 0xAB as AB FF, so
      // reading the low byte would give 0 or 255 instead; only 0x00 and 0xFF look the same either
      // way.
      content.rows.push_back(k < 0x80 ? 0x00 : 0xFF);
    }
  }
  return test_images::EncodePng(content);
}

// Takes six indices, each of which must fit in bitDepth bits or it would spill into the pixel
// before it. The depth must divide 8, because a byte is flushed only when exactly 8 bits have
// gathered. alpha may be shorter than the palette, or empty.
Bytes PngPalette(int bitDepth, const Bytes& indices, const std::vector<uint32_t>& palette,
                 const Bytes& alpha) {
  test_images::PngContent content;
  content.width = 3;
  content.height = 2;
  content.colourType = PNG_COLOR_TYPE_PALETTE;
  content.bitDepth = bitDepth;
  content.palette = palette;
  content.paletteAlpha = alpha;
  // Pack the indices of each row at the bit depth, first pixel in the high bits.
  for (int y = 0; y < 2; ++y) {
    int bits = 0;
    uint32_t acc = 0;
    for (int x = 0; x < 3; ++x) {
      // At 2 bits the row 0, 1, 2 builds acc as 0, 1, 6 and ends with 6 bits pending.
      acc = (acc << bitDepth) | indices[y * 3 + x];
      bits += bitDepth;
      if (bits == 8) {
        content.rows.push_back(static_cast<uint8_t>(acc));
        acc = 0;
        bits = 0;
      }
    }
    // A PNG row starts on a byte boundary, so leftover bits are moved to the top of a last byte: 6
    // with 6 bits pending becomes 0x18. At 8 bits nothing is pending here and no extra byte is
    // written.
    if (bits != 0) content.rows.push_back(static_cast<uint8_t>(acc << (8 - bits)));
  }
  return test_images::EncodePng(content);
}

// The colour type decides how many samples are needed: six for plain grey, twelve for grey with
// alpha, where each grey value is followed by its alpha.
Bytes PngGrey(int colourType, const Bytes& samples, int transparentGrey = -1) {
  test_images::PngContent content;
  content.width = 3;
  content.height = 2;
  content.colourType = colourType;
  content.rows = samples;
  content.transparentGrey = transparentGrey;
  return test_images::EncodePng(content);
}

// Gives each position its own opaque colour, so a shifted or swapped pixel shows up: (3, 2) yields
// 0xFF3C2823. x and y must stay at 12 or below, or x * 20 and y * 20 outgrow their byte. Green is
// then at most 240, so the colour key never matches one of these pixels.
uint32_t Distinct(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x * 20) << 16 | static_cast<uint32_t>(y * 20) << 8 |
         static_cast<uint32_t>(x + 16 * y);
}
std::vector<uint32_t> DistinctImage(int width, int height) {
  std::vector<uint32_t> out;
  for (int y = 0; y < height; ++y) {
    // x runs fastest, giving the row-major order in which the encoders and the comparison index
    // pixels.
    for (int x = 0; x < width; ++x) out.push_back(Distinct(x, y));
  }
  return out;
}

// Two flat 8 x 8 blocks side by side, which a JPEG at the highest quality keeps within a step.
Bytes JpegBlocks(int components, std::vector<uint32_t> colours) {
  // JPEG transforms 8 x 8 blocks, so placing the colour change at x = 8 keeps the edge out of the
  // luminance blocks, where it would ring. colours needs two entries, picked by x / 8.
  Bytes samples;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint32_t c = colours[x / 8];
      if (components == 1) {
        // Grey takes just the low byte, so a grey colour is passed as 0x30, not as 0x303030.
        samples.push_back(static_cast<uint8_t>(c));
      } else {
        samples.push_back(static_cast<uint8_t>(c >> 16));
        samples.push_back(static_cast<uint8_t>(c >> 8));
        samples.push_back(static_cast<uint8_t>(c));
      }
    }
  }
  return test_images::EncodeJpeg(16, 8, components, samples, 100);
}
// Builds the expected pixels for JpegBlocks. Unlike the colours given to the encoder, these must
// carry their alpha byte, because the comparison checks it exactly.
std::vector<uint32_t> BlockImage(std::vector<uint32_t> colours) {
  std::vector<uint32_t> out;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) out.push_back(colours[x / 8]);
  }
  return out;
}

// One row of the decoding table. file is a function, so the image is encoded when its test runs
// and not while the table is built. image is row-major with imageWidth * imageHeight entries, even
// where the surface is smaller and part of it is never compared.
struct DecodeCase {
  std::string name;
  std::function<Bytes()> file;
  int imageWidth, imageHeight;
  std::vector<uint32_t> image;  // the pixels the surface must receive, keying already applied
  UINT surfaceWidth, surfaceHeight;
  D3DXIMAGE_FILEFORMAT fileFormat;
  int tolerance = 0;  // per colour channel, for JPEG; alpha is always exact
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of a dump of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// The base image as it must arrive: pure green keyed, everything else kept.
std::vector<uint32_t> Keyed(std::vector<uint32_t> pixels) {
  for (uint32_t& p : pixels) {
    // A keyed pixel loses its colour as well as its alpha and becomes 0, the same value as the
    // cleared area around the image.
    if (p == kKey) p = 0;
  }
  return pixels;
}

std::vector<DecodeCase> DecodeCases() {
  const std::vector<uint32_t> baseKeyed = Keyed(kBase);
  // Palette colours carry no alpha byte; the expected words get theirs from the tRNS entries, or
  // 0xFF where there is none.
  const std::vector<uint32_t> palette = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x00FF01u};
  // The first two pixels differ only in alpha, 0xFE against 0xFF, and just the second equals the
  // key. The fourth and fifth hold colours at alpha 0 and 1, which premultiplying or discarding
  // hidden colour would change.
  const std::vector<uint32_t> withAlpha = {0xFE00FF00u, 0xFF00FF00u, 0x80123456u,
                                           0x00FFFFFFu, 0x01000000u, 0xFFABCDEFu};
  // Lambdas that use palette or withAlpha capture by value, because they run after this function
  // has returned and its locals are gone. kBase has static storage and needs no capture.
  std::vector<DecodeCase> cases = {
      {"png_rgb", [] { return PngRgb(kBase); }, 3, 2, baseKeyed, 5, 4, D3DXIFF_PNG},
      {"png_rgb_trns", [] { return PngRgb(kBase, 0x123456); }, 3, 2,
       {0xFFFF0000u, 0, 0xFF0000FFu, 0xFF00FF01u, 0x00123456u, 0xFFFFFFFFu}, 5, 4, D3DXIFF_PNG},
      // A transparent pixel keeps its colour; alpha 254 green and alpha 255 (0,255,1) are kept.
      {"png_rgba", [=] { return test_images::EncodeArgbPng(3, 2, withAlpha.data()); }, 3, 2,
       Keyed(withAlpha), 5, 4, D3DXIFF_PNG},
      {"png_rgba_16bit", [=] { return PngRgba16(withAlpha); }, 3, 2, Keyed(withAlpha), 5, 4,
       D3DXIFF_PNG},
      {"png_palette_2bit", [=] { return PngPalette(2, {0, 1, 2, 3, 2, 0}, palette, {}); }, 3, 2,
       {0xFFFF0000u, 0, 0xFF0000FFu, 0xFF00FF01u, 0xFF0000FFu, 0xFFFF0000u}, 4, 3, D3DXIFF_PNG},
      // tRNS shorter than the palette: the last entry stays opaque.
      {"png_palette_trns",
       [=] { return PngPalette(8, {0, 1, 2, 3, 1, 0}, palette, {0x80, 0xFE, 0x00}); }, 3, 2,
       {0x80FF0000u, 0xFE00FF00u, 0x000000FFu, 0xFF00FF01u, 0xFE00FF00u, 0x80FF0000u}, 4, 3,
       D3DXIFF_PNG},
      {"png_grey", [] { return PngGrey(PNG_COLOR_TYPE_GRAY, {0x00, 0x40, 0x80, 0xC0, 0xFF, 0x12}); },
       3, 2, {0xFF000000u, 0xFF404040u, 0xFF808080u, 0xFFC0C0C0u, 0xFFFFFFFFu, 0xFF121212u}, 3, 3,
       D3DXIFF_PNG},
      {"png_grey_trns",
       [] { return PngGrey(PNG_COLOR_TYPE_GRAY, {0x00, 0x40, 0x80, 0xC0, 0x40, 0x12}, 0x40); }, 3,
       2, {0xFF000000u, 0x00404040u, 0xFF808080u, 0xFFC0C0C0u, 0x00404040u, 0xFF121212u}, 3, 3,
       D3DXIFF_PNG},
      {"png_grey_alpha",
       [] {
         // Pairs of grey and alpha: 0x40, 0x80 must arrive as 0x80404040, with the grey copied to
         // all three colour channels.
         return PngGrey(PNG_COLOR_TYPE_GRAY_ALPHA,
                        {0x40, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x12, 0x34, 0x90, 0xFE, 0xAB, 0x01});
       },
       3, 2, {0x80404040u, 0xFFFFFFFFu, 0x00000000u, 0x34121212u, 0xFE909090u, 0x01ABABABu}, 4, 2,
       D3DXIFF_PNG},
      {"png_interlaced", [] { return test_images::EncodeArgbPng(9, 9, DistinctImage(9, 9).data(), true); },
       9, 9, DistinctImage(9, 9), 10, 11, D3DXIFF_PNG},
      {"jpeg_rgb", [] { return JpegBlocks(3, {0xC8283Cu, 0x1E5ADCu}); }, 16, 8,
       BlockImage({0xFFC8283Cu, 0xFF1E5ADCu}), 17, 9, D3DXIFF_JPG, 3},
      {"jpeg_grey", [] { return JpegBlocks(1, {0x30u, 0xD0u}); }, 16, 8,
       BlockImage({0xFF303030u, 0xFFD0D0D0u}), 16, 10, D3DXIFF_JPG, 1},
      {"bmp24_bottom_up", [] { return test_images::EncodeBmp(3, 2, 24, false, kBase); }, 3, 2,
       baseKeyed, 5, 4, D3DXIFF_BMP},
      {"bmp24_top_down", [] { return test_images::EncodeBmp(3, 2, 24, true, kBase); }, 3, 2,
       baseKeyed, 5, 4, D3DXIFF_BMP},
      // The fourth byte of a BI_RGB pixel is unused: alpha 0x12 in the file still reads opaque.
      {"bmp32_unused_byte",
       [] {
         std::vector<uint32_t> file = kBase;
         // Pure green is stored as 0x1200FF00, yet the expected image has it keyed. The key
         // therefore has to be compared after the unused byte is replaced by 0xFF.
         for (uint32_t& p : file) p = (p & 0x00FFFFFFu) | 0x12000000u;
         return test_images::EncodeBmp(3, 2, 32, false, file);
       },
       3, 2, baseKeyed, 4, 2, D3DXIFF_BMP},
      {"bmp32_alpha_mask", [=] { return test_images::EncodeBmp32WithAlphaMask(3, 2, withAlpha); },
       3, 2, Keyed(withAlpha), 4, 3, D3DXIFF_BMP},
      {"bmp8_palette",
       [=] { return test_images::EncodeBmp8(3, 2, false, {0, 1, 2, 3, 2, 0}, palette); }, 3, 2,
       {0xFFFF0000u, 0, 0xFF0000FFu, 0xFF00FF01u, 0xFF0000FFu, 0xFFFF0000u}, 5, 4, D3DXIFF_BMP},
      // Larger than the surface in both directions: cropped, not scaled.
      {"png_larger_than_surface",
       [] { return test_images::EncodeArgbPng(6, 5, DistinctImage(6, 5).data()); }, 6, 5,
       DistinctImage(6, 5), 4, 3, D3DXIFF_PNG},
  };
  return cases;
}

// Carries only the parameter; the surface and the file are built inside the test body, so cases
// share no state.
class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

// Encodes the case, decodes it into a fresh surface, then walks the whole surface. Since that
// surface starts out filled with kUntouched, a pixel the loader skipped is reported in the image
// area and in the border alike.
TEST_P(DecodeTable, ImageLandsTopLeftKeyedAndTheRestIsTransparentBlack) {
  const DecodeCase& c = GetParam();
  const Bytes file = c.file();
  // Stops here if the encoder produced nothing, so that its failure is not reported as one of the
  // decoder.
  ASSERT_FALSE(file.empty());
  MemorySurface surface(c.surfaceWidth, c.surfaceHeight);
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromFileInMemory(&surface, nullptr, nullptr, file.data(),
                                                     static_cast<UINT>(file.size()), nullptr,
                                                     D3DX_FILTER_NONE, kKey, &info));
  // The reported size is that of the file, not of the area written: the cropped case reports 6 x 5
  // on a 4 x 3 surface.
  EXPECT_EQ(static_cast<UINT>(c.imageWidth), info.Width);
  EXPECT_EQ(static_cast<UINT>(c.imageHeight), info.Height);
  EXPECT_EQ(c.fileFormat, info.ImageFileFormat);
  EXPECT_FALSE(surface.Locked());
  EXPECT_TRUE(surface.PaddingUntouched()) << "wrote past a row: the pitch was not followed";

  for (UINT y = 0; y < c.surfaceHeight; ++y) {
    for (UINT x = 0; x < c.surfaceWidth; ++x) {
      const bool inside = x < static_cast<UINT>(c.imageWidth) && y < static_cast<UINT>(c.imageHeight);
      // The index steps by the image width, not the surface width, and is only evaluated inside
      // the image, so a surface larger than the image never reads beyond c.image.
      const uint32_t want = inside ? c.image[y * c.imageWidth + x] : 0u;
      const uint32_t got = surface.At(x, y);
      bool close = (got >> 24) == (want >> 24);
      for (int shift : {16, 8, 0}) {
        // Both channels become int before subtracting, as an unsigned difference would wrap below
        // zero. With tolerance 3, a wanted 0xC8 (200) accepts 197 to 203.
        const int d = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
        close = close && d <= c.tolerance && -d <= c.tolerance;
      }
      EXPECT_TRUE(close) << "pixel (" << x << ", " << y << "): got 0x" << std::hex << got
                         << ", want 0x" << want;
    }
  }
}

// The case name becomes the test's suffix, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DecodeTable, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& info) { return info.param.name; });

// Files that must be refused. None of them may reach the surface, not even partly.
struct BadFile {
  std::string name;
  std::function<Bytes()> file;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// Works on its own copy, leaving the caller's bytes whole. keep must not exceed the size, because
// resize would then append zeros instead of cutting.
Bytes Truncated(Bytes b, size_t keep) {
  b.resize(keep);
  return b;
}

std::vector<BadFile> BadFiles() {
  // The three valid files that the entries below damage. Each entry captures the generator by
  // value and encodes a fresh copy, so one entry's damage cannot reach another.
  const auto png = [] { return test_images::EncodeArgbPng(6, 5, DistinctImage(6, 5).data()); };
  const auto jpeg = [] { return JpegBlocks(3, {0xC8283Cu, 0x1E5ADCu}); };
  const auto bmp = [] { return test_images::EncodeBmp(3, 2, 24, false, kBase); };
  return {
      {"no_known_signature", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; }},
      {"png_signature_then_garbage",
       [] {
         Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
         // The bytes after the genuine signature begin 00 25 4A 6F, which reads as a chunk length
         // of 0x00254A6F where the header chunk must have 13.
         for (int i = 0; i < 64; ++i) b.push_back(static_cast<uint8_t>(i * 37));
         return b;
       }},
      {"png_signature_only", [png] { return Truncated(png(), 8); }},
      {"png_cut_in_the_image_data", [png] { Bytes b = png(); return Truncated(b, b.size() / 2); }},
      {"png_without_its_end_chunk", [png] { Bytes b = png(); return Truncated(b, b.size() - 12); }},
      {"png_image_data_corrupted",
       [png] {
         Bytes b = png();
         // From the end come 12 bytes of end chunk and 4 of the IDAT checksum, so size - 20 is the
         // fourth byte from the end of the image data.
         b[b.size() - 20] ^= 0x5A;  // inside the last IDAT: its CRC no longer matches
         return b;
       }},
      {"png_too_large",
       [] {
         // A well-formed file whose header claims 100000 x 100000 pixels.
         test_images::PngContent content;
         content.width = 1;
         content.height = 1;
         content.colourType = PNG_COLOR_TYPE_GRAY;
         Bytes b = test_images::EncodePng(content);
         // Width and height sit at 16 and 20, after the 8-byte signature and the 4-byte length and
         // type of IHDR. They are big-endian: 00 01 86 A0 is 100000.
         for (int at : {16, 20}) {
           b[at] = 0x00; b[at + 1] = 0x01; b[at + 2] = 0x86; b[at + 3] = 0xA0;
         }
         // The checksum covers the 4 type bytes and 13 data bytes from offset 12, and is stored
         // right after them at 12 + 17 = 29. Without renewing it, the file would be refused for a
         // bad checksum and the size would go untested.
         const uLong crc = crc32(crc32(0, nullptr, 0), b.data() + 12, 17);  // "IHDR" and its data
         for (int i = 0; i < 4; ++i) b[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
         return b;
       }},
      {"jpeg_cut_in_the_scan", [jpeg] { Bytes b = jpeg(); return Truncated(b, b.size() * 3 / 4); }},
      {"jpeg_cut_in_the_header", [jpeg] { return Truncated(jpeg(), 40); }},
      {"jpeg_start_then_garbage",
       [] { return Bytes{0xFF, 0xD8, 0xFF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE}; }},
      {"bmp_cut_in_the_pixels", [bmp] { Bytes b = bmp(); return Truncated(b, b.size() - 1); }},
      {"bmp_cut_in_the_header", [bmp] { return Truncated(bmp(), 30); }},
      {"bmp_16_bits",
       [bmp] {
         Bytes b = bmp();
         // Offset 28 is the low byte of the bit count: 14 bytes of file header plus 14 into the
         // info header. Only the declared depth changes; the pixel data stays 24-bit.
         b[28] = 16;
         return b;
       }},
      {"bmp_rle_compressed",
       [] {
         Bytes b = test_images::EncodeBmp8(3, 2, false, {0, 1, 2, 3, 2, 0}, {0, 1, 2, 3});
         // Offset 30 holds the compression field, 16 bytes into the info header.
         b[30] = 1;  // BI_RLE8
         return b;
       }},
      {"bmp_huge_width",
       [bmp] {
         Bytes b = bmp();
         // The width is little-endian at offset 18. At 24 bits per pixel a row needs 0x600000000
         // bits, whose low 32 bits are 0, so a size worked out in 32 bits would seem to fit the
         // file.
         b[18] = 0x00; b[19] = 0x00; b[20] = 0x00; b[21] = 0x40;  // 0x40000000 pixels wide
         return b;
       }},
      {"bmp_palette_beyond_the_file",
       [] {
         Bytes b = test_images::EncodeBmp8(3, 2, false, {0, 1, 2, 3, 2, 0}, {0, 1, 2, 3});
         // Offset 46 is the little-endian count of colours used, so 00 01 means 256. At 4 bytes an
         // entry that claims 1024 bytes of palette where 16 are present.
         b[46] = 0x00; b[47] = 0x01;  // 256 colours used, but the file holds 4
         return b;
       }},
  };
}

class BadFileTable : public ::testing::TestWithParam<BadFile> {};

// Failure alone is not enough: the file has to be decoded and accepted before the surface is
// locked, since a loader that wrote rows as it went would leave part of a broken image behind.
TEST_P(BadFileTable, FailsAndLeavesTheSurfaceAsItWas) {
  const Bytes file = GetParam().file();
  MemorySurface surface(4, 3);
  const HRESULT hr = D3DXLoadSurfaceFromFileInMemory(
      &surface, nullptr, nullptr, file.data(), static_cast<UINT>(file.size()), nullptr,
      D3DX_FILTER_NONE, kKey, nullptr);
  EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
  EXPECT_EQ(0, surface.locks);
  // 12 is the 4 x 3 surface, still holding its initial fill.
  EXPECT_EQ(std::vector<uint32_t>(12, MemorySurface::kUntouched), surface.Pixels());
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTable, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return info.param.name; });

// Every prefix of a valid file is refused, for each format: the decoders never read past the end.
TEST(DecodeTruncation, EveryPrefixOfAFileIsRefused) {
  const std::vector<uint32_t> image = DistinctImage(5, 4);
  // Uses variants the refusal table leaves out: an interlaced PNG, a grey JPEG and a top-down
  // 32-bit BMP. The images are small because the loop below decodes once for every byte of length.
  const std::vector<Bytes> files = {
      test_images::EncodeArgbPng(5, 4, image.data(), true),
      JpegBlocks(1, {0x30u, 0xD0u}),
      test_images::EncodeBmp(5, 4, 32, true, image),
  };
  for (const Bytes& file : files) {
    // Starts at 1 because a size of 0 is an invalid call with its own test, and stops one byte
    // short of the whole file, which would be accepted.
    for (size_t keep = 1; keep < file.size(); ++keep) {
      // The prefix gets a buffer of its own, so the bytes after its end are not the rest of the
      // valid file.
      const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(keep));
      MemorySurface surface(6, 5);
      EXPECT_TRUE(FAILED(D3DXLoadSurfaceFromFileInMemory(&surface, nullptr, nullptr, prefix.data(),
                                                         static_cast<UINT>(prefix.size()), nullptr,
                                                         D3DX_FILTER_NONE, kKey, nullptr)))
          << "prefix of " << keep << " of " << file.size() << " bytes";
      EXPECT_EQ(0, surface.locks);
    }
  }
}

// Each call has a single thing wrong with it, so the error can only come from that: a null pointer
// with a size, a valid pointer with size 0, then a good file on a 16-bit surface.
TEST(LoadSurface, RefusesMissingDataAndSurfacesItCannotWrite) {
  const Bytes file = PngRgb(kBase);
  MemorySurface surface(4, 3);
  EXPECT_EQ(D3DERR_INVALIDCALL,
            D3DXLoadSurfaceFromFileInMemory(&surface, nullptr, nullptr, nullptr, 100, nullptr,
                                            D3DX_FILTER_NONE, kKey, nullptr));
  EXPECT_EQ(D3DERR_INVALIDCALL,
            D3DXLoadSurfaceFromFileInMemory(&surface, nullptr, nullptr, file.data(), 0, nullptr,
                                            D3DX_FILTER_NONE, kKey, nullptr));
  MemorySurface sixteenBit(4, 3, D3DFMT_R5G6B5);
  EXPECT_EQ(D3DERR_INVALIDCALL,
            D3DXLoadSurfaceFromFileInMemory(&sixteenBit, nullptr, nullptr, file.data(),
                                            static_cast<UINT>(file.size()), nullptr,
                                            D3DX_FILTER_NONE, kKey, nullptr));
  // The counters only ever go up, so a sum of 0 means neither surface was locked.
  EXPECT_EQ(0, surface.locks + sixteenBit.locks);
}

// X8R8G8B8 surfaces receive the same words; a colour key of 0 keys nothing.
TEST(LoadSurface, XrgbSurfaceAndNoColourKey) {
  const Bytes file = PngRgb(kBase);
  MemorySurface surface(3, 2, D3DFMT_X8R8G8B8);
  ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromFileInMemory(&surface, nullptr, nullptr, file.data(),
                                                     static_cast<UINT>(file.size()), nullptr,
                                                     D3DX_FILTER_NONE, 0, nullptr));
  // kBase contains the pure green pixel, which has to arrive unchanged here. The surface is
  // exactly 3 x 2, so there is no cleared border to compare.
  EXPECT_EQ(kBase, surface.Pixels());
}

// A destination rectangle confines the write; a source rectangle picks part of the image.
TEST(LoadSurface, DestinationAndSourceRectangles) {
  const Bytes file = test_images::EncodeArgbPng(6, 5, DistinctImage(6, 5).data());
  MemorySurface surface(6, 5);
  // Right and bottom are exclusive, so this covers 4 x 3 pixels, more than the 2 x 2 source fills.
  const RECT dest{1, 1, 5, 4};
  const RECT source{2, 1, 4, 3};  // 2 x 2 pixels
  ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromFileInMemory(&surface, nullptr, &dest, file.data(),
                                                     static_cast<UINT>(file.size()), &source,
                                                     D3DX_FILTER_NONE, kKey, nullptr));
  for (UINT y = 0; y < 5; ++y) {
    for (UINT x = 0; x < 6; ++x) {
      uint32_t want = MemorySurface::kUntouched;
      if (x >= 1 && x < 5 && y >= 1 && y < 4) {
        // Surface pixel (1, 1) receives image pixel (2, 1), hence x + 1 and an unchanged y. The
        // rest of the destination is cleared to 0, while pixels outside it keep their old value.
        want = (x < 3 && y < 3) ? Distinct(static_cast<int>(x) + 1, static_cast<int>(y)) : 0u;
      }
      EXPECT_EQ(want, surface.At(x, y)) << x << ", " << y;
    }
  }
}

}  // namespace
