/*
 * Holds one pending failure per kind of DirectSound call in a table behind a mutex. Tests fill or
 * clear the slots, and the layer's calls ask InjectedFailure, which spends one count of the slot
 * and returns its result until the count is used up.
 */
#include "platform/dsound/call_failures.h"

#include <mutex>

#include "platform/dsound.h"

namespace platform::dsound {
namespace {

// The enum value indexes the table directly, so a kind numbered after Lock would need this size
// raised.
constexpr int kCallKinds = static_cast<int>(testing::DirectSoundCall::Lock) + 1;

struct Failure {
  HRESULT result = DS_OK;
  int remaining = 0;  // calls still to fail; negative: every call
};

// Buffers are locked on refill threads while the test thread sets failures.
struct Failures {
  std::mutex lock;
  Failure calls[kCallKinds];
};

Failures& AllFailures() {
  static Failures* failures = new Failures;
  return *failures;
}

}  // namespace

HRESULT InjectedFailure(testing::DirectSoundCall call) {
  Failures& failures = AllFailures();
  std::lock_guard guard(failures.lock);
  Failure& failure = failures.calls[static_cast<int>(call)];
  if (failure.remaining == 0) return DS_OK;
  // With times = 2 the first two calls fail and the third gets DS_OK; a negative count stays as it
  // is.
  if (failure.remaining > 0) --failure.remaining;
  return failure.result;
}

}  // namespace platform::dsound

namespace platform::testing {

void FailDirectSoundCall(DirectSoundCall call, HRESULT result, int times) {
  dsound::Failures& failures = dsound::AllFailures();
  std::lock_guard guard(failures.lock);
  failures.calls[static_cast<int>(call)] = {result, times};
}

void ClearDirectSoundFailures() {
  dsound::Failures& failures = dsound::AllFailures();
  std::lock_guard guard(failures.lock);
  for (dsound::Failure& failure : failures.calls) failure = {};
}

}  // namespace platform::testing
