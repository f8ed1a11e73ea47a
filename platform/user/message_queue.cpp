// The main thread's message queue: posted messages in order, the input messages made from SDL
// events, the pending quit, and the waits for any of them. Any thread may post; only the main
// thread reads.
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/kernel/state.h"
#include "platform/user/state.h"
#include "platform/win_kernel.h"

namespace platform::detail {
namespace {

// Waits for the queue also look at SDL's own queue at least this often (real milliseconds): SDL
// input does not wake kernel waits. One frame interval: the run loop's waits end at the next
// frame anyway, and input is read by the frame, so a shorter poll only costs wake-ups.
constexpr DWORD kInputPollMs = 16;

struct Entry {
  MSG msg;
  bool hasKey;
  KeyChange key;
};

struct Queue {
  std::mutex lock;
  std::deque<Entry> entries;
  bool quitPending = false;
  int quitCode = 0;
};

Queue& TheQueue() {
  // Never destroyed: static objects still use it while the program ends.
  static Queue* queue = new Queue;
  return *queue;
}

std::atomic<std::thread::id> mainThread{};

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg = {hwnd, message, wParam, lParam, GetTickCount(), {0, 0}};
  if (OnMainThread()) GetCursorPos(&msg.pt);
  return msg;
}

bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (hwnd == reinterpret_cast<HWND>(-1)) {
    if (msg.hwnd) return false;
  } else if (hwnd && msg.hwnd != hwnd) {
    return false;
  }
  if (filterMin == 0 && filterMax == 0) return true;
  return msg.message >= filterMin && msg.message <= filterMax;
}

// The QS_ kind of a queued message.
DWORD KindOf(UINT message) {
  if (message >= WM_KEYDOWN && message <= 0x0109) return QS_KEY;
  if (message == WM_MOUSEMOVE) return QS_MOUSEMOVE;
  if (message >= WM_LBUTTONDOWN && message <= 0x020E) return QS_MOUSEBUTTON;
  return QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

// A request to end from outside the program becomes the quit, as PostQuitMessage(0) makes it.
void TakeEndRequest(Queue& queue) {
  if (!TakeEndSignal()) return;
  queue.quitPending = true;
  queue.quitCode = 0;
}

// True when a message that the filter takes is queued, or the quit is pending.
bool HasMatching(HWND hwnd, UINT filterMin, UINT filterMax) {
  auto& queue = TheQueue();
  std::lock_guard guard(queue.lock);
  TakeEndRequest(queue);
  if (queue.quitPending) return true;
  for (auto& entry : queue.entries)
    if (Matches(entry.msg, hwnd, filterMin, filterMax)) return true;
  return false;
}

// Takes (or copies) the first message that the filter takes; WM_QUIT comes once no such message
// is left.
bool TakeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
  auto& queue = TheQueue();
  std::unique_lock guard(queue.lock);
  TakeEndRequest(queue);
  for (auto it = queue.entries.begin(); it != queue.entries.end(); ++it) {
    if (!Matches(it->msg, hwnd, filterMin, filterMax)) continue;
    *msg = it->msg;
    if (!remove) return true;
    Entry taken = *it;
    queue.entries.erase(it);
    guard.unlock();
    if (taken.hasKey) ApplyKeyChange(taken.key);
    return true;
  }
  if (!queue.quitPending) return false;
  int code = queue.quitCode;
  if (remove) queue.quitPending = false;
  guard.unlock();
  *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0);
  return true;
}

void Push(const Entry& entry) {
  auto& queue = TheQueue();
  std::lock_guard guard(queue.lock);
  queue.entries.push_back(entry);
}

// Blocks the main thread until the filter finds a message, pumping SDL while it waits.
void WaitForMatching(HWND hwnd, UINT filterMin, UINT filterMax) {
  WaitForObjectsOr(
      0, nullptr, false, INFINITE,
      [&] {
        PumpSdlEvents();
        return HasMatching(hwnd, filterMin, filterMax);
      },
      kInputPollMs);
}

}  // namespace

void ClaimMainThread() {
  std::thread::id none;
  mainThread.compare_exchange_strong(none, std::this_thread::get_id());
}

bool OnMainThread() { return mainThread.load() == std::this_thread::get_id(); }

void PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                      const KeyChange* key) {
  Entry entry = {MakeMessage(hwnd, message, wParam, lParam), key != nullptr,
                 key ? *key : KeyChange{}};
  auto& queue = TheQueue();
  std::lock_guard guard(queue.lock);
  if (message == WM_MOUSEMOVE && !queue.entries.empty()) {
    MSG& last = queue.entries.back().msg;
    if (last.message == WM_MOUSEMOVE && last.hwnd == hwnd) {
      last = entry.msg;
      return;
    }
  }
  queue.entries.push_back(entry);
}

void DropMessagesOf(HWND hwnd) {
  auto& queue = TheQueue();
  std::lock_guard guard(queue.lock);
  std::erase_if(queue.entries, [hwnd](const Entry& entry) { return entry.msg.hwnd == hwnd; });
}

void ResetMessageQueue() {
  auto& queue = TheQueue();
  std::lock_guard guard(queue.lock);
  queue.entries.clear();
  queue.quitPending = false;
  queue.quitCode = 0;
}

void NotifyQueueChanged() { WakeKernelWaiters(); }

bool QueueHasMessages(unsigned wakeMask) {
  if (OnMainThread() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
  {
    auto& queue = TheQueue();
    std::lock_guard guard(queue.lock);
    TakeEndRequest(queue);
    if (queue.quitPending && (wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE))) return true;
    for (auto& entry : queue.entries)
      if (KindOf(entry.msg.message) & wakeMask) return true;
  }
  return (wakeMask & (QS_INPUT | QS_POSTMESSAGE)) && SdlEventsWaiting();
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) {
    ClaimMainThread();
    if (!OnMainThread()) {  // a thread message for a thread without a queue
      SetLastError(ERROR_INVALID_FUNCTION);
      return FALSE;
    }
  } else if (!WindowExists(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Push({MakeMessage(hwnd, msg, wParam, lParam), false, {}});
  NotifyQueueChanged();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  ClaimMainThread();
  if (!OnMainThread()) return;
  {
    auto& queue = TheQueue();
    std::lock_guard guard(queue.lock);
    queue.quitPending = true;
    queue.quitCode = exitCode;
  }
  NotifyQueueChanged();
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  ClaimMainThread();
  if (!msg || !OnMainThread()) return FALSE;
  PumpSdlEvents();
  return TakeMessage(msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0);
}

// -1 on a thread other than the main thread: only the main thread has a queue here.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  ClaimMainThread();
  if (!msg || !OnMainThread()) {
    SetLastError(msg ? ERROR_INVALID_FUNCTION : ERROR_INVALID_PARAMETER);
    return -1;
  }
  while (!PeekMessageA(msg, hwnd, filterMin, filterMax, PM_REMOVE))
    WaitForMatching(hwnd, filterMin, filterMax);
  return msg->message != WM_QUIT;
}

BOOL WaitMessage() {
  ClaimMainThread();
  if (!OnMainThread()) return FALSE;
  PumpSdlEvents();
  if (!HasMatching(nullptr, 0, 0)) WaitForMatching(nullptr, 0, 0);
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                DWORD milliseconds, DWORD wakeMask) {
  if (!OnMainThread()) return WaitForMultipleObjects(count, handles, waitAll, milliseconds);
  return WaitForObjectsOr(
      count, handles, waitAll != FALSE, milliseconds,
      [wakeMask] { return QueueHasMessages(wakeMask); }, kInputPollMs);
}
