/*
 * Turns interleaved float samples into complete sound files held in strings. EncodeOgg feeds the
 * samples in chunks through the Vorbis encoder, whose packets go into an Ogg stream, whose
 * finished pages are appended to the output. EncodeWav writes a fixed 44-byte header and then the
 * samples as little-endian 16-bit numbers.
 */
#include "sound_encoding.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace demo {

std::string EncodeOgg(int channels, int rate, const std::vector<float>& samples, float quality,
                      int serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    // Only the info structure exists at this point, so it is all there is to clear.
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::string out;
  ogg_page page;
  auto takePage = [&] {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  // The three headers must come first and in this order. The flush below ends their page early,
  // because Vorbis requires audio data to begin on a fresh page.
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) takePage();

  // An incomplete last frame is dropped. The division needs at least one channel.
  const size_t frames = samples.size() / channels;
  constexpr size_t kChunk = 1024;
  // The loop makes one extra pass with n = 0: 2500 frames go in as 1024, 1024, 452 and 0. That
  // last pass marks the end and still drains the blocks the encoder held back.
  for (size_t done = 0;; done += kChunk) {
    const size_t n = done < frames ? std::min(kChunk, frames - done) : 0;
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) takePage();
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) takePage();

  // Torn down in the reverse order of setup, as the later objects depend on the earlier ones.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

namespace {

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t value) {
  // Low half first: 0x12345678 is stored as 78 56 34 12.
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::string EncodeWav(int channels, int rate, const std::vector<float>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The size leaves out the first eight bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's head make 36.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<unsigned>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  Put32(out, static_cast<uint32_t>(rate * channels * 2));
  Put16(out, static_cast<unsigned>(channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping keeps loud samples from wrapping round to the opposite sign; -1 becomes -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<unsigned>(static_cast<int16_t>(v)) & 0xFFFF);
  }
  return out;
}

}  // namespace demo
