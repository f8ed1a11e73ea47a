// Mutexes. A named mutex is seen by every process of the same user through a lock file
// ("sorvane-mutex-<uid>-<name>" in $XDG_RUNTIME_DIR, else /tmp): a process "has" the name while it
// holds an open-file-description lock (F_OFD_SETLK) on that file, from its first CreateMutexA of
// the name until its last handle of the name is closed or the process ends. OFD locks rather than
// flock, because F_OFD_GETLK lets OpenMutexA look at a lock without taking it, so a look never
// makes another process's CreateMutexA fail.
//
// Ownership (which thread holds the mutex, recursively) is kept in the process. A handle to a
// name that another process has never owns until that process lets go of the name; a wait on it
// re-checks the lock file every few milliseconds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/kernel/object.h"
#include "platform/kernel/state.h"
#include "platform/win_kernel.h"

using platform::detail::KernelObject;
using platform::detail::WaitMutex;

namespace {

// The lock file of a name: letters, digits, "-" and "." stay, every other byte becomes "_XX".
std::string LockPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info;
  const bool useRuntime =
      runtime && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode);
  const std::string dir = useRuntime ? runtime : "/tmp";
  std::string encoded;
  for (unsigned char c : name) {
    const bool plain = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    if (plain || c == '-' || c == '.') {
      encoded += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "_%02X", c);
      encoded += hex;
    }
  }
  if (encoded.size() > 200) {  // keep within NAME_MAX: a prefix and an FNV-1a hash of the rest
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : encoded) hash = (hash ^ c) * 1099511628211ull;
    char tail[24];
    std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
    encoded = encoded.substr(0, 180) + tail;
  }
  return dir + "/sorvane-mutex-" + std::to_string(getuid()) + "-" + encoded;
}

struct flock WholeFileWriteLock() {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return lock;
}

enum class Claim { Held, Taken, Failed };

// Tries to take the name; on Held the descriptor that keeps it is in fd.
Claim ClaimName(const std::string& path, int& fd) {
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Claim::Failed;
  struct flock lock = WholeFileWriteLock();
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return Claim::Held;
  const int error = errno;
  close(fd);
  fd = -1;
  errno = error;
  return (error == EAGAIN || error == EACCES) ? Claim::Taken : Claim::Failed;
}

// Whether some process holds the name, without disturbing it.
bool NameIsHeld(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct flock lock = WholeFileWriteLock();
  const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  return held;
}

class Mutex : public KernelObject {
 public:
  // lockPath empty: an unnamed mutex. fd < 0 with a path: another process has the name.
  Mutex(std::string lockPath, int fd) : lockPath_(std::move(lockPath)), fd_(fd) {}
  ~Mutex() override {
    if (fd_ >= 0) close(fd_);
  }
  bool Waitable() const override { return true; }
  bool NeedsPolling() const override { return !HasName(); }
  bool Ready(DWORD threadId) override {
    if (!HasName() && ClaimName(lockPath_, fd_) != Claim::Held) return false;
    return owner_ == 0 || owner_ == threadId;
  }
  void Take(DWORD threadId) override {
    owner_ = threadId;
    ++count_;
  }
  bool Release(DWORD threadId) {
    std::lock_guard guard(WaitMutex());
    if (owner_ != threadId || count_ == 0) return false;
    if (--count_ == 0) {
      owner_ = 0;
      platform::detail::SignalWaiters();
    }
    return true;
  }

 private:
  bool HasName() const { return lockPath_.empty() || fd_ >= 0; }

  const std::string lockPath_;
  int fd_;           // guarded by WaitMutex() once the handle exists
  DWORD owner_ = 0;  // guarded by WaitMutex()
  int count_ = 0;
};

// The mutexes of this process by name; a name another handle already has gives the same object.
struct Registry {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<Mutex>> byName;
};
Registry& Names() {
  static Registry* registry = new Registry;
  return *registry;
}

HANDLE NewHandle(const std::shared_ptr<Mutex>& mutex, DWORD lastError) {
  HANDLE handle = platform::detail::AddHandle(mutex);
  SetLastError(lastError);
  return handle;
}

}  // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  const DWORD self = platform::detail::CurrentThreadId();
  if (!name || !*name) {
    auto mutex = std::make_shared<Mutex>(std::string(), -1);
    if (initialOwner) mutex->Take(self);
    return NewHandle(mutex, ERROR_SUCCESS);
  }
  Registry& names = Names();
  std::lock_guard guard(names.lock);
  // As on Windows, an existing name ignores initialOwner and gives a handle that does not own.
  if (auto existing = names.byName[name].lock()) return NewHandle(existing, ERROR_ALREADY_EXISTS);
  const std::string path = LockPath(name);
  int fd = -1;
  const Claim claim = ClaimName(path, fd);
  if (claim == Claim::Failed) {
    SetLastError(platform::detail::WinErrorFromErrno(errno, path));
    return nullptr;
  }
  auto mutex = std::make_shared<Mutex>(path, fd);
  if (claim == Claim::Held && initialOwner) mutex->Take(self);
  names.byName[name] = mutex;
  return NewHandle(mutex, claim == Claim::Held ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Registry& names = Names();
  std::lock_guard guard(names.lock);
  if (auto existing = names.byName[name].lock()) return NewHandle(existing, ERROR_SUCCESS);
  const std::string path = LockPath(name);
  if (!NameIsHeld(path)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto mutex = std::make_shared<Mutex>(path, -1);
  names.byName[name] = mutex;
  return NewHandle(mutex, ERROR_SUCCESS);
}

BOOL ReleaseMutex(HANDLE handle) {
  auto mutex = platform::detail::FindHandleAs<Mutex>(handle);
  if (!mutex) return FALSE;
  if (!mutex->Release(platform::detail::CurrentThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
