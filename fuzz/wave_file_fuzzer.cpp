// RIFF/WAVE files read through WaveFile, as the sound effects are loaded, and the same bytes
// walked chunk by chunk with the multimedia file functions.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/scratch_dir.h"
#include "platform/mmio.h"
#include "sound/wave_file.h"

namespace {

std::string path;  // of the input file in the scratch folder

void ReadThroughWaveFile() {
  WaveFile wave;
  if (!wave.Open(path.c_str())) return;
  std::vector<BYTE> buffer(4096);
  for (int pass = 0; pass < 2; ++pass) {
    // A read never delivers more than asked; the data ends with 0 or an error.
    for (int i = 0; i < 1024; ++i) {
      const int got = wave.Read(buffer.data(), static_cast<unsigned>(buffer.size()));
      if (got > static_cast<int>(buffer.size())) std::abort();
      if (got <= 0) break;
    }
    if (!wave.SeekData(0)) break;
  }
}

// Every chunk of the RIFF form and of its lists, up to a bound that a correct walk never needs
// for a file this size.
void WalkChunks(size_t size) {
  HMMIO mmio = mmioOpenA(path.data(), nullptr, MMIO_ALLOCBUF);
  if (mmio == nullptr) return;
  MMCKINFO riff{};
  if (mmioDescend(mmio, &riff, nullptr, 0) == MMSYSERR_NOERROR) {
    const size_t bound = size / 8 + 2;  // a chunk takes 8 bytes at least
    for (size_t i = 0; i < bound; ++i) {
      MMCKINFO chunk{};
      if (mmioDescend(mmio, &chunk, &riff, 0) != MMSYSERR_NOERROR) break;
      if (chunk.ckid == FOURCC_LIST) {
        for (size_t j = 0; j < bound; ++j) {
          MMCKINFO inner{};
          if (mmioDescend(mmio, &inner, &chunk, 0) != MMSYSERR_NOERROR) break;
          char bytes[16];
          mmioRead(mmio, bytes, sizeof bytes);
          if (mmioAscend(mmio, &inner, 0) != MMSYSERR_NOERROR) break;
        }
      }
      if (mmioAscend(mmio, &chunk, 0) != MMSYSERR_NOERROR) break;
    }
  }
  mmioClose(mmio, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  path = fuzz_support::MakeScratchFolder("wave_file_fuzzer") + "input.wav";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteFile(path, data, size);
  ReadThroughWaveFile();
  WalkChunks(size);
  return 0;
}
