// Writes the seed inputs of the fuzz targets, made by the tests' own file writers, into
// <folder>/<target>/: small images of every kind the loader reads, pack archives of each version,
// WAV files, Ogg Vorbis files (a chained one among them) and Shift-JIS text.
//
//   make_fuzz_seeds <folder>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/image_files.h"
#include "support/ogg_files.h"
#include "support/pack_builder.h"

namespace {

namespace fs = std::filesystem;

// Set once in main before the seed functions run; they build their paths from it.
fs::path root;
// Sticky: a failed seed sets it and the run goes on to the next, so one run reports several
// failures before main turns it into exit status 1.
bool failed = false;

// Makes the target's folder if it is not there yet and replaces a seed of the same name, so a
// rerun refreshes the set. Binary mode keeps line ends and zero bytes as given.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path folder = root / target;
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", (folder / name).c_str());
    failed = true;
  }
}

void Seed(const std::string& target, const std::string& name, const test_images::Bytes& bytes) {
  Seed(target, name, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ImageSeeds() {
  using test_images::Bytes;
  // Six pixels for 3 x 2 images, alpha in the top byte: opaque, half and fully transparent ones,
  // the third with green left under zero alpha.
  const std::vector<uint32_t> argb = {0xFF102030, 0x80FF0000, 0x0000FF00, 0xFF0000FF, 0xFFFFFFFF, 0x00000000};
  const std::string t = "image_fuzzer";

  Seed(t, "rgba.png", test_images::EncodeArgbPng(3, 2, argb.data()));
  Seed(t, "rgba_interlaced.png", test_images::EncodeArgbPng(3, 2, argb.data(), true));
  test_images::PngContent grey;
  grey.width = 3;
  grey.height = 2;
  grey.colourType = PNG_COLOR_TYPE_GRAY;
  grey.rows = {0x00, 0x40, 0x80, 0xC0, 0xFF, 0x12};
  // Equals the second sample, so the transparent value really occurs in the picture.
  grey.transparentGrey = 0x40;
  Seed(t, "grey_trns.png", test_images::EncodePng(grey));
  test_images::PngContent grey16 = grey;
  grey16.bitDepth = 16;
  grey16.transparentGrey = -1;
  // Two bytes per sample, high byte first: 3 x 2 x 2 = 12. The last, 0x1234, is the one whose
  // bytes differ, so it shows a swapped order.
  grey16.rows = {0, 0, 0x40, 0x40, 0x80, 0x80, 0xC0, 0xC0, 0xFF, 0xFF, 0x12, 0x34};
  Seed(t, "grey16.png", test_images::EncodePng(grey16));
  test_images::PngContent palette;
  palette.width = 4;
  palette.height = 2;
  palette.colourType = PNG_COLOR_TYPE_PALETTE;
  palette.bitDepth = 2;
  palette.rows = {0x1B, 0xE4};  // 0 1 2 3 / 3 2 1 0
  palette.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // One entry fewer than the palette: PNG takes the missing alpha of index 3 as opaque.
  palette.paletteAlpha = {0xFF, 0x80, 0x00};
  Seed(t, "palette2.png", test_images::EncodePng(palette));
  test_images::PngContent rgb;
  rgb.width = 2;
  rgb.height = 2;
  rgb.colourType = PNG_COLOR_TYPE_RGB;
  rgb.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The colour of the first pixel, bytes 1, 2, 3.
  rgb.transparentRgb = 0x010203;
  Seed(t, "rgb_trns.png", test_images::EncodePng(rgb));

  Bytes samples;
  // The cast wraps modulo 256: i = 37 gives 259, stored as 3.
  for (int i = 0; i < 8 * 8 * 3; ++i) samples.push_back(static_cast<uint8_t>(i * 7));
  Seed(t, "rgb.jpg", test_images::EncodeJpeg(8, 8, 3, samples, 90));
  // Keeps the first 128 of the 192 bytes, one for each pixel of the 16 x 8 grey image.
  samples.resize(16 * 8);
  Seed(t, "grey.jpg", test_images::EncodeJpeg(16, 8, 1, samples, 75));

  Seed(t, "bottom_up24.bmp", test_images::EncodeBmp(3, 2, 24, false, argb));
  Seed(t, "top_down32.bmp", test_images::EncodeBmp(3, 2, 32, true, argb));
  Seed(t, "alpha_mask32.bmp", test_images::EncodeBmp32WithAlphaMask(3, 2, argb));
  Seed(t, "palette8.bmp", test_images::EncodeBmp8(3, 2, false, {0, 1, 2, 3, 2, 0},
                                                  {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
}

void PackSeeds() {
  const std::string t = "pack_archive_fuzzer";
  // Mixes CR LF, an empty line, a lone CR, a lone LF and a last line without an end.
  const std::string lines = "first line\r\nＳｈｉｆｔ-JIS の行\r\n\r\nlone\rCR and\nLF\r\nlast";
  Seed(t, "v1.cab", PackBuilder(PackVersion::PackDat1).Add("x.txt", lines).Add("a.png", "a").Bytes());
  Seed(t, "v2.cab", PackBuilder(PackVersion::PackDat2).Add("X.TXT", "one\r\ntwo").Add("b.txt", "b").Bytes());
  Seed(t, "v3.cab", PackBuilder(PackVersion::PackDat3).Add("表示.txt", lines).Add("x.txt", "\r\n").Bytes());
  PackBuilder zeroFilled(PackVersion::PackDat3);
  zeroFilled.Add("x.txt", "short");
  // Changed after Add and before Bytes: 5 bytes are stored for a size of 12, which leaves 7 to
  // fill.
  zeroFilled.Last().size = 12;  // the rest of the content is zero
  Seed(t, "stored_shorter.cab", zeroFilled.Bytes());
  Seed(t, "plain.txt", lines);
}

void WaveSeeds() {
  const std::string t = "wave_file_fuzzer";
  std::vector<int16_t> pcm;
  // A ramp from -16384 to 15872 in steps of 512, within the 16-bit range.
  for (int i = 0; i < 64; ++i) pcm.push_back(static_cast<int16_t>(i * 512 - 16384));
  const std::string data = sound_test::PcmBytes(pcm);
  Seed(t, "mono16.wav", sound_test::WavBytes(sound_test::PcmFormat(1, 22050, 16), data));
  // 32 bytes make 16 frames of two 8-bit channels.
  Seed(t, "stereo8.wav", sound_test::WavBytes(sound_test::PcmFormat(2, 11025, 8), data.substr(0, 32)));
  // A format with its extra-size field and extra bytes, as compressed formats have.
  std::string extended = sound_test::PcmFormat(1, 44100, 16);
  // Low byte of the format tag, which is 1 for PCM.
  extended[0] = 2;
  // The explicit length keeps the zero byte, where a plain C string would end. The size field is
  // 2, low byte first, and two extra bytes follow.
  extended += std::string("\x02\x00\xAB\xCD", 4);
  Seed(t, "extended_format.wav", sound_test::WavBytes(extended, data));
  // A list chunk before the data, walked into by the chunk walk.
  std::string wav = sound_test::WavBytes(sound_test::PcmFormat(1, 8000, 16), data);
  // The list's size of 16 covers INFO, the inner 8-byte header and "test"; its own 8-byte header
  // brings the total to 24.
  const std::string list = std::string("LIST\x10\x00\x00\x00INFOISFT\x04\x00\x00\x00test", 24);
  // Skips the 12-byte RIFF header, the format chunk's 8-byte header and its 16-byte body.
  wav.insert(12 + 8 + 16, list);
  // Must follow the insertion, as the RIFF size counts everything after its first 8 bytes. A
  // 196-byte file stores 188, written low byte first at offset 4.
  const uint32_t riffSize = static_cast<uint32_t>(wav.size() - 8);
  for (int i = 0; i < 4; ++i) wav[4 + i] = static_cast<char>(riffSize >> (8 * i));
  Seed(t, "list_chunk.wav", wav);
}

void OggSeeds() {
  const std::string t = "ogg_file_fuzzer";
  // The encoder writes to a path, so its output goes through temporary files in the root, outside
  // the target folders, and is removed once read.
  const fs::path mono = root / "mono.ogg.tmp", stereo = root / "stereo.ogg.tmp";
  if (!sound_test::WriteOgg(mono.string(), 1, 11025, sound_test::Signal(1, 11025, 2000, 1)) ||
      !sound_test::WriteOgg(stereo.string(), 2, 22050, sound_test::Signal(2, 22050, 1500, 2))) {
    std::fprintf(stderr, "make_fuzz_seeds: the Ogg encoder failed\n");
    failed = true;
    return;
  }
  const std::string monoBytes = ReadAll(mono), stereoBytes = ReadAll(stereo);
  fs::remove(mono);
  fs::remove(stereo);
  Seed(t, "mono.ogg", monoBytes);
  Seed(t, "stereo.ogg", stereoBytes);
  // Two complete streams end to end; at the join the sound goes from two channels at 22050 Hz to
  // one at 11025 Hz.
  Seed(t, "chained.ogg", stereoBytes + monoBytes);
}

void SjisSeeds() {
  // The first byte is the fuzzer's header: bit 0 adds one to the length of the character to find,
  // bits 1 and 2 give the replacement's length. 0x02 means one byte each; 0x03 means two to find
  // and one to put in.
  const std::string t = "sjis_text_fuzzer";
  // Find "\", put "/", in a path whose characters end in the byte of "\".
  Seed(t, "path.txt", std::string("\x02\\/") + "data\\ソ表\\能力.png");
  // Find "表", replace with "x", in text mixing one- and two-byte characters.
  Seed(t, "replace.txt", std::string("\x03") + "表" + "x" + "表示ソフト、abc表\\表");
  // Header 0 finds "/" and replaces it with nothing; the length of 2 keeps that zero byte. The
  // text ends in a lead byte with no trail byte.
  Seed(t, "lead_at_end.txt", std::string("\x00/", 2) + "abc/def\x81");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
    return 2;
  }
  root = argv[1];
  fs::create_directories(root);
  ImageSeeds();
  PackSeeds();
  WaveSeeds();
  OggSeeds();
  SjisSeeds();
  return failed ? 1 : 0;
}
