// The C runtime functions of crt.h: the original runtime's rand, and fopen through the resolver.
#include "platform/crt.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/kernel/path_resolver.h"
#include "platform/kernel/state.h"

namespace crt {
namespace {

thread_local unsigned int randState = 1;

// Streams that can write run on a cookie over their descriptor, so that the FailWritesAfter budget
// of the tests applies to them as it does to WriteFile. Streams opened only for reading are plain
// stdio files (fileno works on them).
struct Cookie {
  int fd;
};

ssize_t CookieRead(void* cookie, char* buffer, size_t size) {
  ssize_t n;
  do n = ::read(static_cast<Cookie*>(cookie)->fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

// A write that the budget cuts short reports the bytes it made, then ENOSPC, as a full disk would.
ssize_t CookieWrite(void* cookie, const char* buffer, size_t size) {
  const auto allowed = static_cast<size_t>(platform::detail::ClaimWriteBytes(size));
  size_t done = 0;
  int error = ENOSPC;
  while (done < allowed) {
    const ssize_t n = ::write(static_cast<Cookie*>(cookie)->fd, buffer + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  platform::detail::ReturnWriteBytes(static_cast<int64_t>(allowed - done));
  if (done == size) return static_cast<ssize_t>(done);
  errno = error;
  return done > 0 ? static_cast<ssize_t>(done) : -1;
}

int CookieSeek(void* cookie, off64_t* position, int whence) {
  const off64_t result = ::lseek64(static_cast<Cookie*>(cookie)->fd, *position, whence);
  if (result < 0) return -1;
  *position = result;
  return 0;
}

int CookieClose(void* cookie) {
  const int result = ::close(static_cast<Cookie*>(cookie)->fd);
  delete static_cast<Cookie*>(cookie);
  return result;
}

}  // namespace

int rand() {
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7fff);
}

void srand(unsigned int seed) { randState = seed; }

FILE* fopen(const char* path, const char* mode) {
  const std::string resolved = platform::detail::ResolvePath(path);
  FILE* plain = std::fopen(resolved.c_str(), mode);
  if (!plain || !std::strpbrk(mode, "wa+")) return plain;
  // The descriptor moves to a cookie stream; fopen already created, truncated or positioned it.
  const int fd = ::dup(fileno(plain));
  std::fclose(plain);
  if (fd < 0) return nullptr;
  auto* cookie = new Cookie{fd};
  FILE* stream = ::fopencookie(cookie, mode, {CookieRead, CookieWrite, CookieSeek, CookieClose});
  if (!stream) CookieClose(cookie);
  return stream;
}

}  // namespace crt
