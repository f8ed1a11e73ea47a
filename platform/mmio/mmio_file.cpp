// Opening, closing, reading and seeking multimedia files, and direct access to their I/O buffer.
#include "platform/mmio/mmio_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/kernel/path_resolver.h"

namespace platform::mmio {
namespace {

// pread, taken up again when a signal interrupts it.
ssize_t ReadAt(int fd, char* destination, size_t bytes, long long offset) {
  // The offset goes in with each call and pread leaves the descriptor's own file offset alone, so
  // the position lives only in the MMIOINFO fields of MmioFile.
  ssize_t got;
  do {
    got = pread(fd, destination, bytes, offset);
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

// A handle is the address of its MmioFile, cast by mmioOpenA, so a null handle comes out as null
// and the entry points test for that.
MmioFile* FileOf(HMMIO handle) { return reinterpret_cast<MmioFile*>(handle); }

long long MmioFile::Position() const {
  if (!Buffered()) return info.lDiskOffset;
  // While buffered, lDiskOffset marks the end of the buffered bytes, not the position. With
  // lBufOffset 8192 and pchNext 100 bytes into the buffer, the position is 8292.
  return static_cast<long long>(info.lBufOffset) + (info.pchNext - info.pchBuffer);
}

long long MmioFile::Size() const {
  struct stat status;
  if (fstat(fd, &status) != 0) return -1;
  return status.st_size;
}

bool MmioFile::SetPosition(long long position) {
  if (position < 0 || position > kMaxOffset) return false;
  if (!Buffered()) {
    info.lDiskOffset = static_cast<LONG>(position);
    return true;
  }
  const long long start = info.lBufOffset;
  const long long end = start + (info.pchEndRead - info.pchBuffer);
  // The end itself counts as inside: with bytes 0 to 8191 buffered, a seek to 8192 only puts
  // pchNext on pchEndRead, and the next Read refills from there. A seek within the range keeps the
  // buffered bytes and does not read the file again.
  if (position >= start && position <= end) {
    info.pchNext = info.pchBuffer + (position - start);
  } else {
    // Outside the buffered bytes: empty the buffer there; the next read fills it.
    info.lBufOffset = static_cast<LONG>(position);
    info.lDiskOffset = static_cast<LONG>(position);
    info.pchNext = info.pchEndRead = info.pchBuffer;
  }
  return true;
}

bool MmioFile::Fill(long long position) {
  if (position < 0 || position > kMaxOffset) return false;
  const ssize_t got = ReadAt(fd, info.pchBuffer, static_cast<size_t>(info.cchBuffer), position);
  // Returning before any field changes keeps the old position after a failed read.
  if (got < 0) return false;
  // Cuts off bytes past kMaxOffset so that the end still fits a LONG: 100 bytes read at kMaxOffset
  // - 10 leave 10 usable ones. At the end of the file got is 0, which leaves pchEndRead equal to
  // pchNext, the sign Read takes for the end.
  const long long end = std::min<long long>(position + got, kMaxOffset);
  info.lBufOffset = static_cast<LONG>(position);
  info.lDiskOffset = static_cast<LONG>(end);
  info.pchNext = info.pchBuffer;
  info.pchEndRead = info.pchBuffer + (end - position);
  return true;
}

long MmioFile::Read(char* destination, long bytes) {
  long done = 0;
  while (done < bytes) {
    if (Buffered()) {
      if (info.pchNext == info.pchEndRead) {
        // With pchNext at the end of the buffer, Position() is the offset just behind the buffered
        // bytes. Reading 10000 bytes from 0 through an 8192-byte buffer copies 8192, refills at
        // 8192 and copies the other 1808.
        if (!Fill(Position())) return -1;
        if (info.pchNext == info.pchEndRead) break;  // end of the file
      }
      const long take = std::min<long>(bytes - done, info.pchEndRead - info.pchNext);
      std::memcpy(destination + done, info.pchNext, static_cast<size_t>(take));
      info.pchNext += take;
      done += take;
    } else {
      const ssize_t got =
          ReadAt(fd, destination + done, static_cast<size_t>(bytes - done), info.lDiskOffset);
      if (got < 0) return -1;
      if (got == 0) break;
      // Compared by subtraction before the addition, so lDiskOffset cannot overflow.
      if (info.lDiskOffset > kMaxOffset - got) return -1;
      info.lDiskOffset += static_cast<LONG>(got);
      done += static_cast<long>(got);
    }
  }
  return done;
}

}  // namespace platform::mmio

using platform::mmio::FileOf;
using platform::mmio::MmioFile;

namespace {

// Takes the caller's pchNext, which may only have moved within the bytes that the buffer holds.
bool TakeNext(MMIOINFO& own, const MMIOINFO& caller) {
  // pchNext may equal pchEndRead: that is a caller who has used up the buffer. Only pchNext is
  // taken over; changes the caller made to other fields are ignored.
  if (caller.pchBuffer != own.pchBuffer || caller.pchNext < own.pchBuffer ||
      caller.pchNext > own.pchEndRead)
    return false;
  own.pchNext = caller.pchNext;
  return true;
}

}  // namespace

HMMIO mmioOpenA(LPSTR fileName, LPMMIOINFO info, DWORD flags) {
  auto fail = [info](UINT error) -> HMMIO {
    if (info) info->wErrorRet = error;
    return nullptr;
  };
  if (fileName == nullptr) return fail(MMSYSERR_INVALPARAM);
  // Read access only; a caller-supplied buffer is not taken over.
  if ((flags & ~MMIO_ALLOCBUF) != MMIO_READ) return fail(MMSYSERR_INVALFLAG);
  if (info && info->pchBuffer != nullptr) return fail(MMSYSERR_INVALPARAM);

  const std::string path = platform::detail::ResolvePath(fileName);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno == ENOENT || errno == ENOTDIR ? MMIOERR_FILENOTFOUND
                                                              : MMIOERR_CANNOTOPEN);
  struct stat status;
  // A directory can also be opened read-only, and a pipe has no offsets for pread, so anything but
  // a regular file is turned away here.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return fail(MMIOERR_CANNOTOPEN);
  }

  auto* file = new (std::nothrow) MmioFile;
  if (file == nullptr) {
    close(fd);
    return fail(MMIOERR_OUTOFMEMORY);
  }
  file->fd = fd;
  file->info.dwFlags = flags;
  if (flags & MMIO_ALLOCBUF) {
    // The caller's cchBuffer counts only together with MMIO_ALLOCBUF; without info, or with a size
    // of 0 or less, the default size is used.
    const LONG size = info && info->cchBuffer > 0 ? info->cchBuffer : MMIO_DEFAULTBUFFER;
    try {
      file->buffer.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      // MmioFile has no destructor that closes fd, so the descriptor has to be closed separately
      // from the delete.
      close(fd);
      delete file;
      return fail(MMIOERR_OUTOFMEMORY);
    }
    file->info.cchBuffer = size;
    // All three pointers start equal, an empty buffer at offset 0, so the first Read fills it.
    // They point into the vector's storage, which must not be resized while the file is open.
    file->info.pchBuffer = file->info.pchNext = file->info.pchEndRead = file->buffer.data();
    file->info.pchEndWrite = file->buffer.data() + size;
  }
  HMMIO handle = reinterpret_cast<HMMIO>(file);
  file->info.hmmio = handle;
  if (info) {
    info->wErrorRet = MMSYSERR_NOERROR;
    info->hmmio = handle;
  }
  return handle;
}

MMRESULT mmioClose(HMMIO mmio, UINT flags) {
  MmioFile* file = FileOf(mmio);
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  const int result = close(file->fd);
  // The object goes even when close reports an error, so the handle must not be used again after
  // either result.
  delete file;
  return result == 0 ? MMSYSERR_NOERROR : MMIOERR_CANNOTCLOSE;
}

LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG bytes) {
  MmioFile* file = FileOf(mmio);
  if (file == nullptr || bytes < 0 || (buffer == nullptr && bytes > 0)) return -1;
  return static_cast<LONG>(file->Read(buffer, bytes));
}

LONG mmioSeek(HMMIO mmio, LONG offset, int origin) {
  MmioFile* file = FileOf(mmio);
  if (file == nullptr) return -1;
  long long base;
  switch (origin) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = file->Position();
      break;
    case SEEK_END:
      base = file->Size();
      if (base < 0) return -1;
      break;
    default:
      return -1;
  }
  // The sum is formed in long long and range-checked by SetPosition before it is narrowed to LONG.
  // SEEK_END with -4 on a 100-byte file gives 96; a position past the end of the file is accepted,
  // and a read there returns 0 bytes.
  const long long position = base + offset;
  if (!file->SetPosition(position)) return -1;
  return static_cast<LONG>(position);
}

// The caller gets a copy: moving its pchNext does not move the file until mmioSetInfo or
// mmioAdvance takes the pointer back.
MMRESULT mmioGetInfo(HMMIO mmio, LPMMIOINFO info, UINT flags) {
  MmioFile* file = FileOf(mmio);
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (info == nullptr) return MMSYSERR_INVALPARAM;
  *info = file->info;
  return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO mmio, LPCMMIOINFO info, UINT flags) {
  MmioFile* file = FileOf(mmio);
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (info == nullptr) return MMSYSERR_INVALPARAM;
  if (!file->Buffered()) return MMSYSERR_NOERROR;
  return TakeNext(file->info, *info) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}

MMRESULT mmioAdvance(HMMIO mmio, LPMMIOINFO info, UINT flags) {
  MmioFile* file = FileOf(mmio);
  if (file == nullptr) return MMSYSERR_INVALHANDLE;
  if (!file->Buffered()) return MMIOERR_UNBUFFERED;
  if (flags & MMIO_WRITE) return MMIOERR_CANNOTWRITE;
  // Must come before Fill, because Position() is worked out from pchNext. If the caller stopped
  // 100 bytes into the buffer, the refill starts at that byte, and the unread rest is read again
  // to the front.
  if (info != nullptr && !TakeNext(file->info, *info)) return MMSYSERR_INVALPARAM;
  if (!file->Fill(file->Position())) return MMIOERR_CANNOTREAD;
  // Hands back the reset pointers; at the end of the file the call still succeeds, with pchNext
  // equal to pchEndRead.
  if (info != nullptr) *info = file->info;
  return MMSYSERR_NOERROR;
}
