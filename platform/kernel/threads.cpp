// Threads on std::thread. A thread handle is signalled when the thread function has returned;
// closing it leaves the thread running. Thread ids come from a process-wide counter.
#include <atomic>
#include <system_error>
#include <thread>

#include "platform/kernel/object.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

using platform::detail::KernelObject;
using platform::detail::WaitMutex;

namespace {

std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;
// CreateThread calls still to fail (FailThreadCreation); negative: every call.
std::atomic<int> failingCreations{0};

// Counts one CreateThread call against an injected failure; true when it is to fail.
bool CreationFails() {
  int left = failingCreations.load();
  while (left != 0) {
    if (left < 0) return true;
    if (failingCreations.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

class Thread : public KernelObject {
 public:
  explicit Thread(DWORD id) : id(id) {}
  bool Waitable() const override { return true; }
  bool Ready(DWORD) override { return finished; }
  void Finish(DWORD code) {
    std::lock_guard guard(WaitMutex());
    exitCode = code;
    finished = true;
    platform::detail::SignalWaiters();
  }
  DWORD ExitCode() {
    std::lock_guard guard(WaitMutex());
    return exitCode;
  }

  const DWORD id;

 private:
  DWORD exitCode = STILL_ACTIVE;  // guarded by WaitMutex()
  bool finished = false;          // guarded by WaitMutex()
};

}  // namespace

DWORD platform::detail::CurrentThreadId() {
  if (!currentThreadId) currentThreadId = nextThreadId++;
  return currentThreadId;
}

DWORD GetCurrentThreadId() { return platform::detail::CurrentThreadId(); }

// The stack size and the security attributes are ignored. CREATE_SUSPENDED is not offered (there
// is no ResumeThread): such a call fails with ERROR_NOT_SUPPORTED.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  if (!startAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (creationFlags & CREATE_SUSPENDED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (CreationFails()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto thread = std::make_shared<Thread>(nextThreadId++);
  try {
    std::thread([thread, startAddress, parameter] {
      currentThreadId = thread->id;
      thread->Finish(startAddress(parameter));
    }).detach();
  } catch (const std::system_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = thread->id;
  return platform::detail::AddHandle(thread);
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto thread = platform::detail::FindHandleAs<Thread>(handle);
  if (!thread || !exitCode) {
    if (thread) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = thread->ExitCode();
  return TRUE;
}

// Priorities are accepted and ignored.
BOOL SetThreadPriority(HANDLE handle, int) {
  return platform::detail::FindHandleAs<Thread>(handle) ? TRUE : FALSE;
}

BOOL TerminateThread(HANDLE, DWORD) {
  SetLastError(ERROR_INVALID_FUNCTION);
  return FALSE;
}

void platform::testing::FailThreadCreation(int times) { failingCreations = times; }
