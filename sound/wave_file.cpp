/*
 * Reads a RIFF/WAVE file through the mmio functions. Open parses the format, then places the
 * handle on the sample data, which Read hands out in order over as many calls as the caller likes.
 * The RIFF chunk found by ReadFormat bounds the search in SeekData, so that order matters. A
 * non-null format is what tells Close that there is a handle to close.
 */
#include "sound/wave_file.h"

#include <cstdlib>
#include <cstring>

namespace {

// Format tag, channels, rate, bytes a second, block align and bits a sample.
constexpr LONG kBaseFormatBytes = 16;
// The same with the extra-size field.
constexpr DWORD kFullFormatBytes = sizeof(WAVEFORMATEX);

WAVEFORMATEX* NewFormat(size_t extraBytes) {
  return static_cast<WAVEFORMATEX*>(std::calloc(1, sizeof(WAVEFORMATEX) + extraBytes));
}

}  // namespace

WaveFile::WaveFile() : format(nullptr), handle(nullptr), dataChunk{}, riffChunk{} {}

WaveFile::~WaveFile() { Close(); }

bool WaveFile::Open(const char* path) {
  handle = mmioOpenA(const_cast<LPSTR>(path), nullptr, MMIO_ALLOCBUF);
  if (handle == nullptr) return false;
  // Every failure in ReadFormat leaves format null, and Close would then skip the handle, so it is
  // closed directly here.
  if (!ReadFormat()) {
    mmioClose(handle, 0);
    handle = nullptr;
    return false;
  }
  if (!SeekData(0)) {
    Close();
    return false;
  }
  return true;
}

bool WaveFile::ReadFormat() {
  format = nullptr;
  if (mmioDescend(handle, &riffChunk, nullptr, 0) != MMSYSERR_NOERROR) return false;
  if (riffChunk.ckid != FOURCC_RIFF || riffChunk.fccType != mmioFOURCC('W', 'A', 'V', 'E'))
    return false;

  MMCKINFO formatChunk{};
  formatChunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(handle, &formatChunk, &riffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
    return false;
  if (formatChunk.cksize < static_cast<DWORD>(kBaseFormatBytes)) return false;
  WAVEFORMATEX base{};
  if (mmioRead(handle, reinterpret_cast<HPSTR>(&base), kBaseFormatBytes) != kBaseFormatBytes)
    return false;

  if (base.wFormatTag == WAVE_FORMAT_PCM) {
    format = NewFormat(0);
    if (format == nullptr) return false;
    std::memcpy(format, &base, kBaseFormatBytes);
    format->cbSize = 0;
  } else {
    // Only a chunk that holds the extra-size field has extra bytes, and they end with the chunk.
    WORD extra = 0;
    if (formatChunk.cksize >= kFullFormatBytes) {
      if (mmioRead(handle, reinterpret_cast<HPSTR>(&extra), sizeof(extra)) != sizeof(extra))
        return false;
      const DWORD room = formatChunk.cksize - kFullFormatBytes;
      // A size field larger than the chunk is cut to what the chunk holds: with a 40-byte chunk
      // room is 40 - 18 = 22, so a claimed 30 becomes 22.
      if (extra > room) extra = static_cast<WORD>(room);
    }
    format = NewFormat(extra);
    if (format == nullptr) return false;
    std::memcpy(format, &base, kBaseFormatBytes);
    format->cbSize = extra;
    if (extra > 0 && mmioRead(handle, reinterpret_cast<HPSTR>(format + 1), extra) != extra) {
      std::free(format);
      format = nullptr;
      return false;
    }
  }

  if (mmioAscend(handle, &formatChunk, 0) != MMSYSERR_NOERROR) {
    std::free(format);
    format = nullptr;
    return false;
  }
  return true;
}

bool WaveFile::SeekData(int offset) {
  // dwDataOffset is where the form type stands, and the 4 steps over it. With the RIFF header at
  // file position 0 that is 8 + 4 = 12, the first subchunk.
  const LONG target = static_cast<LONG>(riffChunk.dwDataOffset) + 4 + offset;
  if (mmioSeek(handle, target, SEEK_SET) == -1) return false;
  dataChunk = MMCKINFO{};
  dataChunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  return mmioDescend(handle, &dataChunk, &riffChunk, MMIO_FINDCHUNK) == MMSYSERR_NOERROR;
}

int WaveFile::Read(BYTE* buffer, unsigned length) {
  MMIOINFO info{};
  if (mmioGetInfo(handle, &info, 0) != MMSYSERR_NOERROR) return -1;
  // With 10 bytes left, a request for 16 returns 10 and the next one returns 0.
  if (length > dataChunk.cksize) length = dataChunk.cksize;
  dataChunk.cksize -= length;
  for (unsigned i = 0; i < length; ++i) {
    if (info.pchNext == info.pchEndRead) {
      if (mmioAdvance(handle, &info, MMIO_READ) != MMSYSERR_NOERROR) return -1;
      // Still nothing after a refill means the file is shorter than its data chunk claims.
      if (info.pchNext == info.pchEndRead) return -1;
    }
    buffer[i] = static_cast<BYTE>(*info.pchNext++);
  }
  // Hands the advanced pchNext back to the handle, so that the next Read continues after these
  // bytes.
  if (mmioSetInfo(handle, &info, 0) != MMSYSERR_NOERROR) return -1;
  return static_cast<int>(length);
}

void WaveFile::Close() {
  if (format != nullptr) {
    std::free(format);
    format = nullptr;
    mmioClose(handle, 0);
    handle = nullptr;
  }
}
