// Sound files of the demo data: Ogg Vorbis through libvorbisenc and 16-bit PCM RIFF/WAVE.
// Samples are interleaved floats in -1..1.
#pragma once

#include <string>
#include <vector>

namespace demo {

// The samples as an Ogg Vorbis file at the encoder's variable-bit-rate `quality` (-0.1..1),
// whose logical stream has the serial number `serial`; empty when the encoder refuses the
// format.
std::string EncodeOgg(int channels, int rate, const std::vector<float>& samples, float quality,
                      int serial = 1);

// The samples as a RIFF/WAVE file of 16-bit PCM.
std::string EncodeWav(int channels, int rate, const std::vector<float>& samples);

}  // namespace demo
