/*
 * Makes the sound data that tests work with and takes it apart again. Signal computes samples that
 * WriteOgg encodes and saves, and DecodeOgg reads such a file back as 16-bit samples; PcmBytes
 * turns those into bytes, which WavBytes can wrap together with a format body from PcmFormat. The
 * WAV side is built from Le and Chunk, nested so that each chunk's size field is computed from a
 * finished body.
 */
#include "support/ogg_files.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/demo/sound_encoding.h"

namespace sound_test {

std::vector<float> Signal(int channels, int rate, int frames, unsigned seed) {
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  uint32_t noise = seed * 2654435761u + 12345u;
  for (int c = 0; c < channels; ++c) {
    const double base = 180.0 + 37.0 * ((seed + c) % 11);
    for (int i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      noise = noise * 1664525u + 1013904223u;
      const double hiss = (static_cast<int>(noise >> 16) - 32768) / 32768.0;
      // A slow sweep keeps every stretch of the signal different from every other.
      const double sweep = base * (1.0 + 0.15 * t);
      // The amplitudes add up to 0.35 + 0.2 + 0.05 = 0.6, so the signal cannot clip.
      const double value = 0.35 * std::sin(2 * M_PI * sweep * t) +
                           0.2 * std::sin(2 * M_PI * (base * 2.7) * t + c) + 0.05 * hiss;
      samples[static_cast<size_t>(i) * channels + c] = static_cast<float>(value);
    }
  }
  return samples;
}

bool WriteOgg(const std::string& path, int channels, int rate, const std::vector<float>& samples,
              int serial) {
  // Encoding comes before fopen, so a refused format leaves any existing file alone.
  const std::string bytes = demo::EncodeOgg(channels, rate, samples, 0.1f, serial);
  if (bytes.empty()) return false;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

std::vector<int16_t> DecodeOgg(const std::string& path) {
  std::vector<int16_t> samples;
  FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return samples;
  OggVorbis_File file;
  // Only a successful ov_open takes over the FILE, which ov_clear then closes.
  if (ov_open(in, &file, nullptr, 0) < 0) {
    std::fclose(in);
    return samples;
  }
  char buffer[4096];
  int bitstream = 0;
  for (;;) {
    const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &bitstream);
    // OV_HOLE is negative, so it has to be tested before the loop ends on n <= 0.
    if (n == OV_HOLE) continue;
    if (n <= 0) break;
    const size_t old = samples.size();
    samples.resize(old + n / 2);
    std::memcpy(samples.data() + old, buffer, n);
  }
  ov_clear(&file);
  return samples;
}

std::vector<std::string> OggPages(const std::string& bytes) {
  std::vector<std::string> pages;
  size_t at = 0;
  while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
    const size_t segments = static_cast<unsigned char>(bytes[at + 26]);
    size_t size = 27 + segments;
    // The segment table holds one length byte a segment: two segments of 255 and 10 make a page of
    // 27 + 2 + 265 = 294 bytes.
    for (size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(bytes[at + 27 + i]);
    pages.push_back(bytes.substr(at, size));
    at += size;
  }
  return pages;
}

std::string PcmBytes(const std::vector<int16_t>& samples) {
  std::string bytes(samples.size() * 2, '\0');
  for (size_t i = 0; i < samples.size(); ++i) {
    bytes[2 * i] = static_cast<char>(samples[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>((samples[i] >> 8) & 0xFF);
  }
  return bytes;
}

namespace {

std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id + Le(static_cast<uint32_t>(body.size()), 4) + body;
  // Chunks are padded to an even length; the size field above leaves the pad byte out.
  if (body.size() & 1) out += '\0';
  return out;
}

}  // namespace

std::string PcmFormat(int channels, int rate, int bits) {
  // Two channels of 16 bits give 4 bytes a frame, and at 44100 Hz 176400 bytes a second.
  const int align = channels * bits / 8;
  return Le(1, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) +
         Le(bits, 2);
}

std::string WavBytes(const std::string& formatChunk, const std::string& data) {
  const std::string body = "WAVE" + Chunk("fmt ", formatChunk) + Chunk("data", data);
  return Chunk("RIFF", body);
}

}  // namespace sound_test
