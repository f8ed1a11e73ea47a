// The state behind an HMMIO handle: the open file and its I/O buffer. Only platform/mmio/
// includes this header.
#pragma once

#include <limits>
#include <vector>

#include "platform/mmio.h"

namespace platform::mmio {

// File offsets travel as LONG (32 bits), whatever the width of this platform's long: no position
// past this one can be seeked to, buffered or handed out.
inline constexpr long long kMaxOffset = std::numeric_limits<LONG>::max();

struct MmioFile {
  int fd = -1;
  // Buffer pointers, lBufOffset and lDiskOffset as mmioGetInfo hands them out. The buffer holds
  // the file's bytes [lBufOffset, lBufOffset + (pchEndRead - pchBuffer)); the file position is
  // lBufOffset + (pchNext - pchBuffer). Unbuffered, the position is lDiskOffset.
  MMIOINFO info{};
  std::vector<char> buffer;

  bool Buffered() const { return info.cchBuffer > 0; }
  long long Position() const;
  // The file's size in bytes; -1 when it cannot be found.
  long long Size() const;
  // Moves the position; false for a negative or too large one.
  bool SetPosition(long long position);
  // Refills the buffer from `position`; false on a read error.
  bool Fill(long long position);
  // Reads up to `bytes` from the position on; -1 on a read error.
  long Read(char* destination, long bytes);
};

MmioFile* FileOf(HMMIO handle);

}  // namespace platform::mmio
