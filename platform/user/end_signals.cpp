// The requests to end that reach the process from outside: an interrupt from the terminal
// (SIGINT) or the end of the session (SIGTERM). Each becomes the quit of the main thread's queue,
// as the close button answered Yes leaves it, so that the program leaves its loop and runs its
// own exit: the settings are written and the temporary files go. The handler only sets a flag;
// the queue takes it the next time it is read or waited on (the waits look at least every
// input poll). It ends at the first signal: a second one, while the program is still ending,
// ends it the default way.
#include <signal.h>

#include <atomic>

#include "platform/user/state.h"

namespace platform::detail {
namespace {

std::atomic<bool> endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnEndSignal(int) { endRequested.store(true, std::memory_order_relaxed); }

}  // namespace

void CatchEndSignals() {
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool TakeEndSignal() { return endRequested.exchange(false, std::memory_order_relaxed); }

}  // namespace platform::detail
