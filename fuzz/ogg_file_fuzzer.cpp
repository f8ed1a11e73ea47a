// Ogg Vorbis files decoded by OggFile, as the voices and the music are streamed: once to the
// end, and once looping the whole file for a bounded number of bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/scratch_dir.h"
#include "sound/ogg_file.h"

namespace {

std::string path;  // of the input file in the scratch folder
constexpr int kChunk = 4096;
// What one input may decode at most: a few seconds of stereo at 44,100 Hz.
constexpr int kMaxBytes = 1 << 20;

void Decode(int loopFlags) {
  OggFile ogg;
  ogg.loopFlags = loopFlags;
  if (!ogg.Open(path.c_str())) return;
  std::vector<char> buffer(kChunk);
  for (int total = 0; total < kMaxBytes; total += kChunk) {
    int delivered = -1;
    const int ended = ogg.Read(buffer.data(), kChunk, &delivered);
    if (delivered < 0 || delivered > kChunk) std::abort();
    if (ended != 0) break;
  }
  ogg.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  path = fuzz_support::MakeScratchFolder("ogg_file_fuzzer") + "input.ogg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteFile(path, data, size);
  Decode(0);
  Decode(OggLoopFlag::Whole);
  return 0;
}
