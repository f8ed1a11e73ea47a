// Operations on names in the file system: delete, move, attributes, folders, temporary names, the
// module path and the current directory. Paths in go through the resolver; paths out are
// Shift-JIS where they convert, with "/" between components.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/kernel/path_resolver.h"
#include "platform/kernel/state.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

using platform::detail::ResolvePath;
using platform::detail::ToGamePath;
using platform::detail::WinErrorFromErrno;

namespace {

// The module handle of the program itself: the classic image base of a 32-bit Windows program.
const HMODULE kProgramModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL FailWithErrno(const std::string& path) { return Fail(WinErrorFromErrno(errno, path)); }

BOOL Succeed() {
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// The Windows convention of GetTempPathA and GetCurrentDirectoryA: the length without the
// terminator when the text fits, else the size it needs with the terminator (buffer untouched).
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || text.size() >= size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(text.size());
}

}  // namespace

BOOL DeleteFileA(LPCSTR fileName) {
  const std::string path = ResolvePath(fileName);
  return unlink(path.c_str()) == 0 ? Succeed() : FailWithErrno(path);
}

// MOVEFILE_REPLACE_EXISTING replaces the target in one atomic rename; without it an existing
// target fails with ERROR_ALREADY_EXISTS.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  const std::string from = ResolvePath(existingFileName), to = ResolvePath(newFileName);
  struct stat info;
  if (lstat(from.c_str(), &info) != 0) return FailWithErrno(from);
  if (flags & MOVEFILE_REPLACE_EXISTING) {
    return rename(from.c_str(), to.c_str()) == 0 ? Succeed() : FailWithErrno(to);
  }
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return Succeed();
  if (errno == EINVAL) {  // a file system without RENAME_NOREPLACE
    if (lstat(to.c_str(), &info) == 0) return Fail(ERROR_ALREADY_EXISTS);
    return rename(from.c_str(), to.c_str()) == 0 ? Succeed() : FailWithErrno(to);
  }
  return errno == EEXIST ? Fail(ERROR_ALREADY_EXISTS) : FailWithErrno(to);
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  const std::string path = ResolvePath(fileName);
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    FailWithErrno(path);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return access(path.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  const std::string path = ResolvePath(pathName);
  if (mkdir(path.c_str(), 0777) == 0) return Succeed();
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : WinErrorFromErrno(errno));
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  const std::string path = ResolvePath(pathName);
  if (rmdir(path.c_str()) == 0) return Succeed();
  return errno == ENOTDIR ? Fail(ERROR_DIRECTORY) : FailWithErrno(path);
}

// $TMPDIR, else /tmp, always with a trailing "/".
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = tmpdir && *tmpdir ? ToGamePath(tmpdir) : "/tmp";
  if (path.back() != '/') path += '/';
  return CopyOut(path, buffer, bufferLength);
}

// The whole prefix is used (Windows takes three characters) and the number is 16-bit hex, as on
// Windows: "<folder>/<prefix><hex>.tmp". With unique 0 the file is created empty with O_EXCL.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
  if (!pathName || !tempFileName) return Fail(ERROR_INVALID_PARAMETER);
  std::string folder = ToGamePath(ResolvePath(pathName));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string stem = folder + (prefixString ? prefixString : "");
  auto nameOf = [&](UINT number) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
    return stem + hex + ".tmp";
  };
  if (nameOf(0xFFFF).size() >= MAX_PATH) return Fail(ERROR_BUFFER_OVERFLOW);
  if (unique != 0) {
    std::strcpy(tempFileName, nameOf(unique).c_str());
    return unique;
  }
  static std::atomic<UINT> next{static_cast<UINT>(getpid() * 7919u + std::time(nullptr))};
  for (int attempt = 0; attempt < 0xFFFF; ++attempt) {
    UINT number = next++ & 0xFFFF;
    if (number == 0) number = next++ & 0xFFFF;
    const std::string name = nameOf(number);
    const std::string path = ResolvePath(name.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      std::strcpy(tempFileName, name.c_str());
      SetLastError(ERROR_SUCCESS);
      return number;
    }
    if (errno != EEXIST) return FailWithErrno(path);
  }
  return Fail(ERROR_FILE_EXISTS);
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return kProgramModule;
}

namespace {

std::mutex moduleFileNameLock;
std::string moduleFileNameOverride;  // a native path; empty: /proc/self/exe

std::string ModuleNativePath() {
  {
    std::lock_guard guard(moduleFileNameLock);
    if (!moduleFileNameOverride.empty()) return moduleFileNameOverride;
  }
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length < 0) return {};
  return std::string(exe, static_cast<size_t>(length));
}

}  // namespace

namespace platform::testing {

void SetModuleFileName(const std::string& nativePath) {
  std::lock_guard guard(moduleFileNameLock);
  moduleFileNameOverride = nativePath;
}

}  // namespace platform::testing

// The program's own path (/proc/self/exe, or the one a test gave). A buffer that is too small gets the truncated,
// terminated path, the result is its size and the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (module && module != kProgramModule) return Fail(ERROR_MOD_NOT_FOUND);
  const std::string native = ModuleNativePath();
  if (native.empty()) return FailWithErrno({});
  const std::string path = ToGamePath(native);
  if (size == 0 || !fileName) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (path.size() < size) {
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
  }
  std::memcpy(fileName, path.data(), size - 1);
  fileName[size - 1] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  const std::string path = ResolvePath(pathName);
  return chdir(path.c_str()) == 0 ? Succeed() : FailWithErrno(path);
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return FailWithErrno({});
  const std::string path = ToGamePath(cwd);
  std::free(cwd);
  return CopyOut(path, buffer, bufferLength);
}
