// The shared base of the kernel's handle objects (files, events, threads, mutexes) and the handle
// table that maps HANDLE values to them. Only platform/ includes this header.
#pragma once

#include <memory>
#include <mutex>

#include "platform/win_kernel.h"

namespace platform::detail {

class KernelObject {
 public:
  virtual ~KernelObject() = default;

  // Waitable objects override the four below. All but Waitable are called with WaitMutex() held;
  // Take follows a Ready that returned true, by the same thread, under the same lock.
  virtual bool Waitable() const { return false; }
  virtual bool Ready(DWORD threadId) { return false; }
  virtual void Take(DWORD threadId) {}
  // True when the object can become ready without anyone in this process calling
  // SignalWaiters() (a mutex held by another process), so waits must re-check it now and then.
  virtual bool NeedsPolling() const { return false; }
};

// Adds an object to the table and returns its new handle (never null, never
// INVALID_HANDLE_VALUE). The object lives until its last handle is closed and nobody uses it.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null (with ERROR_INVALID_HANDLE) for an unknown handle or one of
// another kind.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> FindHandleAs(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(FindHandle(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}
// Removes a handle from the table; false when it was not there.
bool RemoveHandle(HANDLE handle);

// The one lock under which every waitable state (event signals, thread completion, mutex
// ownership) changes, and the wake-up of every thread that waits on such state.
std::mutex& WaitMutex();
// Call with WaitMutex() held after changing a waitable state.
void SignalWaiters();

// The calling thread's id as GetCurrentThreadId gives it.
DWORD CurrentThreadId();

}  // namespace platform::detail
