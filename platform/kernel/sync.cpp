// Waits on kernel objects, events and critical sections. Every waitable state changes under one
// lock (WaitMutex) and every change wakes every waiter, which then re-checks its own handles:
// simple, and cheap enough for a game that has at most a handful of threads.
// <chrono> itself does not build with -fexec-charset=CP932 (its "µs" suffix); <condition_variable>
// brings std::chrono::steady_clock.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/kernel/object.h"
#include "platform/kernel/state.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

namespace platform::detail {
namespace {

using Clock = std::chrono::steady_clock;
using Objects = std::vector<std::shared_ptr<KernelObject>>;

// How often waits re-check objects that change without a wake-up (mutexes of other processes).
constexpr auto kPollInterval = std::chrono::milliseconds(10);

struct WaitState {
  std::mutex lock;
  std::condition_variable wake;
  uint64_t generation = 0;  // counts the changes; a waiter sleeps until it moves
};

WaitState& State() {
  static WaitState* state = new WaitState;  // never destroyed: threads may outlive main
  return *state;
}

// The index of the object the wait takes (0 for a satisfied wait-all), or -1.
int TryTake(const Objects& objects, bool waitAll, DWORD threadId) {
  if (waitAll) {
    for (auto& object : objects)
      if (!object->Ready(threadId)) return -1;
    for (auto& object : objects) object->Take(threadId);
    return objects.empty() ? -1 : 0;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->Ready(threadId)) {
      objects[i]->Take(threadId);
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A finite timeout ends at a real deadline and, while the virtual clock runs, at a virtual one,
// whichever comes first.
struct Deadline {
  explicit Deadline(DWORD milliseconds)
      : finite(milliseconds != INFINITE),
        real(Clock::now() + std::chrono::milliseconds(finite ? milliseconds : 0)),
        isVirtual(finite && testing::VirtualClockActive()),
        virtualNs(testing::VirtualTimeNs() + int64_t{milliseconds} * 1'000'000) {}
  bool Passed() const {
    return finite && ((isVirtual && testing::VirtualTimeNs() >= virtualNs) || Clock::now() >= real);
  }
  bool finite;
  Clock::time_point real;
  bool isVirtual;
  int64_t virtualNs;
};

}  // namespace

std::mutex& WaitMutex() { return State().lock; }

void SignalWaiters() {
  ++State().generation;
  State().wake.notify_all();
}

void WakeKernelWaiters() {
  std::lock_guard guard(WaitMutex());
  SignalWaiters();
}

DWORD WaitForObjectsOr(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
                       const std::function<bool()>& ready, DWORD pollMs) {
  if (count > MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Objects objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = FindHandle(handles[i]);
    if (!object || !object->Waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  const DWORD threadId = CurrentThreadId();
  const Deadline deadline(milliseconds);
  WaitState& state = State();
  std::unique_lock lock(state.lock);
  for (;;) {
    const int taken = TryTake(objects, waitAll, threadId);
    if (taken >= 0) return WAIT_OBJECT_0 + taken;
    const uint64_t seen = state.generation;
    if (ready) {
      lock.unlock();
      const bool done = ready();
      lock.lock();
      if (done) return WAIT_OBJECT_0 + count;
    }
    if (deadline.Passed()) return WAIT_TIMEOUT;

    auto interval = std::chrono::milliseconds::max();  // until the next re-check without wake-up
    if (ready && pollMs) interval = std::chrono::milliseconds(pollMs);
    for (auto& object : objects)
      if (object->NeedsPolling()) interval = std::min(interval, kPollInterval);
    const bool poll = interval != std::chrono::milliseconds::max();
    auto moved = [&] { return state.generation != seen; };
    if (!deadline.finite && !poll) {
      state.wake.wait(lock, moved);
    } else {
      auto until = deadline.finite ? deadline.real : Clock::time_point::max();
      if (poll) until = std::min(until, Clock::now() + interval);
      state.wake.wait_until(lock, until, moved);
    }
  }
}

}  // namespace platform::detail

using platform::detail::FindHandleAs;
using platform::detail::KernelObject;
using platform::detail::SignalWaiters;
using platform::detail::WaitMutex;

namespace {

class Event : public KernelObject {
 public:
  Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}
  bool Waitable() const override { return true; }
  bool Ready(DWORD) override { return signalled_; }
  void Take(DWORD) override {
    if (!manualReset_) signalled_ = false;
  }
  void Set(bool signalled) {
    std::lock_guard guard(WaitMutex());
    signalled_ = signalled;
    if (signalled) SignalWaiters();
  }

 private:
  const bool manualReset_;
  bool signalled_;  // guarded by WaitMutex()
};

BOOL SetEventState(HANDLE handle, bool signalled) {
  auto event = FindHandleAs<Event>(handle);
  if (!event) return FALSE;
  event->Set(signalled);
  return TRUE;
}

}  // namespace

// Named events are not offered: nothing in the game shares an event by name.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  if (name && *name) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return platform::detail::AddHandle(std::make_shared<Event>(manualReset, initialState));
}

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }
BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return platform::detail::WaitForObjectsOr(1, &handle, false, milliseconds, nullptr, 0);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return platform::detail::WaitForObjectsOr(count, handles, waitAll, milliseconds, nullptr, 0);
}

// ---- critical sections: recursive, as on Windows ----------------------------------------------

namespace {
std::recursive_mutex& SectionLock(LPCRITICAL_SECTION section) {
  return *static_cast<std::recursive_mutex*>(section->impl);
}
}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->impl = new std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete static_cast<std::recursive_mutex*>(section->impl);
  section->impl = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) { SectionLock(section).lock(); }
void LeaveCriticalSection(LPCRITICAL_SECTION section) { SectionLock(section).unlock(); }
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return SectionLock(section).try_lock(); }
