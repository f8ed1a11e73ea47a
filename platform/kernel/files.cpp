// File handles on POSIX descriptors: CreateFileA, ReadFile, WriteFile, GetFileSize,
// SetFilePointer, FlushFileBuffers; the Windows error codes of errno values; the injected write
// failures of the tests. Sharing modes are not enforced (Linux has no mandatory sharing).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/kernel/object.h"
#include "platform/kernel/path_resolver.h"
#include "platform/kernel/state.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

namespace platform::detail {
namespace {

// Bytes that writes may still make; negative = no failure injected.
std::mutex writeBudgetLock;
// The budget is shared by WriteFile and the writable streams of crt.cpp; at 0 the next write of
// any length finds the disk full.
int64_t writeBudget = -1;

// Checks the folder part of the path: "a/b.dat" looks at "a", "/b.dat" at "/", and "b.dat" at the
// current folder.
bool FolderExists(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// ENOENT covers both a missing file and a missing folder, which Windows tells apart, so the path
// is needed to choose. Without a path the answer is ERROR_FILE_NOT_FOUND. The error comes in by
// value because the stat in FolderExists may change errno.
DWORD WinErrorFromErrno(int error, const std::string& path) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT:
      return path.empty() || FolderExists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBADF: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ELOOP: return ERROR_INVALID_NAME;
    default: return ERROR_GEN_FAILURE;
  }
}

// Checks and subtracts under one lock, so two writers cannot claim the same bytes. With a budget
// of 10, two claims of 6 get 6 and then 4. A caller that writes less than it claimed gives the
// rest back through ReturnWriteBytes.
int64_t ClaimWriteBytes(int64_t wanted) {
  std::lock_guard guard(writeBudgetLock);
  if (writeBudget < 0) return wanted;
  const int64_t allowed = std::min(wanted, writeBudget);
  writeBudget -= allowed;
  return allowed;
}

void ReturnWriteBytes(int64_t unused) {
  std::lock_guard guard(writeBudgetLock);
  if (writeBudget >= 0) writeBudget += unused;
}

}  // namespace platform::detail

void platform::testing::FailWritesAfter(int64_t bytes) {
  std::lock_guard guard(detail::writeBudgetLock);
  detail::writeBudget = bytes < 0 ? -1 : bytes;
}

namespace {

using platform::detail::WinErrorFromErrno;

// Owns the descriptor. Each operation holds a shared_ptr while it runs, so a CloseHandle on
// another thread does not close the descriptor in the middle of a read or write.
class File : public platform::detail::KernelObject {
 public:
  explicit File(int fd) : fd(fd) {}
  ~File() override { close(fd); }
  const int fd;
};

std::shared_ptr<File> FindFile(HANDLE handle) {
  return platform::detail::FindHandleAs<File>(handle);
}

// The result is always FALSE, so that BOOL functions can return this call directly; those that
// return a handle or a DWORD ignore it and return their own failure value.
BOOL FailWithErrno(int error, const std::string& path = {}) {
  SetLastError(WinErrorFromErrno(error, path));
  return FALSE;
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const bool read = desiredAccess & GENERIC_READ, write = desiredAccess & GENERIC_WRITE;
  // An access with neither generic right still opens the file for reading.
  int flags = (read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  flags |= O_CLOEXEC;
  switch (creationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
      if (!write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      flags |= O_TRUNC;
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  const std::string path = platform::detail::ResolvePath(fileName);
  const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  // CREATE_ALWAYS and OPEN_ALWAYS report whether the file was there: try to create it first.
  bool existed = false;
  int fd = -1;
  if (flags & O_CREAT && !(flags & O_EXCL)) {
    // O_EXCL makes the test and the creation one atomic step. O_TRUNC is left out because a file
    // created here is already empty.
    fd = open(path.c_str(), (flags & ~O_TRUNC) | O_EXCL, mode);
    if (fd < 0 && errno == EEXIST) existed = true;
  }
  // Reached when the first attempt was skipped or failed. For a file that existed, O_TRUNC now
  // applies and O_CREAT is dropped: if the file vanished in between, the open fails instead of
  // creating a new file that would be reported as an old one.
  if (fd < 0) fd = open(path.c_str(), existed ? flags & ~O_CREAT : flags, mode);
  if (fd < 0) {
    FailWithErrno(errno, path);
    return INVALID_HANDLE_VALUE;
  }
  struct stat info;
  // Linux lets a folder be opened for reading, so it must be caught after the open.
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {  // Windows opens no folder as a file
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = platform::detail::AddHandle(std::make_shared<File>(fd));
  // Set last, since callers read ERROR_ALREADY_EXISTS beside a valid handle as a success.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// A read at the end of the file succeeds with 0 bytes, as a synchronous read does on Windows, and
// leaves ERROR_HANDLE_EOF as the last error.
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped) {
  if (bytesRead) *bytesRead = 0;
  auto file = FindFile(handle);
  if (!file) return FALSE;
  if (overlapped || (!buffer && bytesToRead)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD done = 0;
  // One read may return fewer bytes than asked, so the loop goes on until the request is filled or
  // the file ends. With 10 bytes left, a request for 16 succeeds with 10, and the next one gets 0.
  while (done < bytesToRead) {
    const ssize_t n = read(file->fd, static_cast<char*>(buffer) + done, bytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailWithErrno(errno);
    if (n == 0) break;
    done += static_cast<DWORD>(n);
    if (bytesRead) *bytesRead = done;
  }
  SetLastError(done == 0 && bytesToRead > 0 ? ERROR_HANDLE_EOF : ERROR_SUCCESS);
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
  if (bytesWritten) *bytesWritten = 0;
  auto file = FindFile(handle);
  if (!file) return FALSE;
  if (overlapped || (!buffer && bytesToWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The whole request is claimed before the first write; a smaller answer limits the loop below.
  const DWORD allowed = static_cast<DWORD>(platform::detail::ClaimWriteBytes(bytesToWrite));
  DWORD done = 0;
  while (done < allowed) {
    const ssize_t n = write(file->fd, static_cast<const char*>(buffer) + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Only bytes that reached the file may count against the budget.
      platform::detail::ReturnWriteBytes(allowed - done);
      return FailWithErrno(errno);
    }
    done += static_cast<DWORD>(n);
    if (bytesWritten) *bytesWritten = done;
  }
  // True when the budget cut the request: with 4 bytes left, a write of 10 puts 4 in the file,
  // reports 4 and fails.
  if (done < bytesToWrite) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh) {
  auto file = FindFile(handle);
  struct stat info;
  if (!file) return INVALID_FILE_SIZE;
  if (fstat(file->fd, &info) != 0) {
    FailWithErrno(errno);
    return INVALID_FILE_SIZE;
  }
  // A size of 5 GiB is 0x140000000: the high part is 1 and the returned low part 0x40000000.
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);  // tells a size whose low part is 0xFFFFFFFF from a failure
  return static_cast<DWORD>(size);
}

// Without a high part the position must fit in the DWORD that is returned: a move past 4 GiB
// fails and leaves the pointer where it was, as a negative one does.
DWORD SetFilePointer(HANDLE handle, LONG distanceToMove, PLONG distanceToMoveHigh,
                     DWORD moveMethod) {
  auto file = FindFile(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  if (moveMethod > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // With a high part the two halves form one signed 64-bit distance: high -1 and low -16 give -16.
  // The cast of the low half to uint32_t keeps its sign from spreading over the high half. Without
  // a high part the LONG is sign-extended.
  const int64_t distance =
      distanceToMoveHigh ? static_cast<int64_t>((uint64_t(uint32_t(*distanceToMoveHigh)) << 32) |
                                                uint32_t(distanceToMove))
                         : int64_t{distanceToMove};
  int64_t base = 0;
  if (moveMethod == FILE_CURRENT) {
    // A seek by 0 reads the current position without moving it.
    base = lseek(file->fd, 0, SEEK_CUR);
  } else if (moveMethod == FILE_END) {
    struct stat info;
    base = fstat(file->fd, &info) == 0 ? int64_t{info.st_size} : -1;
  }
  if (base < 0) {
    FailWithErrno(errno);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t position;
  // Signed overflow is undefined in C++, so the sum is checked as it is made.
  if (__builtin_add_overflow(base, distance, &position)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (position < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  if (!distanceToMoveHigh && position > int64_t{0xFFFFFFFF}) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // The pointer moves only here, after every check, so the failures above leave it in place.
  if (lseek(file->fd, static_cast<off_t>(position), SEEK_SET) < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceToMoveHigh) *distanceToMoveHigh = static_cast<LONG>(uint64_t(position) >> 32);
  // Position 0xFFFFFFFF looks like INVALID_SET_FILE_POINTER when returned; the cleared last error
  // tells it apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position);
}

BOOL FlushFileBuffers(HANDLE handle) {
  auto file = FindFile(handle);
  if (!file) return FALSE;
  if (fsync(file->fd) != 0 && errno != EINVAL) return FailWithErrno(errno);  // EINVAL: a pipe
  return TRUE;
}
