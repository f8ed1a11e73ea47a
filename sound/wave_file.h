// A RIFF/WAVE file read through the multimedia file functions: its format and its sample data.
#pragma once

#include "platform/mmio.h"

class WaveFile {
 public:
  WaveFile();
  virtual ~WaveFile();  // Close
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;

  // Opens the file, reads its format and finds its sample data.
  bool Open(const char* path);
  // Reads the "fmt " chunk into `format`.
  bool ReadFormat();
  // Puts the read position at the start of the "data" chunk (offset counts from the RIFF
  // chunk's data past the form type).
  bool SeekData(int offset);
  // Copies up to `length` bytes of sample data: the bytes copied, or -1.
  int Read(BYTE* buffer, unsigned length);
  void Close();

  WAVEFORMATEX* format;  // 18 bytes plus the format's extra bytes; owned
  HMMIO handle;
  MMCKINFO dataChunk;  // cksize counts the sample bytes not yet read
  MMCKINFO riffChunk;
};
