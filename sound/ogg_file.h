// An Ogg Vorbis file decoded to 16-bit signed little-endian PCM, optionally looping the whole
// file.
#pragma once

#include <cstdint>
#include <cstdio>

#include <vorbis/vorbisfile.h>

struct OggLoopFlag {
  enum : int {
    Whole = 1,   // at the end of the data go back to the first sample
    Region = 2,  // loop between loopStart and loopEnd (byte offsets of the decoded data)
  };
};

class OggFile {
 public:
  OggFile();
  virtual ~OggFile();  // Close
  OggFile(const OggFile&) = delete;
  OggFile& operator=(const OggFile&) = delete;

  // Opens the file (through the platform's path resolver) and its decoder.
  bool Open(const char* path);
  // Decodes `length` bytes into `buffer`: 0 when all were delivered, 1 when the data ended first
  // (the rest of the buffer is left as it was). With OggLoopFlag::Whole the data ends only when
  // the file gives nothing from its start or cannot go back to it. A chained file's data ends
  // at the first link whose channels or rate differ from the first link's. `delivered`, when
  // given, receives the number of bytes written.
  int Read(char* buffer, int length, int* delivered = nullptr);
  // The same, looping as `flags` say instead of `loopFlags`, which is left as it is.
  int Read(char* buffer, int length, int* delivered, int flags);
  void Close();

  OggVorbis_File file;
  vorbis_info* info;
  FILE* stream;  // owned by the decoder, which closes it
  int bitstream;
  uint8_t isOpen;
  int loopFlags;  // OggLoopFlag bits; kept over Open and Close
  uint32_t loopStart;
  uint32_t loopEnd;
  uint32_t position;  // decoded bytes since Open
};
