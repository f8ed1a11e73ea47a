// Ogg Vorbis and WAV files for the sound tests and benchmarks: signals, an encoder through
// libvorbisenc, and the reference decode of a file with ov_read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

// `frames` frames of `channels` interleaved samples in -1..1: a few tones over quiet noise,
// different for every seed and channel, so that no stretch of it repeats.
std::vector<float> Signal(int channels, int rate, int frames, unsigned seed);

// Encodes interleaved samples as an Ogg Vorbis file whose logical stream has the serial number
// `serial`. False when the encoder refuses the format. The bytes of such files one after the
// other make a chained file, when their serial numbers differ.
bool WriteOgg(const std::string& path, int channels, int rate, const std::vector<float>& samples,
              int serial = 1);

// The whole file decoded to interleaved 16-bit samples through ov_read, reading on past holes in
// the data. Empty when the file does not open.
std::vector<int16_t> DecodeOgg(const std::string& path);

// The bytes of an Ogg file split into its pages.
std::vector<std::string> OggPages(const std::string& bytes);

// 16-bit PCM samples as little-endian bytes.
std::string PcmBytes(const std::vector<int16_t>& samples);

// A RIFF/WAVE file of the given "fmt " chunk body and sample bytes.
std::string WavBytes(const std::string& formatChunk, const std::string& data);
// The 16-byte PCM format body.
std::string PcmFormat(int channels, int rate, int bits);

}  // namespace sound_test
