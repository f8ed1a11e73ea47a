// RIFF chunk navigation: descending into a chunk (optionally searching for one inside a parent)
// and ascending out of it past its pad byte.
#include <climits>

#include "platform/mmio/mmio_file.h"

using platform::mmio::FileOf;
using platform::mmio::kMaxOffset;
using platform::mmio::MmioFile;

namespace {

// Chunk data is padded to an even length.
long long PaddedEnd(long long dataOffset, DWORD size) {
  return dataOffset + size + (size & 1);
}

bool ReadDword(MmioFile* file, DWORD* value) {
  unsigned char bytes[4];
  if (file->Read(reinterpret_cast<char*>(bytes), 4) != 4) return false;
  *value = static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) |
           (static_cast<DWORD>(bytes[2]) << 16) | (static_cast<DWORD>(bytes[3]) << 24);
  return true;
}

}  // namespace

MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags) {
  MmioFile* file = FileOf(mmio);
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (chunk == nullptr) return MMSYSERR_INVALPARAM;
  const long long parentEnd =
      parent ? static_cast<long long>(parent->dwDataOffset) + parent->cksize : LLONG_MAX;
  const long long fileEnd = file->Size();
  if (fileEnd < 0) return MMIOERR_CHUNKNOTFOUND;

  for (;;) {
    const long long start = file->Position();
    if (start + 8 > parentEnd) return MMIOERR_CHUNKNOTFOUND;
    DWORD id, size;
    if (!ReadDword(file, &id) || !ReadDword(file, &size)) return MMIOERR_CHUNKNOTFOUND;
    const long long dataOffset = start + 8;
    if (dataOffset > kMaxOffset) return MMIOERR_CHUNKNOTFOUND;
    DWORD type = 0;
    const bool hasType = id == FOURCC_RIFF || id == FOURCC_LIST;
    if (hasType && !ReadDword(file, &type)) return MMIOERR_CHUNKNOTFOUND;

    bool match;
    if (flags & MMIO_FINDCHUNK)
      match = id == chunk->ckid;
    else if (flags & MMIO_FINDRIFF)
      match = id == FOURCC_RIFF && type == chunk->fccType;
    else if (flags & MMIO_FINDLIST)
      match = id == FOURCC_LIST && type == chunk->fccType;
    else
      match = true;

    if (match) {
      chunk->ckid = id;
      chunk->cksize = size;
      chunk->fccType = type;
      chunk->dwDataOffset = static_cast<DWORD>(dataOffset);
      chunk->dwFlags = 0;
      return MMSYSERR_NOERROR;
    }
    // Skip the whole chunk, pad byte included, and look at the next one. A chunk that runs past
    // its parent or the file has nothing behind it to look at.
    const long long end = dataOffset + size;
    if (end > parentEnd || end > fileEnd) return MMIOERR_CHUNKNOTFOUND;
    if (!file->SetPosition(PaddedEnd(dataOffset, size))) return MMIOERR_CHUNKNOTFOUND;
  }
}

MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT flags) {
  MmioFile* file = FileOf(mmio);
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (chunk == nullptr) return MMSYSERR_INVALPARAM;
  if (!file->SetPosition(PaddedEnd(chunk->dwDataOffset, chunk->cksize)))
    return MMIOERR_CANNOTSEEK;
  return MMSYSERR_NOERROR;
}
